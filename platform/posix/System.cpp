// Keyboard, language and regional settings, and the standard streams, on
// POSIX systems. There is no global key
// state here, so the Esc key reads as up unless a test installs a probe.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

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

bool UserLanguageIsJapanese()
{
    // The order in which the C library looks for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "ja", 2) == 0;
    }
    return false;
}

bool WriteStandard(std::FILE* stream, std::string_view utf8, StreamContent)
{
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size() && std::fflush(stream) == 0;
}

} // namespace platform
