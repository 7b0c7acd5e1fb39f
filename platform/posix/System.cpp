// Keyboard and regional settings on POSIX systems. There is no global key
// state here, so the Esc key reads as up unless a test installs a probe.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <clocale>
#include <fstream>
#include <iterator>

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

std::vector<std::u16string> CommandLineArguments()
{
    // The arguments as the program received them, each ended by a NUL.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::u16string> args;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(FromUtf8(std::string_view(all).substr(start, end - start)));
        start = end + 1;
    }
    return args;
}

} // namespace platform
