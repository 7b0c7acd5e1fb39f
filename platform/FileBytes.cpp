// Whole-file reads and writes, built on each platform's block reader and
// atomic block writer.
#include "Platform.h"

#include <cstddef>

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

bool WriteFileAtomically(std::u16string_view fileName, std::string_view bytes)
{
    return WriteFileAtomically(fileName, [bytes](std::string_view& next) {
        next = bytes;
        return false;
    });
}

} // namespace platform
