/*
 * Drives the attribute setters of TJGdata and checks the exact command lines they add to the
 * output buffer. A setter compares the value it is given, after replacing or converting it, with a
 * working value and a flag: a raised flag or a different value writes a line, and a repeat writes
 * nothing. The setters share that state, so a call can make another setter's next line due, and
 * the order of calls inside a case matters. Cases run through runCases pair a call sequence with
 * its expected lines; the other checks read the working state through Access::working.
 */
#include "WriterCases.h"

#include <climits>
#include <limits>

using testing_support::CallCase;
using testing_support::Lines;
using testing_support::lines;
using testing_support::runCases;
using testing_support::U;
using testing_support::Utf8;

TEST(WriterAttr, LayerGroupAndLayer)
{
    runCases({
        {"repeated group",
         [](TJGdata& d) {
             d.S_LGrp(3);
             d.S_LGrp(3);
         },
         {"lg3"}},
        {"hexadecimal",
         [](TJGdata& d) {
             // Numbers are written in upper-case hexadecimal and not cut to one digit: 10 gives A,
             // 15 gives F and 31 gives 1F.
             d.S_LGrp(10);
             d.S_Lay(15);
             d.S_Lay(31);
         },
         {"lgA", "lyF", "ly1F"}},
        {"no range check",
         [](TJGdata& d) {
             // Negative numbers appear as their 32-bit two's complement pattern, so -1 becomes
             // FFFFFFFF and INT_MIN becomes 80000000.
             d.S_LGrp(-1);
             d.S_Lay(INT_MIN);
         },
         {"lgFFFFFFFF", "ly80000000"}},
        {"repeated layer",
         [](TJGdata& d) {
             d.S_LGrp(0);
             d.S_Lay(2);
             d.S_Lay(2);
         },
         {"lg0", "ly2"}},
        {"a group line makes the next layer line due",
         [](TJGdata& d) {
             d.S_LGrp(1);
             d.S_Lay(2);
             // The group changes from 1 to 3, which raises the layer flag; the next S_Lay(2) is
             // written although the layer is still 2, and the one after it is suppressed.
             d.S_LGrp(3);
             d.S_Lay(2);
             d.S_Lay(2);
         },
         {"lg1", "ly2", "lg3", "ly2"}},
        {"a suppressed group line does not",
         [](TJGdata& d) {
             d.S_LGrp(1);
             d.S_Lay(2);
             // Group 1 is already current, so no line is written and the layer flag stays down;
             // the second S_Lay(2) therefore writes nothing.
             d.S_LGrp(1);
             d.S_Lay(2);
         },
         {"lg1", "ly2"}},
        {"continues from the reader's state without S_Init",
         [](TJGdata& d) {
             // A lowered flag says that the working value is already in force. Group 4 and layer 5
             // are then repeats, and only layer 6 produces a line.
             auto p = Access::working(d);
             p.FlgLGrp = false;
             p.LGrp = 4;
             p.FlgLay = false;
             p.Lay = 5;
             d.S_LGrp(4);
             d.S_Lay(5);
             d.S_Lay(6);
         },
         {"ly6"}},
    });
}

