// jgtool: what the host sent in an exchange file, and a re-emission tried
// without the host. The commands share the loading of the file and the
// output of their results.
#pragma once

#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <functional>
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

// Reads the exchange file into jg, reports the encoding found by its
// byte-order mark, and hands every line of the file to onLine (when given).
// Throws Failure when the file is missing or cannot be read.
void loadExchangeFile(const std::string& path, TJGdata& jg, platform::TextEncoding& encoding,
                      const std::function<void(std::u16string_view)>& onLine = {});

std::string encodingName(platform::TextEncoding encoding);

// The kind name of a drawing-order kind code, "unknown" outside 1..15.
std::string kindName(int yn);

// The whole model as JSON.
Json dumpModel(const TJGdata& jg, platform::TextEncoding encoding);

// Counts of a file: lines, the lines no record accepts, entities per kind,
// polylines and the layers the entities use.
Json fileStats(const std::string& path);

// The overrides of S_EntAll and S_EntAllp; -1 keeps each entity's own value.
struct EmitOptions {
    bool polylines = false;
    bool init = true; // forget the reader's working attributes first
    int lgrp = -1, lay = -1, col = -1, ltp = -1, wid = -1, tcol = -1, mbs = -1, scol = -1;
};

// The bytes that SaveTempFile would write after the re-emission.
std::string emitCommands(TJGdata& jg, const EmitOptions& options);

// JSON text: objects one key per line, arrays of plain values on one line,
// and every element of an array of objects or arrays on a line of its own.
std::string formatJson(const Json& value);

} // namespace jgtool
