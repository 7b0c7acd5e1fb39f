/*
 * Checks how entities are built in the model by A_ calls. Setters check or convert a value and
 * keep it as a working attribute, and appenders copy the working attributes into each new record,
 * so setters have to run before the entities they are meant for. An accepted entity goes into the
 * list of its kind and gets an entry in EntNo, which keeps the drawing order across kinds. A
 * degenerate shape is dropped without touching either. The tests see the working attributes
 * through Access::working, whose result follows later setter calls and can also be written
 * through.
 */
#include "TestSupport.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <functional>

using testing_support::U;

// Feeds each setter values at and just past the limits of its range and reads back what was
// stored.
TEST(BuilderSetters, FallbacksAndConversions)
{
    TJGdata d;
    auto p = Access::working(d);

    struct WidCase {
        int curWid, wid, stored;
    };
    // A width of -1 takes CurWid, which is then held to the same range: 5 passes, while 40000 and
    // -3 become 0. A width given directly is kept up to 30000; 30001 and -2 become 0.
    for (const auto& c : {WidCase{5, -1, 5}, WidCase{40000, -1, 0}, WidCase{-3, -1, 0}, WidCase{0, 30000, 30000},
                          WidCase{0, 30001, 0}, WidCase{0, -2, 0}}) {
        d.CurWid = c.curWid;
        d.A_Wid(c.wid);
        EXPECT_EQ(p.Wid, c.stored) << c.curWid << " " << c.wid;
    }
    // 8 is the largest value kept; 9 and -1 fall back to 0.
    for (auto [mbs, stored] : {std::pair{8, 8}, {9, 0}, {-1, 0}, {0, 0}}) {
        d.A_Mbs(mbs);
        EXPECT_EQ(p.Mbs, stored) << mbs;
    }
    // Only the low five bits count, and 8 is dropped when 16 is set too. So 24 (16 + 8) gives 16,
    // 31 gives 23, 32 gives 0, and -1, with all bits set, gives 23 like 31. 8 alone stays.
    for (auto [att, stored] : {std::pair{24, 16}, {8, 8}, {32, 0}, {31, 23}, {7, 7}, {-1, 23}}) {
        d.A_Attr(att);
        EXPECT_EQ(p.Attr, stored) << att;
    }

    d.CurFont = u"host";
    d.A_Font(u"<>");
    EXPECT_EQ(p.Font, u"host");
    d.A_Font(u"");
    EXPECT_EQ(p.Font, u"host");
    // Only an exact "<>" or an empty name means the host's font. With a leading space it is an
    // ordinary name and is stored unchanged.
    d.A_Font(u" <>");
    EXPECT_EQ(p.Font, u" <>");

    // A component outside 0 to 255 counts as 0 and is not clamped: the blue of 300 vanishes and
    // leaves 255. In the next call the red of -1 vanishes, leaving 256 + 65536 = 65792.
    d.A_SColRGB(255, 0, 300);
    EXPECT_EQ(p.SlCol, 255);
    EXPECT_EQ(d.aSCol, 255);
    d.A_SColRGB(-1, 1, 1);
    EXPECT_EQ(p.SlCol, 65792);
    // 16777216 is one more than the largest 24-bit colour and becomes 0, while 16777215 below is
    // still kept.
    d.A_SCol(16777216);
    EXPECT_EQ(p.SlCol, 0);
    EXPECT_EQ(d.aSCol, 0);
    d.A_SCol(16777215);
    EXPECT_EQ(d.aSCol, 16777215);

    d.A_Col(12, 1); // short colour 12 is host colour 103, pure green
    EXPECT_EQ(p.Col, 103);
    EXPECT_EQ(d.aCol, MakeRGB(0, 255, 0));
    // Short colour 0 has no host colour of its own here and falls back to the current one.
    d.A_Col(0, 1);
    EXPECT_EQ(p.Col, d.CurCol);
    // The point colour has its own field, PtCol, but it updates the same aCol as the line colour
    // does.
    d.A_PCol(6, 0);
    EXPECT_EQ(p.PtCol, 6);
    EXPECT_EQ(d.aCol, 255 * 65536);
    // With 1 as second argument the line type is converted, 19 to 31; with 0 it is stored as
    // given.
    d.A_Ltp(19, 1);
    EXPECT_EQ(p.Ltp, 31);
    d.A_Ltp(19, 0);
    EXPECT_EQ(p.Ltp, 19);
    // Layer group and layer are stored without a range check, so 99 and -4 come back unchanged.
    d.A_LGrp(99);
    d.A_Lay(-4);
    EXPECT_EQ(p.LGrp, 99);
    EXPECT_EQ(p.Lay, -4);
}