TEST(WriterAttr, ColourLineTypeAndPointColour)
{
    runCases({
        {"first colour written although it is the reset value",
         [](TJGdata& d) {
             // S_Init sets the working colour to 1 but also raises its flag, so the first S_Col(1,
             // 0) is written; that call lowers the flag and the second is a repeat.
             d.S_Init();
             d.S_Col(1, 0);
             d.S_Col(1, 0);
         },
         {"lc1"}},
        {"short numbers",
         [](TJGdata& d) {
             // Mode 1 converts short numbers before writing: colours 12 and 25 gain 91 (103 and
             // 116), for lines and points alike, while line type 10 becomes 11.
             d.S_Col(12, 1);
             d.S_Ltp(10, 1);
             d.S_PCol(25, 1);
         },
         {"lc103", "lt11", "pn116"}},
        {"short 0 is the host's colour",
         [](TJGdata& d) {
             // In mode 1 a number of 0 or below is replaced by the host's current value. Point
             // colour has no host value of its own here and takes CurCol, hence pn7.
             d.CurCol = 7;
             d.CurLtp = 4;
             d.S_Col(0, 1);
             d.S_Ltp(-2, 1);
             d.S_PCol(0, 1);
         },
         {"lc7", "lt4", "pn7"}},
        {"other modes take the host's numbering",
         [](TJGdata& d) {
             // Only mode 1 converts. Modes 0, 2 and -1 pass the number through, so point colour 0
             // stays 0 instead of becoming the host's colour.
             d.S_Col(12, 0);
             d.S_Ltp(10, 2);
             d.S_PCol(0, -1);
         },
         {"lc12", "lt10", "pn0"}},
        {"compared after conversion",
         [](TJGdata& d) {
             // Short colour 10 is stored as 101, so 101 given in mode 0 counts as the same colour
             // and writes nothing.
             d.S_Col(10, 1);
             d.S_Col(101, 0);
         },
         {"lc101"}},
        {"changes only",
         [](TJGdata& d) {
             d.S_Ltp(2, 0);
             d.S_Ltp(2, 0);
             d.S_Ltp(3, 0);
         },
         {"lt2", "lt3"}},
        {"point colour apart from line colour",
         [](TJGdata& d) {
             d.S_Col(5, 0);
             d.S_PCol(5, 0);
             d.S_PCol(5, 0);
             d.S_Col(5, 0);
         },
         {"lc5", "pn5"}},
        {"extreme numbers",
         [](TJGdata& d) {
             // Mode 0 passes INT_MIN through unchanged. INT_MAX in mode 1 wraps in 32 bits:
             // 2147483647 + 12 = 2147483659, less 4294967296 gives -2147483637.
             d.S_Col(INT_MIN, 0);
             d.S_Ltp(INT_MAX, 1);
         },
         {"lc-2147483648", "lt-2147483637"}},
    });
}

TEST(WriterAttr, Width)
{
    TJGdata jg;
    auto p = Access::working(jg);
    // WidF is false in a fresh object, and S_Wid then does nothing at all: no line, the flag still
    // raised and the working width still 0.
    jg.S_Wid(5);
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_TRUE(p.FlgWid);
    EXPECT_EQ(p.Wid, 0);

    runCases({
        {"-1 is the host's width",
         [](TJGdata& d) {
             // The host's width replaces -1 before the comparison, so the later S_Wid(7) is a
             // repeat of the same width.
             d.WidF = true;
             d.CurWid = 7;
             d.S_Init();
             d.S_Wid(-1);
             d.S_Wid(7);
         },
         {"lw7"}},
        {"-1 with a host width out of range",
         [](TJGdata& d) {
             // The range check comes after the host's width is put in, so 30001 from the host ends
             // as 0 just as if the caller had passed it.
             d.WidF = true;
             d.CurWid = 30001;
             d.S_Wid(-1);
         },
         {"lw0"}},
        {"range",
         [](TJGdata& d) {
             // 30000 is the largest width kept. Both 30001 and -2 become 0, so the second of them
             // is a repeat.
             d.WidF = true;
             d.S_Wid(30000);
             d.S_Wid(30001);
             d.S_Wid(-2);
         },
         {"lw30000", "lw0"}},
        {"INT_MIN",
         [](TJGdata& d) {
             d.WidF = true;
             d.S_Wid(9);
             d.S_Wid(INT_MIN);
         },
         {"lw9", "lw0"}},
    });
}

