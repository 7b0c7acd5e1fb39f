// Bulk re-emission: every stored entity written back as host commands in
// drawing order, with optional overrides, polylines regrouped on request, and
// an abort by the Esc key that discards the whole output buffer.
#include "JwwGaibu.h"

#include "MyFunc.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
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

// The element of a list at a drawing-order entry, or null when the entry
// points outside the list's valid part.
template <typename T>
const T* entityAt(const std::vector<T>& list, int count, int index)
{
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index)];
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

template <typename Solid>
void solidCommands(TJGdata& jg, const Solid& e, int lgrp, int lay, int col, int scol)
{
    layerCommands(jg, e.att, lgrp, lay);
    solidColour(jg, e.att, e.Color, col, scol);
}

} // namespace

void TJGdata::SendEntLine(int idx, int lgrp, int lay, int col, int ltp, int wid)
{
    if (const auto* e = entityAt(EntLine, EntLineN, idx)) {
        lineCommands(*this, e->att, lgrp, lay, col, ltp, wid);
        S_Attr(e->att.Attr);
        S_Line(e->x1, e->y1, e->x2, e->y2);
    }
}

bool TJGdata::SendEntLineP(int idx, int pos, int& cur, int lgrp, int lay, int col, int ltp, int wid)
{
    const TJwwEntLine* e = entityAt(EntLine, EntLineN, idx);
    if (!e)
        return false;
    lineCommands(*this, e->att, lgrp, lay, col, ltp, wid);
    if (e->CrvNo > 0 && e->CrvNo != cur) {
        S_PLineStart();
        cur = e->CrvNo;
    }
    S_Attr(e->att.Attr);
    S_Line(e->x1, e->y1, e->x2, e->y2);

    bool continues = false;
    if (cur > 0 && pos >= -1 && pos < EntN - 1) {
        const TJwwEntNo& next = EntNo[static_cast<std::size_t>(pos) + 1];
        const TJwwEntLine* line = next.yn == 1 ? entityAt(EntLine, EntLineN, next.no) : nullptr;
        continues = line && line->CrvNo == cur;
    }
    if (!continues) {
        if (cur > 0)
            S_PLineEnd();
        cur = 0;
    }
    return continues;
}

void TJGdata::SendEntCirc(int idx, int lgrp, int lay, int col, int ltp, int wid)
{
    if (const auto* e = entityAt(EntCirc, EntCircN, idx)) {
        lineCommands(*this, e->att, lgrp, lay, col, ltp, wid);
        S_Attr(e->att.Attr);
        S_Circle(e->cx, e->cy, e->cr);
    }
}

void TJGdata::SendEntArc(int idx, int lgrp, int lay, int col, int ltp, int wid)
{
    if (const auto* e = entityAt(EntArc, EntArcN, idx)) {
        lineCommands(*this, e->att, lgrp, lay, col, ltp, wid);
        S_Attr(e->att.Attr);
        S_Arc(e->cx, e->cy, e->cr, e->sa, e->ea, e->he, e->ka);
    }
}

void TJGdata::SendEntText(int idx, int lgrp, int lay, int col, int mbs)
{
    if (const auto* e = entityAt(EntText, EntTextN, idx)) {
        layerCommands(*this, e->att, lgrp, lay);
        textCommands(*this, *e, col, mbs);
        S_Attr(e->att.Attr);
        S_Text(e->no, e->x1, e->y1, e->x2, e->y2, e->st);
    }
}

void TJGdata::SendEntPnt(int idx, int lgrp, int lay, int col, int wid)
{
    if (const auto* e = entityAt(EntPnt, EntPntN, idx)) {
        pointCommands(*this, e->att, lgrp, lay, col, wid);
        S_Ten(e->px, e->py);
    }
}

void TJGdata::SendEntMark(int idx, int lgrp, int lay, int col, int wid)
{
    if (const auto* e = entityAt(EntMark, EntMarkN, idx)) {
        pointCommands(*this, e->att, lgrp, lay, col, wid);
        S_Mark(e->px, e->py, e->bai, e->ang, e->cod);
    }
}

void TJGdata::SendEntDim(int idx, int lgrp, int lay, int col, int ltp, int wid, int tcol, int mbs)
{
    if (const auto* e = entityAt(EntDim, EntDimN, idx)) {
        // Layers and attribute bits of the dimension; line values of its
        // line; text values of its text.
        layerCommands(*this, e->att, lgrp, lay);
        S_Col(pick(col, e->lin.att.Col), 0);
        S_Ltp(pick(ltp, e->lin.att.Ltp), 0);
        S_Wid(pick(wid, e->lin.att.Wid));
        textCommands(*this, e->txt, tcol, mbs);
        S_Attr(e->att.Attr);
        S_Dim(e->lin.x1, e->lin.y1, e->lin.x2, e->lin.y2, e->txt.x1, e->txt.y1, e->txt.x2, e->txt.y2, e->txt.st);
    }
}

