// The reader of the command file: every line form the writer makes, the
// lines it never makes with their reasons, the commands that span lines,
// what the bytes say against the byte-order mark, and the replay.
#include "TestSupport.h"
#include <JwwGaibu/JwwCommands.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace testing_support;

namespace {

using Kind = TJwwCmdKind;
using Issue = TJwwCmdIssue;

// What one pass over some bytes gives back: the scan with its problems and totals, and each
// command in the order the reader handed it to the callback.
struct Read {
    TJwwCommandScan scan;
    std::vector<TJwwCommand> commands;
};

// The lines as the library writes them: UTF-8 after its mark, CR LF after each.
std::string file(std::initializer_list<std::string_view> lines)
{
    std::string bytes = "\xEF\xBB\xBF";
    for (std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// Returns true is expected even for malformed input: bad lines show up in scan.Problems, not in
// the return value. EXPECT is used because a gtest ASSERT can't stand in a function that returns a
// value.
Read readBytes(const std::string& bytes)
{
    Read r;
    EXPECT_TRUE(ReadCommandBytes(bytes, r.scan, [&](const TJwwCommand& c) { r.commands.push_back(c); }));
    return r;
}

// Flattens the problems to pairs of line and issue, so that one EXPECT_EQ compares the whole list,
// its order and its length included.
std::vector<std::pair<std::int64_t, Issue>> problems(const TJwwCommandScan& scan)
{
    std::vector<std::pair<std::int64_t, Issue>> out;
    for (const TJwwCmdProblem& p : scan.Problems)
        out.emplace_back(p.Line, p.Issue);
    return out;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// One accepted line and the command it must give. The numbers are the whole of Num up to Count,
// and the default text lets rows without text leave it out.
struct GoodLine {
    const char* line;
    Kind kind;
    int value;
    std::vector<double> numbers;
    const char* text = "";
};

// A refused line and the single reason expected for it.
struct BadLine {
    const char* line;
    Issue issue;
};

} // namespace

TEST(CommandReader, EveryLineFormTheWriterMakes)
{
    // Value and Num share the arguments differently by kind. For sc and se the last number goes to
    // Value and seven stay in Num, while so and sg keep all eight. For sl, Value is the number of
    // corners, and for lc10 with a colour it is the colour, not 10. The digits of lg are
    // hexadecimal and fill 32 bits, so FFFFFFFF is -1; z5 is the bit 1 << 4, so 16. The 15 digits
    // 1.79769313486232E308 round up past the largest double and so read as infinity.
    const GoodLine cases[] = {
        {"lg3", Kind::LGrp, 3, {}},
        {"lgA", Kind::LGrp, 10, {}},
        {"lgFFFFFFFF", Kind::LGrp, -1, {}},
        {"ly1F", Kind::Lay, 31, {}},
        {"lc5", Kind::Col, 5, {}},
        {"lc-5", Kind::Col, -5, {}},
        {"lc10", Kind::Col, 10, {}},
        {"lc10 16711680", Kind::SCol, 16711680, {}},
        {"lc10 0", Kind::SCol, 0, {}},
        {"lt11", Kind::Ltp, 11, {}},
        {"lw30000", Kind::Wid, 30000, {}},
        {"cn10", Kind::Mjs, 10, {}},
        {"cn-3", Kind::Mjs, -3, {}}, // the host's own style, passed on by S_Mjs
        {"cn0 2.5 3 0 -2147483648", Kind::Mjs, 0, {2.5, 3, 0, -2147483648.0}},
        {"cc8", Kind::Mbs, 8, {}},
        {"cn\"$ＭＳ 明朝", Kind::Font, 0, {}, "ＭＳ 明朝"},
        {"cn\"$", Kind::Font, 0, {}, ""},
        {"cn\"$ a \"b\" ", Kind::Font, 0, {}, " a \"b\" "},
        {"pn2147483647", Kind::PCol, 2147483647, {}},
        {"z1", Kind::Attr, 1, {}},
        {"z5", Kind::Attr, 16, {}},
        {"h#", Kind::Comment, 0, {}, ""},
        {"h#0 0 1 1", Kind::Comment, 0, {}, "0 0 1 1"},
        {"hn 0 -1.5 1E-5 1E15", Kind::Area, 0, {0, -1.5, 1e-5, 1e15}},
        {"bz", Kind::PaperUnits, 0, {}},
        {"pl", Kind::PLineStart, 0, {}},
        {"#", Kind::PLineEnd, 0, {}},
        {"0.333333333333333 1.23456789012346E15 -2 0", Kind::Line, 0, {0.333333333333333, 1.23456789012346e15, -2, 0}},
        {"INF -INF 0 1", Kind::Line, 0, {kInf, -kInf, 0, 1}},
        {"1.79769313486232E308 0 0 1", Kind::Line, 0, {kInf, 0, 0, 1}},
        {"pt 1.5 -2", Kind::Point, 0, {1.5, -2}},
        {"pt 0 0 1 45 -7", Kind::Mark, -7, {0, 0, 1, 45}},
        {"ci 5 6 7", Kind::Circle, 0, {5, 6, 7}},
        {"ci 5 6 7 10 20 0.5 30", Kind::Arc, 0, {5, 6, 7, 10, 20, 0.5, 30}},
        {"sl 0 0 1 1", Kind::Solid, 2, {0, 0, 1, 1}},
        {"sl 0 0 1 0 0 1", Kind::Solid, 3, {0, 0, 1, 0, 0, 1}},
        {"sl 0 0 1 0 1 1 0 1", Kind::Solid, 4, {0, 0, 1, 0, 1, 1, 0, 1}},
        {"sc 0 0 2 1 0 0 360 -1", Kind::SolidC, -1, {0, 0, 2, 1, 0, 0, 360}},
        {"se 0 0 2 1 0 0 360 100", Kind::SolidD, 100, {0, 0, 2, 1, 0, 0, 360}},
        {"so 0 0 2 1 0 0 360 1", Kind::SolidO, 0, {0, 0, 2, 1, 0, 0, 360, 1}},
        {"sg 0 0 2 1 0 0 360 0.5", Kind::SolidG, 0, {0, 0, 2, 1, 0, 0, 360, 0.5}},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        const Read r = readBytes(file({c.line}));
        // The message is built only when the check fails, so at(0) is reached only with at least
        // one problem in the list.
        EXPECT_TRUE(r.scan.Problems.empty()) << CommandIssueText(r.scan.Problems.at(0).Issue);
        // Must stop here on a mismatch, since the next line indexes the first command. An ASSERT
        // leaves the whole test, so the rows after a failing one don't run.
        ASSERT_EQ(r.commands.size(), 1u);
        const TJwwCommand& got = r.commands[0];
        EXPECT_EQ(got.Kind, c.kind);
        EXPECT_EQ(got.Line, 1);
        EXPECT_EQ(got.Value, c.value);
        // Checked before the loop, so that Num is compared only over numbers the command really
        // holds.
        ASSERT_EQ(got.Count, static_cast<int>(c.numbers.size()));
        // The comparison is exact, with no tolerance: 0.333333333333333 must read as the very
        // double the compiler makes of the same digits. Infinities compare equal this way too.
        for (std::size_t k = 0; k < c.numbers.size(); ++k)
            EXPECT_EQ(got.Num[k], c.numbers[k]) << k;
        EXPECT_EQ(Utf8(got.Text), c.text);
    }
    // NaN is unequal even to itself, so it can't go in the table above. Its sign is checked
    // through the sign bit.
    const Read nan = readBytes(file({"NAN -NAN 0 1"}));
    ASSERT_EQ(nan.commands.size(), 1u);
    EXPECT_TRUE(std::isnan(nan.commands[0].Num[0]) && std::isnan(nan.commands[0].Num[1]));
    EXPECT_TRUE(std::signbit(nan.commands[0].Num[1]));
}

TEST(CommandReader, LinesTheWriterNeverMakes)
{
    // Many rows sit one step past a limit that the table of good lines reaches: lw30001 after
    // lw30000, cc9 after cc8, z6 after z5, 16777216 after the largest 24-bit colour, 2147483648
    // after the largest int. Others are numbers that strtod would take but that are not in the
    // written form, such as 1.0, 1e3, 1E+3 and -0.
    const BadLine cases[] = {
        {"", Issue::EmptyLine},
        {"abc", Issue::NotACommand},
        {"z6", Issue::NotACommand},
        {"pl 1", Issue::NotACommand},
        {"+1 2 3 4", Issue::NotACommand},
        {"lg", Issue::WrongCount},
        {"lga", Issue::BadNumber},  // lowercase digit
        {"lg03", Issue::BadNumber}, // leading zero
        {"lg100000000", Issue::BadNumber},
        {"lc+5", Issue::BadNumber},
        {"lc05", Issue::BadNumber},
        {"lc-0", Issue::BadNumber},
        {"lc2147483648", Issue::BadNumber},
        {"lc 5", Issue::Spacing},
        {"lc5 ", Issue::Spacing},
        {"lc5 2", Issue::WrongCount}, // a host record, not a command
        {"lc10 16777216", Issue::OutOfRange},
        {"lc10 -1", Issue::OutOfRange},
        {"lw30001", Issue::OutOfRange},
        {"cc9", Issue::OutOfRange},
        {"cn0", Issue::WrongCount},
        {"cn0 2 2 0", Issue::WrongCount},
        {"cn0 2 2 0 1.5", Issue::BadNumber},
        {"hn 1 2 3", Issue::WrongCount},
        {"hn 1  2 3 4", Issue::Spacing},
        {"hn 1 2 3 4 ", Issue::Spacing},
        {"hn", Issue::WrongCount},
        {"1 2 3", Issue::WrongCount},
        {"1 2 3 4 5", Issue::WrongCount},
        {"1 2 3 x", Issue::BadNumber},
        {"1.0 2 3 4", Issue::BadNumber},
        {"1e3 0 0 1", Issue::BadNumber},
        {"1E+3 0 0 1", Issue::BadNumber},
        {"-0 0 0 1", Issue::BadNumber},
        {"0.1234567890123456 0 0 1", Issue::BadNumber}, // 16 digits
        {"ci", Issue::WrongCount},
        {"ci 1 2", Issue::WrongCount},
        {"ci 1 2 3 4 5", Issue::WrongCount},
        {"pt 1", Issue::WrongCount},
        {"pt 0 0 1 45 12", Issue::OutOfRange},
        {"pt 0 0 1 45 1.5", Issue::BadNumber},
        {"sl 0 0 1", Issue::WrongCount},
        {"sc 0 0 2 1 0 0 360 3", Issue::OutOfRange},
        {"se 0 0 2 1 0 0 360 5", Issue::OutOfRange},
        {"so 0 0 2 1 0 0 360", Issue::WrongCount},
        {"ch 1 2 3 4", Issue::MissingQuote},
        {"ch 1 2 3 4\"", Issue::MissingQuote},
        {"ch 1 2 3 \"", Issue::WrongCount},
        {"ci 1 2 3\t", Issue::BadNumber},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        const Read r = readBytes(file({c.line}));
        // A refused line must not reach the callback in part or with a default value.
        EXPECT_TRUE(r.commands.empty());
        EXPECT_EQ(problems(r.scan), (std::vector<std::pair<std::int64_t, Issue>>{{1, c.issue}}))
            << CommandIssueText(r.scan.Problems.at(0).Issue);
    }
}

TEST(CommandReader, TextsAndDimensionsSpanLines)
{
    // The line paired with a kind is where the command starts, which for a command of several
    // lines is its first.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<Kind, std::int64_t>> commands;
        std::vector<std::pair<std::int64_t, Issue>> problems;
    };
    const Case cases[] = {
        {"a text line that reads like commands",
         file({"cs 0 0 1 0 \"", "hq", "ch 0 0 1 0 \"", "lc5 0 0 1"}),
         {{Kind::Text, 1}, {Kind::Text, 3}},
         {}},
        {"a header on the last line", file({"lc5", "ch 0 0 1 0 \""}), {{Kind::Col, 1}}, {{2, Issue::MissingText}}},
        {"a blank text", file({"ch 0 0 1 0 \"", " \t　", "lc5"}), {{Kind::Col, 3}}, {{2, Issue::BlankText}}},
        {"a dimension", file({"msg", "0 0 3 4", "cs 1 1 1 0 \"", "5", "lc2"}), {{Kind::Dim, 1}, {Kind::Col, 5}}, {}},
        {"msg without its line", file({"msg", "lc5"}), {{Kind::Col, 2}}, {{1, Issue::IncompleteDim}}},
        {"msg and its line without a cs header",
         file({"msg", "0 0 3 4", "ch 1 1 1 0 \"", "x"}),
         {{Kind::Line, 2}, {Kind::Text, 3}},
         {{1, Issue::IncompleteDim}}},
        {"msg twice",
         file({"msg", "msg", "0 0 3 4", "cs 1 1 1 0 \"", "t"}),
         {{Kind::Dim, 2}},
         {{1, Issue::IncompleteDim}}},
        {"a dimension cut short", file({"msg", "0 0 3 4", "cs 1 1 1 0 \""}), {}, {{3, Issue::MissingText}}},
        {"msg on the last line", file({"msg"}), {}, {{1, Issue::IncompleteDim}}},
        {"lines after hq", file({"hq", "lc5", ""}), {{Kind::Empty, 1}}, {{2, Issue::AfterEnd}, {3, Issue::AfterEnd}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = readBytes(c.bytes);
        std::vector<std::pair<Kind, std::int64_t>> got;
        for (const TJwwCommand& cmd : r.commands)
            got.emplace_back(cmd.Kind, cmd.Line);
        EXPECT_EQ(got, c.commands);
        EXPECT_EQ(problems(r.scan), c.problems);
        // The scan's own total must agree with the number of callback calls, so refused and
        // incomplete commands are not counted.
        EXPECT_EQ(r.scan.Commands, static_cast<std::int64_t>(c.commands.size()));
    }

    // A dimension joins the four numbers of its line and the four of its cs header, in that order:
    // 0 0 3 4 1 2 1 0. So Num[3] is the line's last number, 4, and Num[5] the header's second, 2.
    // The spaces around the text are kept.
    const Read dim = readBytes(file({"msg", "0 0 3 4", "cs 1 2 1 0 \"", " 5 m "}));
    ASSERT_EQ(dim.commands.size(), 1u);
    EXPECT_EQ(dim.commands[0].Count, 8);
    EXPECT_EQ(dim.commands[0].Num[3], 4);
    EXPECT_EQ(dim.commands[0].Num[5], 2);
    EXPECT_EQ(Utf8(dim.commands[0].Text), " 5 m ");
    // The quote ends only the header; one inside the text line is an ordinary character.
    const Read text = readBytes(file({"c2 1 2 0 1 \"", "日本 語\"x"}));
    ASSERT_EQ(text.commands.size(), 1u);
    EXPECT_EQ(text.commands[0].Value, 9);
    EXPECT_EQ(Utf8(text.commands[0].Text), "日本 語\"x");
}

TEST(CommandReader, BytesAgainstTheMark)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<std::int64_t, Issue>> problems;
        TJwwEncoding encoding;
    };
    const std::string sjis = "ch 0 0 1 0 \"\r\n\x93\xfa\x96\x7b\r\n";         // 日本 in code page 932
    const std::string utf8 = "ch 0 0 1 0 \"\r\n\xe6\x97\xa5\xe6\x9c\xac\r\n"; // 日本 in UTF-8
    // The mark alone settles the encoding, and the bytes are then checked against it. Without a
    // mark, one line that happens to be valid UTF-8 is no problem when another line is code page
    // 932. In the row that is neither, 0x20 can't follow the lead byte 0x81. The UTF-16 row gives
    // its length, 10, because the string constructor would otherwise stop at the first zero byte.
    const Case cases[] = {
        {"nothing at all", "", {{0, Issue::EmptyFile}}, TJwwEncoding::Ansi},
        {"a mark alone", "\xEF\xBB\xBF", {{0, Issue::EmptyFile}}, TJwwEncoding::Utf8},
        {"hq without its line break", "hq", {{1, Issue::NoFinalLineBreak}}, TJwwEncoding::Ansi},
        {"code page 932 without a mark", sjis, {}, TJwwEncoding::Ansi},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, {}, TJwwEncoding::Utf8},
        {"code page 932 after a UTF-8 mark", "\xEF\xBB\xBF" + sjis, {{2, Issue::BadUtf8}}, TJwwEncoding::Utf8},
        {"UTF-8 without its mark", "lc5\r\n" + utf8, {{3, Issue::Utf8WithoutMark}}, TJwwEncoding::Ansi},
        {"one line of valid UTF-8 in a file of code page 932",
         "ch 0 0 1 0 \"\r\n\xc3\xa9\r\n" + sjis,
         {},
         TJwwEncoding::Ansi},
        {"bytes neither code page 932 nor UTF-8",
         "ch 0 0 1 0 \"\r\nA\x81\x20\r\n",
         {{2, Issue::BadAnsi}},
         TJwwEncoding::Ansi},
        {"UTF-16", std::string("\xFF\xFEh\0q\0\r\0\n\0", 10), {{0, Issue::Utf16}}, TJwwEncoding::Utf16LE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = readBytes(c.bytes);
        EXPECT_EQ(problems(r.scan), c.problems);
        EXPECT_EQ(r.scan.Encoding, c.encoding);
    }
    // The table checks only problems and encoding, so the decoded text is checked here.
    const Read japanese = readBytes(sjis);
    ASSERT_EQ(japanese.commands.size(), 1u);
    EXPECT_EQ(Utf8(japanese.commands[0].Text), "日本");
}

TEST(CommandReader, FilesAndTheProblemLimit)
{
    TempDir dir;
    TJwwCommandScan scan;
    // A path that can't be read, missing or a directory, returns false. No command is delivered,
    // so the null callback is never called.
    EXPECT_FALSE(ReadCommandFile(u16(dir / "none.txt"), scan, nullptr));
    EXPECT_FALSE(scan.Read);
    EXPECT_FALSE(ReadCommandFile(u16(dir.path()), scan, nullptr));

    // Each pass adds a bad line and a good one, so the bad lines are the odd ones, 1 to 5999.
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += "x\r\nlc5\r\n";
    writeBytes(dir / "many.txt", many);
    int commands = 0;
    // The same scan served the failed reads above, so the exact totals below also show that
    // nothing is carried over.
    ASSERT_TRUE(ReadCommandFile(u16(dir / "many.txt"), scan, [&](const TJwwCommand&) { ++commands; }));
    EXPECT_EQ(commands, 3000);
    EXPECT_EQ(scan.Lines, 6000);
    // The count goes on after the list of problems is full, and good lines are still delivered.
    EXPECT_EQ(scan.ProblemCount, 3000);
    ASSERT_EQ(scan.Problems.size(), TJwwCommandScan::MaxProblems);
    // The list keeps the first problems, not the last: the 1000th bad line is 2 * 1000 - 1 = 1999.
    EXPECT_EQ(scan.Problems.back().Line, 1999);
}

namespace {

// The drawing that the commands of a UTF-8 file add, from the default host.
void replay(TJGdata& d, std::initializer_list<std::string_view> lines, const TJwwHostAttr& start = {})
{
    // An ASSERT here returns from this helper only; the calling test carries on with whatever the
    // drawing then holds.
    TJwwCommandScan scan;
    ASSERT_TRUE(ReplayCommandBytes(file(lines), d, start, scan));
    ASSERT_TRUE(scan.Problems.empty()) << CommandIssueText(scan.Problems[0].Issue) << " at " << scan.Problems[0].Line;
}

} // namespace

TEST(CommandReplay, EachEntityTakesTheAttributesInForce)
{
    TJGdata d;
    // Six of these commands draw: the line, the circle, the point, the mark and two solids. The
    // others change the attributes in force or, as bz and hn do, the drawing itself.
    replay(d, {"lg3", "ly2", "lc5", "lt2", "lw4", "z1", "z4", "0 0 1 1", "lgA", "ci 0 0 1", "pn7", "pt 1 2",
               "pt 1 2 2 30 -3", "lc10 255", "sl 0 0 1 0 0 1", "lc6", "sc 0 0 2 1 0 0 360 5", "bz", "hn 1 2 3 4"});
    ASSERT_EQ(d.EntN, 6);
    const TJwwEntLine& line = d.Lines()[0];
    // The last value joins z1 and z4: 1 + 8 = 9.
    EXPECT_EQ((std::vector<int>{line.att.LGrp, line.att.Lay, line.att.Col, line.att.Ltp, line.att.Wid, line.att.Attr}),
              (std::vector<int>{3, 2, 5, 2, 4, 9}));
    // Zero means the line belongs to no polyline.
    EXPECT_EQ(line.CrvNo, 0);
    const TJwwEntCircle& circle = d.Circles()[0];
    EXPECT_EQ(circle.att.LGrp, 10);
    EXPECT_EQ(circle.att.Attr, 0) << "the bits belong to one entity";
    EXPECT_EQ(d.Points()[0].att.Col, 7);
    EXPECT_EQ(d.Marks()[0].att.Col, 7);
    EXPECT_EQ(d.Marks()[0].cod, -3);
    // Under lc10 the entity's colour number is 10 and the colour given with it, 255, is held apart
    // in Color.
    EXPECT_EQ(d.Solids3()[0].att.Col, 10);
    EXPECT_EQ(d.Solids3()[0].Color, 255);
    EXPECT_EQ(d.SolidsC()[0].att.Col, 6);
    EXPECT_EQ(d.SolidsC()[0].Color, 255) << "the solid colour stays until the next lc10";
    EXPECT_EQ(d.SolidsC()[0].fl, 5);
    EXPECT_TRUE(d.Zusun);
    EXPECT_EQ(d.AreaY2, 4);
    // The codes of the entities in drawing order. Each kind has its own array, so only Order()
    // tells how they follow one another.
    const std::vector<int> kinds = {1, 2, 5, 6, 10, 12};
    for (int i = 0; i < d.EntN; ++i)
        EXPECT_EQ(d.Order()[static_cast<std::size_t>(i)].yn, kinds[static_cast<std::size_t>(i)]);
}

TEST(CommandReplay, TextsTakeTheirStyleFontAndCode)
{
    TJwwHostAttr start;
    // Width, height, spacing and colour of style 3. The command cn3 carries only the number, so
    // the sizes have to come from the host's table.
    start.Mojisyu[3] = TextStyle{4, 5, 0.5, 6};
    TJGdata d;
    replay(d,
           {"cn3", "cc2", "cn\"$ＭＳ 明朝", "ch 1 2 0 1 \"", "縦 書き", "cn0 2.5 3 0 7", "msg", "0 0 3 4",
            "cs 1 1 1 0 \"", "5"},
           start);
    ASSERT_EQ(d.EntN, 2);
    const TJwwEntText& t = d.Texts()[0];
    // The first three are style 3 from the start attributes; y2 is the last number of the ch
    // header.
    EXPECT_EQ((std::vector<double>{t.mw, t.mh, t.md, t.y2}), (std::vector<double>{4, 5, 0.5, 1}));
    EXPECT_EQ(t.att.Col, 6);
    EXPECT_EQ(t.cn, 3);
    EXPECT_EQ(t.cc, 2);
    EXPECT_EQ(Utf8(t.fo), "ＭＳ 明朝");
    EXPECT_EQ(Utf8(t.st), "縦 書き");
    const TJwwEntDim& dim = d.Dims()[0];
    EXPECT_EQ(dim.txt.no, 2);
    // Here cn0 brought its own sizes, 2.5 and 3, which replace those of style 3 for the text that
    // follows.
    EXPECT_EQ((std::vector<double>{dim.txt.mw, dim.txt.mh, dim.lin.x2, dim.lin.y2}),
              (std::vector<double>{2.5, 3, 3, 4}));
    // The text takes its colour from cn0, the dimension line from the pen in force; with no lc
    // command that is still the default, 1.
    EXPECT_EQ(dim.txt.att.Col, 7);
    EXPECT_EQ(dim.lin.att.Col, 1);
    EXPECT_EQ(Utf8(dim.txt.st), "5");
}

TEST(CommandReplay, PolylinesAndTheHostsStart)
{
    TJGdata host;
    // The host's state is itself read from a command file, so the start attributes come from
    // parsed lines and not from fields set by hand.
    ASSERT_TRUE(host.OpenTempBytes("lg4\r\nly5\r\nlc3\r\nlt2\r\nlw7\r\ncn0 1 2 3 4\r\ncn\"$F\r\n"));
    TJGdata d;
    replay(d,
           {"0 0 1 0", "pl", "0 0 1 0", "lc5", "1 0 1 1", "ci 0 0 1", "1 1 0 1", "#", "0 1 0 0", "pl", "0 0 2 2",
            "ch 0 0 1 0 \"", "t"},
           HostAttrOf(host));
    std::vector<int> crv;
    for (const TJwwEntLine& l : d.Lines())
        crv.push_back(l.CrvNo);
    // The first line comes before pl and has 0. The next three share 1, as neither lc5 nor the
    // circle between them ends the polyline. After # the number is 0 again, and the second pl
    // starts 2, which needs no closing # to count.
    EXPECT_EQ(crv, (std::vector<int>{0, 1, 1, 1, 0, 2}));
    const TJwwEntLine& first = d.Lines()[0];
    // These are the host's values; lc5 comes after this line and must not reach back to it.
    EXPECT_EQ((std::vector<int>{first.att.LGrp, first.att.Lay, first.att.Col, first.att.Ltp, first.att.Wid}),
              (std::vector<int>{4, 5, 3, 2, 7}));
    const TJwwEntText& t = d.Texts()[0];
    // No cn command is replayed, so sizes, colour and font all come from the host's cn0 1 2 3 4
    // and its font line.
    EXPECT_EQ((std::vector<double>{t.mw, t.mh, t.md}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(t.att.Col, 4);
    EXPECT_EQ(Utf8(t.fo), "F");
}
