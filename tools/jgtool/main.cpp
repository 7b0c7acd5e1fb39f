// jgtool: look into an exchange file, try a re-emission without the host,
// and give scripts in any language the selection and the commands.
//
//   jgtool read [FILE]     the drawing and its entities as JSON, JSON Lines or tab-separated lines
//   jgtool read --commands CMDFILE [FILE]   the entities a command file adds, in the same forms
//   jgtool write [OPS]     operations carried out and saved into the exchange file as commands
//   jgtool transform STEPS the selection moved, rotated, mirrored or scaled and saved as commands
//   jgtool run -- PROGRAM  a transformation program tried as the host runs it
//   jgtool dump FILE       the same as read FILE
//   jgtool emit FILE       the commands that S_EntAll (or S_EntAllp) writes
//   jgtool stats FILE      counts of lines, entities, polylines and layers
//   jgtool check FILE      the lines of a command file that are no command
//   jgtool svg IN          a picture of the selection, and of what a command file adds (beside or over it)
//
// Exit codes: 0 done; 1 the result could not be written (check: problems
// found); 2 bad invocation, bad operations, or an input file that is missing
// or cannot be read; 3 (run) the program failed. Every failure is one line
// on standard error.
#include "Jgtool.h"
#include "exchange/Records.h"
#include <JwwGaibu/MyFunc.h>

#include <CLI/CLI.hpp>

#include "Script.h"
#include "Svg.h"
#include "Transform.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace jgtool;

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
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) || ptr != end)
        throw Failure{std::string(o.name) + ": '" + s + "' is not a whole number", kExitUsage};
    if (ec == std::errc::result_out_of_range || (value != -1 && (value < o.low || value > o.high)))
        throw Failure{std::string(o.name) + ": " + s + " is outside " + std::to_string(o.low) + ".." +
                          std::to_string(o.high) + " (or -1 to keep each entity's own)",
                      kExitUsage};
    return value;
}

void writeStdout(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw Failure{"cannot write standard output", kExitOutput};
}

// CLI11 may spread a message over several lines; the tool says it in one.
std::string oneLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

