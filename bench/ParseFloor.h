// The parse floor of the read: the file's bytes read as the platform reads
// them, and every number in them parsed once with fast_float. A reader of
// the exchange file cannot do less: it has to take in every byte and turn
// every number into a double. Finding the numbers is the reader's own work
// (the line splitting, the tokenizing, the record dispatch), so the floor is
// told where they are beforehand, outside its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jwwbench {

// Where a file's number tokens lie. A number token is a field that
// fast_float reads whole as a double, fields being what lies between blanks
// and tabs on lines that end at CR or LF. A keyword with its number glued to
// it ("lc9", "pn2") is no number token: the floor leaves those small numbers
// out, and any of more than 65,535 bytes.
struct NumberTokens {
    std::vector<std::uint32_t> starts;  // offsets into the file, ascending
    std::vector<std::uint16_t> lengths; // bytes of each
    std::size_t longest = 0;            // bytes of the longest
    std::size_t fields = 0;             // fields of every kind, for the report
};

// The number tokens of a file's whole content (which must be below 4 GiB).
NumberTokens FindNumberTokens(std::string_view bytes);

// The floor: reads the file block by block and parses every token with
// fast_float as soon as its block holds it whole. Returns a value that
// depends on every number parsed (so that the compiler keeps the parsing),
// or 0 when the file cannot be read.
std::uint64_t ReadAndParseNumbers(const std::u16string& fileName, const NumberTokens& tokens);

// Its parts alone: the file's blocks read with nothing done to them (returns
// the bytes read), and the numbers parsed from the whole file held in memory.
std::uint64_t ReadBlocks(const std::u16string& fileName);
std::uint64_t ParseNumbers(std::string_view bytes, const NumberTokens& tokens);

} // namespace jwwbench
