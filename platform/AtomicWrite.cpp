// The atomic replacement of a file, once for every system: the bytes go into
// a temporary file beside the target, which is made durable and renamed over
// the target only when everything was written; on any failure the temporary
// file is removed and the target is left as it was.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace platform {

namespace {

std::u16string numberText(unsigned n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

bool writeAll(detail::NativeFile file, std::string_view bytes)
{
    while (!bytes.empty()) {
        if (detail::WriteFaultInjected())
            return false;
        const std::ptrdiff_t written = detail::WriteSome(file, bytes.data(), std::min(bytes.size(), detail::kBlock));
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(std::u16string_view fileName, const std::function<bool(std::string_view& next)>& produce)
{
    // A read-only file is refused before anything is written (Windows would
    // refuse to replace it at the end).
    if (fileName.empty() || detail::IsReadOnlyFile(fileName))
        return false;
    static std::atomic<unsigned> counter{0};
    std::u16string temp;
    detail::NativeFile file = detail::kNoFile;
    for (int attempt = 0; attempt < 100 && file == detail::kNoFile; ++attempt) {
        temp = std::u16string(fileName) + u".tmp-" + numberText(detail::ProcessNumber()) + u"-" + numberText(counter++);
        if (detail::CreateNewFile(temp, fileName, file) == detail::CreateResult::Failed)
            return false;
    }
    if (file == detail::kNoFile)
        return false;
    bool ok = true;
    try {
        for (bool more = true; ok && more;) {
            std::string_view next;
            more = produce(next);
            ok = writeAll(file, next);
        }
    } catch (...) {
        ok = false;
    }
    ok = detail::FlushAndClose(file) && ok;
    ok = ok && detail::RenameOver(temp, fileName);
    if (!ok)
        RemoveFile(temp);
    return ok;
}

bool WriteFileAtomically(std::u16string_view fileName, std::string_view bytes)
{
    return WriteFileAtomically(fileName, [bytes](std::string_view& next) {
        next = bytes;
        return false;
    });
}

} // namespace platform