TEST(WriterAttr, TextStyle)
{
    runCases({
        {"style 0 with its values",
         [](TJGdata& d) {
             d.S_Init();
             d.S_Mjs(0, 2.5, 3, 0, 2, 0);
             d.S_Mjs(0, 2.5, 3, 0, 2, 0);
         },
         {"cn0 2.5 3 0 2"}},
        {"style 0, each value compared",
         [](TJGdata& d) {
             // Each call after the first changes one value only, in turn the third size, the
             // colour, the second size and the first size; any single difference is enough to
             // write the whole line again.
             d.S_Mjs(0, 2.5, 3, 0, 2, 0);
             d.S_Mjs(0, 2.5, 3, 0.5, 2, 0);
             d.S_Mjs(0, 2.5, 3, 0.5, 3, 0);
             d.S_Mjs(0, 2.5, 4, 0.5, 3, 0);
             d.S_Mjs(0, 1, 4, 0.5, 3, 0);
         },
         {"cn0 2.5 3 0 2", "cn0 2.5 3 0.5 2", "cn0 2.5 3 0.5 3", "cn0 2.5 4 0.5 3", "cn0 1 4 0.5 3"}},
        {"numbered styles ignore sizes and colour",
         [](TJGdata& d) {
             // Style 3 is already in force, so sizes of 9 do not make a line due. For style 10,
             // the highest number accepted, the changed sizes in the second call are ignored too.
             auto p = Access::working(d);
             p.Mjs = 3;
             p.FlgMjs = false;
             d.S_Mjs(3, 9, 9, 9, 9, 0);
             d.S_Mjs(10, 1, 1, 1, 1, 0);
             d.S_Mjs(10, 2, 2, 2, 2, 0);
         },
         {"cn10"}},
        {"style 0 colour converted, written as a number",
         [](TJGdata& d) {
             // Colour 12 goes through the mode 1 conversion and is written as 103. The sizes are
             // not range-checked, so 1e20 and -2 are written as given.
             d.S_Mjs(0, 1e20, 0.1, -2, 12, 1);
             d.S_Mjs(0, 1, 1, 1, INT_MIN, 0);
         },
         {"cn0 1E20 0.1 -2 103", "cn0 1 1 1 -2147483648"}},
        {"style out of range takes the host's style 0 with its values, unconverted",
         [](TJGdata& d) {
             // Styles 11 and -1 are replaced by the host's style with its sizes and colour. The
             // host's colour 12 stays 12 even in mode 1, where a caller's 12 would become 103, so
             // all three calls describe one style and give one line.
             d.CurMjs = 0;
             d.CurMjsW = 4;
             d.CurMjsH = 5;
             d.CurMjsD = 0.25;
             d.CurMjsC = 12;
             d.S_Mjs(11, 1, 1, 1, 1, 1);
             d.S_Mjs(-1, 2, 2, 2, 2, 0);
             d.S_Mjs(0, 4, 5, 0.25, 12, 0);
         },
         {"cn0 4 5 0.25 12"}},
        {"style out of range takes the host's numbered style",
         [](TJGdata& d) {
             d.CurMjs = 4;
             d.S_Mjs(INT_MAX, 1, 1, 1, 1, 0);
             d.S_Mjs(4, 0, 0, 0, 0, 0);
         },
         {"cn4"}},
        {"after S_Init the reset style is written again",
         [](TJGdata& d) {
             d.S_Mjs(1, 0, 0, 0, 0, 0);
             d.S_Init();
             d.S_Mjs(1, 0, 0, 0, 0, 0);
         },
         {"cn1", "cn1"}},
    });

    // A numbered style keeps the working sizes of style 0.
    TJGdata d;
    // This is taken once, before the calls, and read after them: its members follow the live
    // working state rather than a copy.
    auto p = Access::working(d);
    d.S_Mjs(0, 2.5, 3, 0.5, 6, 0);
    d.S_Mjs(3, 9, 9, 9, 9, 0);
    EXPECT_EQ(p.Mjs, 3);
    EXPECT_EQ(p.MjsW, 2.5);
    EXPECT_EQ(p.MjsH, 3.0);
    EXPECT_EQ(p.MjsD, 0.5);
    EXPECT_EQ(p.MjsC, 6);
    // The sizes and colour still match, but the style number goes from 3 back to 0, and that alone
    // makes the line due.
    d.S_Mjs(0, 2.5, 3, 0.5, 6, 0);
    EXPECT_EQ(lines(d), (Lines{"cn0 2.5 3 0.5 6", "cn3", "cn0 2.5 3 0.5 6"}));
}

