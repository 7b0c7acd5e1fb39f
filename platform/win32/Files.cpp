// Files on Windows, through the wide API.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <windows.h>

#include <string>

namespace platform {

namespace detail {
const std::u16string_view kPathDelimiters = u"\\/:";
}

namespace {

std::wstring wide(std::u16string_view s)
{
    return std::wstring(s.begin(), s.end());
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close()
    {
        bool ok = true;
        if (valid())
            ok = ::CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

} // namespace

FileReader::FileReader(std::u16string_view fileName)
    : handle_(reinterpret_cast<std::intptr_t>(::CreateFileW(wide(fileName).c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)))
{
}

FileReader::~FileReader()
{
    if (isOpen())
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::isOpen() const
{
    return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

std::ptrdiff_t FileReader::read(char* buffer, std::size_t size)
{
    if (!isOpen())
        return -1;
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

bool WriteFileAtomically(std::u16string_view fileName, const std::function<bool(std::string_view& next)>& produce)
{
    if (fileName.empty())
        return false;
    const std::wstring target = wide(fileName);
    // MoveFileEx refuses to replace a read-only file; ask first, so that
    // nothing is written for nothing (and because Wine, run as root,
    // replaces it all the same).
    const DWORD attr = ::GetFileAttributesW(target.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY) && !(attr & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    static unsigned counter = 0;
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target + L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    Handle file(h);
    if (!file.valid())
        return false;
    bool ok = true;
    try {
        for (bool more = true; ok && more;) {
            std::string_view next;
            more = produce(next);
            const char* p = next.data();
            std::size_t left = next.size();
            while (ok && left > 0) {
                DWORD chunk = static_cast<DWORD>(left > detail::kWriteBlock ? detail::kWriteBlock : left);
                DWORD written = 0;
                ok = !detail::WriteFaultInjected() && ::WriteFile(file.get(), p, chunk, &written, nullptr) &&
                     written > 0;
                p += written;
                left -= written;
            }
        }
    } catch (...) {
        ok = false;
    }
    ok = ok && ::FlushFileBuffers(file.get());
    ok = file.close() && ok;
    ok = ok && ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileW(temp.c_str());
    return ok;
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
        if (len < buf.size())
            return std::u16string(buf.begin(), buf.begin() + len);
        buf.resize(buf.size() * 2);
    }
}

} // namespace platform
