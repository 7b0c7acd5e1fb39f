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
    std::optional<std::string> text;
    int low, high; // the accepted range besides -1, which keeps
    int* target;
};

int parseOverride(const Override& o)
{
    const std::string& s = *o.text;
    int value = 0;
    const TypedNumber read = typedInt(s, value);
    if (read == TypedNumber::NotNumber)
        throw Failure{std::string(o.name) + ": '" + s + "' is not a whole number", kExitUsage};
    if (read == TypedNumber::OutOfRange || (value != -1 && (value < o.low || value > o.high)))
        throw Failure{std::string(o.name) + ": " + s + " is outside " + std::to_string(o.low) + ".." +
                          std::to_string(o.high) + " (or -1 to keep each entity's own)",
                      kExitUsage};
    return value;
}

struct EmitArguments {
    std::string file, out;
    EmitOptions options;
    bool noInit = false;
    std::vector<Override> overrides;
};

int emitFile(EmitArguments& a, const CLI::App& command)
{
    for (const Override& o : a.overrides) {
        if (o.text)
            *o.target = parseOverride(o);
    }
    a.options.init = !a.noInit;
    const TJwwOverrides& o = a.options.overrides;
    if (o.SolidCol != -1 && o.Col != 10)
        throw Failure{"--scol applies only with --col 10", kExitUsage};
    if (o.Col == 10 && o.SolidCol == -1)
        throw Failure{"--col 10 gives solids the RGB value of --scol: give it", kExitUsage};
    if (command.count("--output") > 0 && a.out.empty())
        throw Failure{"--output: the file name is empty", kExitUsage};

    TJGdata jg;
    loadExchangeFile(a.file, jg);
    const std::string bytes = emitCommands(jg, a.options);
    if (a.out.empty())
        writeStdout(bytes);
    else if (!platform::WriteFileAtomically(platform::FromUtf8(a.out), bytes))
        throw Failure{"cannot write " + a.out, kExitOutput};
    return 0;
}

} // namespace

Command addStatsCommand(CLI::App& app)
{
    auto file = std::make_shared<std::string>();
    auto* stats = app.add_subcommand("stats", "Print counts of FILE as JSON");
    stats->add_option("FILE", *file, "The exchange file")->required()->type_name("");
    stats->footer("Prints the number of lines, of blank lines and of lines that fit no record (with the numbers "
                  "of the first 20 of them), the entities per kind, the polylines and the layers the entities "
                  "use.");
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
    auto* check =
        app.add_subcommand("check", "Report the lines of a command file that are no command the library writes");
    check->add_option("FILE", a->file, "The command file: an exchange file as SaveTempFile writes it")
        ->required()
        ->type_name("");
    check->add_flag("--json", a->json, "Print the findings as JSON");
    check->footer("Reads FILE as the host will and prints FILE:LINE: reason for every line that is no command the "
                  "library writes (a number in another form, an extra blank, a text header without its text, a "
                  "line after hq ...), and FILE: reason for what the bytes say against the byte-order mark (bytes "
                  "that are not UTF-8 after the UTF-8 mark, UTF-8 without the mark, UTF-16) and a missing line "
                  "break at the end; then a count. When FILE is the exchange file as the host wrote it (its header "
                  "records, such as the scales and the paper size, and no comment or hq), the program wrote "
                  "nothing back and the host treats the file as cancelled: one line says so instead. Exit code 0 "
                  "when there is nothing to report, 1 when there is.");
    return {check, [a] {
                const CheckReport report = checkCommandFile(a->file, a->json);
                writeStdout(report.output);
                return report.exitCode;
            }};
}

Command addEmitCommand(CLI::App& app)
{
    auto a = std::make_shared<EmitArguments>();
    auto* emit = app.add_subcommand("emit", "Re-emit every entity of FILE as the host's commands");
    emit->add_option("FILE", a->file, "The exchange file")->required()->type_name("");
    emit->add_flag("--polylines", a->options.polylines,
                   "Use S_EntAllp: the lines of each polyline come last, between its start and end");
    emit->add_flag("--no-init", a->noInit,
                   "Leave out S_Init: the writer then starts from what the reader left and may leave out the "
                   "first attribute commands");
    TJwwOverrides& o = a->options.overrides;
    namespace records = jww::records;
    constexpr int kAny = 2147483647;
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
    const char* const descriptions[] = {
        "Layer group 0-15",
        "Layer 0-15",
        "Colour in the host's numbering (points and marks: point colour; 10: solids take --scol)",
        "Line type in the host's numbering",
        "Line width 0-30000",
        "Text colour: texts become style 0 with their own sizes",
        "Text code 0-8",
        "Solid RGB value 0-16777215 (red + green*256 + blue*65536), with --col 10",
    };
    for (std::size_t k = 0; k < a->overrides.size(); ++k)
        emit->add_option(a->overrides[k].name, a->overrides[k].text, descriptions[k])->type_name("N");
    emit->add_option("-o,--output", a->out, "Write to OUT, replaced atomically, instead of standard output")
        ->type_name("OUT");
    emit->footer("Reads FILE, forgets the working attributes that the reader left (S_Init), runs S_EntAll with "
                 "the overrides and writes the command lines as SaveTempFile would: CR LF after each line, "
                 "UTF-8 with the mark when FILE was UTF-8, else the ANSI code page, and \"hq\" when there is "
                 "no line. An override of -1, the default, keeps each entity's own value. Widths are written "
                 "only when the host sent a line width; blocks are never written.");
    return {emit, [a, emit] { return emitFile(*a, *emit); }};
}

} // namespace jgtool
