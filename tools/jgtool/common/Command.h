// A command of jgtool as its room registers it: the subcommand on the
// command line, and what it does once parsed.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace jgtool {

struct Command {
    CLI::App* app;
    // Carries out the parsed command: the exit code, or a Failure thrown.
    std::function<int()> run;
    // When set, the arguments after the first "--" are another program's:
    // they are cut off before parsing and handed over here.
    std::function<void(std::vector<std::string>)> takeArgumentsAfterDashes = {};
};

} // namespace jgtool
