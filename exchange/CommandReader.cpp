// The reader of the command file: every line form that the S_ operations
// write, as typed commands, and a reason for each line that is none of them.
//
// The forms are exact: keywords and values separated by single blanks,
// numbers as IntToText, DblToText and the hexadecimal form write them (a
// number is read and written again and must come out the same), values in
// the ranges the writer keeps to. A text's header ends in a blank and a
// quotation mark and its text is the whole next line, whatever it holds.
#include <JwwGaibu/JwwCommands.h>

#include "exchange/Encoding.h"
#include "exchange/Records.h"
#include "platform/Lines.h"
#include "platform/Platform.h"
#include "util/Digits.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using View = std::u16string_view;
using Issue = TJwwCmdIssue;

using jww::records::kDimensionTextKind;
using jww::records::kFontPrefix;

// A real as DblToText writes it. The value is formatted again and must
// give the same text, which rules out "+1", "1.0", ".5", "1e3" and other
// forms the writer never makes. Values beyond the range of a double (the
// writer rounds the largest doubles up to 15 digits) read as infinite.
bool parseReal(View t, double& v)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    if (t.empty() || t.size() > jww::NumberTextMax)
        return false;
    if (t == u"INF" || t == u"-INF") {
        v = t[0] == u'-' ? -kInf : kInf;
        return true;
    }
    if (t == u"NAN" || t == u"-NAN") {
        v = t[0] == u'-' ? -kNan : kNan;
        return true;
    }
    const char16_t* const last = t.data() + t.size();
    const char16_t* end = jww::ParseRealPrefix(t.data(), last, v);
    if (end == last) {
        char16_t again[jww::NumberTextMax];
        return View(again, jww::FormatDbl(again, v)) == t;
    }
    // Out of range: d, optional decimals, "E", the exponent.
    const std::size_t e = t.find(u'E');
    if (end != nullptr || e == View::npos || e + 1 >= t.size())
        return false;
    const bool negative = t[0] == u'-';
    const bool tiny = t[e + 1] == u'-';
    for (std::size_t i = e + 1 + (tiny ? 1 : 0); i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    }
    v = tiny ? 0.0 : kInf;
    if (negative)
        v = -v;
    return true;
}

// A decimal integer as IntToText writes it: no "+", no leading zeros, no "-0".
bool parseInt(View t, int& v)
{
    const std::size_t sign = !t.empty() && t[0] == u'-' ? 1 : 0;
    const std::size_t digits = t.size() - sign;
    if (digits == 0 || digits > 10 || (t[sign] == u'0' && (digits > 1 || sign == 1)))
        return false;
    std::int64_t value = 0;
    for (std::size_t i = sign; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
        value = value * 10 + (t[i] - u'0');
    }
    if (sign)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    v = static_cast<int>(value);
    return true;
}

