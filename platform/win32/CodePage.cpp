// The ANSI code page on Windows: the system's (CP_ACP), with the system's own
// replacements for undecodable bytes and a "?" for characters it cannot hold
// (no best-fit look-alikes, as on every other platform).
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <windows.h>

#include <climits>

namespace platform {

bool AppendAnsiAsUtf16(std::string_view bytes, std::u16string& out)
{
    bool clean = true;
    while (!bytes.empty()) {
        // Slices that an int can count (callers pass single lines).
        int len = bytes.size() > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(bytes.size());
        // Strictly first: where every byte makes a character that gives the
        // same text; only bytes that do not are decoded again with the
        // system's replacements.
        DWORD flags = MB_ERR_INVALID_CHARS;
        int units = ::MultiByteToWideChar(CP_ACP, flags, bytes.data(), len, nullptr, 0);
        if (units <= 0) {
            clean = false;
            flags = 0;
            units = ::MultiByteToWideChar(CP_ACP, flags, bytes.data(), len, nullptr, 0);
            if (units <= 0)
                return false;
        }
        std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(units));
        ::MultiByteToWideChar(CP_ACP, flags, bytes.data(), len, reinterpret_cast<wchar_t*>(out.data() + at), units);
        bytes.remove_prefix(static_cast<std::size_t>(len));
    }
    return clean;
}

void detail::AppendUtf16InCodePage(unsigned codePage, std::u16string_view text, std::string& out)
{
    while (!text.empty()) {
        int len = text.size() > INT_MAX / 4 ? INT_MAX / 4 : static_cast<int>(text.size());
        const auto* src = reinterpret_cast<const wchar_t*>(text.data());
        int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, src, len, nullptr, 0, "?", nullptr);
        if (size <= 0)
            return;
        std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(size));
        ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, src, len, out.data() + at, size, "?", nullptr);
        text.remove_prefix(static_cast<std::size_t>(len));
    }
}

void AppendUtf16AsAnsi(std::u16string_view text, std::string& out)
{
    detail::AppendUtf16InCodePage(CP_ACP, text, out);
}

} // namespace platform
