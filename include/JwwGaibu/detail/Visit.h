// The library's own machinery behind the entity visits of TJGdata, after
// the class: the fifteen lists by kind, and the visit of one entity. Not for
// programs to use, and no part of the reference; JwwGaibu.h includes it.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace jww::detail {

// The fifteen entity lists of TJGdata: for each kind its list and count.
template <auto List, auto Count> struct ListOf {
    static constexpr auto list = List;
    static constexpr auto count = Count;
};
template <TJwwEntKind K> struct EntityList;
// clang-format off
template <> struct EntityList<TJwwEntKind::Line> : ListOf<&TJGdata::EntLine, &TJGdata::EntLineN> {};
template <> struct EntityList<TJwwEntKind::Circ> : ListOf<&TJGdata::EntCirc, &TJGdata::EntCircN> {};
template <> struct EntityList<TJwwEntKind::Arc>  : ListOf<&TJGdata::EntArc,  &TJGdata::EntArcN>  {};
template <> struct EntityList<TJwwEntKind::Text> : ListOf<&TJGdata::EntText, &TJGdata::EntTextN> {};
template <> struct EntityList<TJwwEntKind::Pnt>  : ListOf<&TJGdata::EntPnt,  &TJGdata::EntPntN>  {};
template <> struct EntityList<TJwwEntKind::Mark> : ListOf<&TJGdata::EntMark, &TJGdata::EntMarkN> {};
template <> struct EntityList<TJwwEntKind::Dim>  : ListOf<&TJGdata::EntDim,  &TJGdata::EntDimN>  {};
template <> struct EntityList<TJwwEntKind::Blk>  : ListOf<&TJGdata::EntBlk,  &TJGdata::EntBlkN>  {};
template <> struct EntityList<TJwwEntKind::Sld2> : ListOf<&TJGdata::EntSld2, &TJGdata::EntSld2N> {};
template <> struct EntityList<TJwwEntKind::Sld3> : ListOf<&TJGdata::EntSld3, &TJGdata::EntSld3N> {};
template <> struct EntityList<TJwwEntKind::Sld4> : ListOf<&TJGdata::EntSld4, &TJGdata::EntSld4N> {};
template <> struct EntityList<TJwwEntKind::SldC> : ListOf<&TJGdata::EntSldC, &TJGdata::EntSldCN> {};
template <> struct EntityList<TJwwEntKind::SldE> : ListOf<&TJGdata::EntSldE, &TJGdata::EntSldEN> {};
template <> struct EntityList<TJwwEntKind::SldO> : ListOf<&TJGdata::EntSldO, &TJGdata::EntSldON> {};
template <> struct EntityList<TJwwEntKind::SldG> : ListOf<&TJGdata::EntSldG, &TJGdata::EntSldGN> {};
// clang-format on
inline constexpr int kKindCount = 15;

// The list of kind K in d and its count (const when d is).
template <TJwwEntKind K, class Self> auto& ListOfKind(Self& d)
{
    return d.*EntityList<K>::list;
}
template <TJwwEntKind K, class Self> auto& CountOfKind(Self& d)
{
    return d.*EntityList<K>::count;
}

// Calls f(std::integral_constant<TJwwEntKind, K>{}) for every kind K, in the
// order of the kind codes.
template <class F> void ForEachKind(F&& f)
{
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        (f(std::integral_constant<TJwwEntKind, static_cast<TJwwEntKind>(I + 1)>{}), ...);
    }
    (std::make_integer_sequence<int, kKindCount>{});
}

template <class F, class E> void CallWithEntity(F& f, TJwwEntKind kind, E& e)
{
    if constexpr (std::invocable<F&, TJwwEntKind, E&>)
        f(kind, e);
    else if constexpr (std::invocable<F&, E&>)
        f(e);
    // Otherwise f takes no entity of this record type: a callable for
    // circles only passes over the rest.
}

template <class Self, class F> bool VisitAt(Self& d, int position, F& f)
{
    const auto order = d.Order();
    if (position < 0 || static_cast<std::size_t>(position) >= order.size())
        return false;
    const TJwwEntNo entry = order[static_cast<std::size_t>(position)];
    bool found = false;
    ForEachKind([&](auto kind) {
        if (entry.yn != static_cast<int>(decltype(kind)::value))
            return;
        const auto list = Valid(ListOfKind<decltype(kind)::value>(d), CountOfKind<decltype(kind)::value>(d));
        if (entry.no < 0 || static_cast<std::size_t>(entry.no) >= list.size())
            return;
        CallWithEntity(f, decltype(kind)::value, list[static_cast<std::size_t>(entry.no)]);
        found = true;
    });
    return found;
}

} // namespace jww::detail
