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

// The switch has no default, so an issue it does not name falls out of it to the library's own
// text. A new issue needs a case here and a text in the catalogue to be reported in the language
// asked for.
std::string issueReason(TJwwCmdIssue issue, Language in)
{
    using Issue = TJwwCmdIssue;
    switch (issue) {
    case Issue::NotACommand:
        return sayIn(in, Text::CheckIssueNotACommand);
    case Issue::Spacing:
        return sayIn(in, Text::CheckIssueSpacing);
    case Issue::WrongCount:
        return sayIn(in, Text::CheckIssueWrongCount);
    case Issue::BadNumber:
        return sayIn(in, Text::CheckIssueBadNumber);
    case Issue::OutOfRange:
        return sayIn(in, Text::CheckIssueOutOfRange);
    case Issue::MissingQuote:
        return sayIn(in, Text::CheckIssueMissingQuote);
    case Issue::EmptyLine:
        return sayIn(in, Text::CheckIssueEmptyLine);
    case Issue::BlankText:
        return sayIn(in, Text::CheckIssueBlankText);
    case Issue::MissingText:
        return sayIn(in, Text::CheckIssueMissingText);
    case Issue::IncompleteDim:
        return sayIn(in, Text::CheckIssueIncompleteDim);
    case Issue::AfterEnd:
        return sayIn(in, Text::CheckIssueAfterEnd);
    case Issue::NoFinalLineBreak:
        return sayIn(in, Text::CheckIssueNoFinalLineBreak);
    case Issue::EmptyFile:
        return sayIn(in, Text::CheckIssueEmptyFile);
    case Issue::Utf16:
        return sayIn(in, Text::CheckIssueUtf16);
    case Issue::BadUtf8:
        return sayIn(in, Text::CheckIssueBadUtf8);
    case Issue::Utf8WithoutMark:
        return sayIn(in, Text::CheckIssueUtf8WithoutMark);
    case Issue::BadAnsi:
        return sayIn(in, Text::CheckIssueBadAnsi);
    }
    // Reached only by a value with no case above; the parameter in has no effect on this answer.
    return CommandIssueText(issue);
}

// One reading gives the scan, and the result leaves by one of three ways: the single finding for
// the host's records, the JSON object, or text lines. No sink is passed, since only the scan's
// counts and problems matter here. A Failure from the reading passes through to the caller.
CheckReport checkCommandFile(const std::string& path, bool json, const std::string& name)
{
    const CommandFileRead read = readCommandFile(path, nullptr);
    const std::string& shown = name.empty() ? path : name;
    const TJwwCommandScan& scan = read.scan;
    // This must come before the other reports: hostRecords is set only when the scan has problems,
    // and those would otherwise be listed one by one. The exit code is therefore 1 here without
    // looking at the count.
    if (read.hostRecords) {
        if (json) {
            const Json report = {
                {"file", shown},
                {"encoding", encodingName(scan.Encoding)},
                {"lines", scan.Lines},
                {"commands", 0},
                {"problemCount", 1},
                {"problems",
                 Json::array({{{"line", 0}, {"reason", sayIn(Language::English, Text::CheckHostRecords).text}}})}};
            return {formatJson(report), 1};
        }
        return {shown + ": " + say(Text::CheckHostRecords).text + "\n", 1};
    }
    // ProblemCount can exceed the number of problems held in the list. With a count of 120 and 100
    // entries, 20 are unlisted. The size is cast so that the subtraction stays signed.
    const std::int64_t unlisted = scan.ProblemCount - static_cast<std::int64_t>(scan.Problems.size());
    const int exitCode = scan.ProblemCount > 0 ? 1 : 0;
    if (json) {
        Json problems = Json::array();
        // Only the problems held are listed; problemCount below still gives the full number, so a
        // reader of the JSON can tell that some are left out.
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
        out += issueReason(p.Issue, language());
        out += '\n';
    }
    if (unlisted > 0)
        out += shown + ": " + sayCount(unlisted, Text::CheckMoreOne, Text::CheckMoreMany).text + "\n";
    const std::string problems =
        scan.ProblemCount == 0 ? say(Text::CheckNoProblem).text
                               : sayCount(scan.ProblemCount, Text::CheckProblemsOne, Text::CheckProblemsMany).text;
    // The summary is written even when there are no findings, so the text report is never empty.
    out += shown + ": " +
           say(Text::CheckCount, sayCount(scan.Lines, Text::CheckLinesOne, Text::CheckLinesMany).text,
               sayCount(scan.Commands, Text::CheckCommandsOne, Text::CheckCommandsMany).text, problems)
               .text +
           "\n";
    return {out, exitCode};
}

} // namespace jgtool
