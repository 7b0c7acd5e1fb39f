// jgtool: what the host sent in an exchange file, and a re-emission tried
// without the host. What every command shares: the loading of the files,
// the failure that ends the program, the exit codes, the numbers a person
// types and the JSON text of the results.
#pragma once

#include "common/Texts.h"
#include "platform/Platform.h"
#include <JwwGaibu/JwwCommands.h>
#include <JwwGaibu/JwwGaibu.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

using Json = nlohmann::ordered_json;

// A failure that ends the program with a one-line message of the
// catalogue and an exit code.
struct Failure {
    Failure(Said said, int code, bool plainLine = false)
        : message(std::move(said.text)), exitCode(code), plain(plainLine)
    {
    }
    std::string message;
    int exitCode;
    bool plain; // printed as it is, without "jgtool: " before it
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

// A command file read as the host will read it, for "check", "svg" and
// "read --commands".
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

// A number as a person types it, in an option or an operation, read by
// TryStrToInt or TryStrToDbl: blanks around it and full-width characters
// are taken. OutOfRange: a number of that form, too large (or, for a real,
// too small) for the type; a real then holds HUGE_VAL with its sign.
enum class TypedNumber { Number, NotNumber, OutOfRange };
TypedNumber typedInt(std::string_view text, int& value);
TypedNumber typedReal(std::string_view text, double& value);

// The commands that jg holds, saved into the exchange file to as
// SaveTempFile saves them, or printed with dryRun; characters that the ANSI
// code page cannot hold are counted on standard error. Throws Failure when
// the file cannot be written.
void saveCommands(TJGdata& jg, const std::string& to, bool dryRun);

// Writes data (JSON, commands, pictures) to standard output, byte for byte
// but on a Windows console (see platform::WriteStandard). Throws Failure
// when it cannot.
void writeStdout(std::string_view bytes);
// Writes text for people (a report, the help) to standard output: on
// Windows, sent to a file or a pipe, in the console's code page. Throws
// Failure when it cannot.
void writeStdoutText(std::string_view text);

// Messages on standard error, each also appended, in UTF-8 with the
// command's name ("jgtool write: ..."), to the file that the environment
// variable JGTOOL_MESSAGES names, when set (jgtool run sets it).
// The command's name for those lines, once it is known.
void setCommandName(std::string name);
// "jgtool: message", a warning.
void printNote(const Said& message);

// The line that ends a failed call. In a folder that holds JWC_TEMP.TXT,
// also replaces jgtool-error.txt there with the command line (arguments,
// jgtool's own first) and the line, so that a failure that no console
// showed (a script's hidden window) stays visible.
void printFailure(std::string_view line, const std::vector<std::string>& arguments);

// JSON text: objects one key per line, arrays of plain values on one line,
// and every element of an array of objects or arrays on a line of its own.
std::string formatJson(const Json& value);
// The same value on one line, without a line end.
std::string formatJsonLine(const Json& value);

} // namespace jgtool
