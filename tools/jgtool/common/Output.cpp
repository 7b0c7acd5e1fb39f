// Standard output: data byte for byte, text for people as a console or
// the command prompt reads it.
#include "common/Jgtool.h"

#include <cstdint>
#include <cstdio>

namespace jgtool {

void writeStdout(std::string_view bytes)
{
    if (!platform::WriteStandard(stdout, bytes, platform::StreamContent::Data))
        throw Failure{say(Text::CannotWriteStdout), kExitOutput};
}

void writeStdoutText(std::string_view text)
{
    if (!platform::WriteStandard(stdout, text, platform::StreamContent::Text))
        throw Failure{say(Text::CannotWriteStdout), kExitOutput};
}

void saveCommands(TJGdata& jg, const std::string& to, bool dryRun)
{
    if (dryRun)
        writeStdout(jg.SaveTempBytes());
    else if (!jg.SaveTempFile(platform::FromUtf8(to)))
        throw Failure{say(Text::CannotWrite, to), kExitOutput};
    else if (const std::int64_t lost = jg.SaveReport().Unencodable; lost > 0)
        printNote(sayCount(lost, Text::UnencodableOne, Text::UnencodableMany, to));
}

} // namespace jgtool
