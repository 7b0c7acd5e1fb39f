#include "ParseFloor.h"

#include "platform/Platform.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <system_error>

namespace jwwbench {

namespace {

bool separator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The field's own end is given, as a reader that has split the line knows
// it (with a later end, fast_float would stop at the blank all the same,
// but look further ahead for runs of eight digits, some 12 % slower). The
// double's bits are summed, not the double: an integer addition never waits
// long for the last one.
std::uint64_t parseAt(const char* first, std::size_t length)
{
    double value = 0;
    fast_float::from_chars(first, first + length, value);
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

NumberTokens FindNumberTokens(std::string_view bytes)
{
    NumberTokens tokens;
    const char* const data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && separator(data[i]))
            ++i;
        if (i == n)
            break;
        const std::size_t start = i;
        while (i < n && !separator(data[i]))
            ++i;
        ++tokens.fields;
        double value = 0;
        const auto result = fast_float::from_chars(data + start, data + i, value);
        if (result.ec == std::errc() && result.ptr == data + i && i - start <= UINT16_MAX) {
            tokens.starts.push_back(static_cast<std::uint32_t>(start));
            tokens.lengths.push_back(static_cast<std::uint16_t>(i - start));
            tokens.longest = std::max(tokens.longest, i - start);
        }
    }
    return tokens;
}

// Blocks of the platform's size into one buffer, as the platform's text
// reader takes a file: the bytes go from the page cache into memory that
// stays in the processor's cache, and are parsed there. Reading the whole
// file into one buffer instead would add a page fault per 4 KiB of it and
// parse from memory that the cache has long dropped, neither of which the
// reader pays. A token that a block cuts is moved to the front of the
// buffer, before the next block, as the platform gathers a line that spans
// two blocks; the buffer has room for the longest token in front of a block.
std::uint64_t ReadAndParseNumbers(const std::u16string& fileName, const NumberTokens& tokens)
{
    platform::FileReader file(fileName);
    if (!file.isOpen())
        return 0;
    const std::unique_ptr<char[]> buffer(new char[tokens.longest + platform::kFileBlock]);
    char* const b = buffer.get();
    const std::size_t count = tokens.starts.size();
    const std::uint32_t* const starts = tokens.starts.data();
    const std::uint16_t* const lengths = tokens.lengths.data();
    std::size_t next = 0;   // the first token not parsed yet
    std::uint64_t base = 0; // the file offset of b[0]
    std::size_t have = 0;   // bytes held in b
    std::uint64_t sum = 0;
    for (;;) {
        const std::ptrdiff_t got = file.read(b + have, platform::kFileBlock);
        if (got <= 0)
            break;
        have += static_cast<std::size_t>(got);
        const std::uint64_t held = base + have;
        for (; next < count && starts[next] + lengths[next] <= held; ++next)
            sum += parseAt(b + (starts[next] - base), lengths[next]);
        const std::size_t keep =
            next < count && starts[next] < held ? static_cast<std::size_t>(starts[next] - base) : have;
        std::memmove(b, b + keep, have - keep);
        base += keep;
        have -= keep;
    }
    return next == count ? sum : 0;
}

std::uint64_t ReadBlocks(const std::u16string& fileName)
{
    platform::FileReader file(fileName);
    if (!file.isOpen())
        return 0;
    const std::unique_ptr<char[]> buffer(new char[platform::kFileBlock]);
    std::uint64_t total = 0;
    for (;;) {
        const std::ptrdiff_t got = file.read(buffer.get(), platform::kFileBlock);
        if (got <= 0)
            break;
        total += static_cast<std::uint64_t>(got);
    }
    return total;
}

std::uint64_t ParseNumbers(std::string_view bytes, const NumberTokens& tokens)
{
    const char* const data = bytes.data();
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < tokens.starts.size(); ++i)
        sum += parseAt(data + tokens.starts[i], tokens.lengths[i]);
    return sum;
}

} // namespace jwwbench
