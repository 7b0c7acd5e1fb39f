// The exchange file at file level.
#include "JwwGaibu.h"

#include "platform/Platform.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <filesystem>
#include <span>

bool TJGdata::OpenTempFile(std::u16string_view fn)
{
    MojiCode = false;
    if (!FileExistsSafe(fn))
        return false;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    bool ok = false;
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(fn), error);
    readTotal_ = error ? 0 : static_cast<std::uint64_t>(size);
    readDone_ = 0;
    try {
        ok = platform::ReadTextLines(fn, encoding, [this](std::u16string_view line) {
            readDone_ += line.size() + 2;
            ParseTempLine(line);
        });
    } catch (...) {
        // Out of memory on a huge file: keep what was read, report failure.
        ok = false;
    }
    readTotal_ = 0;
    if (ok)
        MojiCode = encoding == platform::TextEncoding::Utf8;
    return ok;
}

bool TJGdata::SaveTempFile(std::u16string_view fn)
{
    static const std::u16string kEmptyBuffer[] = {u"hq"};
    bool ok = false;
    try {
        const std::size_t count = t_MemN > 0 ? std::min(static_cast<std::size_t>(t_MemN), t_Mem.size()) : 0;
        std::span<const std::u16string> lines = count > 0 ? std::span<const std::u16string>(t_Mem.data(), count)
                                                           : std::span<const std::u16string>(kEmptyBuffer);
        ok = platform::WriteTextLines(fn, lines, MojiCode);
    } catch (...) {
        ok = false;
    }
    if (!ok && FileExistsSafe(fn))
        DeleteFileSafe(fn);
    return ok;
}
