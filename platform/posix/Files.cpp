// Files on POSIX systems; file names are UTF-8.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace detail {
const std::u16string_view kPathDelimiters = u"/";
}

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        if (detail::WriteFaultInjected())
            return false;
        ssize_t written = ::write(fd, p, std::min(left, detail::kWriteBlock));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool ReadFileBytes(std::u16string_view fileName, std::string& bytes)
{
    const std::string name = ToUtf8(fileName);
    // Non-blocking so that a FIFO under that name cannot stall the open.
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.clear();
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[1 << 16];
        for (;;) {
            ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            if (got == 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return ok;
}

bool WriteFileAtomically(std::u16string_view fileName, std::string_view bytes)
{
    if (fileName.empty())
        return false;
    const std::string target = ToUtf8(fileName);
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool FileExists(std::u16string_view fileName)
{
    struct stat st {};
    return ::stat(ToUtf8(fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(std::u16string_view fileName)
{
    return ::unlink(ToUtf8(fileName).c_str()) == 0;
}

std::u16string ExecutablePath()
{
    std::string buf(4096, '\0');
    ssize_t len = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (len <= 0)
        return {};
    buf.resize(static_cast<std::size_t>(len));
    return FromUtf8(buf);
}

} // namespace platform
