// The program's arguments on POSIX systems, as the kernel keeps them.
#include "platform/Platform.h"

#include <fstream>
#include <iterator>

namespace platform {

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
