// The memory floor of a benchmark: as many bytes as a result holds at its
// end, value-initialised, so that every page of them is touched once, in
// blocks of the same sizes as the result's own storage. A result cannot be
// built for less than that: the model that OpenTempFile fills, or the output
// buffer that S_EntAll fills, needs those bytes written at least once.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace jwwbench {

// The blocks of a model's lists: each list's length times its element's
// size, and, per list, the storage of the texts kept outside their records
// (names, fonts and texts too long for a string's inline room).
std::vector<std::size_t> ModelBlocks(const TJGdata& jg);

// The blocks of the output buffer: t_Mem's length times a line object's
// size, and the storage of the lines kept outside their objects.
std::vector<std::size_t> OutputBlocks(const TJGdata& jg);

std::size_t TotalBytes(const std::vector<std::size_t>& blocks);

// Blocks of the given sizes, allocated and value-initialised by Fill, held
// until Release (which the benchmarks call outside the timed part, as they
// destroy the model there).
// Hands the memory that the process has freed back to the system, so that
// the next timed part touches fresh pages as a new process would (and the
// consolidation of a million freed lines does not fall into its time).
void ReturnFreedMemory();

// Empties the output buffer, frees its storage (its array too, as in a new
// model), resets the writer's state so that the next walk writes the same
// commands, and returns the freed memory to the system.
void EmptyOutputBuffer(TJGdata& jg);

class TouchedMemory {
  public:
    void Fill(const std::vector<std::size_t>& blocks);
    void Release() { blocks_.clear(); }

  private:
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
};

} // namespace jwwbench
