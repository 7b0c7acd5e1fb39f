// Path helpers and the test probes, shared by both platforms.
#include "Platform.h"
#include "PlatformDetail.h"
#include "TestHooks.h"

namespace platform {

std::u16string ExtractFilePath(std::u16string_view path)
{
    std::size_t pos = path.find_last_of(detail::kPathDelimiters);
    return pos == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, pos + 1));
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext)
{
    std::size_t dot = path.find_last_of(u'.');
    std::size_t sep = path.find_last_of(detail::kPathDelimiters);
    std::u16string out(path);
    if (dot != std::u16string_view::npos && (sep == std::u16string_view::npos || dot > sep))
        out.resize(dot);
    out += ext;
    return out;
}

namespace {
std::function<bool()>& escProbe()
{
    static std::function<bool()> probe;
    return probe;
}
} // namespace

void SetEscKeyProbe(std::function<bool()> probe)
{
    escProbe() = std::move(probe);
}

bool IsEscKeyDown()
{
    const auto& probe = escProbe();
    return probe ? probe() : detail::RealEscKeyDown();
}

namespace {
std::function<bool()>& writeFaultProbe()
{
    static std::function<bool()> probe;
    return probe;
}
} // namespace

void SetWriteFaultProbe(std::function<bool()> probe)
{
    writeFaultProbe() = std::move(probe);
}

bool detail::WriteFaultInjected()
{
    const auto& probe = writeFaultProbe();
    return probe && probe();
}

} // namespace platform
