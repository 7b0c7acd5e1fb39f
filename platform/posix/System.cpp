// Keyboard and regional settings on POSIX systems. There is no global key
// state here, so the Esc key reads as up unless a test installs a probe.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <clocale>

namespace platform {

namespace detail {
bool RealEscKeyDown()
{
    return false;
}
} // namespace detail

char16_t DecimalSymbol()
{
    const std::lconv* conv = std::localeconv();
    if (conv && conv->decimal_point && conv->decimal_point[0] != '\0' &&
        static_cast<unsigned char>(conv->decimal_point[0]) < 0x80 && conv->decimal_point[1] == '\0')
        return static_cast<char16_t>(conv->decimal_point[0]);
    return u'.';
}

} // namespace platform
