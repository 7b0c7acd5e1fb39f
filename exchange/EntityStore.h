// The entity store: a new entity's entry in the drawing-order index, its
// list element by the growth rule (ListGrowth.h), the working attributes in
// its att, and the filling of records that every part storing entities
// shares (the reader, the entity builder, the command replay).
#pragma once

#include "exchange/ListGrowth.h"
#include "exchange/Records.h"
#include <JwwGaibu/JwwGaibu.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace jww {

// A text's style, code and font: a numbered style (1..10) takes its sizes
// and colour from the drawing's table, any other style the free values.
inline void FillTextStyle(TJwwEntText& t, const std::array<TextStyle, 11>& table, int style, double w, double h,
                          double d, int colour, int code, std::u16string_view font)
{
    if (records::IsNumberedTextStyle(style)) {
        const TextStyle& s = table[static_cast<std::size_t>(style)];
        t.mw = s.W;
        t.mh = s.H;
        t.md = s.D;
        t.att.Col = s.C;
    } else {
        t.mw = w;
        t.mh = h;
        t.md = d;
        t.att.Col = colour;
    }
    t.cn = style;
    t.cc = code;
    t.fo.assign(font);
}

// A text's kind, position and text, beside its style (FillTextStyle).
inline void PlaceText(TJwwEntText& t, int no, double x1, double y1, double x2, double y2, std::u16string_view st)
{
    t.no = no;
    t.x1 = x1;
    t.y1 = y1;
    t.x2 = x2;
    t.y2 = y2;
    t.st.assign(st);
}

// The fields that the circular solids (kinds 12 to 15) share.
template <typename Solid>
Solid& FillCircularSolid(Solid& e, int color, double cx, double cy, double cr, double he, double ka, double sa,
                         double da)
{
    e.Color = color;
    e.cx = cx;
    e.cy = cy;
    e.cr = cr;
    e.he = he;
    e.ka = ka;
    e.sa = sa;
    e.da = da;
    return e;
}

} // namespace jww

// Inline: the reader stores millions of entities through these.
inline void TJGdata::AddEntNo(int yn, int no)
{
    jww::AppendElement(EntNo, EntN) = TJwwEntNo{yn, no};
}

inline void TJGdata::GetWorkAttr(TJwwEntAttr& att)
{
    att.IPNo = w_IPNo;
    att.LGrp = w_LGrp;
    att.Lay = w_Lay;
    att.Col = w_Col;
    att.Ltp = w_Ltp;
    att.Wid = w_Wid;
    att.Attr = w_Attr;
}

template <TJwwEntKind K> auto& TJGdata::AppendEntity()
{
    auto& list = jww::detail::ListOfKind<K>(*this);
    int& count = jww::detail::CountOfKind<K>(*this);
    AddEntNo(static_cast<int>(K), count);
    auto& entity = jww::AppendElement(list, count);
    GetWorkAttr(entity.att);
    return entity;
}
