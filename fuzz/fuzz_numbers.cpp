// The number grammars on arbitrary text, and the round trip of the general
// form: for every finite x up to 1e300 in magnitude, reading DblToText(x)
// back gives the same text and lies within half a unit of its 15th digit
// (and the rounding of that decimal to a double).
#include <JwwGaibu/MyFunc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
