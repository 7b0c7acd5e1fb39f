// Keyboard, language and regional settings, and the standard streams, on
// Windows.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <windows.h>

#include <io.h>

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

bool UserLanguageIsJapanese()
{
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

namespace {

bool writeBytes(std::FILE* stream, std::string_view bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

// Text for people in the code page that the command prompt reads a file
// or a pipe in.
std::string inConsoleCodePage(std::string_view utf8)
{
    UINT codePage = ::GetConsoleOutputCP();
    if (codePage == 0)
        codePage = ::GetACP();
    if (codePage == CP_UTF8)
        return std::string(utf8);
    std::u16string text;
    AppendUtf8AsUtf16(utf8, text);
    std::string out;
    detail::AppendUtf16InCodePage(codePage, text, out);
    // A code page the system cannot write into: the text as it is.
    return out.empty() && !text.empty() ? std::string(utf8) : out;
}

} // namespace

bool WriteStandard(std::FILE* stream, std::string_view utf8, StreamContent content)
{
    if (std::fflush(stream) != 0)
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
        return content == StreamContent::Text ? writeBytes(stream, inConsoleCodePage(utf8)) : writeBytes(stream, utf8);
    // A console shows characters, not bytes: UTF-8 bytes would be read in
    // its code page (932 on Japanese Windows) and come out garbled, and
    // bytes of a double-byte code page come out garbled where the C
    // runtime writes them apart. Data that is not UTF-8 is in the ANSI code
    // page (the commands of an exchange file in it).
    std::u16string text;
    if (content == StreamContent::Data && ValidUtf8Length(utf8) != utf8.size())
        AppendAnsiAsUtf16(utf8, text);
    else
        AppendUtf8AsUtf16(utf8, text);
    const wchar_t* at = reinterpret_cast<const wchar_t*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        // A console takes a limited number of characters a call.
        DWORD chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
        if (chunk < left && at[chunk - 1] >= 0xD800 && at[chunk - 1] < 0xDC00)
            --chunk; // never half a character
        DWORD written = 0;
        if (!::WriteConsoleW(handle, at, chunk, &written, nullptr) || written == 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

} // namespace platform
