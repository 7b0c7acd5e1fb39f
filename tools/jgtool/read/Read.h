// "read" and "dump": the drawing and its entities as JSON, JSON Lines or
// tab-separated lines, from an exchange file or from what a command file
// adds.
#pragma once

#include "common/Command.h"
#include "common/Jgtool.h"
#include "read/EntityText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

// Registers "read" and "dump" on app.
Command addReadCommand(CLI::App& app);
Command addDumpCommand(CLI::App& app);

// "read": the version of its formats, raised when a field changes meaning
// or goes.
inline constexpr int kReadFormat = 1;

enum class ReadForm { Document, Lines, Tsv };
enum class TextOut { Utf8, Utf16, Ansi };

// What the last read found, under the read report's field names.
Json readReport(const TJGdata& jg);
Json readReport(const TJwwReadReport& report);
// The drawing's settings: the format, "kind": "drawing", the read report
// and everything of the model but its entities.
Json drawingSettings(const TJGdata& jg);
// The same with another read report: that of a drawing made otherwise.
Json drawingSettings(const TJGdata& jg, const TJwwReadReport& report);

// The output of "read", made block by block.
class ReadOutput {
  public:
    ReadOutput(const TJGdata& jg, ReadForm form, TextOut encoding);
    // The settings give report as the read report; it must outlive the output.
    ReadOutput(const TJGdata& jg, const TJwwReadReport& report, ReadForm form, TextOut encoding);
    // Sets block to the next bytes (valid until the next call); returns
    // false with the last of them.
    bool next(std::string_view& block);
    // Tab-separated output in the ANSI code page: the characters written as
    // "?", one message each.
    std::vector<Said> lost;

  private:
    void fill();
    void encode();
    void appendDrawingTsv();

    const TJGdata& jg_;
    const TJwwReadReport& report_;
    ReadForm form_;
    TextOut encoding_;
    int position_ = -1; // the next entity; -1 before the settings
    bool closed_ = false;
    bool markWritten_ = false;
    std::int64_t line_ = 0; // output lines passed, for the messages
    TextBuffer utf8_;
    std::string out_;
};

// "read --commands": the drawing that the host makes of a command file,
// as TJwwReplay carries it out, and a read report of the command file.
struct ReplayedCommands {
    std::unique_ptr<TJGdata> drawing;
    TJwwReadReport report;
};
// The replay starts from the header, layer tables and writing attributes
// of the exchange file selection when it is given, else from a fresh
// TJGdata's. Problems in the command file are told on standard error.
// Throws Failure when a file cannot be read, or the command file holds no
// command.
ReplayedCommands replayCommandFile(const std::string& commands, const std::string* selection);

} // namespace jgtool
