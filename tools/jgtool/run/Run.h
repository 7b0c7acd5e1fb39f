// "run": a transformation program tried as the host runs it.
#pragma once

#include "common/Command.h"

#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

// Registers "run" on app; the program and its arguments come after "--".
Command addRunCommand(CLI::App& app);

struct RunOptions {
    std::string selection; // the exchange file to start from; empty: the built-in sample
    std::string keep;      // the folder to lay out and keep; empty: a temporary one, removed
    std::string svg;       // the before/after picture, when given
    double timeout = 60;   // seconds; 0: no limit
    bool json = false;
    std::vector<std::string> command; // the program and its arguments
};
struct RunReport {
    std::string output;
    int exitCode; // 0 clean commands or untouched, 1 problems found, 3 the program failed
};
// self is jgtool's own executable, copied beside the program.
RunReport runTransformation(const RunOptions& options, const std::string& self);

// The built-in sample: the exchange file of a small floor plan, as the host
// writes it (samples/JWC_TEMP.TXT).
std::string_view builtInSample();

} // namespace jgtool
