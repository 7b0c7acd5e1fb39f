// "write": the operations read line by line, in the encoding their mark
// names (UTF-8 or UTF-16), in UTF-8 without one, or in the ANSI code page
// when asked; each line carried out as it comes, so that a million entity
// lines never lie in memory as text.
#include "Jgtool.h"
#include "Script.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace jgtool {

namespace {

constexpr std::size_t kBlock = 1 << 20;

// The offset of the first byte that is no part of valid UTF-8, or npos.
std::size_t firstBadUtf8(std::string_view bytes)
{
    std::u16string scratch;
    std::size_t at = 0;
    // Most lines are ASCII: eight bytes at a time until a byte is not.
    while (at + 8 <= bytes.size()) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080u)
            break;
        at += 8;
    }
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c < 0x80) {
            ++at;
            continue;
        }
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        scratch.clear();
        if (at + len > bytes.size() || !platform::AppendUtf8AsUtf16(bytes.substr(at, len), scratch))
            return at;
        at += len;
    }
    return std::string_view::npos;
}

// The 1-based column of a byte offset: characters, not bytes.
std::size_t columnOf(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t column = 1;
    for (std::size_t k = 0; k < offset; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

} // namespace

void runOperations(TJGdata& jg, const std::function<std::ptrdiff_t(char*, std::size_t)>& read, const std::string& label,
                   const WriteOptions& options)
{
    auto readMore = [&](std::string& into) {
        const std::size_t had = into.size();
        into.resize(had + kBlock);
        const std::ptrdiff_t n = read(into.data() + had, kBlock);
        if (n < 0)
            throw Failure{"cannot read " + label, kExitUsage};
        into.resize(had + static_cast<std::size_t>(n));
        return n > 0;
    };

    std::string pending;
    bool more = true;
    while (more && pending.size() < 3)
        more = readMore(pending);

    enum class In { Utf8, Ansi } in = options.ansi ? In::Ansi : In::Utf8;
    if (pending.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        pending.erase(0, 3);
        in = In::Utf8;
    } else if (pending.compare(0, 2, "\xFF\xFE") == 0 || pending.compare(0, 2, "\xFE\xFF") == 0) {
        // UTF-16 comes from small scripts: converted whole, then read as
        // UTF-8.
        while (more)
            more = readMore(pending);
        const bool big = pending[0] == '\xFE';
        std::u16string units;
        units.reserve(pending.size() / 2);
        for (std::size_t k = 2; k + 1 < pending.size(); k += 2) {
            const auto b0 = static_cast<unsigned char>(pending[k]), b1 = static_cast<unsigned char>(pending[k + 1]);
            units.push_back(static_cast<char16_t>(big ? (b0 << 8) | b1 : (b1 << 8) | b0));
        }
        pending = platform::ToUtf8(units);
        in = In::Utf8;
    }

    Script script(jg, options.polylines);
    std::int64_t lineNo = 0;
    std::u16string units;
    std::string converted;
    auto fail = [&](std::string_view text, std::size_t offset, const std::string& reason) {
        throw Failure{label + ":" + std::to_string(lineNo) + ":" + std::to_string(columnOf(text, offset)) + ": " +
                          reason,
                      kExitUsage, true};
    };
    auto carryOut = [&](std::string_view raw) {
        ++lineNo;
        std::string_view text = raw;
        if (in == In::Ansi) {
            units.clear();
            if (!platform::AppendAnsiAsUtf16(raw, units))
                fail({}, 0, "bytes that make no character in the ANSI code page");
            converted = platform::ToUtf8(units);
            text = converted;
        } else if (const std::size_t bad = firstBadUtf8(raw); bad != std::string_view::npos) {
            fail(raw.substr(0, bad), bad,
                 "bytes that are not UTF-8 (give --encoding ansi for the ANSI code page, or save the operations in "
                 "UTF-8)");
        }
        if (!script.line(text))
            fail(text, script.errorOffset, script.error);
    };

    // Lines end at CR LF, a lone CR or a lone LF.
    std::size_t start = 0;
    while (true) {
        const char* const base = pending.data();
        const std::size_t size = pending.size();
        std::size_t at = start;
        while (at < size) {
            // The next LF, and a CR before it if there is one.
            const auto* lf = static_cast<const char*>(std::memchr(base + at, '\n', size - at));
            const char* const limit = lf ? lf : base + size;
            const auto* cr =
                static_cast<const char*>(std::memchr(base + at, '\r', static_cast<std::size_t>(limit - (base + at))));
            const char* const end = cr ? cr : lf;
            if (!end)
                break;
            const auto e = static_cast<std::size_t>(end - base);
            if (*end == '\r' && e + 1 == size && more)
                break; // an LF may follow in the next block
            carryOut(std::string_view(base + start, e - start));
            at = e + 1;
            if (*end == '\r' && at < size && base[at] == '\n')
                ++at;
            start = at;
        }
        if (!more)
            break;
        pending.erase(0, start);
        start = 0;
        more = readMore(pending);
    }
    if (start < pending.size())
        carryOut(std::string_view(pending).substr(start));
    script.finish();
}

} // namespace jgtool
