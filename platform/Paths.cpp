// Path helpers and the test probes, shared by both platforms.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"
#include "platform/TestHooks.h"

namespace platform {

std::u16string ExtractFilePath(std::u16string_view path)
{
    // The cut falls after the last delimiter, so a path that ends in one comes back whole.
    std::size_t pos = path.find_last_of(detail::kPathDelimiters);
    return pos == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, pos + 1));
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext)
{
    std::size_t dot = path.find_last_of(u'.');
    std::size_t sep = path.find_last_of(detail::kPathDelimiters);
    std::u16string out(path);
    // A dot before the last separator belongs to a folder name: with "/" as separator, "a.b/c" and
    // ".txt" give "a.b/c.txt", not "a.txt".
    if (dot != std::u16string_view::npos && (sep == std::u16string_view::npos || dot > sep))
        out.resize(dot);
    // The extension is added as given, so it must bring its own dot; an empty one just strips the
    // old.
    out += ext;
    return out;
}

namespace {
// The test probes: a function that, once set, answers in place of the system.
enum class Probe { EscKey, WriteFault };
template <Probe Which> std::function<bool()>& probe()
{
    // Each Probe value instantiates its own static, empty until set.
    static std::function<bool()> answer;
    return answer;
}
} // namespace

void SetEscKeyProbe(std::function<bool()> answer)
{
    // Setting an empty function hands the question back to the system.
    probe<Probe::EscKey>() = std::move(answer);
}

bool IsEscKeyDown()
{
    const auto& answer = probe<Probe::EscKey>();
    return answer ? answer() : detail::RealEscKeyDown();
}

void SetWriteFaultProbe(std::function<bool()> answer)
{
    probe<Probe::WriteFault>() = std::move(answer);
}

bool detail::WriteFaultInjected()
{
    const auto& answer = probe<Probe::WriteFault>();
    // writeAll asks before each block, so a probe that counts its calls can fail a chosen one.
    return answer && answer();
}

} // namespace platform
