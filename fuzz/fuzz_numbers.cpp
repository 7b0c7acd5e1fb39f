// The number grammars on arbitrary text; their byte forms read the bytes as
// the UTF-16 forms read the text whose units are those bytes; and the round
// trip of the general form: for every finite x up to 1e300 in magnitude,
// reading DblToText(x) back gives the same text and lies within half a unit
// of its 15th digit (and the rounding of that decimal to a double).
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // As UTF-16 units, and as bytes widened one by one (the grammars are ASCII).
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    std::u16string bytes(data, data + size);
    for (const auto& s : {units, bytes}) {
        (void)StrToIntSafe(s);
        (void)StrToDblSafe(s);
        (void)StrStripBlanks(s);
    }

    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    if (jww::StrToIntBytes(raw) != StrToIntSafe(bytes))
        std::abort();
    if (std::bit_cast<std::uint64_t>(jww::StrToDblBytes(raw)) != std::bit_cast<std::uint64_t>(StrToDblSafe(bytes)))
        std::abort();
    // A number in place, from each of the first bytes to the end; and the
    // same bytes as a line's, followed by its line end.
    const std::string line = std::string(raw) + '\n';
    for (std::size_t from = 0; from < size && from < 4; ++from) {
        double byteValue = 0;
        double unitValue = 0;
        double lineValue = 0;
        const char* const byteEnd = jww::ParseRealPrefix(raw.data() + from, raw.data() + size, byteValue);
        const char16_t* const unitEnd = jww::ParseRealPrefix(bytes.data() + from, bytes.data() + size, unitValue);
        const char* const lineEnd = jww::ParseRealPrefixDelimited(line.data() + from, line.data() + size, lineValue);
        if ((byteEnd == nullptr) != (unitEnd == nullptr) || (byteEnd == nullptr) != (lineEnd == nullptr))
            std::abort();
        if (byteEnd != nullptr &&
            (byteEnd - raw.data() != unitEnd - bytes.data() || byteEnd - raw.data() != lineEnd - line.data() ||
             std::bit_cast<std::uint64_t>(byteValue) != std::bit_cast<std::uint64_t>(unitValue) ||
             std::bit_cast<std::uint64_t>(byteValue) != std::bit_cast<std::uint64_t>(lineValue)))
            std::abort();
    }

    if (size >= 8) {
        double x;
        std::memcpy(&x, data, sizeof x);
        if (std::isfinite(x) && std::fabs(x) <= 1e300) {
            const std::u16string text = DblToText(x);
            const double y = StrToDblSafe(text);
            if (DblToText(y) != text)
                std::abort();
            if (x != 0) {
                // Half a unit of the 15th digit, plus the rounding of the
                // decimal text to the nearest double.
                const long double unit =
                    std::pow(10.0L, std::floor(std::log10(std::fabs(static_cast<long double>(x)))) - 14);
                const long double ulp = std::fabs(std::nextafter(y, INFINITY) - y);
                if (std::fabs(static_cast<long double>(y) - x) > unit / 2 + ulp)
                    std::abort();
            } else if (y != 0) {
                std::abort();
            }
        }
    }
    return 0;
}
