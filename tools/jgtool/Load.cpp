// Loading an exchange file for the commands, with a clear failure when it
// cannot be read.
#include "Jgtool.h"

#include <filesystem>

namespace jgtool {

void loadExchangeFile(const std::string& path, TJGdata& jg, platform::TextEncoding& encoding,
                      const std::function<void(std::u16string_view)>& onLine)
{
    const std::u16string file = platform::FromUtf8(path);
    if (!platform::FileExists(file)) {
        std::error_code ec;
        const auto type = std::filesystem::status(path, ec).type();
        const char* why = type == std::filesystem::file_type::not_found   ? ": no such file"
                          : type == std::filesystem::file_type::directory ? ": it is a folder"
                                                                          : ": not a regular file";
        throw Failure{"cannot read " + path + why, kExitUsage};
    }
    // The library tells only whether it read UTF-8; the tool reads the file
    // itself once more for the exact encoding and for the raw lines.
    const auto noLines = [](std::u16string_view) {};
    if (!platform::ReadTextLines(file, encoding, onLine ? onLine : noLines) || !jg.OpenTempFile(file))
        throw Failure{"cannot read " + path, kExitUsage};
}

std::string encodingName(platform::TextEncoding encoding)
{
    switch (encoding) {
    case platform::TextEncoding::Utf8:
        return "utf-8";
    case platform::TextEncoding::Utf16LE:
        return "utf-16le";
    case platform::TextEncoding::Utf16BE:
        return "utf-16be";
    case platform::TextEncoding::Ansi:
        break;
    }
    return "ansi";
}

std::string kindName(int yn)
{
    static const char* const kNames[] = {"line",   "circle",    "arc",    "text",   "point",
                                         "mark",   "dimension", "block",  "solid2", "solid3",
                                         "solid4", "solidC",    "solidE", "solidO", "solidG"};
    if (yn < 1 || yn > 15)
        return "unknown";
    return kNames[yn - 1];
}

} // namespace jgtool
