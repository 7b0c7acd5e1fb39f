// Keyboard and regional settings on Windows.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <windows.h>

namespace platform {

namespace detail {
bool RealEscKeyDown()
{
    // The live key state, independent of the window's message processing.
    return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}
} // namespace detail

char16_t DecimalSymbol()
{
    wchar_t buf[8] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 1 && buf[1] == L'\0')
        return static_cast<char16_t>(buf[0]);
    return u'.';
}

} // namespace platform
