// "read": the drawing's settings and every entity, as one JSON document, as
// JSON Lines or as tab-separated lines, in UTF-8, UTF-16 or the ANSI code
// page. The output is made block by block, so that memory does not grow
// with it.
#include "read/Read.h"

#include "read/EntityText.h"

#include <cstdio>

namespace jgtool {

namespace {

constexpr std::size_t kBlock = 1 << 20;

// U+2028 and U+2029 end a line for a script engine's eval: nlohmann-json
// writes them as they are, so they are escaped afterwards. Their bytes can
// only stand inside a string.
std::string escapeLineSeparators(std::string text)
{
    for (std::size_t at = text.find("\xE2\x80"); at != std::string::npos; at = text.find("\xE2\x80", at + 1)) {
        if (at + 2 < text.size() && (text[at + 2] == '\xA8' || text[at + 2] == '\xA9')) {
            const char* escape = text[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            text.replace(at, 3, escape);
        }
    }
    return text;
}

} // namespace

Json readReport(const TJGdata& jg)
{
    return readReport(jg.ReadReport());
}

Json readReport(const TJwwReadReport& r)
{
    return {{"Read", r.Read},
            {"Encoding", encodingName(r.Encoding)},
            {"Lines", r.Lines},
            {"BlankLines", r.BlankLines},
            {"UnmatchedLines", r.UnmatchedLines},
            {"Unmatched", r.Unmatched},
            {"Undecodable", r.Undecodable},
            {"Utf8WithoutMark", r.Utf8WithoutMark}};
}

ReadOutput::ReadOutput(const TJGdata& jg, ReadForm form, TextOut encoding)
    : ReadOutput(jg, jg.ReadReport(), form, encoding)
{
}

ReadOutput::ReadOutput(const TJGdata& jg, const TJwwReadReport& report, ReadForm form, TextOut encoding)
    : jg_(jg), report_(report), form_(form), encoding_(encoding)
{
}

void ReadOutput::fill()
{
    utf8_.clear();
    const int count = static_cast<int>(jg_.Order().size());
    if (position_ < 0) {
        switch (form_) {
        case ReadForm::Document: {
            std::string head = escapeLineSeparators(formatJson(drawingSettings(jg_, report_)));
            // formatJson closes the object with "\n}\n": the entities go
            // before it.
            head.resize(head.size() - 3);
            utf8_.append(head);
            utf8_.append(count == 0 ? ",\n  \"entities\": []" : ",\n  \"entities\": [");
            break;
        }
        case ReadForm::Lines:
            utf8_.append(escapeLineSeparators(formatJsonLine(drawingSettings(jg_, report_))));
            utf8_.append('\n');
            break;
        case ReadForm::Tsv:
            appendDrawingTsv();
            break;
        }
        position_ = 0;
    }
    while (position_ < count && utf8_.size() < kBlock) {
        switch (form_) {
        case ReadForm::Document:
            utf8_.append(position_ == 0 ? "\n    " : ",\n    ");
            appendEntityJson(utf8_, jg_, position_);
            break;
        case ReadForm::Lines:
            if (appendEntityJson(utf8_, jg_, position_))
                utf8_.append('\n');
            break;
        case ReadForm::Tsv:
            if (appendEntityTsv(utf8_, jg_, position_))
                utf8_.append('\n');
            break;
        }
        ++position_;
    }
    if (position_ >= count && !closed_) {
        if (form_ == ReadForm::Document)
            utf8_.append(count == 0 ? "\n}\n" : "\n  ]\n}\n");
        closed_ = true;
    }
}

void ReadOutput::appendDrawingTsv()
{
    const TJwwReadReport& r = report_;
    utf8_.append("drawing\t");
    appendNumber(utf8_, std::int64_t{kReadFormat});
    utf8_.append('\t');
    utf8_.append(encodingName(r.Encoding));
    for (std::int64_t n : {r.Lines, r.UnmatchedLines, std::int64_t{r.Undecodable}, std::int64_t{r.Utf8WithoutMark},
                           std::int64_t{jg_.Zusun}}) {
        utf8_.append('\t');
        appendNumber(utf8_, n);
    }
    for (double v : {jg_.AreaX1, jg_.AreaY1, jg_.AreaX2, jg_.AreaY2}) {
        utf8_.append('\t');
        appendNumber(utf8_, v);
    }
    for (int n : {jg_.CurLGrp, jg_.CurLay, jg_.EntN}) {
        utf8_.append('\t');
        appendNumber(utf8_, std::int64_t{n});
    }
    utf8_.append('\t');
    appendNumber(utf8_, jg_.LGrpScale[static_cast<std::size_t>(jg_.CurLGrp & 15)]);
    utf8_.append('\t');
    appendQuoted(utf8_, jg_.ZumenFile);
    utf8_.append('\n');
}

void ReadOutput::encode()
{
    out_.clear();
    const std::u16string units = platform::FromUtf8(utf8_.view());
    if (encoding_ == TextOut::Utf16) {
        if (!markWritten_)
            out_ += platform::kUtf16LEMark;
        markWritten_ = true;
        out_.reserve(out_.size() + units.size() * 2);
        for (char16_t u : units) {
            out_ += static_cast<char>(u & 0xFF);
            out_ += static_cast<char>(u >> 8);
        }
        return;
    }
    // The ANSI code page: ASCII as it is; every other character on its own,
    // so that one the code page cannot hold is seen.
    std::string one;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u == u'\n')
            ++line_;
        if (u < 0x80) {
            out_ += static_cast<char>(u);
            continue;
        }
        const std::size_t n = (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()) ? 2 : 1;
        const std::u16string_view c(units.data() + i, n);
        one.clear();
        platform::AppendUtf16AsAnsi(c, one);
        // The code page writes "?" for each unit it cannot hold.
        if (one.find_first_not_of('?') != std::string::npos) {
            out_ += one;
        } else if (form_ != ReadForm::Tsv) {
            // Inside a JSON string: an escape keeps the character.
            for (char16_t unit : c) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
                out_ += escape;
            }
        } else {
            out_ += '?';
            char code[16];
            const unsigned cp = n == 2 ? 0x10000 + ((static_cast<unsigned>(c[0]) - 0xD800) << 10) +
                                             (static_cast<unsigned>(c[1]) - 0xDC00)
                                       : static_cast<unsigned>(c[0]);
            std::snprintf(code, sizeof code, "%04X", cp);
            lost.push_back(say(Text::ReadNotInAnsi, std::to_string(line_ + 1), code, platform::ToUtf8(c)));
        }
        i += n - 1;
    }
}

bool ReadOutput::next(std::string_view& block)
{
    fill();
    if (encoding_ == TextOut::Utf8) {
        block = utf8_.view();
    } else {
        encode();
        block = out_;
    }
    return !closed_;
}

} // namespace jgtool