TEST(WriterAttr, TextCodeAndFont)
{
    runCases({
        {"text code range",
         [](TJGdata& d) {
             // 8 is the highest code kept; 9, -1 and INT_MIN all become 0, so only the first of
             // those three writes cc0.
             d.S_Mbs(8);
             d.S_Mbs(9);
             d.S_Mbs(-1);
             d.S_Mbs(INT_MIN);
             d.S_Mbs(3);
             d.S_Mbs(3);
         },
         {"cc8", "cc0", "cc3"}},
        {"font, exact comparison",
         [](TJGdata& d) {
             d.S_Font(u"Arial");
             d.S_Font(u"Arial");
             d.S_Font(u"arial");
         },
         {"cn\"$Arial", "cn\"$arial"}},
        {"empty and <> take the host's font",
         [](TJGdata& d) {
             d.CurFont = U("ＭＳ 明朝");
             d.S_Font(u"<>");
             d.S_Font(u"");
             d.S_Font(U("ＭＳ 明朝"));
         },
         {"cn\"$ＭＳ 明朝"}},
        {"with no host font, the prefix alone",
         [](TJGdata& d) {
             d.S_Font(u"<>");
             d.S_Font(u"");
         },
         {"cn\"$"}},
        {"only the exact <> falls back",
         [](TJGdata& d) {
             d.CurFont = U("X");
             d.S_Font(u" <>");
         },
         {"cn\"$ <>"}},
        {"the reset font is written once after S_Init",
         [](TJGdata& d) {
             d.S_Init();
             d.S_Font(U("<ＭＳ ゴシック>"));
             d.S_Font(U("<ＭＳ ゴシック>"));
         },
         {"cn\"$<ＭＳ ゴシック>"}},
        {"a line break in a name does not split the command",
         [](TJGdata& d) {
             // Each carriage return and each line feed becomes one space before the comparison.
             // All three names end up as "a  b " with two spaces inside and one at the end, so one
             // line is written.
             d.S_Font(u"a\r\nb\n");
             d.S_Font(u"a\n\rb\r");
             d.S_Font(u"a  b ");
         },
         {"cn\"$a  b "}},
    });
}

TEST(WriterAttr, SolidColour)
{
    runCases({
        {"range",
         [](TJGdata& d) {
             // The top value is 16777215 (2^24 - 1). 16777216 and -1 both become 0, and the second
             // is a repeat.
             d.S_SCol(16777216);
             d.S_SCol(-1);
             d.S_SCol(16777215);
         },
         {"lc10 0", "lc10 16777215"}},
        {"written while the line colour is not 10, value unchanged",
         [](TJGdata& d) {
             d.S_SCol(7);
             // Line colour 5 takes the place of 10, so the solid colour must be sent again
             // although its value is still 7.
             d.S_Col(5, 0);
             d.S_SCol(7);
         },
         {"lc10 7", "lc5", "lc10 7"}},
        {"line colour 10 and the reset value",
         [](TJGdata& d) {
             // S_Init raises the solid flag, but writing the line colour lowers it again. With
             // line colour 10 in force and solid value 0 unchanged, S_SCol(0) has nothing to
             // write.
             d.S_Init();
             d.S_Col(10, 0);
             d.S_SCol(0);
         },
         {"lc10"}},
        {"records line colour 10",
         [](TJGdata& d) {
             // S_SCol stores 10 as the line colour and lowers its flag, so S_Col(10, 0) is a
             // repeat; in mode 1 the same 10 means 101 and is written.
             d.S_SCol(255);
             d.S_Col(10, 0);
             d.S_Col(10, 1);
         },
         {"lc10 255", "lc101"}},
        {"RGB components",
         [](TJGdata& d) {
             // A component outside 0 to 255 counts as 0 and is not clamped to 255: 300 and -1
             // vanish, and 255 in the third place gives 255 * 65536 = 16711680. The second call
             // packs to the same value.
             d.S_SColRGB(300, -1, 255);
             d.S_SColRGB(0, 0, 255);
         },
         {"lc10 16711680"}},
        {"RGB packing",
         [](TJGdata& d) {
             // The first component is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. In the
             // next call all three components are out of range, which gives 0.
             d.S_SColRGB(1, 2, 3);
             d.S_SColRGB(INT_MIN, 256, INT_MAX);
         },
         {"lc10 197121", "lc10 0"}},
        {"a colour line clears the solid flag",
         [](TJGdata& d) {
             // The line colour call lowers the solid flag, so packed value 0 matches the reset
             // value and is suppressed. Unlike S_SCol, S_SColRGB does not look at the line colour,
             // which is 5 here.
             d.S_Col(5, 0);
             d.S_SColRGB(0, 0, 0);
             d.S_SColRGB(1, 0, 0);
         },
         {"lc5", "lc10 1"}},
        {"RGB solid colour then the same value by number",
         [](TJGdata& d) {
             // S_SColRGB does not record line colour 10, so S_SCol still finds another line colour
             // in force and writes the same value once more.
             d.S_SColRGB(1, 0, 0);
             d.S_SCol(1);
         },
         {"lc10 1", "lc10 1"}},
    });

    // S_SColRGB leaves the line colour pair alone.
    TJGdata d;
    auto p = Access::working(d);
    d.S_Col(5, 0);
    d.S_SColRGB(1, 2, 3);
    EXPECT_EQ(p.Col, 5);
    EXPECT_FALSE(p.FlgCol);
    EXPECT_EQ(p.SlCol, 197121);
    EXPECT_FALSE(p.FlgSCol);
    // S_SCol records line colour 10.
    d.S_SCol(4);
    EXPECT_EQ(p.Col, 10);
    EXPECT_FALSE(p.FlgCol);
    EXPECT_EQ(p.SlCol, 4);
}

