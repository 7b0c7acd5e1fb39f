/*
 * Checks the lines that the drawing calls of TJGdata store for lines, points, arcs, texts,
 * dimensions, solids and polylines. The cases given to runCases pair a name with a lambda that
 * makes the calls and with the lines expected from them; an empty list means that nothing may be
 * written. The keyword, length and corner tables use a new TJGdata for each row. One tolerance,
 * 1e-10, decides when a length, radius, direction or flatness counts as zero. The last two tests
 * count allocations instead of lines, after warm-up calls made before the counter exists.
 */
#include "AllocationCounter.h"
#include "WriterCases.h"

#include <climits>
#include <cstdlib>
#include <limits>
#include <new>

using testing_support::CallCase;
using testing_support::Lines;
using testing_support::lines;
using testing_support::runCases;
using testing_support::U;
using testing_support::Utf8;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

} // namespace

// S_Line drops a line only when both differences are below 1e-10: (1e-11, 5e-11) writes nothing,
// while 1e-10 in x alone is enough to write. Numbers come out with a capital E and no plus sign,
// as in 1E300, and -0.0 loses its sign.
TEST(WriterEntity, LinesAndPoints)
{
    runCases({
        {"line", [](TJGdata& d) { d.S_Line(0, 0, 0, 1); }, {"0 0 0 1"}},
        {"same point", [](TJGdata& d) { d.S_Line(0, 0, 0, 0); }, {}},
        {"both differences below the tolerance", [](TJGdata& d) { d.S_Line(0, 0, 1e-11, 5e-11); }, {}},
        {"a difference of exactly the tolerance", [](TJGdata& d) { d.S_Line(0, 0, 1e-10, 0); }, {"0 0 1E-10 0"}},
        {"one difference large enough", [](TJGdata& d) { d.S_Line(1, 2, 1, 2.5); }, {"1 2 1 2.5"}},
        {"point", [](TJGdata& d) { d.S_Ten(1.5, -2); }, {"pt 1.5 -2"}},
        {"point anywhere", [](TJGdata& d) { d.S_Ten(1e300, -0.0); }, {"pt 1E300 0"}},
        {"mark code and factor replaced", [](TJGdata& d) { d.S_Mark(0, 0, 0, 45, 20); }, {"pt 0 0 1 45 -3"}},
        {"mark code range",
         [](TJGdata& d) {
             // -7 and 11 pass unchanged. One step beyond either, and at INT_MIN, the mark is still
             // written, but with code -3.
             d.S_Mark(1, 2, 2, 0, -7);
             d.S_Mark(1, 2, 2, 0, 11);
             d.S_Mark(1, 2, 2, 0, -8);
             d.S_Mark(1, 2, 2, 0, 12), d.S_Mark(1, 2, 2, 0, INT_MIN);
         },
         {"pt 1 2 2 0 -7", "pt 1 2 2 0 11", "pt 1 2 2 0 -3", "pt 1 2 2 0 -3", "pt 1 2 2 0 -3"}},
        {"mark factor at the tolerance",
         [](TJGdata& d) {
             // Unlike a line's differences, a factor of exactly the tolerance counts as zero,
             // whatever its sign, and is written as 1. -2e-10 is beyond it in magnitude and stays.
             d.S_Mark(0, 0, 1e-10, 0, 1);
             d.S_Mark(0, 0, -1e-10, 0, 1);
             d.S_Mark(0, 0, -2e-10, 0, 1);
         },
         {"pt 0 0 1 0 1", "pt 0 0 1 0 1", "pt 0 0 -2E-10 0 1"}},
    });
}

