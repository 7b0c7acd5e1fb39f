// Bulk re-emission: every stored entity written back as host commands in
// drawing order, with optional overrides, polylines regrouped on request, and
// an abort by the Esc key that discards the whole output buffer.
#include "exchange/Internal.h"
#include "exchange/ListGrowth.h"
#include "exchange/Records.h"
#include <JwwGaibu/JwwGaibu.h>

#include <JwwGaibu/MyFunc.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

int pick(int override, int own)
{
    return override != TJwwOverrides::Keep ? override : own;
}

void layerCommands(TJGdata& jg, const TJwwEntAttr& att, const TJwwOverrides& o)
{
    jg.S_LGrp(jww::records::IsLayerNumber(o.LGrp) ? o.LGrp : att.LGrp);
    jg.S_Lay(jww::records::IsLayerNumber(o.Lay) ? o.Lay : att.Lay);
}

// Layer group, layer, colour, line type and width of lines, circles and arcs.
void lineCommands(TJGdata& jg, const TJwwEntAttr& att, const TJwwOverrides& o)
{
    layerCommands(jg, att, o);
    jg.S_Col(pick(o.Col, att.Col), 0);
    jg.S_Ltp(pick(o.Ltp, att.Ltp), 0);
    jg.S_Wid(pick(o.Wid, att.Wid));
}

void pointCommands(TJGdata& jg, const TJwwEntAttr& att, const TJwwOverrides& o)
{
    layerCommands(jg, att, o);
    jg.S_PCol(pick(o.Col, att.Col), 0);
    jg.S_Wid(pick(o.Wid, att.Wid));
    jg.S_Attr(att.Attr);
}

// Text style, text code and font of a text; a text colour override turns the
// text into style 0 with its own sizes.
void textCommands(TJGdata& jg, const TJwwEntText& t, const TJwwOverrides& o)
{
    if (o.TextCol == TJwwOverrides::Keep)
        jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    else
        jg.S_Mjs(0, t.mw, t.mh, t.md, o.TextCol, 0);
    jg.S_Mbs(pick(o.TextCode, t.cc));
    jg.S_Font(t.fo);
}

// A solid's colour: its own RGB value when its colour is 10, the override's
// RGB value when the override is 10, else a colour number.
void solidColour(TJGdata& jg, const TJwwEntAttr& att, int color, int col, int scol)
{
    if (col == TJwwOverrides::Keep) {
        if (att.Col == 10)
            jg.S_SCol(color);
        else
            jg.S_Col(att.Col, 0);
    } else if (col == 10) {
        jg.S_SCol(scol);
    } else {
        jg.S_Col(col, 0);
    }
}

template <typename Solid> void solidCommands(TJGdata& jg, const Solid& e, const TJwwOverrides& o)
{
    layerCommands(jg, e.att, o);
    solidColour(jg, e.att, e.Color, o.Col, o.SolidCol);
}

