// An entity record as text, field by field as exchange/Fields.h lists them,
// for tests that compare entities: " path=value" for every field that the
// test's filter keeps (a nested record's fields as "lin.x1", "txt.att.Col").
#pragma once

#include "exchange/Fields.h"
#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace testing_support {

class FieldText {
  public:
    // Reals as a command carries them (DblToText), or exactly, as their bits.
    enum class Reals { AsWritten, Exact };

    explicit FieldText(std::function<bool(std::string_view path)> keep, Reals reals = Reals::AsWritten)
        : keep_(std::move(keep)), reals_(reals)
    {
    }

    template <class E> std::string of(const E& record)
    {
        out_.str({});
        jww::fields::describe(*this, record);
        return out_.str();
    }

    void field(std::string_view name, int v)
    {
        if (kept(name))
            out_ << v;
    }
    void field(std::string_view name, double v)
    {
        if (!kept(name))
            return;
        if (reals_ == Reals::Exact)
            out_ << std::hex << std::bit_cast<std::uint64_t>(v) << std::dec;
        else
            out_ << platform::ToUtf8(DblToText(v));
    }
    void field(std::string_view name, const std::u16string& v)
    {
        if (kept(name))
            out_ << '[' << platform::ToUtf8(v) << ']';
    }
    template <class R, class D> void nested(std::string_view name, const R& record, D describe)
    {
        const std::size_t outer = path_.size();
        path_.append(name).append(".");
        describe(*this, record);
        path_.resize(outer);
    }

  private:
    bool kept(std::string_view name)
    {
        const std::size_t outer = path_.size();
        path_.append(name);
        const bool keep = keep_(path_);
        if (keep)
            out_ << ' ' << path_ << '=';
        path_.resize(outer);
        return keep;
    }

    std::function<bool(std::string_view)> keep_;
    Reals reals_;
    std::string path_;
    std::ostringstream out_;
};

} // namespace testing_support
