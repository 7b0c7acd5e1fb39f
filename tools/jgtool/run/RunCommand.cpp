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
        throw Failure{say(Text::RunTimeoutNotSeconds, text), kExitUsage};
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
        throw Failure{say(extras.size() == 1 ? Text::NotExpectedOne : Text::NotExpected, words), kExitUsage};
    for (const std::string& w : afterDashes)
        words += " " + w;
    throw Failure{say(Text::RunProgramGoesAfter, words), kExitUsage};
}

} // namespace

Command addRunCommand(CLI::App& app)
{
    struct Arguments {
        RunOptions options;
        std::string timeout;
    };
    auto a = std::make_shared<Arguments>();
    auto* run = app.add_subcommand("run", say(Text::RunDescription));
    run->add_option("--selection", a->options.selection, say(Text::RunSelectionOption))->type_name("FILE");
    run->add_option("--keep", a->options.keep, say(Text::RunKeepOption))->type_name("DIR");
    run->add_option("--svg", a->options.svg, say(Text::RunSvgOption))->type_name("OUT.svg");
    run->add_option("--timeout", a->timeout, say(Text::RunTimeoutOption))->type_name("S");
    run->add_flag("--json", a->options.json, say(Text::RunJsonOption));
    // Words before "--" that are no option: said below, with the order to give.
    run->allow_extras();
    run->footer(say(Text::RunFooter));
    return {run,
            [a, run] {
                misplaced(run->remaining(), a->options.command);
                if (!a->timeout.empty())
                    a->options.timeout = timeoutSeconds(a->timeout);
                const RunReport report = runTransformation(a->options, platform::ToUtf8(platform::ExecutablePath()));
                // The report is text for people; with --json, data.
                if (a->options.json)
                    writeStdout(report.output);
                else
                    writeStdoutText(report.output);
                return report.exitCode;
            },
            [a](std::vector<std::string> command) { a->options.command = std::move(command); }};
}

} // namespace jgtool