TEST(WriterEntity, CirclesAndArcs)
{
    runCases({
        {"circle", [](TJGdata& d) { d.S_Circle(1, 2, 3.5); }, {"ci 1 2 3.5"}},
        {"radius at most the tolerance",
         [](TJGdata& d) {
             // The radius is compared with its sign, so -5 is dropped although its magnitude is
             // large.
             d.S_Circle(0, 0, -5);
             d.S_Circle(0, 0, 0);
             d.S_Circle(0, 0, 1e-10);
             d.S_Circle(0, 0, 2e-10);
         },
         {"ci 0 0 2E-10"}},
        {"arc", [](TJGdata& d) { d.S_Arc(1, 2, 3, 0, 90, 1, 30); }, {"ci 1 2 3 0 90 1 30"}},
        {"arc without flatness or radius",
         [](TJGdata& d) {
             // Flatness is judged by magnitude, so -1e-10 counts as zero while the -0.5 of the
             // next case is written. The third call fails on its radius alone.
             d.S_Arc(1, 2, 3, 0, 90, 0, 0);
             d.S_Arc(1, 2, 3, 0, 90, -1e-10, 0);
             d.S_Arc(1, 2, 0, 0, 90, 1, 0);
         },
         {}},
        {"negative flatness", [](TJGdata& d) { d.S_Arc(0, 0, 1, 10, 20, -0.5, 0); }, {"ci 0 0 1 10 20 -0.5 0"}},
    });
}

TEST(WriterEntity, Texts)
{
    struct Keyword {
        int no;
        const char* keyword;
    };
    // Numbers 0 to 9 have their own keywords; the remaining rows, out to INT_MIN and INT_MAX, fall
    // back to the "ch" of 0.
    const Keyword keywords[] = {{0, "ch"},  {1, "cv"},  {2, "cs"},       {3, "cr"},      {4, "co"},
                                {5, "cp"},  {6, "ct"},  {7, "ck"},       {8, "cz"},      {9, "c2"},
                                {10, "ch"}, {-1, "ch"}, {INT_MIN, "ch"}, {INT_MAX, "ch"}};
    for (const Keyword& k : keywords) {
        TJGdata d;
        d.S_Text(k.no, 0, 0, 1, 0, u"AB");
        // A text takes two stored lines: the header ending in a quote, then the text itself.
        EXPECT_EQ(lines(d), (Lines{std::string(k.keyword) + " 0 0 1 0 \"", "AB"})) << k.no;
    }

    runCases({
        {"header and text",
         [](TJGdata& d) { d.S_Text(2, 10.5, -3, 0.5, 0.866, U("文字 A")); },
         {"cs 10.5 -3 0.5 0.866 \"", "文字 A"}},
        {"blank texts",
         [](TJGdata& d) {
             // Blank covers more than the ASCII space: the ideographic space U+3000, a tab and the
             // control character 0x1F count too, so a text made only of them writes neither line.
             d.S_Text(1, 0, 0, 1, 0, u"");
             d.S_Text(1, 0, 0, 1, 0, u" \u3000\t\x1F");
         },
         {}},
        {"no direction",
         [](TJGdata& d) {
             // The direction is zero only if both components are at most 1e-10 in magnitude.
             d.S_Text(1, 0, 0, 0, 0, u"A");
             d.S_Text(1, 0, 0, 1e-10, -1e-10, u"A");
         },
         {}},
        {"one direction component is enough",
         [](TJGdata& d) { d.S_Text(1, 0, 0, 0, -2e-10, u"A"); },
         {"cv 0 0 0 -2E-10 \"", "A"}},
        {"text kept with its blanks",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" a\u3000"); },
         {"ch 0 0 1 0 \"", " a\u3000"}},
        {"a text that looks like a command stays text",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"hq\""); },
         {"ch 0 0 1 0 \"", "hq\""}},
        {"line breaks in a text do not split it",
         [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"A\r\nlg3\r"); },
         {"ch 0 0 1 0 \"", "A  lg3 "}},
    });
}

