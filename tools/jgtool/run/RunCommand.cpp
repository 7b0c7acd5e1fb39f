// "run" on the command line: its options before "--", the program and its
// arguments after it, and the report printed.
#include "run/Run.h"

#include "common/Jgtool.h"

#include <cctype>
#include <cmath>
#include <memory>

namespace jgtool {

namespace {

// Seconds; a time longer than a number holds, written as a number or as
// "inf", is no limit.
double timeoutSeconds(const std::string& text)
{
    std::string lower;
    for (const char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "inf" || lower == "infinity")
        return HUGE_VAL;
    double seconds = 0;
    const TypedNumber read = typedReal(text, seconds);
    if (read == TypedNumber::NotNumber || !(seconds >= 0))
        throw Failure{"--timeout: '" + text + "' is not a number of seconds", kExitUsage};
    return seconds;
}

// Words before "--" that jgtool does not take: an unknown option is named;
// a program (and its arguments) belongs after "--", so the message shows
// the command line in the right order.
void misplaced(const std::vector<std::string>& extras, const std::vector<std::string>& afterDashes)
{
    if (extras.empty())
        return;
    std::string words;
    for (const std::string& w : extras)
        words += (words.empty() ? "" : " ") + w;
    if (extras.front().starts_with("-"))
        throw Failure{std::string("The following argument") + (extras.size() == 1 ? " was" : "s were") +
                          " not expected: " + words + " (see jgtool --help)",
                      kExitUsage};
    for (const std::string& w : afterDashes)
        words += " " + w;
    throw Failure{"run: the program goes after --: jgtool run [OPTIONS] -- PROGRAM [ARGS...], as in: jgtool run -- " +
                      words,
                  kExitUsage};
}

} // namespace

Command addRunCommand(CLI::App& app)
{
    struct Arguments {
        RunOptions options;
        std::string timeout;
    };
    auto a = std::make_shared<Arguments>();
    auto* run = app.add_subcommand(
        "run", "Try a transformation program as the host runs it: jgtool run [OPTIONS] -- PROGRAM [ARGS...]");
    run->add_option("--selection", a->options.selection,
                    "The exchange file the program starts from (default: the built-in sample, a small "
                    "floor plan)")
        ->type_name("FILE");
    run->add_option("--keep", a->options.keep, "Lay the program's folder out in DIR (new or empty) and keep it")
        ->type_name("DIR");
    run->add_option("--svg", a->options.svg, "Draw before and after into OUT.svg")->type_name("OUT.svg");
    run->add_option("--timeout", a->timeout, "End the program after S seconds (default 60; 0: no limit)")
        ->type_name("S");
    run->add_flag("--json", a->options.json, "Print the report as JSON");
    // Words before "--" that are no option: said below, with the order to give.
    run->allow_extras();
    run->footer(
        "Makes a fresh folder, named 外部変形 テスト unless --keep names one, puts the selection there as "
        "JWC_TEMP.TXT, copies beside it PROGRAM and every file named among ARGS (they run by their names), and "
        "jgtool itself (also named in the environment variable JGTOOL), and runs PROGRAM with ARGS in that folder, as "
        "Windows starts it (a .js by cscript //nologo, a .bat by "
        "cmd /c, a .py by py or python, a .ps1 by PowerShell; a bare name as the command prompt finds it). "
        "Then reports the exit code, the program's output, whether JWC_TEMP.TXT was written back or left as the "
        "host wrote it (the host then treats the run as cancelled), check's findings and what the commands add, "
        "by kind, and the messages of every jgtool that PROGRAM ran (through the file named in JGTOOL_MESSAGES). "
        "Exit codes: 0 the program ended and the file holds clean commands or is untouched; 1 check "
        "found problems, or the file is gone; 2 bad invocation; 3 the program failed, crashed or ran past the "
        "time limit. The folder is removed unless --keep.");
    return {run,
            [a, run] {
                misplaced(run->remaining(), a->options.command);
                if (!a->timeout.empty())
                    a->options.timeout = timeoutSeconds(a->timeout);
                const RunReport report = runTransformation(a->options, platform::ToUtf8(platform::ExecutablePath()));
                writeStdout(report.output);
                return report.exitCode;
            },
            [a](std::vector<std::string> command) { a->options.command = std::move(command); }};
}

} // namespace jgtool
