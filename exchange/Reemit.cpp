// Bulk re-emission: every stored entity written back as host commands in
// drawing order, with optional overrides, polylines regrouped on request, and
// an abort by the Esc key that discards the whole output buffer.
#include "JwwGaibu.h"
#include "ListGrowth.h"

#include "MyFunc.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr int kKeep = -1;

int pick(int override, int own)
{
    return override != kKeep ? override : own;
}

bool isLayerNumber(int value)
{
    return value >= 0 && value <= 15;
}

void layerCommands(TJGdata& jg, const TJwwEntAttr& att, int lgrp, int lay)
{
    jg.S_LGrp(isLayerNumber(lgrp) ? lgrp : att.LGrp);
    jg.S_Lay(isLayerNumber(lay) ? lay : att.Lay);
}

// Layer group, layer, colour, line type and width of lines, circles and arcs.
void lineCommands(TJGdata& jg, const TJwwEntAttr& att, int lgrp, int lay, int col, int ltp, int wid)
{
    layerCommands(jg, att, lgrp, lay);
    jg.S_Col(pick(col, att.Col), 0);
    jg.S_Ltp(pick(ltp, att.Ltp), 0);
    jg.S_Wid(pick(wid, att.Wid));
}

void pointCommands(TJGdata& jg, const TJwwEntAttr& att, int lgrp, int lay, int col, int wid)
{
    layerCommands(jg, att, lgrp, lay);
    jg.S_PCol(pick(col, att.Col), 0);
    jg.S_Wid(pick(wid, att.Wid));
    jg.S_Attr(att.Attr);
}

// Text style, text code and font of a text; a text colour override turns the
// text into style 0 with its own sizes.
void textCommands(TJGdata& jg, const TJwwEntText& t, int tcol, int mbs)
{
    if (tcol == kKeep)
        jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    else
        jg.S_Mjs(0, t.mw, t.mh, t.md, tcol, 0);
    jg.S_Mbs(pick(mbs, t.cc));
    jg.S_Font(t.fo);
}

