// The entity builder: working-attribute setters and entity appenders. The
// appenders refuse what the matching entity command would drop, so that
// every stored entity is written back by the re-emission.
#include "exchange/EntityStore.h"
#include "exchange/Records.h"
#include "exchange/Tolerance.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

using jww::IsTooSmall;
using jww::IsZero;
using jww::PointsCoincide;

using jww::PlaceText;

// Stamps the working text style onto an entity. A_Mjs, A_Mbs and A_Font feed those working fields,
// so they affect only texts and dimensions appended after them.
void TJGdata::setTextStyle(TJwwEntText& txt)
{
    jww::FillTextStyle(txt, Mojisyu, w_Mjs, w_MjsW, w_MjsH, w_MjsD, w_MjsC, w_Mbs, w_Font);
}

void TJGdata::A_LGrp(int lgrp)
{
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int lay)
{
    w_Lay = lay;
}

void TJGdata::A_Col(int col, int mode)
{
    // Only mode 1 converts. ConvColNo then turns 0 or below into CurCol, and any other mode stores
    // the number as given. Converting first keeps w_Col and aCol on the same colour.
    if (mode == 1)
        col = ConvColNo(col);
    w_Col = col;
    // A number outside the fixed colours gives 0 here, while w_Col still keeps the number itself.
    aCol = jww::records::ColourRgb(col);
}

void TJGdata::A_Ltp(int ltp, int mode)
{
    if (mode == 1)
        ltp = ConvLtpNo(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int wid)
{
    w_Wid = jww::records::Width(wid, CurWid);
}

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode)
{
    // The style is resolved before anything is stored, so the working fields and aCol all come
    // from the same resolved set.
    resolveTextStyle(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = jww::records::ColourRgb(col);
}

void TJGdata::A_Mbs(int mbs)
{
    w_Mbs = jww::records::TextCode(mbs);
}

void TJGdata::A_Font(std::u16string_view fnt)
{
    w_Font.assign(jww::records::FontOrCurrent(fnt, CurFont));
}

void TJGdata::A_PCol(int col, int mode)
{
    if (mode == 1)
        col = ConvColNo(col);
    // Points and marks take their colour from w_PtCol, apart from w_Col. aCol is shared with A_Col
    // and A_Mjs, so it reflects whichever setter ran last.
    w_PtCol = col;
    aCol = jww::records::ColourRgb(col);
}

void TJGdata::A_SCol(int col)
{
    col = jww::records::RgbValue(col);
    w_SlCol = col;
    aSCol = col;
}

void TJGdata::A_SColRGB(int r, int g, int b)
{
    w_SlCol = jww::records::RgbOf(r, g, b);
    aSCol = w_SlCol;
}

void TJGdata::A_Attr(int att)
{
    // Bits outside 1, 2, 4, 8 and 16 are dropped, and 16 wins over 8: att 27 (1+2+8+16) is stored
    // as 19, while 11 (1+2+8) stays 11.
    int bits = att & (1 | 2 | 4 | 16);
    if ((att & 8) != 0 && (att & 16) == 0)
        bits |= 8;
    w_Attr = bits;
}

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2)
{
    // The test comes before the append, because an entity once appended stays in the model.
    if (PointsCoincide(ax1, ay1, ax2, ay2))
        return;
    auto& e = AppendEntity<TJwwEntKind::Line>();
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay)
{
    auto& e = AppendEntity<TJwwEntKind::Pnt>();
    // The appended entity already carries the working attributes; only its colour is replaced by
    // the point colour.
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod)
{
    // A zero abai does not refuse the mark; it counts as 1.0.
    if (IsZero(abai))
        abai = 1.0;
    auto& e = AppendEntity<TJwwEntKind::Mark>();
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = abai;
    e.ang = aang;
    e.cod = jww::records::MarkCode(acod);
}