TEST(BuilderSetters, TextStyleFallsBackToTheHostsStyle)
{
    TJGdata d;
    auto p = Access::working(d);
    d.CurMjs = 0;
    d.CurMjsW = 4;
    d.CurMjsH = 5;
    d.CurMjsD = 0.5;
    d.CurMjsC = 7;
    // Style 11 isn't accepted, and the host's style is 0, which has no fixed size. Size and colour
    // are therefore taken from the CurMjs fields as well, and the arguments are ignored.
    d.A_Mjs(11, 1, 1, 1, 12, 1); // the converted colour is discarded by the fallback
    EXPECT_EQ(p.Mjs, 0);
    EXPECT_EQ(p.MjsW, 4);
    EXPECT_EQ(p.MjsH, 5);
    EXPECT_EQ(p.MjsD, 0.5);
    EXPECT_EQ(p.MjsC, 7);
    // This isn't the green that short colour 12 converts to, so aCol follows the fallback too.
    EXPECT_EQ(d.aCol, MakeRGB(0, 128, 128));

    d.CurMjs = 3;
    // With a numbered host style only the number is taken over. The sizes and the converted
    // colour, 12 to 103, come from the call.
    d.A_Mjs(-1, 1.5, 2.5, 0.25, 12, 1);
    EXPECT_EQ(p.Mjs, 3);
    EXPECT_EQ(p.MjsW, 1.5);
    EXPECT_EQ(p.MjsC, 103);

    // An explicit 0 is a valid style and not a request for the fallback: the call's own sizes are
    // kept, although the host's style is still 3.
    d.A_Mjs(0, 9, 8, 7, 2, 0);
    EXPECT_EQ(p.Mjs, 0);
    EXPECT_EQ(p.MjsW, 9);
    EXPECT_EQ(p.MjsC, 2);
}

TEST(BuilderAppenders, RejectedCallsChangeNothing)
{
    // Each row holds one call that must be refused. The line's ends differ by 5e-11 in x and y,
    // which counts as one point. Text made of a space, an ideographic space and a tab is blank.
    // The four-point solid is refused for 3=1 or 4=2, but 1=2 alone is allowed, as the next test
    // shows.
    const std::vector<std::pair<const char*, std::function<void(TJGdata&)>>> rejected = {
        {"line of one point", [](TJGdata& d) { d.A_Line(1, 1, 1 + 5e-11, 1 - 5e-11); }},
        {"circle radius 0", [](TJGdata& d) { d.A_Circle(0, 0, 0); }},
        {"circle radius 1e-11", [](TJGdata& d) { d.A_Circle(0, 0, 1e-11); }},
        {"circle radius -5", [](TJGdata& d) { d.A_Circle(0, 0, -5); }},
        {"arc radius 0", [](TJGdata& d) { d.A_Arc(0, 0, 0, 0, 90, 1, 0); }},
        {"text without direction", [](TJGdata& d) { d.A_Text(0, 0, 0, 0, 0, u"a"); }},
        {"blank text", [](TJGdata& d) { d.A_Text(0, 0, 0, 1, 0, u" \u3000\t"); }},
        {"dimension of one point", [](TJGdata& d) { d.A_Dim(0, 0, 0, 0, 0, 0, 1, 0, u"x"); }},
        {"dimension text without direction", [](TJGdata& d) { d.A_Dim(0, 0, 1, 0, 0, 0, 0, 1e-10, u"x"); }},
        {"two-point solid of one point", [](TJGdata& d) { d.A_Solid2(0, 0, 0, 0); }},
        {"three-point solid 1=2", [](TJGdata& d) { d.A_Solid3(0, 0, 0, 0, 1, 1); }},
        {"three-point solid 2=3", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 1, 1); }},
        {"three-point solid 3=1", [](TJGdata& d) { d.A_Solid3(0, 0, 1, 1, 0, 0); }},
        {"four-point solid 3=1", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }},
        {"four-point solid 4=2", [](TJGdata& d) { d.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }},
        {"four-point solid 1=2=3", [](TJGdata& d) { d.A_Solid4(0, 0, 0, 0, 0, 0, 1, 1); }},
        {"solid C code 3", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 1, 0, 0, 360, 3); }},
        {"solid C height 0", [](TJGdata& d) { d.A_SolidC(0, 0, 1, 0, 0, 0, 360, 0); }},
        {"solid D code 5", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 5); }},
        {"solid D code -1", [](TJGdata& d) { d.A_SolidD(0, 0, 1, 1, 0, 0, 360, -1); }},
        {"solid O inner equal", [](TJGdata& d) { d.A_SolidO(0, 0, 1, 1, 0, 0, 360, 1); }},
        {"solid O inner greater", [](TJGdata& d) { d.A_SolidO(0, 0, 1, 1, 0, 0, 360, 2); }},
        {"solid O inner 0", [](TJGdata& d) { d.A_SolidO(0, 0, 1, 1, 0, 0, 360, 0); }},
        {"solid G height 0", [](TJGdata& d) { d.A_SolidG(0, 0, 1, 0, 0, 0, 360, 0.5); }},
    };
    for (const auto& [name, call] : rejected) {
        // A new model for each row keeps one wrongly accepted call from spoiling the rows after
        // it.
        TJGdata d;
        auto p = Access::working(d);
        // A value other than the default is set first, so that a refused call which reset the
        // attributes would be noticed.
        d.A_Attr(1);
        call(d);
        EXPECT_EQ(d.EntN, 0) << name;
        // The index must not even have grown: its storage is still empty, not just its count 0.
        EXPECT_TRUE(d.EntNo.empty()) << name;
        EXPECT_EQ(d.EntLineN + d.EntCircN + d.EntArcN + d.EntTextN + d.EntDimN + d.EntSld2N + d.EntSld3N + d.EntSld4N +
                      d.EntSldCN + d.EntSldEN + d.EntSldON + d.EntSldGN,
                  0)
            << name;
        EXPECT_EQ(p.Attr, 1) << name;
    }
}