// The hexadecimal form: uppercase, no leading zeros, a negative value as
// its eight-digit two's complement.
bool parseHex(View t, int& v)
{
    if (t.empty() || t.size() > 8 || (t[0] == u'0' && t.size() > 1))
        return false;
    std::uint32_t value = 0;
    for (const char16_t c : t) {
        const int digit = c >= u'a' ? -1 : jww::HexDigitValue(c); // uppercase only
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    v = static_cast<int>(value);
    return true;
}

// The values after a keyword and its blank, split at single blanks.
struct Values {
    static constexpr int kMax = 9;
    std::array<View, kMax> token;
    int count = 0;
};

// One line in the normal state: a command, or why it is none.
class LineParser {
  public:
    bool parse(View s, TJwwCommand& c)
    {
        c.Value = 0;
        c.Count = 0;
        c.Text.clear();
        if (s.empty())
            return fail(Issue::EmptyLine);
        if (s.size() == 2 && s[0] == u'z' && s[1] >= u'1' && s[1] <= u'5') {
            c.Kind = TJwwCmdKind::Attr;
            c.Value = 1 << (s[1] - u'1');
            return true;
        }
        // The commands of one word.
        struct Word {
            View text;
            TJwwCmdKind kind;
        };
        static constexpr Word kWords[] = {{u"pl", TJwwCmdKind::PLineStart},
                                          {u"#", TJwwCmdKind::PLineEnd},
                                          {u"bz", TJwwCmdKind::PaperUnits},
                                          {u"hq", TJwwCmdKind::Empty}};
        for (const Word& w : kWords) {
            if (s == w.text) {
                c.Kind = w.kind;
                return true;
            }
        }
        if (s.starts_with(u"h#")) {
            c.Kind = TJwwCmdKind::Comment;
            c.Text.assign(s.substr(2));
            return true;
        }
        if (s.starts_with(kFontPrefix)) {
            c.Kind = TJwwCmdKind::Font;
            c.Text.assign(s.substr(kFontPrefix.size()));
            return true;
        }
        const std::size_t blank = s.find(u' ');
        const View word = s.substr(0, blank);
        const View rest = blank == View::npos ? View() : s.substr(blank + 1);
        if (word == u"pt")
            return point(rest, c);
        if (word == u"ci")
            return circle(rest, c);
        if (word == u"sl")
            return solid(rest, c);
        if (word == u"sc" || word == u"se")
            return codedSolid(word == u"sc", rest, c);
        if (word == u"so" || word == u"sg") {
            c.Kind = word == u"so" ? TJwwCmdKind::SolidO : TJwwCmdKind::SolidG;
            return reals(rest, 8, c);
        }
        if (word == u"hn") {
            c.Kind = TJwwCmdKind::Area;
            return reals(rest, 4, c);
        }
        if (const int no = jww::records::TextKind(word); no >= 0)
            return textHeader(no, rest, c);
        if (s.starts_with(u"cn0 ")) {
            c.Kind = TJwwCmdKind::Mjs;
            return freeStyle(s.substr(4), c);
        }
        if (s.starts_with(u"lc10 ")) {
            c.Kind = TJwwCmdKind::SCol;
            return glued(s.substr(5), c, 0, jww::records::kMaxRgb);
        }
        if (s.size() >= 2) {
            const View key = s.substr(0, 2);
            const View value = s.substr(2);
            if (key == u"lg" || key == u"ly") {
                c.Kind = key == u"lg" ? TJwwCmdKind::LGrp : TJwwCmdKind::Lay;
                return gluedHex(value, c);
            }
            // Colours, line types and point colours go out unchecked, and so
            // does a text style taken from the host's (S_Mjs falls back on
            // CurMjs as the host sent it); a width and a text code within
            // their ranges.
            constexpr int kMin = std::numeric_limits<int>::min();
            constexpr int kMax = std::numeric_limits<int>::max();
            struct Glued {
                View key;
                TJwwCmdKind kind;
                int low, high;
            };
            static constexpr Glued kGlued[] = {
                {u"lc", TJwwCmdKind::Col, kMin, kMax},
                {u"lt", TJwwCmdKind::Ltp, kMin, kMax},
                {u"lw", TJwwCmdKind::Wid, 0, jww::records::kMaxWidth},
                {u"pn", TJwwCmdKind::PCol, kMin, kMax},
                {u"cc", TJwwCmdKind::Mbs, 0, jww::records::kMaxTextCode},
                {u"cn", TJwwCmdKind::Mjs, kMin, kMax},
            };
            for (const Glued& g : kGlued) {
                if (key != g.key)
                    continue;
                if (g.kind == TJwwCmdKind::Mjs && value == u"0")
                    return fail(Issue::WrongCount); // style 0 always carries its sizes
                c.Kind = g.kind;
                return glued(value, c, g.low, g.high);
            }
        }
        const char16_t first = s[0];
        if ((first >= u'0' && first <= u'9') || first == u'-' || first == u'I' || first == u'N') {
            c.Kind = TJwwCmdKind::Line;
            return reals(s, 4, c);
        }
        return fail(Issue::NotACommand);
    }

    Issue issue() const { return issue_; }

  private:
    Issue issue_ = Issue::NotACommand;
    Values values_;

    bool fail(Issue why)
    {
        issue_ = why;
        return false;
    }

    bool split(View rest)
    {
        values_.count = 0;
        if (rest.empty())
            return fail(Issue::WrongCount);
        std::size_t start = 0;
        for (;;) {
            const std::size_t blank = rest.find(u' ', start);
            const View token = rest.substr(start, blank == View::npos ? View::npos : blank - start);
            if (token.empty())
                return fail(Issue::Spacing);
            if (values_.count == Values::kMax)
                return fail(Issue::WrongCount);
            values_.token[static_cast<std::size_t>(values_.count++)] = token;
            if (blank == View::npos)
                return true;
            start = blank + 1;
        }
    }

    // The first count tokens as reals into c.Num.
    bool takeReals(int count, TJwwCommand& c)
    {
        for (int k = 0; k < count; ++k) {
            if (!parseReal(values_.token[static_cast<std::size_t>(k)], c.Num[static_cast<std::size_t>(k)]))
                return fail(Issue::BadNumber);
        }
        c.Count = count;
        return true;
    }

    bool takeInt(int k, int low, int high, int& v)
    {
        if (!parseInt(values_.token[static_cast<std::size_t>(k)], v))
            return fail(Issue::BadNumber);
        if (v < low || v > high)
            return fail(Issue::OutOfRange);
        return true;
    }

    bool reals(View rest, int count, TJwwCommand& c)
    {
        if (!split(rest))
            return false;
        if (values_.count != count)
            return fail(Issue::WrongCount);
        return takeReals(count, c);
    }

    bool point(View rest, TJwwCommand& c)
    {
        if (!split(rest))
            return false;
        if (values_.count == 2) {
            c.Kind = TJwwCmdKind::Point;
            return takeReals(2, c);
        }
        if (values_.count != 5)
            return fail(Issue::WrongCount);
        c.Kind = TJwwCmdKind::Mark;
        return takeReals(4, c) && takeInt(4, jww::records::kMinMarkCode, jww::records::kMaxMarkCode, c.Value);
    }

    bool circle(View rest, TJwwCommand& c)
    {
        if (!split(rest))
            return false;
        if (values_.count != 3 && values_.count != 7)
            return fail(Issue::WrongCount);
        c.Kind = values_.count == 3 ? TJwwCmdKind::Circle : TJwwCmdKind::Arc;
        return takeReals(values_.count, c);
    }

    bool solid(View rest, TJwwCommand& c)
    {
        if (!split(rest))
            return false;
        if (values_.count != 4 && values_.count != 6 && values_.count != 8)
            return fail(Issue::WrongCount);
        c.Kind = TJwwCmdKind::Solid;
        c.Value = values_.count / 2;
        return takeReals(values_.count, c);
    }

    bool codedSolid(bool sc, View rest, TJwwCommand& c)
    {
        c.Kind = sc ? TJwwCmdKind::SolidC : TJwwCmdKind::SolidD;
        if (!split(rest))
            return false;
        if (values_.count != 8)
            return fail(Issue::WrongCount);
        if (!takeReals(7, c) || !takeInt(7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), c.Value))
            return false;
        const bool known = sc ? jww::records::IsSolidCForm(c.Value) : jww::records::IsSolidDForm(c.Value);
        return known || fail(Issue::OutOfRange);
    }

    bool textHeader(int no, View rest, TJwwCommand& c)
    {
        if (!rest.ends_with(u" \""))
            return fail(Issue::MissingQuote);
        c.Kind = TJwwCmdKind::Text;
        c.Value = no;
        return reals(rest.substr(0, rest.size() - 2), 4, c);
    }

    // "cn0 " and then W H D and the colour, which is written as a real of
    // an integer, that is as the integer's decimal form.
    bool freeStyle(View rest, TJwwCommand& c)
    {
        if (!split(rest))
            return false;
        if (values_.count != 4)
            return fail(Issue::WrongCount);
        int colour = 0;
        if (!takeReals(3, c) || !takeInt(3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), colour))
            return false;
        c.Num[3] = colour;
        c.Count = 4;
        return true;
    }

    // A value written straight after its keyword.
    bool gluedValue(View value)
    {
        if (value.empty())
            return fail(Issue::WrongCount);
        const std::size_t blank = value.find(u' ');
        if (blank == View::npos)
            return true;
        return fail(blank == 0 || value.back() == u' ' ? Issue::Spacing : Issue::WrongCount);
    }

    bool glued(View value, TJwwCommand& c, int low, int high)
    {
        if (!gluedValue(value))
            return false;
        if (!parseInt(value, c.Value))
            return fail(Issue::BadNumber);
        return (c.Value >= low && c.Value <= high) || fail(Issue::OutOfRange);
    }

    bool gluedHex(View value, TJwwCommand& c)
    {
        if (!gluedValue(value))
            return false;
        return parseHex(value, c.Value) || fail(Issue::BadNumber);
    }
};

