// A whole file's bytes, read through the platform's block reader.
#include "platform/Platform.h"

namespace platform {

bool ReadFileBytes(std::u16string_view fileName, std::string& bytes)
{
    FileReader file(fileName);
    if (!file.isOpen())
        return false;
    bytes.clear();
    char chunk[1 << 16];
    for (;;) {
        const std::ptrdiff_t got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace platform
