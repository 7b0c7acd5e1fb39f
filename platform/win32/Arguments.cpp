// The program's arguments on Windows, from the wide command line.
#include "platform/Platform.h"

#include <windows.h>

#include <shellapi.h>

#if defined(_MSC_VER)
#pragma comment(lib, "shell32.lib") // CommandLineToArgvW
#endif

namespace platform {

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
