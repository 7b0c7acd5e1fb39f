// jgtool: what the host sent in an exchange file, and a re-emission tried
// without the host. The commands share the loading of the file and the
// output of their results.
#pragma once

#include "EntityText.h"
#include "Svg.h"
#include "platform/Platform.h"
#include <JwwGaibu/JwwCommands.h>
#include <JwwGaibu/JwwGaibu.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

using Json = nlohmann::ordered_json;

// A failure that ends the program with a one-line message and an exit code.
struct Failure {
    std::string message;
    int exitCode;
    bool plain = false; // printed as it is, without "jgtool: " before it
};

inline constexpr int kExitOutput = 1;        // the result could not be written
inline constexpr int kExitUsage = 2;         // bad invocation, or an input that cannot be read
inline constexpr int kExitProgramFailed = 3; // run: the program failed, crashed or ran too long

// The file's name as the library takes it. Throws Failure when there is no
// regular file of that name.
std::u16string existingFile(const std::string& path);

// Reads the exchange file into jg; its read report tells the rest. Throws
// Failure when the file is missing or cannot be read.
void loadExchangeFile(const std::string& path, TJGdata& jg);

std::string encodingName(TJwwEncoding encoding);

std::string kindName(TJwwEntKind kind);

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
// The findings go by name when it is given, else by path.
CheckReport checkCommandFile(const std::string& path, bool json, const std::string& name = {});

// "svg": the selection of the exchange file in, and what the command file
// result adds (when not empty), side by side or, with overlay, in one
// panel over the selection in grey; written to out (standard output when
// empty), width pixels wide.
struct SvgRequest {
    std::string in, result, out;
    bool overlay = false;
    int width = kSvgDefaultWidth;
};
void drawSvg(const SvgRequest& request);

// A command file read as the host will read it, for "check" and "svg".
struct CommandFileRead {
    TJwwCommandScan scan;
    // The file holds the host's records, not commands: it is the exchange
    // file as the host wrote it, so the program wrote nothing back, and the
    // host treats it as cancelled.
    bool hostRecords = false;
};
// Reads the command file path, handing each command to onCommand (when
// not empty). Throws Failure when it cannot be read.
CommandFileRead readCommandFile(const std::string& path, const TJwwCommandSink& onCommand);

// JSON text: objects one key per line, arrays of plain values on one line,
// and every element of an array of objects or arrays on a line of its own.
std::string formatJson(const Json& value);
// The same value on one line, without a line end.
std::string formatJsonLine(const Json& value);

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
    std::vector<std::string> lost;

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

// The built-in sample: the exchange file of a small floor plan, as the host
// writes it (samples/JWC_TEMP.TXT).
std::string_view builtInSample();

// "run": a transformation program tried as the host runs it.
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

// "write": the operations read from input (all of it, by read(buffer, size)
// as FileReader::read) carried out on jg, which was read and started with
// S_Init. label names the input in messages. Throws Failure with
// "LABEL:LINE:COLUMN: reason" and kExitUsage on bad input, before anything
// is saved.
struct WriteOptions {
    bool polylines = false; // entity runs as S_EntAllp writes them
    bool ansi = false;      // input without a mark is in the ANSI code page
};
void runOperations(TJGdata& jg, const std::function<std::ptrdiff_t(char*, std::size_t)>& read, const std::string& label,
                   const WriteOptions& options);

} // namespace jgtool