TEST(WriterAttr, AttributeFlagsAreNeverSuppressed)
{
    runCases({
        {"bits",
         [](TJGdata& d) {
             // Bits 1, 2, 4, 8 and 16 stand for z1 to z5, but 16 takes precedence over 8: 24 gives
             // z5 alone, and 31 gives z1, z2, z3 and z5. Value 0 writes nothing.
             d.S_Attr(24);
             d.S_Attr(31);
             d.S_Attr(0);
             d.S_Attr(8);
         },
         {"z5", "z1", "z2", "z3", "z5", "z4"}},
        {"other bits ignored",
         [](TJGdata& d) {
             // Only the low five bits count. INT_MIN has none of them, 34 leaves bit 2, and -1 has
             // them all and so behaves like 31.
             d.S_Attr(INT_MIN);
             d.S_Attr(32 + 2);
             d.S_Attr(-1);
         },
         {"z2", "z1", "z2", "z3", "z5"}},
        {"repeated",
         [](TJGdata& d) {
             d.S_Attr(4);
             d.S_Attr(4);
         },
         {"z3", "z3"}},
        {"Boolean form",
         [](TJGdata& d) {
             d.S_Attr(true, false, true, true, false);
             // The fifth argument overrides the fourth here as well, so only z5 is written, while
             // the call before it could still write z4.
             d.S_Attr(false, false, false, true, true);
         },
         {"z1", "z3", "z4", "z5"}},
        {"Integer form, non-zero is set",
         [](TJGdata& d) {
             d.S_Attr(0, -1, 0, 7, 0);
             d.S_Attr(INT_MIN, 0, 0, 1, 2);
         },
         {"z2", "z4", "z1", "z5"}},
    });
}

