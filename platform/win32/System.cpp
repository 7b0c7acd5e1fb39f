// Keyboard and regional settings on Windows.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <windows.h>

#include <shellapi.h>

#if defined(_MSC_VER)
#pragma comment(lib, "shell32.lib") // CommandLineToArgvW
#endif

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

std::vector<std::u16string> CommandLineArguments()
{
    // The wide command line keeps every character, whatever the ANSI code
    // page; the narrow argv of main would not.
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::u16string> args;
    if (!argv)
        return args;
    for (int i = 0; i < count; ++i) {
        const std::wstring_view arg(argv[i]);
        args.emplace_back(arg.begin(), arg.end());
    }
    ::LocalFree(argv);
    return args;
}

} // namespace platform
