// Running a program as the host runs a transformation program: in its
// folder, with its arguments, waiting for it to end. For "jgtool run".
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
    bool started = false;  // false: the program could not be started (see error)
    int exitCode = 0;      // the program's exit code, when it ended by itself
    bool crashed = false;  // ended by a signal or an exception
    bool timedOut = false; // still running at the time limit, and ended
    std::string error;     // why it could not be started, or how it crashed
};

// Runs command (the program, then its arguments; all UTF-8) in folder with
// standard input empty and standard output and error written to the files
// named; environment adds NAME=VALUE pairs to this process's environment.
// At timeoutSeconds (0: none) the program and whatever it started are
// ended.
ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::string& stdoutFile, const std::string& stderrFile, double timeoutSeconds);

} // namespace platform
