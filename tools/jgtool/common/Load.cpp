// Loading an exchange file for the commands, with a clear failure when it
// cannot be read.
#include "common/Jgtool.h"
#include "exchange/Fields.h"

#include <filesystem>

namespace jgtool {

// Turns a path from the command line into an opened exchange file, or throws a Failure with
// kExitUsage. loadExchangeFile takes its converted name from existingFile, so a missing file or a
// folder gets its own message before OpenTempFile is tried. The two name functions below turn enum
// values into words for output.
std::u16string existingFile(const std::string& path)
{
    const std::u16string file = platform::FromUtf8(path);
    if (!platform::FileExists(file)) {
        std::error_code ec;
        // The error_code form reports trouble through ec instead of throwing, so a path whose
        // status cannot be read falls to CannotReadNotFile.
        const auto type = std::filesystem::status(std::filesystem::path(file), ec).type();
        const Text why = type == std::filesystem::file_type::not_found   ? Text::CannotReadNoFile
                         : type == std::filesystem::file_type::directory ? Text::CannotReadFolder
                                                                         : Text::CannotReadNotFile;
        throw Failure{say(why, path), kExitUsage};
    }
    return file;
}

void loadExchangeFile(const std::string& path, TJGdata& jg)
{
    const std::u16string file = existingFile(path);
    if (!jg.OpenTempFile(file))
        throw Failure{say(Text::CannotRead, path), kExitUsage};
}

std::string encodingName(TJwwEncoding encoding)
{
    switch (encoding) {
    case TJwwEncoding::Utf8:
        return "utf-8";
    case TJwwEncoding::Utf16LE:
        return "utf-16le";
    case TJwwEncoding::Utf16BE:
        return "utf-16be";
    case TJwwEncoding::Ansi:
        // Leaves the switch for the final return, which also answers for a value outside the enum.
        break;
    }
    return "ansi";
}

std::string kindName(TJwwEntKind kind)
{
    // Kinds count from 1 and the table from 0: kind 15 reads entry 14, while 0 or 16 gives
    // "unknown".
    const int yn = static_cast<int>(kind);
    if (yn < 1 || yn > 15)
        return "unknown";
    return std::string(jww::fields::kKindNames[yn - 1]);
}

} // namespace jgtool