// A dimension is stored as four lines: "msg", the line, a text header with the keyword cs, and the
// text. For a blank text the measured length is put in: from (0, 0) to (3, 4) it is 5. When the
// line or the direction is degenerate all four are left out, so no lone "msg" remains.
TEST(WriterEntity, Dimensions)
{
    runCases({
        {"measured when the text is empty",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u""); },
         {"msg", "0 0 3 4", "cs 1 2 1 0 \"", "5"}},
        {"given text",
         [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"ab"); },
         {"msg", "0 0 3 4", "cs 1 2 1 0 \"", "ab"}},
        {"blank text is measured",
         [](TJGdata& d) { d.S_Dim(0, 0, 0, 2.5, 0, 0, 0, 1, U(" 　")); },
         {"msg", "0 0 0 2.5", "cs 0 0 0 1 \"", "2.5"}},
        {"text with line breaks",
         [](TJGdata& d) { d.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"1\n2"); },
         {"msg", "0 0 1 0", "cs 0 0 1 0 \"", "1 2"}},
        {"no line", [](TJGdata& d) { d.S_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 1, 0, u"x"); }, {}},
        {"no direction", [](TJGdata& d) { d.S_Dim(0, 0, 1, 0, 0, 0, 1e-10, 0, u"x"); }, {}},
    });

    // The measured length is rounded to a multiple of 1e-10, half up.
    struct Length {
        double x2;
        const char* text;
    };
    // 1.6e-10 is 1.6 steps of 1e-10, which rounds to 2 steps; 2.00000000006 is 20000000000.6
    // steps, which rounds to 20000000001 and prints as 2.0000000001. The 1e-10 row also shows that
    // a line exactly as long as the tolerance is still measured.
    const Length lengths[] = {
        {1.0 / 3, "0.3333333333"},
        {1e-10, "1E-10"},
        {1.4e-10, "1E-10"},
        {1.6e-10, "2E-10"},
        {2.00000000004, "2"},
        {2.00000000006, "2.0000000001"},
        {3e9, "3000000000"}, // beyond any integer type once divided by 1e-10
        {1e300, "1E300"},    // too large to divide: kept as it is
        {kMax, "1.79769313486232E308"},
    };
    for (const Length& l : lengths) {
        TJGdata d;
        // Both y values are 0, so the distance is x2 itself.
        d.S_Dim(0, 0, l.x2, 0, 0, 0, 1, 0, u"");
        // ASSERT, not EXPECT: t_Mem[3] is read next, so the test has to stop here if fewer lines
        // were stored.
        ASSERT_EQ(d.t_MemN, 4) << l.text;
        EXPECT_EQ(Utf8(d.t_Mem[3]), l.text);
    }
}

