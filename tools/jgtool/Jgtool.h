// jgtool: what the host sent in an exchange file, and a re-emission tried
// without the host. The commands share the loading of the file and the
// output of their results.
#pragma once

#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace jgtool {

using Json = nlohmann::ordered_json;

// A failure that ends the program with a one-line message and an exit code.
struct Failure {
    std::string message;
    int exitCode;
};

inline constexpr int kExitOutput = 1; // the result could not be written
inline constexpr int kExitUsage = 2;  // bad invocation, or an input that cannot be read

// The file's name as the library takes it. Throws Failure when there is no
// regular file of that name.
std::u16string existingFile(const std::string& path);

// Reads the exchange file into jg; its read report tells the rest. Throws
// Failure when the file is missing or cannot be read.
void loadExchangeFile(const std::string& path, TJGdata& jg);

std::string encodingName(TJwwEncoding encoding);

std::string kindName(TJwwEntKind kind);

// The whole model as JSON.
Json dumpModel(const TJGdata& jg);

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
CheckReport checkCommandFile(const std::string& path, bool json);

// "svg": the selection of the exchange file in, and beside it what the
// command file result adds (when not empty), written to out (standard
// output when empty).
void drawSvg(const std::string& in, const std::string& result, const std::string& out);

// JSON text: objects one key per line, arrays of plain values on one line,
// and every element of an array of objects or arrays on a line of its own.
std::string formatJson(const Json& value);

} // namespace jgtool
