// The growth rule of TJGdata's lists: when an append makes the count 1, 1001,
// 2001, ... the array's length becomes count + 999; otherwise it is kept.
#pragma once

#include "JwwGaibu.h"

#include <cstddef>
#include <vector>

namespace jww {

// Appends one element (count := count + 1) and returns it, reset to the zero
// value of new storage.
template <typename T>
T& AppendElement(std::vector<T>& list, int& count)
{
    const int newCount = count + 1;
    const auto needed = static_cast<std::size_t>(newCount);
    if (newCount % 1000 == 1 || list.size() < needed)
        list.resize(((needed - 1) / 1000 + 1) * 1000); // count + 999 on the rule's path
    count = newCount;
    T& element = list[needed - 1];
    element = T{};
    return element;
}

} // namespace jww

template <typename T>
T& TJGdata::AppendEntity(int kind, std::vector<T>& list, int& count)
{
    AddEntNo(kind, count);
    T& entity = jww::AppendElement(list, count);
    GetWorkAttr(entity.att);
    return entity;
}
