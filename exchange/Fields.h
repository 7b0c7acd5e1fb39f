// The fields of every entity record, named and ordered once: the only
// description of the records that a program can walk. jgtool gives them in
// its forms (JSON objects, tab-separated lines, the plain operations read
// back), and the tests compare models by them. A describer calls
// v.field(name, member) for each member in order, and v.nested(name,
// member, describer) for a record inside a record (the common attributes, a
// dimension's line and text), so one visitor writes, another reads and a
// third compares.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <string_view>
#include <type_traits>

namespace jww::fields {

template <class V, class A> void describeAttr(V& v, A& a)
{
    v.field("IPNo", a.IPNo);
    v.field("LGrp", a.LGrp);
    v.field("Lay", a.Lay);
    v.field("Col", a.Col);
    v.field("Ltp", a.Ltp);
    v.field("Wid", a.Wid);
    v.field("Attr", a.Attr);
}

template <class V, class E> void describeLine(V& v, E& e)
{
    v.nested("att", e.att, [](V& w, auto& a) { describeAttr(w, a); });
    v.field("CrvNo", e.CrvNo);
    v.field("x1", e.x1);
    v.field("y1", e.y1);
    v.field("x2", e.x2);
    v.field("y2", e.y2);
}

template <class V, class E> void describeText(V& v, E& e)
{
    v.nested("att", e.att, [](V& w, auto& a) { describeAttr(w, a); });
    v.field("no", e.no);
    v.field("cc", e.cc);
    v.field("cn", e.cn);
    v.field("mw", e.mw);
    v.field("mh", e.mh);
    v.field("md", e.md);
    v.field("x1", e.x1);
    v.field("y1", e.y1);
    v.field("x2", e.x2);
    v.field("y2", e.y2);
    v.field("fo", e.fo);
    v.field("st", e.st);
}

// Every record type; E may be const.
template <class V, class E> void describe(V& v, E& e)
{
    using T = std::remove_const_t<E>;
    if constexpr (std::is_same_v<T, TJwwEntLine>) {
        describeLine(v, e);
    } else if constexpr (std::is_same_v<T, TJwwEntText>) {
        describeText(v, e);
    } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
        v.nested("att", e.att, [](V& w, auto& a) { describeAttr(w, a); });
        v.nested("lin", e.lin, [](V& w, auto& l) { describeLine(w, l); });
        v.nested("txt", e.txt, [](V& w, auto& t) { describeText(w, t); });
    } else {
        v.nested("att", e.att, [](V& w, auto& a) { describeAttr(w, a); });
        if constexpr (std::is_same_v<T, TJwwEntCircle>) {
            v.field("cx", e.cx);
            v.field("cy", e.cy);
            v.field("cr", e.cr);
        } else if constexpr (std::is_same_v<T, TJwwEntArc>) {
            v.field("cx", e.cx);
            v.field("cy", e.cy);
            v.field("cr", e.cr);
            v.field("sa", e.sa);
            v.field("ea", e.ea);
            v.field("he", e.he);
            v.field("ka", e.ka);
        } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
            v.field("px", e.px);
            v.field("py", e.py);
        } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
            v.field("px", e.px);
            v.field("py", e.py);
            v.field("bai", e.bai);
            v.field("ang", e.ang);
            v.field("cod", e.cod);
        } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
            v.field("px", e.px);
            v.field("py", e.py);
            v.field("nam", e.nam);
        } else {
            v.field("Color", e.Color);
            if constexpr (std::is_same_v<T, TJwwEntSld2> || std::is_same_v<T, TJwwEntSld3> ||
                          std::is_same_v<T, TJwwEntSld4>) {
                v.field("x1", e.x1);
                v.field("y1", e.y1);
                v.field("x2", e.x2);
                v.field("y2", e.y2);
                if constexpr (!std::is_same_v<T, TJwwEntSld2>) {
                    v.field("x3", e.x3);
                    v.field("y3", e.y3);
                }
                if constexpr (std::is_same_v<T, TJwwEntSld4>) {
                    v.field("x4", e.x4);
                    v.field("y4", e.y4);
                }
            } else {
                static_assert(std::is_same_v<T, TJwwEntSldC> || std::is_same_v<T, TJwwEntSldD>);
                v.field("cx", e.cx);
                v.field("cy", e.cy);
                v.field("cr", e.cr);
                v.field("he", e.he);
                v.field("ka", e.ka);
                v.field("sa", e.sa);
                v.field("da", e.da);
                if constexpr (std::is_same_v<T, TJwwEntSldC>)
                    v.field("fl", e.fl);
                else
                    v.field("ri", e.ri);
            }
        }
    }
}

// The kinds by their names in jgtool's forms, in kind-code order (1..15).
inline constexpr std::string_view kKindNames[] = {"line",   "circle",    "arc",    "text",   "point",
                                                  "mark",   "dimension", "block",  "solid2", "solid3",
                                                  "solid4", "solidC",    "solidE", "solidO", "solidG"};

// The kind of a name, or 0 for none.
inline int kindCodeOf(std::string_view name)
{
    for (int k = 0; k < detail::kKindCount; ++k) {
        if (kKindNames[k] == name)
            return k + 1;
    }
    return 0;
}

} // namespace jww::fields
