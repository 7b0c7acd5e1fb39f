// "write": operations, one a line, carried out and saved into the exchange
// file as commands.
#pragma once

#include "common/Command.h"
#include "common/Jgtool.h"
#include "write/Operations.h"

#include <cstddef>
#include <functional>
#include <string>

namespace jgtool {

// Registers "write" on app.
Command addWriteCommand(CLI::App& app);

// The operations read from input (all of it, by read(buffer, size) as
// FileReader::read) carried out on jg, which was read and started with
// S_Init. label names the input in messages. Throws Failure with
// "LABEL:LINE:COLUMN: reason" and kExitUsage on bad input, before anything
// is saved.
// Told of each step just before it is carried out on jg: an operation with
// its values, or a run of entity lines, held by a model of just them. write
// itself watches nothing; the fuzz target replays the steps to compare.
struct WriteObserver {
    std::function<void(const Operation&, const Args&)> operation;
    std::function<void(const TJGdata& run, bool polylines)> entities;
};
struct WriteOptions {
    bool polylines = false; // entity runs as S_EntAllp writes them
    bool ansi = false;      // input without a mark is in the ANSI code page
    const WriteObserver* observer = nullptr;
};
void runOperations(TJGdata& jg, const std::function<std::ptrdiff_t(char*, std::size_t)>& read, const std::string& label,
                   const WriteOptions& options);

} // namespace jgtool
