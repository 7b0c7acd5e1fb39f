// Standard output, written byte for byte on every system.
#include "common/Jgtool.h"

#include <cstdint>
#include <cstdio>

namespace jgtool {

void writeStdout(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw Failure{"cannot write standard output", kExitOutput};
}

void saveCommands(TJGdata& jg, const std::string& to, bool dryRun)
{
    if (dryRun)
        writeStdout(jg.SaveTempBytes());
    else if (!jg.SaveTempFile(platform::FromUtf8(to)))
        throw Failure{"cannot write " + to, kExitOutput};
    else if (const std::int64_t lost = jg.SaveReport().Unencodable; lost > 0)
        printNote(to + ": " + std::to_string(lost) + " character" + (lost == 1 ? "" : "s") +
                  " that the ANSI code page cannot hold written as ?");
}

} // namespace jgtool
