// "check": the lines of a command file that are no command the library
// writes, and what its bytes say against its byte-order mark.
#include "Jgtool.h"
#include "JwwCommands.h"

namespace jgtool {

namespace {

std::string count(std::int64_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

CheckReport checkCommandFile(const std::string& path, bool json)
{
    TJwwCommandScan scan;
    if (!ReadCommandFile(existingFile(path), scan, nullptr))
        throw Failure{"cannot read " + path, kExitUsage};
    const std::int64_t unlisted = scan.ProblemCount - static_cast<std::int64_t>(scan.Problems.size());
    const int exitCode = scan.ProblemCount > 0 ? 1 : 0;
    if (json) {
        Json problems = Json::array();
        for (const TJwwCmdProblem& p : scan.Problems)
            problems.push_back({{"line", p.Line}, {"reason", CommandIssueText(p.Issue)}});
        const Json report = {{"file", path},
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
        out += path;
        if (p.Line > 0) {
            out += ':';
            out += std::to_string(p.Line);
        }
        out += ": ";
        out += CommandIssueText(p.Issue);
        out += '\n';
    }
    if (unlisted > 0)
        out += path + ": " + count(unlisted, "more problem") + " not listed\n";
    out += path + ": " + count(scan.Lines, "line") + ", " + count(scan.Commands, "command") + ", " +
           (scan.ProblemCount == 0 ? std::string("no problem") : count(scan.ProblemCount, "problem")) + "\n";
    return {out, exitCode};
}

} // namespace jgtool