TEST(WriterAttr, CommentAndArea)
{
    // Comments are not compared with earlier ones, so repeats and empty texts are written too.
    // Line breaks turn into spaces, which keeps "lg3" inside the comment instead of making it a
    // command line.
    runCases({
        {"comment",
         [](TJGdata& d) {
             d.S_Comment(u"abc");
             d.S_Comment(u"abc");
             d.S_Comment(u"");
         },
         {"h#abc", "h#abc", "h#"}},
        {"comment with line breaks", [](TJGdata& d) { d.S_Comment(u"a\r\nlg3"); }, {"h#a  lg3"}},
        {"fresh area", [](TJGdata& d) { d.S_Area(); }, {"hn 0 0 0 0"}},
        {"area",
         [](TJGdata& d) {
             // Numbers carry up to 15 significant digits and no needless decimals: 1.0 / 3 becomes
             // 0.333333333333333 and 1189 stays as it is.
             d.AreaX1 = -1.5;
             d.AreaY1 = 0.1;
             d.AreaX2 = 1189;
             d.AreaY2 = 1.0 / 3;
             d.S_Area();
         },
         {"hn -1.5 0.1 1189 0.333333333333333"}},
    });
}

TEST(WriterAttr, InitResetsTheWriterStateOnly)
{
    TJGdata d;
    auto p = Access::working(d);
    // S_Wid ignores its argument while this is false, and the width check after S_Init would then
    // pass without the width ever having changed.
    d.WidF = true;
    d.S_LGrp(3);
    d.S_Lay(4);
    d.S_Col(5, 0);
    d.S_Ltp(6, 0);
    d.S_Wid(7);
    d.S_Mjs(0, 1, 2, 3, 4, 0);
    d.S_Mbs(5);
    d.S_Font(u"F");
    d.S_PCol(8, 0);
    d.S_SColRGB(1, 1, 1);
    // These five are set directly, because S_Init must leave them alone; the values differ from
    // zero and false so that a reset would show.
    p.IPNo = 9;
    p.Attr = 3;
    p.CrvNo = 2;
    p.CrvFl = true;
    p.DimFl = true;
    const int written = d.t_MemN;

    d.S_Init();
    EXPECT_EQ(d.t_MemN, written);
    // Raised flags matter as much as the reset values: without them a setter called with a reset
    // value, such as colour 1, would write nothing.
    EXPECT_TRUE(p.FlgLGrp && p.FlgLay && p.FlgCol && p.FlgLtp && p.FlgWid);
    EXPECT_TRUE(p.FlgMjs && p.FlgMbs && p.FlgFont && p.FlgPCol && p.FlgSCol);
    EXPECT_EQ(p.LGrp, 0);
    EXPECT_EQ(p.Lay, 0);
    EXPECT_EQ(p.Col, 1);
    EXPECT_EQ(p.Ltp, 1);
    EXPECT_EQ(p.Wid, 0);
    EXPECT_EQ(p.Mjs, 1);
    EXPECT_EQ(p.MjsW, 2.0);
    EXPECT_EQ(p.MjsH, 2.0);
    EXPECT_EQ(p.MjsD, 0.0);
    EXPECT_EQ(p.MjsC, 1);
    EXPECT_EQ(p.Mbs, 0);
    EXPECT_EQ(p.Font, U("<ＭＳ ゴシック>"));
    EXPECT_EQ(p.PtCol, 1);
    EXPECT_EQ(p.SlCol, 0);
    // Reader state and the width switch stay.
    EXPECT_EQ(p.IPNo, 9);
    EXPECT_EQ(p.Attr, 3);
    EXPECT_EQ(p.CrvNo, 2);
    EXPECT_TRUE(p.CrvFl);
    EXPECT_TRUE(p.DimFl);
    EXPECT_TRUE(d.WidF);
}

TEST(WriterAttr, NanSizesAreWrittenEveryTime)
{
    // NaN equals nothing, so the style is never taken as unchanged.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TJGdata d;
    d.S_Mjs(0, nan, inf, -inf, 1, 0);
    d.S_Mjs(0, nan, inf, -inf, 1, 0);
    // Replacing NaN by 1 changes the style, so this is written. The call after it is suppressed,
    // since infinities compare equal to themselves.
    d.S_Mjs(0, 1, inf, -inf, 1, 0);
    d.S_Mjs(0, 1, inf, -inf, 1, 0);
    EXPECT_EQ(lines(d), (Lines{"cn0 NAN INF -INF 1", "cn0 NAN INF -INF 1", "cn0 1 INF -INF 1"}));
}