TEST(BuilderAppenders, StoredFieldsAndDrawingOrder)
{
    TJGdata d;
    auto p = Access::working(d);
    d.A_LGrp(2);
    d.A_Lay(3);
    d.A_Col(4, 0);
    d.A_Ltp(5, 0);
    d.A_Attr(16);
    // IPNo is written through the working attributes directly, and the entities must pick it up
    // like the others.
    p.IPNo = 9;
    d.A_PCol(7, 0);
    d.A_SCol(255);

    d.A_Line(0, 0, 1e-10, 0); // the coincidence test is strict
    d.A_Ten(1, 2);
    d.A_Mark(3, 4, 0, 45, 12);
    d.A_Circle(5, 6, 1e-9);
    d.A_Arc(7, 8, 2, 10, 20, 0, 30);
    d.A_Solid4(0, 0, 0, 0, 1, 0, 1, 1); // 2 = 1: the triangle 1, 3, 4
    d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
    // The C form takes -1 here, a code that the D form refuses. D takes 100 and stores its record
    // under SldE.
    d.A_SolidC(0, 0, 1, 1, 0, 0, 360, -1);
    d.A_SolidD(0, 0, 1, 1, 0, 0, 360, 100);
    d.A_SolidO(0, 0, 1, 1, 0, 0, 360, 0.5);
    // A negative height is valid and is stored with its sign; only a height of 0 is refused.
    d.A_SolidG(0, 0, 1, -1, 0, 0, 360, 0.5);
    d.A_Solid2(0, 0, 1, 1);
    d.A_Solid3(0, 0, 1, 0, 0, 1);

    using K = TJwwEntKind;
    // The first four-point call became a triangle and took position 0 in the Sld3 list, so the
    // real three-point solid at the end has position 1.
    const std::vector<std::pair<K, int>> order = {{K::Line, 0}, {K::Pnt, 0},  {K::Mark, 0}, {K::Circ, 0}, {K::Arc, 0},
                                                  {K::Sld3, 0}, {K::Sld4, 0}, {K::SldC, 0}, {K::SldE, 0}, {K::SldO, 0},
                                                  {K::SldG, 0}, {K::Sld2, 0}, {K::Sld3, 1}};
    // The loop below indexes EntNo up to this count, so a wrong count ends the test here.
    ASSERT_EQ(d.EntN, static_cast<int>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(d.EntNo[i].yn, static_cast<int>(order[i].first)) << i;
        EXPECT_EQ(d.EntNo[i].no, order[i].second) << i;
    }

    const TJwwEntAttr& a = d.EntLine[0].att;
    EXPECT_EQ(a.IPNo, 9);
    EXPECT_EQ(a.LGrp, 2);
    EXPECT_EQ(a.Lay, 3);
    EXPECT_EQ(a.Col, 4);
    EXPECT_EQ(a.Ltp, 5);
    EXPECT_EQ(a.Attr, 16);
    EXPECT_EQ(d.EntLine[0].CrvNo, 0);
    EXPECT_EQ(d.EntLine[0].x2, 1e-10);
    EXPECT_EQ(d.EntPnt[0].att.Col, 7); // points take the point colour
    EXPECT_EQ(d.EntMark[0].att.Col, 7);
    // The 0 given as third argument is stored as 1.0, and the code 12 as -3.
    EXPECT_EQ(d.EntMark[0].bai, 1.0);
    EXPECT_EQ(d.EntMark[0].cod, -3);
    // The only 0 in the arc's call is its flattening, which is replaced by 1.0, a true circle.
    EXPECT_EQ(d.EntArc[0].he, 1.0);
    EXPECT_EQ(d.EntSld3[0].x2, 1);
    EXPECT_EQ(d.EntSld3[0].y3, 1);
    EXPECT_EQ(d.EntSld3[0].Color, 255);
    EXPECT_EQ(d.EntSldC[0].fl, -1);
    EXPECT_EQ(d.EntSldE[0].fl, 100);
    EXPECT_EQ(d.EntSldO[0].ri, 0.5);
    EXPECT_EQ(d.EntSldG[0].he, -1);
    // The builder keeps its attributes: the last entity still has them.
    EXPECT_EQ(d.EntSld3[1].att.Attr, 16);
    EXPECT_EQ(d.EntSld3[1].att.IPNo, 9);
}

