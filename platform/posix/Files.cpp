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

// A file without any write permission bit is read-only, as the read-only
// attribute makes a file on Windows: it is neither replaced nor deleted
// there, and so not here either. The bits, not access(W_OK), decide, since
// root may write anything.
bool isReadOnly(const struct stat& st)
{
    return (st.st_mode & 0222) == 0;
}

} // namespace

FileReader::FileReader(std::u16string_view fileName) : handle_(-1)
{
    // Non-blocking so that a FIFO under that name cannot stall the open.
    const int fd = ::open(ToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    handle_ = fd;
}

FileReader::~FileReader()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

bool FileReader::isOpen() const
{
    return handle_ >= 0;
}

std::ptrdiff_t FileReader::read(char* buffer, std::size_t size)
{
    if (handle_ < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
        if (got >= 0)
            return got;
        if (errno != EINTR)
            return -1;
    }
}

bool WriteFileAtomically(std::u16string_view fileName, const std::function<bool(std::string_view& next)>& produce)
{
    if (fileName.empty())
        return false;
    const std::string target = ToUtf8(fileName);
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replacing && isReadOnly(st))
        return false;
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
    if (replacing)
        (void)::fchmod(fd, st.st_mode & 07777);
    bool ok = true;
    try {
        for (bool more = true; ok && more;) {
            std::string_view next;
            more = produce(next);
            ok = writeAll(fd, next);
        }
    } catch (...) {
        ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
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
    const std::string name = ToUtf8(fileName);
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && isReadOnly(st))
        return false;
    return ::unlink(name.c_str()) == 0;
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
