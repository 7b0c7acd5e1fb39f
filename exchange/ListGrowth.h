// The growth rule of TJGdata's lists: when an append makes the count 1, 1001,
// 2001, ... the array's length becomes count + 999; otherwise it is kept.
// Beside it, the reservations ahead by which the reader and the re-emission
// move a long list once or twice rather than at every chunk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace jww {

// Whether the list must grow so that its count can become newCount.
template <typename T> bool NeedsChunk(const std::vector<T>& list, int newCount)
{
    return newCount % 1000 == 1 || list.size() < static_cast<std::size_t>(newCount);
}

// Grows the list to the chunk that holds element newCount - 1: count + 999
// on the rule's path.
template <typename T> void GrowToChunk(std::vector<T>& list, int newCount)
{
    list.resize((static_cast<std::size_t>(newCount) - 1) / 1000 * 1000 + 1000);
}

// Appends one element (count := count + 1) and returns it, reset to the zero
// value of new storage.
template <typename T> T& AppendElement(std::vector<T>& list, int& count)
{
    const int newCount = count + 1;
    const auto needed = static_cast<std::size_t>(newCount);
    if (NeedsChunk(list, newCount))
        GrowToChunk(list, newCount);
    count = newCount;
    T& element = list[needed - 1];
    if constexpr (std::is_trivially_copyable_v<T>) {
        element = T{};
    } else {
        // Records with texts: a new empty record in place costs less than
        // assigning one (nothing here can throw).
        std::destroy_at(&element);
        std::construct_at(&element);
    }
    return element;
}

// Lists that are sized from a running estimate (the reader's lists from the
// share of the file read, the output buffer from the share of a walk done)
// look at it again when they are full and at each checkpoint: progress 1, 2,
// 4, 8, ... units, where what has been seen says more about the whole than
// before. A list that has to move then moves while it is small; a move late
// in a long read or walk would copy most of it and touch its memory twice.
inline bool AtCheckpoint(std::size_t progress)
{
    return progress > 0 && (progress & (progress - 1)) == 0;
}

// Reserves room for the estimated number of elements, at least needed, when
// the list has less than needed or the estimate outgrows it; a list that
// moves grows by half at least, so that it does not move again soon. Room
// reserved and never used is not touched, so it costs address space only.
template <typename T> void ReserveEstimate(std::vector<T>& list, std::size_t needed, double estimate)
{
    const bool full = list.capacity() < needed;
    std::size_t wanted = std::max(estimate > 0 ? static_cast<std::size_t>(estimate) : std::size_t{0}, needed);
    if (!full && wanted <= list.capacity())
        return;
    wanted = std::max(wanted, list.capacity() + list.capacity() / 2);
    try {
        list.reserve(wanted);
    } catch (const std::exception&) { // std::bad_alloc, std::length_error
        // An estimate the system cannot give: the list grows as it would
        // without one.
    }
}

// Sizes a list of the reader ahead, from the share of the file read so far
// (total bytes, done about as many), checked at 1,024, 2,048, ... records.
template <typename T> void ReserveAhead(std::vector<T>& list, int count, std::uint64_t total, std::uint64_t done)
{
    const auto c = static_cast<std::size_t>(count);
    const std::size_t needed = c + 1000;
    if (total == 0 || (list.capacity() >= needed && !(c >= 1024 && AtCheckpoint(c))))
        return;
    // The count so far, scaled by the share of the file read, with a quarter
    // more for the records' uneven spread; no record is shorter than six
    // bytes.
    const double share = static_cast<double>(total) / static_cast<double>(done > 0 ? done : 1);
    const double estimate = (static_cast<double>(count) + 1) * share * 1.25;
    ReserveEstimate(list, needed, std::min(estimate, static_cast<double>(total / 6)));
}

} // namespace jww