// The line-by-line reading: texts and dimensions span lines, "hq" ends the
// commands.
class CommandParser {
  public:
    CommandParser(TJwwCommandScan& scan, const TJwwCommandSink& sink) : scan_(scan), sink_(sink) {}

    void line(View s)
    {
        const std::int64_t number = ++scan_.Lines;
        switch (state_) {
        case State::Ended:
            problem(number, Issue::AfterEnd);
            return;
        case State::TextLine:
        case State::DimText:
            state_ = State::Normal;
            if (jww::IsBlankText(s)) {
                problem(number, Issue::BlankText);
                return;
            }
            pending_.Text.assign(s);
            emit(pending_);
            return;
        case State::DimLine: {
            const bool ok = parser_.parse(s, current_);
            if (ok && current_.Kind == TJwwCmdKind::Line) {
                std::copy_n(current_.Num.begin(), 4, pending_.Num.begin());
                dimLine_ = number;
                state_ = State::DimHeader;
                return;
            }
            problem(pending_.Line, Issue::IncompleteDim);
            state_ = State::Normal;
            normal(number, s, ok);
            return;
        }
        case State::DimHeader: {
            const bool ok = parser_.parse(s, current_);
            if (ok && current_.Kind == TJwwCmdKind::Text && current_.Value == kDimensionTextKind) {
                std::copy_n(current_.Num.begin(), 4, pending_.Num.begin() + 4);
                pending_.Count = 8;
                textHeader_ = number;
                state_ = State::DimText;
                return;
            }
            abandonDimension();
            normal(number, s, ok);
            return;
        }
        case State::Normal:
            normal(number, s, s != u"msg" && parser_.parse(s, current_));
            return;
        }
    }

