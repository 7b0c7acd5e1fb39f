// "svg": a picture of the selection in an exchange file, and of what a
// command file adds to it.
#pragma once

#include "common/Command.h"
#include "svg/Svg.h"

#include <string>

namespace jgtool {

// Registers "svg" on app.
Command addSvgCommand(CLI::App& app);

// The selection of the exchange file in, and what the command file result
// adds (when not empty), side by side or, with overlay, in one panel over
// the selection in grey; written to out (standard output when empty),
// width pixels wide.
struct SvgRequest {
    std::string in, result, out;
    bool overlay = false;
    int width = kSvgDefaultWidth;
};
void drawSvg(const SvgRequest& request);

} // namespace jgtool
