// "check": the lines of a command file that are no command the library
// writes, and what its bytes say against its byte-order mark. A file that
// holds the host's own records gets one finding instead of one a line: a
// program that writes nothing back leaves the exchange file as the host
// wrote it, and then every line is "wrong" for the same reason.
#include "check/Check.h"

#include "common/Jgtool.h"
#include <JwwGaibu/JwwCommands.h>

#include <cmath>
#include <limits>
#include <memory>

namespace jgtool {

namespace {

constexpr const char* kHostRecords = "the exchange file as the host wrote it, not commands (the program wrote nothing "
                                     "back; the host treats the file as cancelled)";

std::string count(std::int64_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

CheckReport checkCommandFile(const std::string& path, bool json, const std::string& name)
{
    const CommandFileRead read = readCommandFile(path, nullptr);
    const std::string& shown = name.empty() ? path : name;
    const TJwwCommandScan& scan = read.scan;
    if (read.hostRecords) {
        if (json) {
            const Json report = {
                {"file", shown},       {"encoding", encodingName(scan.Encoding)},
                {"lines", scan.Lines}, {"commands", 0},
                {"problemCount", 1},   {"problems", Json::array({{{"line", 0}, {"reason", kHostRecords}}})}};
            return {formatJson(report), 1};
        }
        return {shown + ": " + kHostRecords + "\n", 1};
    }
    const std::int64_t unlisted = scan.ProblemCount - static_cast<std::int64_t>(scan.Problems.size());
    const int exitCode = scan.ProblemCount > 0 ? 1 : 0;
    if (json) {
        Json problems = Json::array();
        for (const TJwwCmdProblem& p : scan.Problems)
            problems.push_back({{"line", p.Line}, {"reason", CommandIssueText(p.Issue)}});
        const Json report = {{"file", shown},
                             {"encoding", encodingName(scan.Encoding)},
                             {"lines", scan.Lines},
                             {"commands", scan.Commands},
                             {"problemCount", scan.ProblemCount},
                             {"problems", problems}};
        return {formatJson(report), exitCode};
    }
    // As compilers report: FILE:LINE: reason, the file's own findings without a line.
    std::string out;
    for (const TJwwCmdProblem& p : scan.Problems) {
        out += shown;
        if (p.Line > 0) {
            out += ':';
            out += std::to_string(p.Line);
        }
        out += ": ";
        out += CommandIssueText(p.Issue);
        out += '\n';
    }
    if (unlisted > 0)
        out += shown + ": " + count(unlisted, "more problem") + " not listed\n";
    out += shown + ": " + count(scan.Lines, "line") + ", " + count(scan.Commands, "command") + ", " +
           (scan.ProblemCount == 0 ? std::string("no problem") : count(scan.ProblemCount, "problem")) + "\n";
    return {out, exitCode};
}

} // namespace jgtool