    void finish()
    {
        switch (state_) {
        case State::TextLine:
        case State::DimText:
            problem(textHeader_, Issue::MissingText);
            break;
        case State::DimLine:
            problem(pending_.Line, Issue::IncompleteDim);
            break;
        case State::DimHeader:
            abandonDimension();
            break;
        case State::Normal:
        case State::Ended:
            break;
        }
        state_ = State::Normal;
    }

    void problem(std::int64_t line, Issue issue) { problemAt(scan_.Problems.size(), line, issue); }

    // A finding placed at index among those kept, as if it had been found
    // then: the last of the kept ones makes room for it.
    void problemAt(std::size_t index, std::int64_t line, Issue issue)
    {
        ++scan_.ProblemCount;
        if (index >= TJwwCommandScan::MaxProblems)
            return;
        scan_.Problems.insert(scan_.Problems.begin() + static_cast<std::ptrdiff_t>(index), TJwwCmdProblem{line, issue});
        if (scan_.Problems.size() > TJwwCommandScan::MaxProblems)
            scan_.Problems.pop_back();
    }

  private:
    enum class State { Normal, TextLine, DimLine, DimHeader, DimText, Ended };

    TJwwCommandScan& scan_;
    const TJwwCommandSink& sink_;
    LineParser parser_;
    State state_ = State::Normal;
    TJwwCommand current_; // the line just parsed; reused, so that its text keeps its storage
    TJwwCommand pending_; // a text or dimension waiting for its next line
    std::int64_t dimLine_ = 0;
    std::int64_t textHeader_ = 0;

    void emit(TJwwCommand& c)
    {
        ++scan_.Commands;
        if (sink_)
            sink_(c);
    }

    // A line read in the normal state, parsed already.
    void normal(std::int64_t number, View s, bool ok)
    {
        if (s == u"msg") {
            startDimension(number);
            return;
        }
        if (!ok) {
            problem(number, parser_.issue());
            return;
        }
        current_.Line = number;
        if (current_.Kind == TJwwCmdKind::Text) {
            pending_.Kind = TJwwCmdKind::Text;
            pending_.Line = number;
            pending_.Value = current_.Value;
            pending_.Count = 4;
            pending_.Num = current_.Num;
            textHeader_ = number;
            state_ = State::TextLine;
            return;
        }
        emit(current_);
        if (current_.Kind == TJwwCmdKind::Empty)
            state_ = State::Ended;
    }

    void startDimension(std::int64_t number)
    {
        pending_.Kind = TJwwCmdKind::Dim;
        pending_.Line = number;
        pending_.Value = 0;
        pending_.Count = 0;
        state_ = State::DimLine;
    }

    // "msg" and a line, then no text header: the "msg" is reported, and the
    // line, a command of its own, is read as one.
    void abandonDimension()
    {
        problem(pending_.Line, Issue::IncompleteDim);
        TJwwCommand line;
        line.Kind = TJwwCmdKind::Line;
        line.Line = dimLine_;
        line.Count = 4;
        std::copy_n(pending_.Num.begin(), 4, line.Num.begin());
        state_ = State::Normal;
        emit(line);
    }
};

