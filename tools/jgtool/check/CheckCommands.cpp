// "check", "stats" and "emit" on the command line: their options, and the
// report or the commands written out.
#include "check/Check.h"

#include "exchange/Records.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace jgtool {

namespace {

// One override option of "emit": the text as given, checked after parsing
// so that every bad number gets the same clear message.
struct Override {
    const char* name;
    // Stays empty when the option was not given; the target is then not written and keeps its
    // default.
    std::optional<std::string> text;
    int low, high; // the accepted range besides -1, which keeps
    // Points into the options of the EmitArguments that holds this entry, so it is valid only as
    // long as that object.
    int* target;
};

// Needs o.text to hold a value; emitFile tests that before the call. For a range from 0 to 15,
// "-1" and "15" are returned, while "-2" and "16" throw a Failure that names the option and its
// range.
int parseOverride(const Override& o)
{
    const std::string& s = *o.text;
    int value = 0;
    const TypedNumber read = typedInt(s, value);
    if (read == TypedNumber::NotNumber)
        throw Failure{say(Text::EmitNotWholeNumber, o.name, s), kExitUsage};
    // A number too large for an int gets the same message as one outside the option's range, and
    // its value is not looked at.
    if (read == TypedNumber::OutOfRange || (value != -1 && (value < o.low || value > o.high)))
        throw Failure{say(Text::EmitOutsideRange, o.name, s, std::to_string(o.low), std::to_string(o.high)),
                      kExitUsage};
    return value;
}

// Must not be copied once overrides is filled: the targets in the copy would still point into the
// first object's options.
struct EmitArguments {
    std::string file, out;
    EmitOptions options;
    bool noInit = false;
    std::vector<Override> overrides;
};

// All options are checked before the exchange file is loaded, so a bad one ends the call before
// anything is read or written.
int emitFile(EmitArguments& a, const CLI::App& command)
{
    for (const Override& o : a.overrides) {
        if (o.text)
            *o.target = parseOverride(o);
    }
    a.options.init = !a.noInit;
    const TJwwOverrides& o = a.options.overrides;
    // These two tests need the targets filled by the loop above. Together they let colour 10 and a
    // solid colour pass only as a pair: "--col 10 --scol 255" is accepted, either one alone is
    // refused. A typed -1 for --scol counts as not given.
    if (o.SolidCol != -1 && o.Col != 10)
        throw Failure{say(Text::EmitScolWithoutCol10), kExitUsage};
    if (o.Col == 10 && o.SolidCol == -1)
        throw Failure{say(Text::EmitCol10WithoutScol), kExitUsage};
    // An empty name means standard output further down, so an output option given with an empty
    // name must be told apart here by its count.
    if (command.count("--output") > 0 && a.out.empty())
        throw Failure{say(Text::EmptyFileName, "--output"), kExitUsage};

    TJGdata jg;
    loadExchangeFile(a.file, jg);
    // The bytes are complete before the output is opened, so a failure while loading leaves an
    // existing output file alone.
    const std::string bytes = emitCommands(jg, a.options);
    if (a.out.empty())
        writeStdout(bytes);
    else if (!platform::WriteFileAtomically(platform::FromUtf8(a.out), bytes))
        throw Failure{say(Text::CannotWrite, a.out), kExitOutput};
    return 0;
}

} // namespace

// The option writes into the string when the command line is parsed, after this function has
// returned. The shared pointer captured by the returned function keeps it alive until then.
Command addStatsCommand(CLI::App& app)
{
    auto file = std::make_shared<std::string>();
    auto* stats = app.add_subcommand("stats", say(Text::StatsDescription));
    stats->add_option("FILE", *file, say(Text::ExchangeFileOption))->required()->type_name("");
    stats->footer(say(Text::StatsFooter));
    return {stats, [file] {
                writeStdout(formatJson(fileStats(*file)));
                return 0;
            }};
}

Command addCheckCommand(CLI::App& app)
{
    struct Arguments {
        std::string file;
        bool json = false;
    };
    auto a = std::make_shared<Arguments>();
    auto* check = app.add_subcommand("check", say(Text::CheckDescription));
    check->add_option("FILE", a->file, say(Text::CheckFileOption))->required()->type_name("");
    check->add_flag("--json", a->json, say(Text::CheckJsonOption));
    check->footer(say(Text::CheckFooter));
    return {check, [a] {
                const CheckReport report = checkCommandFile(a->file, a->json);
                // The findings are text for people; with --json, data.
                if (a->json)
                    writeStdout(report.output);
                else
                    writeStdoutText(report.output);
                return report.exitCode;
            }};
}

Command addEmitCommand(CLI::App& app)
{
    auto a = std::make_shared<EmitArguments>();
    auto* emit = app.add_subcommand("emit", say(Text::EmitDescription));
    emit->add_option("FILE", a->file, say(Text::ExchangeFileOption))->required()->type_name("");
    emit->add_flag("--polylines", a->options.polylines, say(Text::EmitPolylinesOption));
    emit->add_flag("--no-init", a->noInit, say(Text::EmitNoInitOption));
    TJwwOverrides& o = a->options.overrides;
    namespace records = jww::records;
    // The largest 32-bit int: as an upper bound it leaves only the negative numbers other than -1
    // to refuse.
    constexpr int kAny = 2147483647;
    // The targets refer to the object that a owns on the heap, so they stay valid after this
    // function returns, as long as the returned function holds a.
    a->overrides = {
        {"--lgrp", {}, 0, records::kMaxLayerNumber, &o.LGrp},
        {"--lay", {}, 0, records::kMaxLayerNumber, &o.Lay},
        {"--col", {}, 0, kAny, &o.Col},
        {"--ltp", {}, 0, kAny, &o.Ltp},
        {"--wid", {}, 0, records::kMaxWidth, &o.Wid},
        {"--tcol", {}, 0, kAny, &o.TextCol},
        {"--mbs", {}, 0, records::kMaxTextCode, &o.TextCode},
        {"--scol", {}, 0, records::kMaxRgb, &o.SolidCol},
    };
    // Matched to a->overrides by position: an option added there needs its description at the same
    // place here, as the loop below indexes both with k.
    const Text descriptions[] = {
        Text::EmitLgrpOption, Text::EmitLayOption,  Text::EmitColOption, Text::EmitLtpOption,
        Text::EmitWidOption,  Text::EmitTcolOption, Text::EmitMbsOption, Text::EmitScolOption,
    };
    // Each option is bound to the text inside its vector element, so the vector must not grow or
    // be reassigned after this loop. Binding text and not an int leaves the number's checking to
    // parseOverride.
    for (std::size_t k = 0; k < a->overrides.size(); ++k)
        emit->add_option(a->overrides[k].name, a->overrides[k].text, say(descriptions[k]))->type_name("N");
    emit->add_option("-o,--output", a->out, say(Text::OutputOption))->type_name("OUT");
    emit->footer(say(Text::EmitFooter));
    return {emit, [a, emit] { return emitFile(*a, *emit); }};
}

} // namespace jgtool
