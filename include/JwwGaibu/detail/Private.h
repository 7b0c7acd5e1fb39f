// The library's own machinery that the declaration of TJGdata names, before
// the class: not for programs to use, and no part of the reference.
// JwwGaibu.h includes it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

class TJGdata;

namespace jww::detail {

// The reader, and the library's own sources and tests (exchange/Internal.h):
// the friends of TJGdata.
class TempReader;
struct Access;

// The valid part of a list: its first count elements.
template <typename T> std::span<T> Valid(std::vector<T>& list, int count)
{
    return std::span<T>(list.data(), count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), list.size()));
}
template <typename T> std::span<const T> Valid(const std::vector<T>& list, int count)
{
    return std::span<const T>(list.data(), count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), list.size()));
}

// Hands the entity at a drawing-order position to f (detail/Visit.h).
template <class Self, class F> bool VisitAt(Self& d, int position, F& f);

} // namespace jww::detail