// One emitter per record type: the entity's attribute commands, with the
// overrides that apply to its kind, then its own command.
void emit(TJGdata& jg, TJwwEntKind, const TJwwEntLine& e, const TJwwOverrides& o)
{
    lineCommands(jg, e.att, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Line(e.x1, e.y1, e.x2, e.y2);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntCircle& e, const TJwwOverrides& o)
{
    lineCommands(jg, e.att, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Circle(e.cx, e.cy, e.cr);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntArc& e, const TJwwOverrides& o)
{
    lineCommands(jg, e.att, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntText& e, const TJwwOverrides& o)
{
    layerCommands(jg, e.att, o);
    textCommands(jg, e, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntPnt& e, const TJwwOverrides& o)
{
    pointCommands(jg, e.att, o);
    jg.S_Ten(e.px, e.py);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntMark& e, const TJwwOverrides& o)
{
    pointCommands(jg, e.att, o);
    jg.S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntDim& e, const TJwwOverrides& o)
{
    // Layers and attribute bits of the dimension; line values of its
    // line; text values of its text.
    layerCommands(jg, e.att, o);
    jg.S_Col(pick(o.Col, e.lin.att.Col), 0);
    jg.S_Ltp(pick(o.Ltp, e.lin.att.Ltp), 0);
    jg.S_Wid(pick(o.Wid, e.lin.att.Wid));
    textCommands(jg, e.txt, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

// Blocks are never written back.
void emit(TJGdata&, TJwwEntKind, const TJwwEntBlk&, const TJwwOverrides&) {}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntSld2& e, const TJwwOverrides& o)
{
    solidCommands(jg, e, o);
    jg.S_Wid(pick(o.Wid, e.att.Wid));
    jg.S_Attr(e.att.Attr);
    jg.S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntSld3& e, const TJwwOverrides& o)
{
    solidCommands(jg, e, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void emit(TJGdata& jg, TJwwEntKind, const TJwwEntSld4& e, const TJwwOverrides& o)
{
    solidCommands(jg, e, o);
    jg.S_Attr(e.att.Attr);
    jg.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

// "sc" and "se" solids; "se" takes the width too.
void emit(TJGdata& jg, TJwwEntKind kind, const TJwwEntSldC& e, const TJwwOverrides& o)
{
    solidCommands(jg, e, o);
    if (kind == TJwwEntKind::SldC) {
        jg.S_Attr(e.att.Attr);
        jg.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
    } else {
        jg.S_Wid(pick(o.Wid, e.att.Wid));
        jg.S_Attr(e.att.Attr);
        jg.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
    }
}

// "so" and "sg" solids.
void emit(TJGdata& jg, TJwwEntKind kind, const TJwwEntSldD& e, const TJwwOverrides& o)
{
    solidCommands(jg, e, o);
    jg.S_Attr(e.att.Attr);
    if (kind == TJwwEntKind::SldO)
        jg.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
    else
        jg.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// A line of polyline group cur, which more says continues after it: the
// group opens at its first line and closes after its last.
void emitPolylineLine(TJGdata& jg, const TJwwEntLine& e, bool more, int& cur, const TJwwOverrides& o)
{
    lineCommands(jg, e.att, o);
    if (e.CrvNo > 0 && e.CrvNo != cur) {
        jg.S_PLineStart();
        cur = e.CrvNo;
    }
    jg.S_Attr(e.att.Attr);
    jg.S_Line(e.x1, e.y1, e.x2, e.y2);
    if (!(cur > 0 && more)) {
        if (cur > 0)
            jg.S_PLineEnd();
        cur = 0;
    }
}

// A walk writes about as many lines per entity all along. Every hundred
// entities it sizes the output buffer from the part walked so far (the
// estimate rule of ListGrowth.h), checked after 200, 400, 800, ... entities.
// pending counts the lines that the entities walked so far still owe
// (polyline members written in a later walk).
void reserveOutput(TJGdata& jg, int linesBefore, int done, int total, std::size_t pending)
{
    if (done <= 0)
        return;
    const std::size_t needed = static_cast<std::size_t>(std::max(jg.t_MemN, 0)) + 4000;
    const auto hundreds = static_cast<std::size_t>(done / 100);
    if (jg.t_Mem.capacity() >= needed && !(done % 100 == 0 && hundreds >= 2 && jww::AtCheckpoint(hundreds)))
        return;
    const double perEntity = (static_cast<double>(jg.t_MemN - linesBefore) + static_cast<double>(pending)) / done;
    jww::ReserveEstimate(jg.t_Mem, needed, static_cast<double>(linesBefore) + perEntity * total * 1.25 + 2000);
}

} // namespace

void jww::detail::SendEntity(TJGdata& d, int position, const TJwwOverrides& o)
{
    d.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) { emit(d, kind, e, o); });
}

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    S_EntAll(TJwwOverrides{a1, a2, a3, a4, a5, a6, a7, a8});
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    S_EntAllp(TJwwOverrides{a1, a2, a3, a4, a5, a6, a7, a8});
}

void TJGdata::S_EntAll(const TJwwOverrides& o)
{
    if (Zusun)
        SendMem(u"bz");
    const int n = static_cast<int>(Order().size());
    const int linesBefore = t_MemN;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            if (IsEscDown()) {
                StopJwwGaibu();
                break;
            }
            reserveOutput(*this, linesBefore, i, n, 0);
        }
        jww::detail::SendEntity(*this, i, o);
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(const TJwwOverrides& o)
{
    if (Zusun)
        SendMem(u"bz");
    const int n = static_cast<int>(Order().size());
    bool aborted = false;

    // First walk: everything but the lines of polylines, which are collected
    // with their polyline numbers in drawing order.
    std::vector<std::pair<int, const TJwwEntLine*>> members;
    const int linesBefore = t_MemN;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            if (IsEscDown()) {
                aborted = true;
                break;
            }
            reserveOutput(*this, linesBefore, i, n, members.size());
        }
        VisitEntity(i, [&](TJwwEntKind kind, const auto& e) {
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, TJwwEntLine>) {
                if (e.CrvNo > 0) {
                    members.emplace_back(e.CrvNo, &e);
                    return;
                }
            }
            emit(*this, kind, e, o);
        });
    }

    // Second walk: one group per polyline number in ascending order, its
    // lines in drawing order. Only the numbers that lines carry are walked,
    // however far apart they lie, and the key is polled once for each.
    if (!aborted && !members.empty()) {
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < members.size();) {
            if (IsEscDown()) {
                aborted = true;
                break;
            }
            const int c = members[k].first;
            int cur = 0;
            for (; k < members.size() && members[k].first == c; ++k) {
                const bool more = k + 1 < members.size() && members[k + 1].first == c;
                emitPolylineLine(*this, *members[k].second, more, cur, o);
            }
        }
    }

    if (aborted)
        StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
