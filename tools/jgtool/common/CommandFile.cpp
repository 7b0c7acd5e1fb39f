// A command file read as the host will read it, and the host's own
// exchange file told from commands gone wrong.
#include "common/Jgtool.h"

#include <cmath>
#include <limits>
#include <memory>

namespace jgtool {

namespace {

// How many kinds of the header records that the host writes at the top of
// every exchange file, and no command sets, the file holds: the drawing's
// file name, axis angle, scales, paper size, text style sizes and colours,
// and colour table. The reader leaves a field as it was when the file has
// no such record, so each starts at a value no record gives.
int hostHeaderKinds(const std::string& path)
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    constexpr int kNoValue = std::numeric_limits<int>::min();
    auto jg = std::make_unique<TJGdata>();
    jg->Jikukaku = kNone;
    jg->LGrpScale[0] = kNone;
    jg->ZumenXsize = kNone;
    jg->Mojisyu[1] = TextStyle{kNone, kNone, kNone, kNoValue};
    jg->RGB[0] = kNoValue;
    loadExchangeFile(path, *jg);
    const TextStyle& style = jg->Mojisyu[1];
    const bool found[] = {
        !jg->ZumenFile.empty(),      !std::isnan(jg->Jikukaku), !std::isnan(jg->LGrpScale[0]),
        !std::isnan(jg->ZumenXsize), !std::isnan(style.W),      !std::isnan(style.H),
        !std::isnan(style.D),        style.C != kNoValue,       jg->RGB[0] != kNoValue,
    };
    int kinds = 0;
    for (const bool f : found)
        kinds += f ? 1 : 0;
    return kinds;
}

} // namespace

// The host's file, left as it was, is told from a command file gone wrong
// by two signs together. It holds at least two kinds of the header records
// that the host always writes and no command sets: one such line among
// commands is a slip, not the host's file. And it holds no line that only
// the library writes, a comment ("h#") or "hq". Everything else of the
// host's file, its attribute and entity records, reads much like commands.
CommandFileRead readCommandFile(const std::string& path, const TJwwCommandSink& onCommand)
{
    CommandFileRead read;
    bool libraryOnly = false;
    const TJwwCommandSink sink = [&](const TJwwCommand& c) {
        if (c.Kind == TJwwCmdKind::Comment || c.Kind == TJwwCmdKind::Empty)
            libraryOnly = true;
        if (onCommand)
            onCommand(c);
    };
    if (!ReadCommandFile(existingFile(path), read.scan, sink))
        throw Failure{say(Text::CannotRead, path), kExitUsage};
    // Header records are no commands: a clean file needs no second reading.
    read.hostRecords = read.scan.ProblemCount > 0 && !libraryOnly && hostHeaderKinds(path) >= 2;
    return read;
}

} // namespace jgtool
