// The reader's entity records: each stores one entity of the host's selection
// with the working attributes and an entry in the drawing-order index. Part
// of Reader.cpp, apart: most lines of a large file are entity records, and
// the reader's tests are inlined into the line's parse.
#pragma once

#include "exchange/EntityStore.h"
#include "exchange/Reader.h"
#include "exchange/Records.h"
#include <JwwGaibu/MyFunc.h>

#include <cmath>

namespace jww::detail {

// Corners of a solid at most this far apart in both coordinates are one
// corner. This reads the host's file as the host wrote it, and is finer than
// the writer's "coincide" (PointsCoincide, below 1e-10), which is the
// library's own test for degenerate geometry: a solid read with corners
// 1e-11 apart keeps them, and the writer writes it back as a triangle.
inline constexpr double kCoincident = 1e-12;

struct SolidCorner {
    double x, y;
};

inline bool coincide(SolidCorner a, SolidCorner b)
{
    return std::fabs(a.x - b.x) <= kCoincident && std::fabs(a.y - b.y) <= kCoincident;
}

} // namespace jww::detail

namespace jww::detail {

template <typename T> inline void TempReader::reserveAhead(std::vector<T>& list, int count)
{
    ReserveAhead(list, count, readTotal_, readDone_);
}

template <TJwwEntKind K> auto& TempReader::append()
{
    reserveAhead(ListOfKind<K>(d_), CountOfKind<K>(d_));
    reserveAhead(d_.EntNo, d_.EntN);
    return d_.AppendEntity<K>();
}

template <typename Unit> bool TempReader::readEntityRecord(const LineFields<Unit>& f, int n)
{
    const auto key = f.field(0);
    auto D = [&f](int k) { return f.number(k); };
    auto I = [&f](int k) { return f.integer(k); };
    auto P = [&](int k) { return SolidCorner{D(2 * k - 1), D(2 * k)}; };

    // Every entity keyword begins with c, p, B or s; any other line can
    // only be a line of four coordinates.
    const unsigned k0 = key.empty() ? 0 : UnitValue(key[0]);
    if (k0 != 'c' && k0 != 'p' && k0 != 'B' && k0 != 's') {
        if (n != 4)
            return false;
        readLineRecord(D(0), D(1), D(2), D(3));
        return true;
    }

    if (Is(key, "ci") && n == 4) {
        TJwwEntCircle& e = append<TJwwEntKind::Circ>();
        e.cx = D(1);
        e.cy = D(2);
        e.cr = D(3);
    } else if (Is(key, "ci") && n >= 8) {
        TJwwEntArc& e = append<TJwwEntKind::Arc>();
        e.cx = D(1);
        e.cy = D(2);
        e.cr = D(3);
        e.sa = D(4);
        e.ea = D(5);
        e.he = D(6);
        e.ka = D(7);
    } else if (const int no = records::TextKind(key); no >= 0 && n >= 6) {
        TJwwEntText* txt = nullptr;
        if (no == records::kDimensionTextKind && d_.w_DimFl) {
            // The text that completes a dimension; its line was read ahead.
            TJwwEntDim& e = append<TJwwEntKind::Dim>();
            e.lin.att = d_.EntSunLine.att;
            e.lin.CrvNo = 0;
            e.lin.x1 = d_.EntSunLine.x1;
            e.lin.y1 = d_.EntSunLine.y1;
            e.lin.x2 = d_.EntSunLine.x2;
            e.lin.y2 = d_.EntSunLine.y2;
            txt = &e.txt;
            d_.GetWorkAttr(txt->att);
        } else {
            txt = &append<TJwwEntKind::Text>();
        }
        txt->no = no;
        d_.setTextStyle(*txt);
        txt->x1 = D(1);
        txt->y1 = D(2);
        txt->x2 = D(3);
        txt->y2 = D(4);
        f.assignText(5, txt->st);
    } else if (Is(key, "pt") && n == 3) {
        TJwwEntPnt& e = append<TJwwEntKind::Pnt>();
        e.att.Col = d_.w_PtCol;
        e.px = D(1);
        e.py = D(2);
    } else if (Is(key, "pt") && n >= 6) {
        TJwwEntMark& e = append<TJwwEntKind::Mark>();
        e.att.Col = d_.w_PtCol;
        e.px = D(1);
        e.py = D(2);
        e.bai = D(3);
        e.ang = D(4);
        e.cod = I(5);
    } else if (Is(key, "BL") && n >= 4) {
        TJwwEntBlk& e = append<TJwwEntKind::Blk>();
        e.px = D(1);
        e.py = D(2);
        f.assignText(3, e.nam);
    } else if (Is(key, "sl") && n == 5) {
        storeSolid2(D(1), D(2), D(3), D(4));
    } else if (Is(key, "sl") && n == 7) {
        const SolidCorner p1 = P(1), p2 = P(2), p3 = P(3);
        if (coincide(p1, p2))
            storeSolid2(p1.x, p1.y, p3.x, p3.y);
        else if (coincide(p2, p3))
            storeSolid2(p1.x, p1.y, p2.x, p2.y);
        else
            storeSolid3(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    } else if (Is(key, "sl") && n >= 9) {
        const SolidCorner p1 = P(1), p2 = P(2), p3 = P(3), p4 = P(4);
        if (coincide(p1, p2) && coincide(p1, p3))
            storeSolid2(p1.x, p1.y, p4.x, p4.y);
        else if (coincide(p2, p3) && coincide(p2, p4))
            storeSolid2(p1.x, p1.y, p2.x, p2.y);
        else if (coincide(p1, p2) && coincide(p3, p4))
            storeSolid2(p1.x, p1.y, p3.x, p3.y);
        else if (coincide(p4, p1) || coincide(p4, p2) || coincide(p4, p3))
            storeSolid3(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        else if (coincide(p3, p1) || coincide(p3, p2))
            storeSolid3(p1.x, p1.y, p2.x, p2.y, p4.x, p4.y);
        else if (coincide(p2, p1))
            storeSolid3(p1.x, p1.y, p3.x, p3.y, p4.x, p4.y);
        else
            storeSolid4(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y);
    } else if ((Is(key, "sc") || Is(key, "se")) && n >= 9) {
        const bool sc = Is(key, "sc");
        TJwwEntSldC& e = sc ? append<TJwwEntKind::SldC>() : append<TJwwEntKind::SldE>();
        jww::FillCircularSolid(e, d_.w_SlCol, D(1), D(2), D(3), D(4), D(5), D(6), D(7));
        e.fl = I(8);
    } else if ((Is(key, "so") || Is(key, "sg")) && n >= 9) {
        const bool so = Is(key, "so");
        TJwwEntSldD& e = so ? append<TJwwEntKind::SldO>() : append<TJwwEntKind::SldG>();
        jww::FillCircularSolid(e, d_.w_SlCol, D(1), D(2), D(3), D(4), D(5), D(6), D(7));
        e.ri = D(8);
    } else if (n == 4) {
        readLineRecord(D(0), D(1), D(2), D(3));
        return true;
    } else {
        return false; // no record
    }
    endEntity();
    return true;
}

// A line: four coordinates and no keyword. While a dimension is open it is
// that dimension's line, kept until its text arrives. A line leaves an open
// polyline or dimension open.
inline void TempReader::readLineRecord(double x1, double y1, double x2, double y2)
{
    if (d_.w_DimFl) {
        d_.GetWorkAttr(d_.EntSunLine.att);
        d_.EntSunLine.CrvNo = 0;
        d_.EntSunLine.x1 = x1;
        d_.EntSunLine.y1 = y1;
        d_.EntSunLine.x2 = x2;
        d_.EntSunLine.y2 = y2;
    } else {
        TJwwEntLine& e = append<TJwwEntKind::Line>();
        e.CrvNo = d_.w_CrvFl ? d_.w_CrvNo : 0;
        e.x1 = x1;
        e.y1 = y1;
        e.x2 = x2;
        e.y2 = y2;
    }
    d_.w_Attr = 0;
    d_.w_IPNo = 0;
}

// The solids that a solid record's corners come to.
inline void TempReader::storeSolid2(double x1, double y1, double x2, double y2)
{
    TJwwEntSld2& e = append<TJwwEntKind::Sld2>();
    e = TJwwEntSld2{e.att, d_.w_SlCol, x1, y1, x2, y2};
}

inline void TempReader::storeSolid3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    TJwwEntSld3& e = append<TJwwEntKind::Sld3>();
    e = TJwwEntSld3{e.att, d_.w_SlCol, x1, y1, x2, y2, x3, y3};
}

inline void TempReader::storeSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                    double y4)
{
    TJwwEntSld4& e = append<TJwwEntKind::Sld4>();
    e = TJwwEntSld4{e.att, d_.w_SlCol, x1, y1, x2, y2, x3, y3, x4, y4};
}

// Every entity but a line consumes the indicated point and the attribute
// bits, and ends an open polyline or dimension.
inline void TempReader::endEntity()
{
    d_.w_Attr = 0;
    d_.w_IPNo = 0;
    d_.w_CrvFl = false;
    d_.w_DimFl = false;
}

} // namespace jww::detail
