// A helper for the end-to-end tests, run under the same Wine as the program:
//   winprobe rect TITLE   prints the window's outer frame: left top width height
//   winprobe close TITLE  asks the window to close, as its close box does
//   winprobe acp          prints the ANSI code page
// Exit code 0 on success, 1 when no window has the title, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wcscmp(argv[1], L"acp") == 0) {
        std::printf("%u\n", ::GetACP());
        return 0;
    }
    if (argc != 3)
        return 2;
    HWND hwnd = ::FindWindowW(nullptr, argv[2]);
    if (!hwnd)
        return 1;
    if (std::wcscmp(argv[1], L"rect") == 0) {
        RECT r;
        if (!::GetWindowRect(hwnd, &r))
            return 1;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (std::wcscmp(argv[1], L"close") == 0)
        return ::PostMessageW(hwnd, WM_CLOSE, 0, 0) ? 0 : 1;
    return 2;
}