TEST(WriterEntity, Solids)
{
    runCases({
        {"two points",
         [](TJGdata& d) {
             d.S_Solid2(0, 0, 1, 1);
             d.S_Solid2(1, 1, 1, 1 + 5e-11);
         },
         {"sl 0 0 1 1"}},
        {"three points", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 0, 1); }, {"sl 0 0 1 0 0 1"}},
        {"three points, any two together",
         [](TJGdata& d) {
             // In turn P1 = P2, P2 = P3 and P1 = P3.
             d.S_Solid3(0, 0, 0, 0, 0, 1);
             d.S_Solid3(0, 0, 1, 0, 1, 0);
             d.S_Solid3(0, 0, 1, 0, 0, 0);
         },
         {}},
    });

    // Four points A..D at distinct places; each row puts one corner onto another.
    struct Quad {
        const char* what;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        Lines expected;
    };
    // When two neighbouring corners coincide, P4 and P1 included, the remaining corners are
    // written as a triangle. When opposite corners coincide, P1 = P3 or P2 = P4, nothing is
    // written. The triangle is tested for coinciding points again: P1 = P2 and P3 = P4 leave only
    // two places, so nothing comes out.
    const Quad quads[] = {
        {"distinct", 0, 0, 1, 0, 1, 1, 0, 1, {"sl 0 0 1 0 1 1 0 1"}},
        {"P1 = P2", 0, 0, 0, 0, 1, 1, 0, 1, {"sl 0 0 1 1 0 1"}},
        {"P1 = P3", 0, 0, 1, 0, 0, 0, 0, 1, {}},
        {"P1 = P4", 0, 0, 1, 0, 1, 1, 0, 0, {"sl 0 0 1 0 1 1"}},
        {"P2 = P3", 0, 0, 1, 0, 1, 0, 0, 1, {"sl 0 0 1 0 0 1"}},
        {"P2 = P4", 0, 0, 1, 0, 1, 1, 1, 0, {}},
        {"P3 = P4", 0, 0, 1, 0, 1, 1, 1, 1, {"sl 0 0 1 0 1 1"}},
        {"P1 = P2 = P3: the triangle fails again", 0, 0, 0, 0, 0, 0, 0, 1, {}},
        {"P1 = P2 and P3 = P4: the triangle fails again", 0, 0, 0, 0, 1, 1, 1, 1, {}},
        {"P1 = P2 before P1 = P3", 0, 0, 0, 0, 0, 0, 1, 1, {}},
        {"P1 = P4 before P2 = P3", 0, 0, 1, 0, 1, 0, 0, 0, {}},
    };
    for (const Quad& q : quads) {
        TJGdata d;
        d.S_Solid4(q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4);
        EXPECT_EQ(lines(d), q.expected) << q.what;
    }

    runCases({
        {"sc codes",
         [](TJGdata& d) {
             // A code that sc does not take drops the solid; unlike S_Mark's code it is not
             // replaced. 1 and 4 lie between accepted codes, so a plain range check would not do.
             for (int cod : {-1, 0, 5, 100, 1, -2, 4, 101, INT_MIN})
                 d.S_SolidC(1, 2, 3, 1, 0, 0, 360, cod);
         },
         {"sc 1 2 3 1 0 0 360 -1", "sc 1 2 3 1 0 0 360 0", "sc 1 2 3 1 0 0 360 5", "sc 1 2 3 1 0 0 360 100"}},
        {"se codes",
         [](TJGdata& d) {
             // -1 and 5, which sc takes, are refused for se.
             for (int cod : {0, 100, -1, 5})
                 d.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, cod);
         },
         {"se 1 2 3 0.5 10 20 30 0", "se 1 2 3 0.5 10 20 30 100"}},
        {"sc and se without radius or flatness",
         [](TJGdata& d) {
             // The third argument is the radius and the fourth the flatness; each call spoils one
             // of them.
             d.S_SolidC(0, 0, 1e-10, 1, 0, 0, 0, 0);
             d.S_SolidC(0, 0, 1, 1e-10, 0, 0, 0, 0);
             d.S_SolidD(0, 0, -1, 1, 0, 0, 0, 0);
             d.S_SolidD(0, 0, 1, 0, 0, 0, 0, 0);
         },
         {}},
        {"rings",
         [](TJGdata& d) {
             d.S_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
             d.S_SolidG(0, 0, 2, -1, 5, 6, 7, 1.5);
         },
         {"so 0 0 2 1 0 0 360 1", "sg 0 0 2 -1 5 6 7 1.5"}},
        {"ring inner radius not clearly inside",
         [](TJGdata& d) {
             // The inner radius must be clearly below the outer one: 2 - 1e-10 is refused, 2 -
             // 4e-10 in the next case is accepted. It must also exceed the tolerance itself. A NaN
             // in either radius drops the ring, although S_Circle writes a NaN radius.
             d.S_SolidO(0, 0, 2, 1, 0, 0, 0, 2);
             d.S_SolidG(0, 0, 2, 1, 0, 0, 0, 2 - 1e-10);
             d.S_SolidO(0, 0, 2, 1, 0, 0, 0, 3);
             d.S_SolidO(0, 0, 2, 1, 0, 0, 0, 1e-10);
             d.S_SolidG(0, 0, 2, 1, 0, 0, 0, kNan);
             d.S_SolidO(0, 0, kNan, 1, 0, 0, 0, 1);
         },
         {}},
        {"ring inner radius just inside",
         [](TJGdata& d) { d.S_SolidO(0, 0, 2, 1, 0, 0, 0, 2 - 4e-10); },
         {"so 0 0 2 1 0 0 0 1.9999999996"}},
        {"ring without radius or flatness",
         [](TJGdata& d) {
             d.S_SolidO(0, 0, 1e-10, 1, 0, 0, 0, 5e-11);
             d.S_SolidG(0, 0, 2, 1e-10, 0, 0, 0, 1);
         },
         {}},
    });
}