// What the bytes say against the mark: the library writes UTF-8 always with
// its mark and the ANSI code page always without one, and every line with
// CR LF after it. A file without a mark disagrees when it is UTF-8 through
// and through (a file that lost its mark: read in the ANSI code page, its
// texts come out garbled); a single line that happens to be valid UTF-8 in
// a file of the ANSI code page does not.
//
// The file as a whole, before its lines are read: true when its lines are
// to be checked against the mark once they are.
bool checkFile(std::string_view bytes, const platform::TextMark& mark, CommandParser& parser)
{
    if (bytes.empty()) {
        parser.problem(0, Issue::EmptyFile);
        return false;
    }
    if (mark.encoding == platform::TextEncoding::Utf16LE || mark.encoding == platform::TextEncoding::Utf16BE) {
        parser.problem(0, Issue::Utf16);
        return false;
    }
    const std::string_view text = bytes.substr(mark.bytes.size());
    if (text.empty()) {
        parser.problem(0, Issue::EmptyFile); // a mark alone
        return false;
    }
    if (!platform::IsLineEnd(text.back()))
        parser.problem(-1, Issue::NoFinalLineBreak); // its line is known once the lines are read
    return true;
}

// The lines against the mark, as reading them found: the finding goes
// before those of the lines themselves, at the position after the file's
// own.
void checkLines(const platform::TextReadInfo& info, CommandParser& parser, std::size_t at)
{
    const bool utf8 = info.encoding == platform::TextEncoding::Utf8;
    if (utf8 && info.firstUndecodableLine != 0)
        parser.problemAt(at, info.firstUndecodableLine, Issue::BadUtf8);
    else if (!utf8 && info.utf8WithoutMark)
        parser.problemAt(at, info.firstNonAsciiLine, Issue::Utf8WithoutMark);
    else if (!utf8 && info.firstUndecodableLine != 0)
        parser.problemAt(at, info.firstUndecodableLine, Issue::BadAnsi);
}

} // namespace

const char* CommandIssueText(TJwwCmdIssue issue)
{
    switch (issue) {
    case Issue::NotACommand:
        return "not a command";
    case Issue::Spacing:
        return "an extra or a missing blank";
    case Issue::WrongCount:
        return "wrong number of values";
    case Issue::BadNumber:
        return "a number not in the form the library writes";
    case Issue::OutOfRange:
        return "a value outside the range the library writes";
    case Issue::MissingQuote:
        return "text header without its closing blank and quotation mark";
    case Issue::EmptyLine:
        return "empty line";
    case Issue::BlankText:
        return "text without a visible character";
    case Issue::MissingText:
        return "text header without its text line";
    case Issue::IncompleteDim:
        return "msg without its dimension line, text header and text";
    case Issue::AfterEnd:
        return "line after hq";
    case Issue::NoFinalLineBreak:
        return "no line break after the last line";
    case Issue::EmptyFile:
        return "empty file (the library writes hq when there is no command)";
    case Issue::Utf16:
        return "UTF-16, which the library never writes";
    case Issue::BadUtf8:
        return "bytes after the UTF-8 mark that are not UTF-8";
    case Issue::Utf8WithoutMark:
        return "UTF-8 without its byte-order mark: read as the ANSI code page";
    case Issue::BadAnsi:
        return "bytes that the ANSI code page cannot decode";
    }
    return "unknown issue";
}

bool ReadCommandBytes(std::string_view bytes, TJwwCommandScan& scan, const TJwwCommandSink& onCommand)
{
    scan = TJwwCommandScan{};
    bool ok = false;
    try {
        CommandParser parser(scan, onCommand);
        const bool checkTheLines = checkFile(bytes, platform::MarkOf(bytes), parser);
        const std::size_t fileProblems = scan.Problems.size();
        platform::TextReadInfo info;
        ok = platform::ReadTextInput(bytes, platform::TextEncoding::Ansi, info,
                                     [&parser](const platform::TextInputLine& line) { parser.line(line.text()); });
        parser.finish();
        if (checkTheLines)
            checkLines(info, parser, fileProblems);
        scan.Encoding = jww::EncodingOf(info.encoding);
        for (TJwwCmdProblem& p : scan.Problems) {
            if (p.Line < 0)
                p.Line = scan.Lines;
        }
        std::stable_sort(scan.Problems.begin(), scan.Problems.end(),
                         [](const TJwwCmdProblem& a, const TJwwCmdProblem& b) { return a.Line < b.Line; });
    } catch (...) {
        // Out of memory, here or in the caller's sink: what was read stays reported.
        ok = false;
    }
    scan.Read = ok;
    return ok;
}

bool ReadCommandFile(std::u16string_view fileName, TJwwCommandScan& scan, const TJwwCommandSink& onCommand)
{
    std::string bytes;
    bool read = false;
    try {
        read = platform::ReadFileBytes(fileName, bytes);
    } catch (...) {
        read = false;
    }
    if (!read) {
        scan = TJwwCommandScan{};
        return false;
    }
    return ReadCommandBytes(bytes, scan, onCommand);
}
