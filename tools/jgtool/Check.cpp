// "check": the lines of a command file that are no command the library
// writes, and what its bytes say against its byte-order mark. A file that
// holds the host's own records gets one finding instead of one a line: a
// program that writes nothing back leaves the exchange file as the host
// wrote it, and then every line is "wrong" for the same reason.
#include "Jgtool.h"
#include "Svg.h"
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

// How many kinds of the header records that the host writes at the top of
// every exchange file, and no command sets, the file holds: the drawing's
// file name, axis angle, scales, paper size, text style sizes and colours,
// and colour table. The reader leaves a field as it was when the file has
// no such record, so each starts at a value no record gives.
int hostHeaderKinds(const std::string& path)
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    constexpr int kNoValue = std::numeric_limits<int>::min();
    auto jg = std::make_unique<TJGdata>();
    jg->Jikukaku = kNone;
    jg->LGrpScale[0] = kNone;
    jg->ZumenXsize = kNone;
    jg->Mojisyu[1] = TextStyle{kNone, kNone, kNone, kNoValue};
    jg->RGB[0] = kNoValue;
    loadExchangeFile(path, *jg);
    const TextStyle& style = jg->Mojisyu[1];
    const bool found[] = {
        !jg->ZumenFile.empty(),      !std::isnan(jg->Jikukaku), !std::isnan(jg->LGrpScale[0]),
        !std::isnan(jg->ZumenXsize), !std::isnan(style.W),      !std::isnan(style.H),
        !std::isnan(style.D),        style.C != kNoValue,       jg->RGB[0] != kNoValue,
    };
    int kinds = 0;
    for (const bool f : found)
        kinds += f ? 1 : 0;
    return kinds;
}

} // namespace

// The host's file, left as it was, is told from a command file gone wrong
// by two signs together. It holds at least two kinds of the header records
// that the host always writes and no command sets: one such line among
// commands is a slip, not the host's file. And it holds no line that only
// the library writes, a comment ("h#") or "hq". Everything else of the
// host's file, its attribute and entity records, reads much like commands.
CommandFileRead readCommandFile(const std::string& path, const TJwwCommandSink& onCommand)
{
    CommandFileRead read;
    bool libraryOnly = false;
    const TJwwCommandSink sink = [&](const TJwwCommand& c) {
        if (c.Kind == TJwwCmdKind::Comment || c.Kind == TJwwCmdKind::Empty)
            libraryOnly = true;
        if (onCommand)
            onCommand(c);
    };
    if (!ReadCommandFile(existingFile(path), read.scan, sink))
        throw Failure{"cannot read " + path, kExitUsage};
    // Header records are no commands: a clean file needs no second reading.
    read.hostRecords = read.scan.ProblemCount > 0 && !libraryOnly && hostHeaderKinds(path) >= 2;
    return read;
}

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
