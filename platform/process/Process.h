// Running a program as the host runs a transformation program: in its
// folder, with its arguments, waiting for it to end. For "jgtool run".
#pragma once

#include <string>
#include <vector>

namespace platform {

// Why a program could not be started.
enum class StartProblem {
    None,
    NotFound,      // no such program
    NotAProgram,   // a file the system neither runs nor knows an interpreter for
    NoInterpreter, // a script whose interpreter (ProcessResult::interpreter) was not found
    Other,         // see ProcessResult::error
};

struct ProcessResult {
    bool started = false; // false: the program could not be started (see problem)
    StartProblem problem = StartProblem::None;
    int exitCode = 0;        // the program's exit code, when it ended by itself
    bool crashed = false;    // ended by a signal or an exception
    bool timedOut = false;   // still running at the time limit, and ended
    std::string interpreter; // the program that ran the script, or was missing for it; empty: none
    std::string error;       // the system's reason it could not be started, or how it crashed
};

// Where the system finds program (UTF-8), as its command prompt does. With
// onPath false, the file it names, from the current folder, on Windows also
// with each extension of PATHEXT in turn ("layers" finds "layers.bat");
// with onPath true, a name without a folder part in the folders of PATH
// (on POSIX an executable file). Empty when it finds none.
std::string FindProgram(const std::string& program, bool onPath);

// Runs command (the program, then its arguments; all UTF-8) in folder with
// standard input empty and standard output and error written to the files
// named; environment adds NAME=VALUE pairs to this process's environment.
// A program that is not an executable is started as the system starts a
// file of its kind: on Windows .js, .jse, .vbs, .vbe, .wsf by cscript
// //nologo, .bat and .cmd by cmd /c, .py by the launcher py or else python,
// .ps1 by powershell -NoProfile -ExecutionPolicy Bypass -File; on POSIX .py
// by python3 and .sh by sh. At timeoutSeconds (0: none) the program and
// whatever it started are ended.
ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::string& stdoutFile, const std::string& stderrFile, double timeoutSeconds);

} // namespace platform