void TJGdata::A_Circle(double ax, double ay, double ar)
{
    if (IsTooSmall(ar))
        return;
    auto& e = AppendEntity<TJwwEntKind::Circ>();
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka)
{
    if (IsTooSmall(ar))
        return;
    if (IsZero(ah))
        ah = 1.0;
    auto& e = AppendEntity<TJwwEntKind::Arc>();
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = ah;
    e.ka = aka;
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am)
{
    // Refused only when ax2 and ay2 are both zero: (0, 5) is accepted.
    if ((IsZero(ax2) && IsZero(ay2)) || jww::IsBlankText(am))
        return;
    auto& e = AppendEntity<TJwwEntKind::Text>();
    setTextStyle(e);
    PlaceText(e, jww::records::TextKindOrPlain(ano), ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    std::u16string_view m)
{
    // Unlike A_Text, a blank m is no reason to refuse, since the measured length takes its place
    // below.
    if (PointsCoincide(lx1, ly1, lx2, ly2) || (IsZero(tx2) && IsZero(ty2)))
        return;
    auto& e = AppendEntity<TJwwEntKind::Dim>();
    // A dimension holds a line and a text, each with attributes of its own, so both are filled
    // from the working state.
    GetWorkAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    GetWorkAttr(e.txt.att);
    setTextStyle(e.txt);
    if (jww::IsBlankText(m))
        PlaceText(e.txt, jww::records::kDimensionTextKind, tx1, ty1, tx2, ty2,
                  DblToText(jww::MeasuredLength(lx1, ly1, lx2, ly2)));
    else
        PlaceText(e.txt, jww::records::kDimensionTextKind, tx1, ty1, tx2, ty2, m);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2)
{
    if (PointsCoincide(ax1, ay1, ax2, ay2))
        return;
    TJwwEntSld2& e = AppendEntity<TJwwEntKind::Sld2>();
    // The right-hand side is built in full before the assignment, so e.att carries over the
    // attributes the append set.
    e = TJwwEntSld2{e.att, w_SlCol, ax1, ay1, ax2, ay2};
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3)
{
    if (jww::TriangleRefused(ax1, ay1, ax2, ay2, ax3, ay3))
        return;
    TJwwEntSld3& e = AppendEntity<TJwwEntKind::Sld3>();
    e = TJwwEntSld3{e.att, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3};
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4)
{
    // The four corners end as triangles or as one quadrilateral. Triangles go through A_Solid3, so
    // its refusal applies to them too. The second callback reads the corner parameters by
    // reference, at the time it is called.
    jww::ResolveFourCorners(
        ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4,
        [this](double ax, double ay, double bx, double by, double cx, double cy) { A_Solid3(ax, ay, bx, by, cx, cy); },
        [&] {
            TJwwEntSld4& e = AppendEntity<TJwwEntKind::Sld4>();
            e = TJwwEntSld4{e.att, w_SlCol, ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4};
        });
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod)
{
    // The append happens inside the call's argument, so a refused solid leaves nothing behind.
    // FillCircularSolid hands the entity back, which lets acod be set on it.
    if (!jww::SolidCRefused(ar, ah, acod))
        jww::FillCircularSolid(AppendEntity<TJwwEntKind::SldC>(), w_SlCol, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod)
{
    // The entity goes into the SldE list despite the method's letter, under a refusal test
    // separate from A_SolidC's.
    if (!jww::SolidDRefused(ar, ah, acod))
        jww::FillCircularSolid(AppendEntity<TJwwEntKind::SldE>(), w_SlCol, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari)
{
    // The last value is ari, stored in ri where A_SolidC and A_SolidD store a code in fl; it takes
    // part in the refusal test.
    if (!jww::RingRefused(ar, ah, ari))
        jww::FillCircularSolid(AppendEntity<TJwwEntKind::SldO>(), w_SlCol, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari)
{
    // Same refusal rule and fields as A_SolidO; only the entity kind differs.
    if (!jww::RingRefused(ar, ah, ari))
        jww::FillCircularSolid(AppendEntity<TJwwEntKind::SldG>(), w_SlCol, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}
