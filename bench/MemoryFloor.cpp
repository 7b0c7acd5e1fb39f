/*
 * Turns the finished lists of a TJGdata into plain block sizes and allocates blocks of those sizes
 * again, as a baseline to time against. ModelBlocks and OutputBlocks walk the lists through a
 * Collector, which notes one block for a list's records and one for the text they keep on the
 * heap. TouchedMemory::Fill then allocates and zeroes a block per size. EmptyOutputBuffer and
 * ReturnFreedMemory put the heap back between timed passes.
 */
#include "MemoryFloor.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <numeric>
#include <string>

namespace jwwbench {

namespace {

// Bytes of a string's storage outside the string object: none while the text
// fits the object's inline room.
std::size_t outside(const std::u16string& s)
{
    const auto* object = reinterpret_cast<const unsigned char*>(&s);
    const auto* data = reinterpret_cast<const unsigned char*>(s.data());
    // A data pointer that lies within the string object itself means the text is stored inline and
    // owns no heap block.
    if (data >= object && data < object + sizeof s)
        return 0;
    // Capacity rather than length, because the whole allocation counts; the extra unit is the
    // terminator.
    return (s.capacity() + 1) * sizeof(char16_t);
}

template <typename T> std::size_t listBytes(const std::vector<T>& list)
{
    return list.size() * sizeof(T);
}

struct Collector {
    std::vector<std::size_t> blocks;

    void add(std::size_t bytes)
    {
        // Empty lists and lists whose texts are all inline leave no block, so the number of blocks
        // varies with the content.
        if (bytes > 0)
            blocks.push_back(bytes);
    }
    template <typename T, typename Texts> void list(const std::vector<T>& l, Texts texts)
    {
        add(listBytes(l));
        std::size_t text = 0;
        for (const T& e : l)
            text += texts(e);
        // The texts of one list are summed into a single block: three texts of 40 bytes give one
        // block of 120, not three.
        add(text);
    }
    template <typename T> void list(const std::vector<T>& l) { add(listBytes(l)); }
};

} // namespace

std::vector<std::size_t> ModelBlocks(const TJGdata& jg)
{
    Collector c;
    const auto self = [](const std::u16string& s) { return outside(s); };
    const auto text = [](const TJwwEntText& t) { return outside(t.fo) + outside(t.st); };
    c.list(jg.IPoints);
    c.list(jg.LGrpStat);
    c.list(jg.LGrpName, self);
    c.list(jg.LayStat);
    c.list(jg.LayName, self);
    c.list(jg.EntNo);
    c.list(jg.EntLine);
    c.list(jg.EntCirc);
    c.list(jg.EntArc);
    c.list(jg.EntText, text);
    c.list(jg.EntPnt);
    c.list(jg.EntMark);
    c.list(jg.EntDim, [&text](const TJwwEntDim& d) { return text(d.txt); });
    c.list(jg.EntBlk, [](const TJwwEntBlk& b) { return outside(b.nam); });
    c.list(jg.EntSld2);
    c.list(jg.EntSld3);
    c.list(jg.EntSld4);
    c.list(jg.EntSldC);
    c.list(jg.EntSldE);
    c.list(jg.EntSldO);
    c.list(jg.EntSldG);
    return c.blocks;
}

std::vector<std::size_t> OutputBlocks(const TJGdata& jg)
{
    Collector c;
    c.list(jg.t_Mem, [](const std::u16string& s) { return outside(s); });
    return c.blocks;
}

std::size_t TotalBytes(const std::vector<std::size_t>& blocks)
{
    return std::accumulate(blocks.begin(), blocks.end(), std::size_t{0});
}

void ReturnFreedMemory()
{
#ifdef __GLIBC__
    // Zero asks glibc to keep no spare room at the top of the heap; with other C libraries the
    // function does nothing.
    malloc_trim(0);
#endif
}

void EmptyOutputBuffer(TJGdata& jg)
{
    jg.StopJwwGaibu();
    jg.t_Mem.shrink_to_fit();
    jg.S_Init();
    ReturnFreedMemory();
}

void TouchedMemory::Fill(const std::vector<std::size_t>& blocks)
{
    // Fill appends, so blocks of an earlier call stay allocated until Release.
    blocks_.reserve(blocks_.size() + blocks.size());
    for (const std::size_t bytes : blocks)
        blocks_.emplace_back(new unsigned char[bytes]()); // value-initialised: every page written
}

} // namespace jwwbench
