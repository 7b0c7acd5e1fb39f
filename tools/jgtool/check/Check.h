// "check", "stats" and "emit": a command file checked line by line, the
// counts of an exchange file, and its entities re-emitted as commands.
#pragma once

#include "common/Command.h"
#include "common/Jgtool.h"

#include <string>

namespace jgtool {

// Register "check", "stats" and "emit" on app.
Command addCheckCommand(CLI::App& app);
Command addStatsCommand(CLI::App& app);
Command addEmitCommand(CLI::App& app);

// Counts of a file: lines, the lines no record accepts, entities per kind,
// polylines and the layers the entities use.
Json fileStats(const std::string& path);

// A re-emission: S_EntAll or S_EntAllp with the overrides.
struct EmitOptions {
    bool polylines = false;
    bool init = true; // forget the reader's working attributes first
    TJwwOverrides overrides;
};

// The bytes that SaveTempFile would write after the re-emission.
std::string emitCommands(TJGdata& jg, const EmitOptions& options);

// The findings of "check" on a command file, as text lines or JSON, and
// the exit code: 0 when there are none, 1 when there are.
struct CheckReport {
    std::string output;
    int exitCode;
};
// A finding's reason in a language. The JSON gives the library's own
// English (CommandIssueText), which the English texts repeat word for word.
std::string issueReason(TJwwCmdIssue issue, Language in);

// The findings go by name when it is given, else by path.
CheckReport checkCommandFile(const std::string& path, bool json, const std::string& name = {});

} // namespace jgtool