TEST(WriterEntity, Polylines)
{
    runCases({
        {"brackets",
         [](TJGdata& d) {
             d.S_PLineStart();
             d.S_Line(0, 0, 1, 0);
             d.S_PLineEnd();
         },
         {"pl", "0 0 1 0", "#"}},
        {"empty buffer", [](TJGdata& d) { d.S_PLine(); }, {}},
        {"one segment is a bare line",
         [](TJGdata& d) {
             // S_PLineSet only collects; S_PLine writes.
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLine();
         },
         {"0 0 1 0"}},
        {"one degenerate segment",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 0, 0);
             d.S_PLine();
         },
         {}},
        {"two degenerate segments",
         [](TJGdata& d) {
             // The brackets depend on the number of collected segments, not on how many survive:
             // both are degenerate here, yet an empty pair is written.
             d.S_PLineSet(0, 0, 0, 0);
             d.S_PLineSet(1, 1, 1, 1);
             d.S_PLine();
         },
         {"pl", "#"}},
        {"segments in order, degenerate ones dropped",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 0);
             d.S_PLineSet(1, 0, 1, 1);
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 1 1", "#"}},
        {"writing twice writes twice",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 2, 0);
             // S_PLine leaves the buffer filled, so the second call repeats the whole polyline.
             d.S_PLine();
             d.S_PLine();
         },
         {"pl", "0 0 1 0", "1 0 2 0", "#", "pl", "0 0 1 0", "1 0 2 0", "#"}},
        {"reset starts a new polyline",
         [](TJGdata& d) {
             d.S_PLineSet(0, 0, 1, 0);
             d.S_PLineSet(1, 0, 2, 0);
             d.S_PLineReset();
             // Without the reset three segments would be held and come out in brackets.
             d.S_PLineSet(5, 5, 6, 6), d.S_PLine();
         },
         {"5 5 6 6"}},
    });

    TJGdata d;
    for (int i = 1; i <= 3; ++i) {
        d.S_PLineSet(i, 0, i + 1, 0);
        EXPECT_EQ(d.t_PLineN, i);
        EXPECT_EQ(d.t_PLine.size(), static_cast<std::size_t>(i)); // one element per segment
    }
    EXPECT_EQ(d.t_PLine[2].x1, 3.0);
    EXPECT_EQ(d.t_PLine[2].x2, 4.0);
    d.S_PLineReset();
    EXPECT_EQ(d.t_PLineN, 0);
    EXPECT_TRUE(d.t_PLine.empty());
}

TEST(WriterEntity, PolylineCountBeyondTheBufferReadsOnlyWhatIsThere)
{
    TJGdata d;
    d.S_PLineSet(0, 0, 1, 0);
    // With 5 claimed and 1 stored, the output is that of one segment, without brackets.
    d.t_PLineN = 5; // a caller's mistake
    d.S_PLine();
    EXPECT_EQ(lines(d), (Lines{"0 0 1 0"}));
    // S_PLine has to get through a negative count as well. The next S_PLineSet then starts over at
    // the first slot: count and size are both 1, so the old segment is gone.
    d.t_PLineN = -2;
    d.S_PLine();
    d.S_PLineSet(7, 7, 8, 8);
    EXPECT_EQ(d.t_PLineN, 1);
    EXPECT_EQ(d.t_PLine.size(), 1u);
}

