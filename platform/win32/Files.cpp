// Files on Windows, through the wide API.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <windows.h>

#include <string>

namespace platform {

namespace detail {
// Reads, creates, replaces and removes files by UTF-16 name, carrying system handles in integer
// types so that callers need no Windows header. FileReader owns its handle from constructor to
// destructor. The detail functions pass a bare handle along instead: CreateNewFile opens it,
// WriteSome fills it, FlushAndClose ends it, and RenameOver can then put the finished file in
// another's place.
const std::u16string_view kPathDelimiters = u"\\/:";
}

namespace {

std::wstring wide(std::u16string_view s)
{
    return std::wstring(s.begin(), s.end());
}

} // namespace

FileReader::FileReader(std::u16string_view fileName)
    : handle_(reinterpret_cast<std::intptr_t>(::CreateFileW(wide(fileName).c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                            FILE_ATTRIBUTE_NORMAL, nullptr)))
{
}

FileReader::~FileReader()
{
    if (isOpen())
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::isOpen() const
{
    // A failed CreateFileW gives INVALID_HANDLE_VALUE, not null, so a null test would take a
    // failure for an open file.
    return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

std::ptrdiff_t FileReader::read(char* buffer, std::size_t size)
{
    if (!isOpen())
        return -1;
    // ReadFile counts in a DWORD, so one call asks for at most 1 GiB; a request for 3 GiB returns
    // no more than that and the caller has to go on reading. Zero is the end of the file, -1 an
    // error or a file that never opened.
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

bool detail::IsReadOnlyFile(std::u16string_view name)
{
    const DWORD attr = ::GetFileAttributesW(wide(name).c_str());
    // A missing file and a directory both count as not read-only.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY) && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

detail::CreateResult detail::CreateNewFile(std::u16string_view name, std::u16string_view, NativeFile& file)
{
    // CREATE_NEW tests and creates in one step, so two processes cannot both get the same name.
    // The file is set only when the result is Created.
    const HANDLE h =
        ::CreateFileW(wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS ? CreateResult::Exists : CreateResult::Failed;
    file = reinterpret_cast<NativeFile>(h);
    return CreateResult::Created;
}

std::ptrdiff_t detail::WriteSome(NativeFile file, const char* bytes, std::size_t size)
{
    DWORD written = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(file), bytes, static_cast<DWORD>(size), &written, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(written);
}

bool detail::FlushAndClose(NativeFile file)
{
    const HANDLE h = reinterpret_cast<HANDLE>(file);
    // The handle is closed even when the flush fails, and must not be used afterwards. True needs
    // both steps to succeed.
    const bool flushed = ::FlushFileBuffers(h) != 0;
    return ::CloseHandle(h) != 0 && flushed;
}

bool detail::RenameOver(std::u16string_view from, std::u16string_view to)
{
    return ::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned detail::ProcessNumber()
{
    return static_cast<unsigned>(::GetCurrentProcessId());
}

bool FileExists(std::u16string_view fileName)
{
    DWORD attr = ::GetFileAttributesW(wide(fileName).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFile(std::u16string_view fileName)
{
    return ::DeleteFileW(wide(fileName).c_str()) != 0;
}

std::u16string ExecutablePath()
{
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD len = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (len == 0)
            return {};
        // A path that does not fit fills the whole buffer, so only a length below the size is
        // complete. The buffer then doubles, from 260 to 520 to 1040, until it is.
        if (len < buf.size())
            return std::u16string(buf.begin(), buf.begin() + len);
        buf.resize(buf.size() * 2);
    }
}

} // namespace platform
