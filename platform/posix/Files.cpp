// Files on POSIX systems; file names are UTF-8.
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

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

// A file without any write permission bit is read-only, as the read-only
// attribute makes a file on Windows: it is neither replaced nor deleted
// there, and so not here either. The bits, not access(W_OK), decide, since
// root may write anything.
bool isReadOnly(const struct stat& st)
{
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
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

bool detail::IsReadOnlyFile(std::u16string_view name)
{
    struct stat st {};
    return ::stat(ToUtf8(name).c_str(), &st) == 0 && isReadOnly(st);
}

detail::CreateResult detail::CreateNewFile(std::u16string_view name, std::u16string_view model, NativeFile& file)
{
    const int fd = ::open(ToUtf8(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(ToUtf8(model).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd, st.st_mode & 07777);
    file = fd;
    return CreateResult::Created;
}

std::ptrdiff_t detail::WriteSome(NativeFile file, const char* bytes, std::size_t size)
{
    for (;;) {
        const ssize_t written = ::write(static_cast<int>(file), bytes, size);
        if (written >= 0 || errno != EINTR)
            return written;
    }
}

bool detail::FlushAndClose(NativeFile file)
{
    const bool synced = ::fsync(static_cast<int>(file)) == 0;
    return ::close(static_cast<int>(file)) == 0 && synced;
}

bool detail::RenameOver(std::u16string_view from, std::u16string_view to)
{
    return ::rename(ToUtf8(from).c_str(), ToUtf8(to).c_str()) == 0;
}

unsigned detail::ProcessNumber()
{
    return static_cast<unsigned>(::getpid());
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
    if (::stat(name.c_str(), &st) == 0 && isReadOnly(st))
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