TEST(WriterEntity, AnyArgumentIsHandled)
{
    // NaN and infinities never count as zero or as coinciding; nothing crashes.
    const double values[] = {kNan, -kNan, kInf, -kInf, kMax, -kMax, 0.0, -0.0, 1e-320};
    TJGdata d;
    // One object takes all these calls and its lines are not compared; the loop only has to run to
    // its end.
    for (double v : values) {
        d.S_Line(v, v, v, 1);
        d.S_Ten(v, v);
        d.S_Mark(v, v, v, v, INT_MIN);
        d.S_Circle(v, v, v);
        d.S_Arc(v, v, v, v, v, v, v);
        d.S_Text(INT_MIN, v, v, v, v, u"t");
        d.S_Dim(v, v, 1, v, v, v, v, v, u"");
        d.S_Solid2(v, v, 1, 1);
        d.S_Solid3(v, v, 1, 1, v, 0);
        d.S_Solid4(v, v, 1, v, v, 1, 0, 0);
        d.S_SolidC(v, v, v, v, v, v, v, INT_MAX);
        d.S_SolidD(v, v, v, v, v, v, v, 0);
        d.S_SolidO(v, v, v, v, v, v, v, v);
        d.S_SolidG(v, v, kMax, v, v, v, v, 1);
        d.S_PLineSet(v, v, v, v);
    }
    // Goes through the nine segments collected above. Their ends coincide for finite values, but
    // for NaN and infinity the differences are NaN.
    d.S_PLine();
    EXPECT_GT(d.t_MemN, 0);

    TJGdata e;
    e.S_Line(kNan, 0, 0, 0);
    e.S_Circle(0, 0, kNan);
    e.S_Line(kInf, 0, kInf, 0); // infinity minus infinity is NaN: not the same point
    e.S_Dim(0, 0, kInf, 0, 0, 0, 1, 0, u"");
    e.S_Dim(kNan, 0, 1, 0, 0, 0, 1, 0, u"");
    e.S_Mark(0, 0, kNan, kInf, 0);
    EXPECT_EQ(lines(e), (Lines{"NAN 0 0 0", "ci 0 0 NAN", "INF 0 INF 0", "msg", "0 0 INF 0", "cs 0 0 1 0 \"", "INF",
                               "msg", "NAN 0 1 0", "cs 0 0 1 0 \"", "NAN", "pt 0 0 NAN INF 0"}));
}

TEST(WriterEntity, NothingWrittenNothingAllocated)
{
    TJGdata d;
    // A copy of a name this long needs heap memory, so copying CurFont in a counted call would
    // show up as an allocation.
    d.CurFont = u"a font name longer than any short text";
    d.WidF = false;
    d.S_Col(5, 0);
    d.S_Mjs(0, 2.5, 3, 0, 2, 0);
    d.S_Font(u"<>");
    d.S_Text(0, 0, 0, 1, 0, u"warm the line buffer up with a long text");

    // Created only after the setup, so that setting the attributes and growing the line buffer are
    // not counted.
    testing_support::AllocationCounter allocations;
    d.S_Col(5, 0);
    d.S_Col(5, 1);
    d.S_Mjs(0, 2.5, 3, 0, 2, 0);
    d.S_Font(u"<>");
    d.S_Wid(3);
    d.S_Line(1, 1, 1, 1);
    d.S_Circle(0, 0, 0);
    d.S_Text(0, 0, 0, 1, 0, u"   ");
    d.S_Dim(0, 0, 0, 0, 0, 0, 1, 0, u"x");
    // P1 = P3, opposite corners, so there is no triangle to fall back to.
    d.S_Solid4(0, 0, 1, 1, 0, 0, 2, 2);
    d.S_SolidC(0, 0, 1, 1, 0, 0, 0, 7);
    d.S_SolidO(0, 0, 1, 1, 0, 0, 0, 1);
    d.S_PLine();
    d.S_Attr(0);
    EXPECT_EQ(allocations.count(), 0);
}

TEST(WriterEntity, AWrittenCommandAllocatesOnlyItsStoredLine)
{
    TJGdata d;
    d.S_Dim(0, 0, 1.0 / 3, 1.0 / 7, 0.123456789, 1, 1, 0, u""); // warms the line buffer up
    for (int i = 0; i < 100; ++i) {
        testing_support::AllocationCounter allocations;
        // The four corners stay distinct for every i, so a line is stored each time. Over 100
        // rounds, an occasional extra allocation, such as regrowing the list of lines, would also
        // break the limit.
        d.S_Solid4(i + 0.123456789, 1.0 / 3, 2, 3, 4, 5, 6, 7 + i);
        EXPECT_LE(allocations.count(), 1);
    }
}