int run(int argc, char** argv)
{
    CLI::App app{"Looks into an exchange file of the CAD host and tries a re-emission without the host.", "jgtool"};
    app.require_subcommand(1);
    // --version needs no command (CLI11 handles it before the requirement).
    app.set_version_flag("--version", "jgtool " JGTOOL_VERSION, "Print jgtool's version and exit");
    // Options begin with "-" everywhere: on Windows a "/" begins a path too.
    app.allow_windows_style_options(false);
    app.footer("Exit codes: 0 done, 1 the output could not be written (check: problems found), 2 bad invocation or "
               "unreadable FILE.");

    std::string file;
    std::string readFile = "JWC_TEMP.TXT", readOut, readEncoding = "utf8";
    bool lines = false, tsv = false;
    auto* read =
        app.add_subcommand("read", "Print the drawing and every entity of FILE as JSON or tab-separated lines");
    auto* readFileOption =
        read->add_option("FILE", readFile, "The exchange file (default: JWC_TEMP.TXT in the current folder)")
            ->type_name("");
    std::string readCommands;
    read->add_option("--commands", readCommands,
                     "Print what the command file CMDFILE adds when the host carries it out, starting from FILE's "
                     "header and writing attributes (without FILE: from the defaults)")
        ->type_name("CMDFILE");
    auto* linesFlag = read->add_flag("--lines", lines, "JSON Lines: the drawing's settings, then one entity a line");
    read->add_flag("--tsv", tsv, "One tab-separated line for the drawing, then one for each entity")
        ->excludes(linesFlag);
    read->add_option("--encoding", readEncoding,
                     "utf8 (the default, no mark), utf16 (little-endian with the mark) "
                     "or ansi (the ANSI code page)")
        ->check(CLI::IsMember({"utf8", "utf16", "ansi"}))
        ->type_name("ENC");
    read->add_option("-o,--output", readOut, "Write to OUT, replaced atomically, instead of standard output")
        ->type_name("OUT");
    read->footer("Prints the format version, the read report (encoding, lines, the lines that fit no record, "
                 "undecodable bytes, UTF-8 without its mark), the drawing's header, the host's writing attributes, "
                 "the layer tables, the indicated points and every entity in drawing order with its kind, list "
                 "index, attributes and fields (a text's box too), as docs/scripting.md describes them. With "
                 "--commands, the entities that CMDFILE adds, in the same forms, and the command file's lines in "
                 "the read report. With --encoding ansi, a "
                 "character that the code page cannot hold is written as a \\u escape in JSON, and as ? in "
                 "tab-separated lines, named on standard error.");

    auto* dump = app.add_subcommand("dump", "The same as read FILE: the whole model as one JSON document");
    dump->add_option("FILE", file, "The exchange file")->required()->type_name("");

    std::string ops, writeTo = "JWC_TEMP.TXT", writeEncoding = "utf8";
    WriteOptions writeOptions;
    bool dryRun = false;
    auto* write =
        app.add_subcommand("write", "Carry out operations, one a line, and save the commands into the exchange file");
    write->add_option("OPS", ops, "The operations (default: standard input, also given as -)")->type_name("");
    write->add_option("--to", writeTo, "The exchange file (default: JWC_TEMP.TXT in the current folder)")
        ->type_name("FILE");
    write->add_flag("--polylines", writeOptions.polylines,
                    "Write runs of entity lines as S_EntAllp does: polylines whole, between pl and #");
    write
        ->add_option("--encoding", writeEncoding,
                     "utf8 (the default) or ansi: the encoding of OPS without a byte-order mark (with one, UTF-8 "
                     "or UTF-16 as the mark says)")
        ->check(CLI::IsMember({"utf8", "ansi"}))
        ->type_name("ENC");
    write->add_flag("--dry-run", dryRun, "Print the bytes that would be saved, and leave FILE as it is");
    std::string operationList;
    for (const std::string& line : operationSignatures())
        operationList += "\n  " + line;
    write->footer("Reads FILE, calls S_Init, carries out each line of OPS and saves the commands into FILE as "
                  "SaveTempFile saves them (in the encoding FILE was read in, hq when there is none, atomically). "
                  "A line that begins with { is JSON: {\"op\": \"S_Col\", \"col\": 3, \"mode\": 0}, or an "
                  "entity as read prints it. Any other line is plain: the operation's name and its values in "
                  "order, S_Col 3 0, S_Text 0 10 20 1 0 \"text\" (a quotation mark inside a text written twice), "
                  "or an entity as read --tsv prints it. Entities on consecutive lines are written as S_EntAll "
                  "writes a drawing that holds just them. On the first bad line, OPS:LINE:COLUMN: reason, exit "
                  "code 2 and FILE left as it was. The operations:" +
                  operationList);

    const TransformCommand transform(app);

    auto* stats = app.add_subcommand("stats", "Print counts of FILE as JSON");
    stats->add_option("FILE", file, "The exchange file")->required()->type_name("");
    stats->footer("Prints the number of lines, of blank lines and of lines that fit no record (with the numbers "
                  "of the first 20 of them), the entities per kind, the polylines and the layers the entities "
                  "use.");

    bool json = false;
    auto* check =
        app.add_subcommand("check", "Report the lines of a command file that are no command the library writes");
    check->add_option("FILE", file, "The command file: an exchange file as SaveTempFile writes it")
        ->required()
        ->type_name("");
    check->add_flag("--json", json, "Print the findings as JSON");
    check->footer("Reads FILE as the host will and prints FILE:LINE: reason for every line that is no command the "
                  "library writes (a number in another form, an extra blank, a text header without its text, a "
                  "line after hq ...), and FILE: reason for what the bytes say against the byte-order mark (bytes "
                  "that are not UTF-8 after the UTF-8 mark, UTF-8 without the mark, UTF-16) and a missing line "
                  "break at the end; then a count. When FILE is the exchange file as the host wrote it (its header "
                  "records, such as the scales and the paper size, and no comment or hq), the program wrote "
                  "nothing back and the host treats the file as cancelled: one line says so instead. Exit code 0 "
                  "when there is nothing to report, 1 when there is.");

    SvgRequest svgRequest;
    std::string svgWidth;
    auto* svg = app.add_subcommand("svg", "Draw the selection of an exchange file as SVG");
    svg->add_option("IN", file, "The exchange file as the host wrote it")->required()->type_name("");
    auto* resultOption = svg->add_option("--result", svgRequest.result,
                                         "A command file: draw what it adds, beside the selection or over it")
                             ->type_name("CMDFILE");
    svg->add_flag("--overlay", svgRequest.overlay,
                  "With --result: one panel, the selection in light grey and what CMDFILE adds over it in colour")
        ->needs(resultOption);
    svg->add_option("--width", svgWidth,
                    "The picture's width in pixels, 200 to 100000 (default " + std::to_string(kSvgDefaultWidth) +
                        ": it fits a browser window of 1200)")
        ->type_name("PX");
    svg->add_option("-o,--output", svgRequest.out, "Write to OUT, replaced atomically, instead of standard output")
        ->type_name("OUT.svg");
    svg->footer("Draws every entity of IN with y up: lines and polylines, circles, arcs (flattened and tilted), "
                "texts at their size and direction in their font, dimensions, points, marks, solids filled with "
                "their colour, blocks as a square with their name; colours as the host shows them on a white "
                "sheet, line types as dashes, widths; the paper outline and the selection area when IN gives "
                "them. The frame holds the selection area and the entities; texts are as large as the host draws "
                "them (size on paper times their layer group's scale) and stand out of the frame rather than "
                "shrink the drawing. With --result, what the commands of CMDFILE add when the host carries them "
                "out: in a second panel at the same scale (before and after side by side), or with --overlay in "
                "colour over the selection in grey, so that a moved or replaced entity shows where it was and "
                "where it is. When CMDFILE is the exchange file as the host wrote it (the program wrote nothing "
                "back), the picture says that nothing is added and that the host treats the file as cancelled.");

    EmitOptions options;
    std::string out;
    auto* emit = app.add_subcommand("emit", "Re-emit every entity of FILE as the host's commands");
    emit->add_option("FILE", file, "The exchange file")->required()->type_name("");
    emit->add_flag("--polylines", options.polylines,
                   "Use S_EntAllp: the lines of each polyline come last, between its start and end");
    bool noInit = false;
    emit->add_flag("--no-init", noInit,
                   "Leave out S_Init: the writer then starts from what the reader left and may leave out the "
                   "first attribute commands");
    TJwwOverrides& o = options.overrides;
    namespace records = jww::records;
    constexpr int kAny = 2147483647;
    std::vector<Override> overrides = {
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
    for (std::size_t k = 0; k < overrides.size(); ++k)
        emit->add_option(overrides[k].name, overrides[k].text, descriptions[k])->type_name("N");
    emit->add_option("-o,--output", out, "Write to OUT, replaced atomically, instead of standard output")
        ->type_name("OUT");
    emit->footer("Reads FILE, forgets the working attributes that the reader left (S_Init), runs S_EntAll with "
                 "the overrides and writes the command lines as SaveTempFile would: CR LF after each line, "
                 "UTF-8 with the mark when FILE was UTF-8, else the ANSI code page, and \"hq\" when there is "
                 "no line. An override of -1, the default, keeps each entity's own value. Widths are written "
                 "only when the host sent a line width; blocks are never written.");

    // A first argument that is no option and no command would otherwise be
    // reported as a missing command.
    RunOptions runOptions;
    std::string timeoutText;
    auto* runCommand = app.add_subcommand(
        "run", "Try a transformation program as the host runs it: jgtool run [OPTIONS] -- PROGRAM [ARGS...]");
    runCommand
        ->add_option("--selection", runOptions.selection,
                     "The exchange file the program starts from (default: the built-in sample, a small "
                     "floor plan)")
        ->type_name("FILE");
    runCommand->add_option("--keep", runOptions.keep, "Lay the program's folder out in DIR (new or empty) and keep it")
        ->type_name("DIR");
    runCommand->add_option("--svg", runOptions.svg, "Draw before and after into OUT.svg")->type_name("OUT.svg");
    runCommand->add_option("--timeout", timeoutText, "End the program after S seconds (default 60; 0: no limit)")
        ->type_name("S");
    runCommand->add_flag("--json", runOptions.json, "Print the report as JSON");
    runCommand->footer(
        "Makes a fresh folder, named 外部変形 テスト unless --keep names one, puts the selection there as "
        "JWC_TEMP.TXT, copies beside it PROGRAM and every file named among ARGS (they run by their names), and "
        "jgtool itself (also named in the environment variable JGTOOL), and runs PROGRAM with ARGS in that folder. "
        "Then reports the exit code, the program's output, whether JWC_TEMP.TXT was written back or left as the "
        "host wrote it (the host then treats the run as cancelled), check's findings and what the commands add, "
        "by kind. Exit codes: 0 the program ended and the file holds clean commands or is untouched; 1 check "
        "found problems, or the file is gone; 2 bad invocation; 3 the program failed, crashed or ran past the "
        "time limit. The folder is removed unless --keep.");

    static constexpr std::string_view kCommands[] = {"read", "write", "transform", "run", "check",
                                                     "dump", "emit",  "stats",     "svg"};
    if (argc > 1 && argv[1][0] != '-' &&
        std::find(std::begin(kCommands), std::end(kCommands), argv[1]) == std::end(kCommands))
        throw Failure{"unknown command '" + std::string(argv[1]) +
                          "' (read, write, transform, run, check, dump, emit, stats or svg; see jgtool --help)",
                      kExitUsage};
    // run: everything after "--" is the program's, never jgtool's options.
    if (argc > 1 && std::string_view(argv[1]) == "run") {
        for (int k = 2; k < argc; ++k) {
            if (std::string_view(argv[k]) == "--") {
                runOptions.command.assign(argv + k + 1, argv + argc);
                argc = k;
                break;
            }
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        writeStdout(app.help());
        return 0;
    } catch (const CLI::CallForVersion& e) {
        writeStdout(std::string(e.what()) + "\n");
        return 0;
    } catch (const CLI::ParseError& e) {
        throw Failure{oneLine(e.what()) + " (see jgtool --help)", kExitUsage};
    }

    if (read->parsed() || dump->parsed()) {
        if (read->parsed() && read->count("--output") > 0 && readOut.empty())
            throw Failure{"--output: the file name is empty", kExitUsage};
        if (read->parsed() && read->count("--commands") > 0 && readCommands.empty())
            throw Failure{"--commands: the file name is empty", kExitUsage};
        ReplayedCommands replayed;
        if (read->parsed() && !readCommands.empty()) {
            replayed = replayCommandFile(readCommands, readFileOption->count() > 0 ? &readFile : nullptr);
        } else {
            replayed.drawing = std::make_unique<TJGdata>();
            loadExchangeFile(read->parsed() ? readFile : file, *replayed.drawing);
            replayed.report = replayed.drawing->ReadReport();
        }
        const TJGdata& jg = *replayed.drawing;
        const ReadForm form = lines ? ReadForm::Lines : tsv ? ReadForm::Tsv : ReadForm::Document;
        const TextOut encoding = readEncoding == "utf16"  ? TextOut::Utf16
                                 : readEncoding == "ansi" ? TextOut::Ansi
                                                          : TextOut::Utf8;
        ReadOutput output(jg, replayed.report, form, encoding);
        if (readOut.empty()) {
            for (bool more = true; more;) {
                std::string_view block;
                more = output.next(block);
                writeStdout(block);
            }
        } else if (!platform::WriteFileAtomically(platform::FromUtf8(readOut),
                                                  [&](std::string_view& next) { return output.next(next); })) {
            throw Failure{"cannot write " + readOut, kExitOutput};
        }
        for (const std::string& message : output.lost)
            std::fprintf(stderr, "jgtool: %s\n", message.c_str());
        return 0;
    }
    if (runCommand->parsed()) {
        if (!timeoutText.empty()) {
            char* end = nullptr;
            runOptions.timeout = std::strtod(timeoutText.c_str(), &end);
            if (end == timeoutText.c_str() || *end != '\0' || !(runOptions.timeout >= 0))
                throw Failure{"--timeout: '" + timeoutText + "' is not a number of seconds", kExitUsage};
        }
        const RunReport report = runTransformation(runOptions, platform::ToUtf8(platform::ExecutablePath()));
        writeStdout(report.output);
        return report.exitCode;
    }
    if (write->parsed()) {
        if (writeTo.empty())
            throw Failure{"--to: the file name is empty", kExitUsage};
        TJGdata jg;
        loadExchangeFile(writeTo, jg);
        jg.S_Init();
        writeOptions.ansi = writeEncoding == "ansi";
        if (ops.empty() || ops == "-") {
#if defined(_WIN32)
            _setmode(_fileno(stdin), _O_BINARY);
#endif
            runOperations(
                jg,
                [](char* buffer, std::size_t size) {
                    const std::size_t n = std::fread(buffer, 1, size, stdin);
                    return n == 0 && std::ferror(stdin) ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(n);
                },
                "stdin", writeOptions);
        } else {
            platform::FileReader reader(existingFile(ops));
            if (!reader.isOpen())
                throw Failure{"cannot read " + ops, kExitUsage};
            runOperations(
                jg, [&](char* buffer, std::size_t size) { return reader.read(buffer, size); }, ops, writeOptions);
        }
        if (dryRun)
            writeStdout(jg.SaveTempBytes());
        else if (!jg.SaveTempFile(platform::FromUtf8(writeTo)))
            throw Failure{"cannot write " + writeTo, kExitOutput};
        else if (const std::int64_t lost = jg.SaveReport().Unencodable; lost > 0)
            std::fprintf(stderr, "jgtool: %s: %lld character%s that the ANSI code page cannot hold written as ?\n",
                         writeTo.c_str(), static_cast<long long>(lost), lost == 1 ? "" : "s");
        return 0;
    }
    if (transform.parsed())
        return transform.run();
    if (stats->parsed()) {
        writeStdout(formatJson(fileStats(file)));
        return 0;
    }
    if (check->parsed()) {
        const CheckReport report = checkCommandFile(file, json);
        writeStdout(report.output);
        return report.exitCode;
    }
    if (svg->parsed()) {
        if (svg->count("--output") > 0 && svgRequest.out.empty())
            throw Failure{"--output: the file name is empty", kExitUsage};
        if (svg->count("--result") > 0 && svgRequest.result.empty())
            throw Failure{"--result: the file name is empty", kExitUsage};
        if (svg->count("--width") > 0) {
            const char* end = svgWidth.data() + svgWidth.size();
            const auto [ptr, ec] = std::from_chars(svgWidth.data(), end, svgRequest.width);
            if (svgWidth.empty() || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
                throw Failure{"--width: '" + svgWidth + "' is not a whole number of pixels", kExitUsage};
            if (ec != std::errc() || svgRequest.width < 200 || svgRequest.width > 100000)
                throw Failure{"--width: " + svgWidth + " is outside 200..100000", kExitUsage};
        }
        svgRequest.in = file;
        drawSvg(svgRequest);
        return 0;
    }

    for (const Override& o : overrides) {
        if (o.text)
            *o.target = parseOverride(o);
    }
    options.init = !noInit;
    if (o.SolidCol != -1 && o.Col != 10)
        throw Failure{"--scol applies only with --col 10", kExitUsage};
    if (o.Col == 10 && o.SolidCol == -1)
        throw Failure{"--col 10 gives solids the RGB value of --scol: give it", kExitUsage};
    if (emit->count("--output") > 0 && out.empty())
        throw Failure{"--output: the file name is empty", kExitUsage};

    TJGdata jg;
    loadExchangeFile(file, jg);
    const std::string bytes = emitCommands(jg, options);
    if (out.empty())
        writeStdout(bytes);
    else if (!platform::WriteFileAtomically(platform::FromUtf8(out), bytes))
        throw Failure{"cannot write " + out, kExitOutput};
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // The arguments as UTF-8 from the wide command line, which keeps every
    // character of a file name whatever the code page; the output byte for
    // byte, as on every other system.
    std::vector<std::string> utf8;
    for (int i = 0; i <= ParamCount(); ++i)
        utf8.push_back(platform::ToUtf8(ParamStr(i)));
    std::vector<char*> wideArgv;
    for (std::string& arg : utf8)
        wideArgv.push_back(arg.data());
    argc = static_cast<int>(wideArgv.size());
    argv = wideArgv.data();
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        return run(argc, argv);
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s%s\n", f.plain ? "" : "jgtool: ", f.message.c_str());
        return f.exitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jgtool: %s\n", oneLine(e.what()).c_str());
        return 1;
    }
}