// A solid's colour: its own RGB value when its colour is 10, the override's
// RGB value when the override is 10, else a colour number.
void solidColour(TJGdata& jg, const TJwwEntAttr& att, int color, int col, int scol)
{
    if (col == kKeep) {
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

template <typename Solid> void solidCommands(TJGdata& jg, const Solid& e, int lgrp, int lay, int col, int scol)
{
    layerCommands(jg, e.att, lgrp, lay);
    solidColour(jg, e.att, e.Color, col, scol);
}

} // namespace

void TJGdata::SendEntLine(const TJwwEntLine& e, int lgrp, int lay, int col, int ltp, int wid)
{
    lineCommands(*this, e.att, lgrp, lay, col, ltp, wid);
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
}

// A line of polyline group cur, which more says continues after it: the
// group opens at its first line and closes after its last.
bool TJGdata::SendEntLineP(const TJwwEntLine& e, bool more, int& cur, int lgrp, int lay, int col, int ltp, int wid)
{
    lineCommands(*this, e.att, lgrp, lay, col, ltp, wid);
    if (e.CrvNo > 0 && e.CrvNo != cur) {
        S_PLineStart();
        cur = e.CrvNo;
    }
    S_Attr(e.att.Attr);
    S_Line(e.x1, e.y1, e.x2, e.y2);
    const bool continues = cur > 0 && more;
    if (!continues) {
        if (cur > 0)
            S_PLineEnd();
        cur = 0;
    }
    return continues;
}

void TJGdata::SendEntCirc(const TJwwEntCircle& e, int lgrp, int lay, int col, int ltp, int wid)
{
    lineCommands(*this, e.att, lgrp, lay, col, ltp, wid);
    S_Attr(e.att.Attr);
    S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::SendEntArc(const TJwwEntArc& e, int lgrp, int lay, int col, int ltp, int wid)
{
    lineCommands(*this, e.att, lgrp, lay, col, ltp, wid);
    S_Attr(e.att.Attr);
    S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::SendEntText(const TJwwEntText& e, int lgrp, int lay, int col, int mbs)
{
    layerCommands(*this, e.att, lgrp, lay);
    textCommands(*this, e, col, mbs);
    S_Attr(e.att.Attr);
    S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::SendEntPnt(const TJwwEntPnt& e, int lgrp, int lay, int col, int wid)
{
    pointCommands(*this, e.att, lgrp, lay, col, wid);
    S_Ten(e.px, e.py);
}

void TJGdata::SendEntMark(const TJwwEntMark& e, int lgrp, int lay, int col, int wid)
{
    pointCommands(*this, e.att, lgrp, lay, col, wid);
    S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::SendEntDim(const TJwwEntDim& e, int lgrp, int lay, int col, int ltp, int wid, int tcol, int mbs)
{
    // Layers and attribute bits of the dimension; line values of its
    // line; text values of its text.
    layerCommands(*this, e.att, lgrp, lay);
    S_Col(pick(col, e.lin.att.Col), 0);
    S_Ltp(pick(ltp, e.lin.att.Ltp), 0);
    S_Wid(pick(wid, e.lin.att.Wid));
    textCommands(*this, e.txt, tcol, mbs);
    S_Attr(e.att.Attr);
    S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::SendEntSld2(const TJwwEntSld2& e, int lgrp, int lay, int col, int scol, int wid)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Wid(pick(wid, e.att.Wid));
    S_Attr(e.att.Attr);
    S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::SendEntSld3(const TJwwEntSld3& e, int lgrp, int lay, int col, int scol)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Attr(e.att.Attr);
    S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::SendEntSld4(const TJwwEntSld4& e, int lgrp, int lay, int col, int scol)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Attr(e.att.Attr);
    S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::SendEntSldC(const TJwwEntSldC& e, int lgrp, int lay, int col, int scol)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Attr(e.att.Attr);
    S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::SendEntSldE(const TJwwEntSldC& e, int lgrp, int lay, int col, int scol, int wid)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Wid(pick(wid, e.att.Wid));
    S_Attr(e.att.Attr);
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::SendEntSldO(const TJwwEntSldD& e, int lgrp, int lay, int col, int scol)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Attr(e.att.Attr);
    S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::SendEntSldG(const TJwwEntSldD& e, int lgrp, int lay, int col, int scol)
{
    solidCommands(*this, e, lgrp, lay, col, scol);
    S_Attr(e.att.Attr);
    S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

// The emitter of the entity's kind with the overrides that apply to it.
template <class E> void TJGdata::sendOne(TJwwEntKind kind, const E& e, const TJwwOverrides& o)
{
    if constexpr (std::is_same_v<E, TJwwEntLine>)
        SendEntLine(e, o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntCircle>)
        SendEntCirc(e, o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntArc>)
        SendEntArc(e, o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntText>)
        SendEntText(e, o.LGrp, o.Lay, o.TextCol, o.TextCode);
    else if constexpr (std::is_same_v<E, TJwwEntPnt>)
        SendEntPnt(e, o.LGrp, o.Lay, o.Col, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntMark>)
        SendEntMark(e, o.LGrp, o.Lay, o.Col, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntDim>)
        SendEntDim(e, o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid, o.TextCol, o.TextCode);
    else if constexpr (std::is_same_v<E, TJwwEntSld2>)
        SendEntSld2(e, o.LGrp, o.Lay, o.Col, o.SolidCol, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntSld3>)
        SendEntSld3(e, o.LGrp, o.Lay, o.Col, o.SolidCol);
    else if constexpr (std::is_same_v<E, TJwwEntSld4>)
        SendEntSld4(e, o.LGrp, o.Lay, o.Col, o.SolidCol);
    else if constexpr (std::is_same_v<E, TJwwEntSldC>)
        kind == TJwwEntKind::SldC ? SendEntSldC(e, o.LGrp, o.Lay, o.Col, o.SolidCol)
                                  : SendEntSldE(e, o.LGrp, o.Lay, o.Col, o.SolidCol, o.Wid);
    else if constexpr (std::is_same_v<E, TJwwEntSldD>)
        kind == TJwwEntKind::SldO ? SendEntSldO(e, o.LGrp, o.Lay, o.Col, o.SolidCol)
                                  : SendEntSldG(e, o.LGrp, o.Lay, o.Col, o.SolidCol);
    // Blocks are never written back.
}

void TJGdata::sendEntity(int position, const TJwwOverrides& o)
{
    VisitEntity(position, [&](TJwwEntKind kind, const auto& e) { sendOne(kind, e, o); });
}

// A walk writes about as many lines per entity all along. Every hundred
// entities it sizes the output buffer from the part walked so far (the
// estimate rule of ListGrowth.h), checked after 200, 400, 800, ... entities.
// pending counts the lines that the entities walked so far still owe
// (polyline members written in a later walk).
void TJGdata::reserveOutput(int linesBefore, int done, int total, std::size_t pending)
{
    if (done <= 0)
        return;
    const std::size_t needed = static_cast<std::size_t>(std::max(t_MemN, 0)) + 4000;
    const auto hundreds = static_cast<std::size_t>(done / 100);
    if (t_Mem.capacity() >= needed && !(done % 100 == 0 && hundreds >= 2 && jww::AtCheckpoint(hundreds)))
        return;
    const double perEntity = (static_cast<double>(t_MemN - linesBefore) + static_cast<double>(pending)) / done;
    jww::ReserveEstimate(t_Mem, needed, static_cast<double>(linesBefore) + perEntity * total * 1.25 + 2000);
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
            reserveOutput(linesBefore, i, n, 0);
        }
        sendEntity(i, o);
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
            reserveOutput(linesBefore, i, n, members.size());
        }
        VisitEntity(i, [&](TJwwEntKind kind, const auto& e) {
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, TJwwEntLine>) {
                if (e.CrvNo > 0) {
                    members.emplace_back(e.CrvNo, &e);
                    return;
                }
            }
            sendOne(kind, e, o);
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
                SendEntLineP(*members[k].second, more, cur, o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid);
            }
        }
    }

    if (aborted)
        StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
