// Distance, colour composition, and the services that ask the platform.
#include "MyFunc.h"

#include "platform/Platform.h"

#include <cmath>
#include <cstdint>
#include <vector>

double PointDist(double x1, double y1, double x2, double y2)
{
    long double dx = static_cast<long double>(x2) - x1;
    long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int MakeRGB(int r, int g, int b)
{
    // Plain addition without masking; unsigned so that no input overflows.
    auto sum = static_cast<std::uint32_t>(r) + (static_cast<std::uint32_t>(g) << 8) + (static_cast<std::uint32_t>(b) << 16);
    return static_cast<int>(sum);
}

bool FileExistsSafe(std::u16string_view name)
{
    if (name.empty())
        return false;
    try {
        return platform::FileExists(name);
    } catch (...) {
        return false;
    }
}

bool DeleteFileSafe(std::u16string_view name)
{
    if (name.empty())
        return false;
    try {
        return platform::RemoveFile(name);
    } catch (...) {
        return false;
    }
}

bool IsEscDown()
{
    return platform::IsEscKeyDown();
}

namespace {

// The arguments do not change while the program runs: asked once.
const std::vector<std::u16string>& arguments()
{
    static const std::vector<std::u16string> args = [] {
        try {
            return platform::CommandLineArguments();
        } catch (...) {
            return std::vector<std::u16string>();
        }
    }();
    return args;
}

} // namespace

int ParamCount()
{
    const auto& args = arguments();
    return args.empty() ? 0 : static_cast<int>(args.size() - 1);
}

std::u16string ParamStr(int i)
{
    if (i == 0) {
        // The program's own file, not the name it was started by.
        static const std::u16string self = [] {
            try {
                return platform::ExecutablePath();
            } catch (...) {
                return std::u16string();
            }
        }();
        return self;
    }
    const auto& args = arguments();
    if (i < 0 || static_cast<std::size_t>(i) >= args.size())
        return {};
    return args[static_cast<std::size_t>(i)];
}

std::u16string ExchangeFilePath()
{
    return platform::ExtractFilePath(ParamStr(0)) + u"JWC_TEMP.TXT";
}
