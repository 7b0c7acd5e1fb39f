// One command line as the writer builds it: a keyword, then numbers and
// texts, in the line buffer that TJGdata keeps, and then sent to the output
// buffer. The buffer keeps its storage from command to command, so that
// writing a command allocates nothing but the line that SendMem stores.
#pragma once

#include "exchange/Internal.h"
#include "platform/Lines.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/JwwGaibu.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace jww::detail {

class CommandLine {
  public:
    CommandLine(TJGdata& d, std::u16string_view keyword) : d_(d), line_(Access::line(d)) { line_.assign(keyword); }

    // Appends text exactly as given (separators and the quotation mark of a
    // text header).
    CommandLine& text(std::u16string_view s)
    {
        line_.append(s);
        return *this;
    }
    CommandLine& integer(int n)
    {
        AppendIntText(line_, n);
        return *this;
    }
    CommandLine& hex(int n)
    {
        AppendHexText(line_, n);
        return *this;
    }
    // Reals separated by single blanks, formatted side by side and appended
    // at once (a command has eight numbers at most; more take another round).
    CommandLine& reals(std::initializer_list<double> values)
    {
        char16_t buf[8 * (NumberTextMax + 1)];
        char16_t* p = buf;
        bool first = true;
        for (double v : values) {
            if (p + NumberTextMax + 1 > std::end(buf)) {
                line_.append(buf, static_cast<std::size_t>(p - buf));
                p = buf;
            }
            if (!first)
                *p++ = u' ';
            first = false;
            p += FormatDbl(p, v);
        }
        line_.append(buf, static_cast<std::size_t>(p - buf));
        return *this;
    }
    // A caller's text with every CR and LF as a blank: a line break inside
    // it would split the command, and the host would take the rest for
    // commands of their own.
    CommandLine& oneLine(std::u16string_view s)
    {
        const std::size_t start = line_.size();
        line_.append(s);
        for (std::size_t i = start; i < line_.size(); ++i)
            if (platform::IsLineEnd(line_[i]))
                line_[i] = u' ';
        return *this;
    }

    std::u16string_view view() const { return line_; }
    void send() { d_.SendMem(line_); }

  private:
    TJGdata& d_;
    std::u16string& line_;
};

} // namespace jww::detail
