// jgtool transform: the selection moved, rotated, mirrored and scaled in
// place, the steps in the order the command line gives them.
#pragma once

#include "common/Command.h"

#include <string>

namespace jgtool {

class TransformCommand {
  public:
    // Registers "transform" and its options on app.
    explicit TransformCommand(CLI::App& app);
    CLI::App* app() const { return command_; }
    // Carries out the parsed command: the exit code, or a Failure thrown.
    int run() const;

  private:
    CLI::App* command_;
    CLI::Option *about_, *move_, *rotate_, *mirror_, *scale_;
    std::string to_ = "JWC_TEMP.TXT";
    bool keepTextSize_ = false, upright_ = false, polylines_ = false, dryRun_ = false;
};

// Registers "transform" on app.
Command addTransformCommand(CLI::App& app);

} // namespace jgtool