TEST(BuilderAppenders, TextsTakeTheirStyle)
{
    TJGdata d;
    d.Mojisyu[3] = TextStyle{4, 5, 0.5, 6};
    // For a numbered style the sizes and colour given here don't reach the text: it takes 4, 5,
    // 0.5 and 6 from Mojisyu[3].
    d.A_Mjs(3, 1, 1, 1, 1, 0);
    d.A_Mbs(4);
    d.A_Font(u"F");
    d.A_Col(9, 0);
    d.A_Text(10, 1, 2, 1, 0, u" a ");
    ASSERT_EQ(d.EntTextN, 1);
    const TJwwEntText& t = d.EntText[0];
    // The number 10 is not accepted and becomes 0, while the 9 given further down is kept.
    EXPECT_EQ(t.no, 0);
    EXPECT_EQ(t.cn, 3);
    EXPECT_EQ(t.cc, 4);
    EXPECT_EQ(t.mw, 4);
    EXPECT_EQ(t.mh, 5);
    EXPECT_EQ(t.md, 0.5);
    EXPECT_EQ(t.att.Col, 6); // the text colour, not the line colour
    EXPECT_EQ(t.fo, u"F");
    // Blank text is refused, but spaces around real text are kept.
    EXPECT_EQ(t.st, u" a ");

    // Style 0 has no entry to look up, so the size 2.5 and colour 8 of this call go into the text.
    d.A_Mjs(0, 2.5, 3.5, 0, 8, 0);
    d.A_Text(9, 0, 0, 0, 1, u"b");
    EXPECT_EQ(d.EntText[1].no, 9);
    EXPECT_EQ(d.EntText[1].mw, 2.5);
    EXPECT_EQ(d.EntText[1].att.Col, 8);
}

TEST(BuilderAppenders, DimensionsMeasureTheirLine)
{
    TJGdata d;
    d.A_Col(3, 0);
    // An empty text is replaced by the line's length: 3 across and 4 up give 5. A text of one
    // ideographic space counts as empty too, and its length of 1/3 is written with ten decimals.
    // The third call keeps its own text.
    d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
    d.A_Dim(0, 0, 1.0 / 3, 0, 1, 1, 1, 0, u"\u3000");
    d.A_Dim(0, 0, 1, 0, 1, 1, 1, 0, u"ab");
    ASSERT_EQ(d.EntDimN, 3);
    EXPECT_EQ(d.EntDim[0].txt.st, u"5");
    EXPECT_EQ(d.EntDim[1].txt.st, u"0.3333333333");
    EXPECT_EQ(d.EntDim[2].txt.st, u"ab");
    EXPECT_EQ(d.EntDim[0].txt.no, 2);
    EXPECT_EQ(d.EntDim[0].lin.att.Col, 3);
    EXPECT_EQ(d.EntDim[0].att.Col, 3);
    EXPECT_EQ(d.EntDim[0].txt.att.Col, 2); // style 1's colour
    EXPECT_EQ(d.EntDim[0].lin.x2, 3);
    EXPECT_EQ(d.EntDim[0].lin.y2, 4);
    // A huge line is measured without overflow.
    d.A_Dim(0, 0, 1e300, 0, 1, 1, 1, 0, u"");
    // Squaring 1e300 would exceed the range of a double, so the length can't come from a plain
    // root of the sum of squares.
    EXPECT_EQ(d.EntDim[3].txt.st, u"1E300");
}

TEST(BuilderAppenders, ListsGrowInChunks)
{
    TJGdata d;
    // 1001 lines are one more than the first chunk of 1000 holds, which forces a second one. The
    // end points differ in x, so even i = 0 gives a valid line.
    for (int i = 0; i < 1001; ++i)
        d.A_Line(0, 0, 1, i);
    EXPECT_EQ(d.EntLineN, 1001);
    EXPECT_EQ(d.EntLine.size(), 2000u);
    // The index grows by the same rule as the entity lists.
    EXPECT_EQ(d.EntNo.size(), 2000u);
    EXPECT_EQ(d.EntNo[1000].no, 1000);
}