void TJGdata::SendEntSld2(int idx, int lgrp, int lay, int col, int scol, int wid)
{
    if (const auto* e = entityAt(EntSld2, EntSld2N, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Wid(pick(wid, e->att.Wid));
        S_Attr(e->att.Attr);
        S_Solid2(e->x1, e->y1, e->x2, e->y2);
    }
}

void TJGdata::SendEntSld3(int idx, int lgrp, int lay, int col, int scol)
{
    if (const auto* e = entityAt(EntSld3, EntSld3N, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Attr(e->att.Attr);
        S_Solid3(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3);
    }
}

void TJGdata::SendEntSld4(int idx, int lgrp, int lay, int col, int scol)
{
    if (const auto* e = entityAt(EntSld4, EntSld4N, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Attr(e->att.Attr);
        S_Solid4(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3, e->x4, e->y4);
    }
}

void TJGdata::SendEntSldC(int idx, int lgrp, int lay, int col, int scol)
{
    if (const auto* e = entityAt(EntSldC, EntSldCN, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Attr(e->att.Attr);
        S_SolidC(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
    }
}

void TJGdata::SendEntSldE(int idx, int lgrp, int lay, int col, int scol, int wid)
{
    if (const auto* e = entityAt(EntSldE, EntSldEN, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Wid(pick(wid, e->att.Wid));
        S_Attr(e->att.Attr);
        S_SolidD(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
    }
}

void TJGdata::SendEntSldO(int idx, int lgrp, int lay, int col, int scol)
{
    if (const auto* e = entityAt(EntSldO, EntSldON, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Attr(e->att.Attr);
        S_SolidO(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
    }
}

void TJGdata::SendEntSldG(int idx, int lgrp, int lay, int col, int scol)
{
    if (const auto* e = entityAt(EntSldG, EntSldGN, idx)) {
        solidCommands(*this, *e, lgrp, lay, col, scol);
        S_Attr(e->att.Attr);
        S_SolidG(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
    }
}

void TJGdata::sendEntity(int position, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    const TJwwEntNo entry = EntNo[static_cast<std::size_t>(position)];
    const int i = entry.no;
    switch (entry.yn) {
    case 1:
        return SendEntLine(i, a1, a2, a3, a4, a5);
    case 2:
        return SendEntCirc(i, a1, a2, a3, a4, a5);
    case 3:
        return SendEntArc(i, a1, a2, a3, a4, a5);
    case 4:
        return SendEntText(i, a1, a2, a6, a7);
    case 5:
        return SendEntPnt(i, a1, a2, a3, a5);
    case 6:
        return SendEntMark(i, a1, a2, a3, a5);
    case 7:
        return SendEntDim(i, a1, a2, a3, a4, a5, a6, a7);
    case 9:
        return SendEntSld2(i, a1, a2, a3, a8, a5);
    case 10:
        return SendEntSld3(i, a1, a2, a3, a8);
    case 11:
        return SendEntSld4(i, a1, a2, a3, a8);
    case 12:
        return SendEntSldC(i, a1, a2, a3, a8);
    case 13:
        return SendEntSldE(i, a1, a2, a3, a8, a5);
    case 14:
        return SendEntSldO(i, a1, a2, a3, a8);
    case 15:
        return SendEntSldG(i, a1, a2, a3, a8);
    default: // blocks (8) are never written back, unknown kinds neither
        return;
    }
}

int TJGdata::walkCount() const
{
    return std::max(0, std::min(EntN, static_cast<int>(EntNo.size())));
}

// A walk writes about as many lines per entity all along. When the output
// buffer is about to outgrow its storage, it reserves what the part walked
// so far says the whole walk will need, so that a long walk moves the
// buffer's lines once or twice instead of at every doubling.
void TJGdata::reserveOutput(int linesBefore, int done, int total)
{
    const auto lines = static_cast<std::size_t>(std::max(t_MemN, 0));
    if (done <= 0 || t_Mem.capacity() >= lines + 4000)
        return;
    const double perEntity = static_cast<double>(t_MemN - linesBefore) / done;
    const double estimate = static_cast<double>(linesBefore) + perEntity * total * 1.1 + 2000;
    const std::size_t wanted = std::max(static_cast<std::size_t>(estimate), t_Mem.capacity() + t_Mem.capacity() / 2);
    try {
        t_Mem.reserve(wanted);
    } catch (const std::exception&) { // std::bad_alloc, std::length_error
        // The buffer grows as it would without the estimate.
    }
}

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    if (Zusun)
        SendMem(u"bz");
    const int n = walkCount();
    const int linesBefore = t_MemN;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            if (IsEscDown()) {
                StopJwwGaibu();
                break;
            }
            reserveOutput(linesBefore, i, n);
        }
        sendEntity(i, a1, a2, a3, a4, a5, a6, a7, a8);
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    if (Zusun)
        SendMem(u"bz");
    const int n = walkCount();
    int cur = 0;
    bool aborted = false;

    // First walk: everything but the lines of polylines, which are collected
    // as (polyline number, position) in drawing order.
    std::vector<std::pair<int, int>> members;
    const int linesBefore = t_MemN;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            if (IsEscDown()) {
                aborted = true;
                break;
            }
            reserveOutput(linesBefore, i, n);
        }
        const TJwwEntNo entry = EntNo[static_cast<std::size_t>(i)];
        if (entry.yn != 1) {
            sendEntity(i, a1, a2, a3, a4, a5, a6, a7, a8);
            continue;
        }
        const TJwwEntLine* line = entityAt(EntLine, EntLineN, entry.no);
        if (line && line->CrvNo > 0)
            members.emplace_back(line->CrvNo, i);
        else
            SendEntLineP(entry.no, i, cur, a1, a2, a3, a4, a5);
    }

    // Second walk: one group per polyline number in ascending order, its
    // lines in drawing order. The key is polled once per polyline number.
    if (!aborted && !members.empty()) {
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const int maxCrv = members.back().first;
        std::size_t k = 0;
        for (int c = 1; c <= maxCrv; ++c) {
            if (IsEscDown()) {
                aborted = true;
                break;
            }
            cur = 0;
            for (; k < members.size() && members[k].first == c; ++k) {
                const bool last = k + 1 == members.size() || members[k + 1].first != c;
                const int pos = last ? n + 1 : members[k + 1].second - 1;
                SendEntLineP(EntNo[static_cast<std::size_t>(members[k].second)].no, pos, cur, a1, a2, a3, a4, a5);
            }
            if (c == maxCrv)
                break; // keeps c from overflowing at the largest number
        }
    }

    if (aborted)
        StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}
