// Distance, colour composition, and the services that ask the platform.
#include <JwwGaibu/MyFunc.h>

#include "platform/Platform.h"

#include <cmath>
#include <cstdint>

double PointDist(double x1, double y1, double x2, double y2)
{
    long double dx = static_cast<long double>(x2) - x1;
    long double dy = static_cast<long double>(y2) - y1;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

int MakeRGB(int r, int g, int b)
{
    // Plain addition without masking; unsigned so that no input overflows.
    auto sum =
        static_cast<std::uint32_t>(r) + (static_cast<std::uint32_t>(g) << 8) + (static_cast<std::uint32_t>(b) << 16);
    return static_cast<int>(sum);
}

namespace {

// A file operation that answers false for an empty name and for any failure.
template <class Operation> bool safely(std::u16string_view name, Operation operation)
{
    if (name.empty())
        return false;
    try {
        return operation(name);
    } catch (...) {
        return false;
    }
}

} // namespace

bool FileExistsSafe(std::u16string_view name)
{
    return safely(name, [](std::u16string_view n) { return platform::FileExists(n); });
}

bool DeleteFileSafe(std::u16string_view name)
{
    return safely(name, [](std::u16string_view n) { return platform::RemoveFile(n); });
}

bool IsEscDown()
{
    return platform::IsEscKeyDown();
}
