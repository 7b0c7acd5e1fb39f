// "read" and "dump" on the command line: the options, and the output
// written to standard output or to a file replaced atomically.
#include "read/Read.h"

#include <cstdio>
#include <memory>

namespace jgtool {

namespace {

struct ReadArguments {
    std::string file = "JWC_TEMP.TXT", out, encoding = "utf8", commands;
    bool lines = false, tsv = false;
    CLI::Option* fileOption = nullptr;
};

// file is read unless commands names a command file to replay.
int printDrawing(const std::string& file, const std::string* selection, const std::string& commands,
                 const ReadArguments& a)
{
    ReplayedCommands replayed;
    if (!commands.empty()) {
        replayed = replayCommandFile(commands, selection);
    } else {
        replayed.drawing = std::make_unique<TJGdata>();
        loadExchangeFile(file, *replayed.drawing);
        replayed.report = replayed.drawing->ReadReport();
    }
    const TJGdata& jg = *replayed.drawing;
    const ReadForm form = a.lines ? ReadForm::Lines : a.tsv ? ReadForm::Tsv : ReadForm::Document;
    const TextOut encoding = a.encoding == "utf16"  ? TextOut::Utf16
                             : a.encoding == "ansi" ? TextOut::Ansi
                                                    : TextOut::Utf8;
    ReadOutput output(jg, replayed.report, form, encoding);
    if (a.out.empty()) {
        for (bool more = true; more;) {
            std::string_view block;
            more = output.next(block);
            writeStdout(block);
        }
    } else if (!platform::WriteFileAtomically(platform::FromUtf8(a.out),
                                              [&](std::string_view& next) { return output.next(next); })) {
        throw Failure{"cannot write " + a.out, kExitOutput};
    }
    for (const std::string& message : output.lost)
        printNote(message);
    return 0;
}

} // namespace

Command addReadCommand(CLI::App& app)
{
    auto a = std::make_shared<ReadArguments>();
    auto* read =
        app.add_subcommand("read", "Print the drawing and every entity of FILE as JSON or tab-separated lines");
    a->fileOption = read->add_option("FILE", a->file, "The exchange file (default: JWC_TEMP.TXT in the current folder)")
                        ->type_name("");
    read->add_option("--commands", a->commands,
                     "Print what the command file CMDFILE adds when the host carries it out, starting from FILE's "
                     "header and writing attributes (without FILE: from the defaults)")
        ->type_name("CMDFILE");
    auto* linesFlag = read->add_flag("--lines", a->lines, "JSON Lines: the drawing's settings, then one entity a line");
    read->add_flag("--tsv", a->tsv, "One tab-separated line for the drawing, then one for each entity")
        ->excludes(linesFlag);
    read->add_option("--encoding", a->encoding,
                     "utf8 (the default, no mark), utf16 (little-endian with the mark) "
                     "or ansi (the ANSI code page)")
        ->check(CLI::IsMember({"utf8", "utf16", "ansi"}))
        ->type_name("ENC");
    read->add_option("-o,--output", a->out, "Write to OUT, replaced atomically, instead of standard output")
        ->type_name("OUT");
    read->footer("Prints the format version, the read report (encoding, lines, the lines that fit no record, "
                 "undecodable bytes, UTF-8 without its mark), the drawing's header, the host's writing attributes, "
                 "the layer tables, the indicated points and every entity in drawing order with its kind, list "
                 "index, attributes and fields (a text's box too), as docs/scripting.md describes them. With "
                 "--commands, the entities that CMDFILE adds, in the same forms, and the command file's lines in "
                 "the read report. With --encoding ansi, a "
                 "character that the code page cannot hold is written as a \\u escape in JSON, and as ? in "
                 "tab-separated lines, named on standard error.");
    return {read, [read, a] {
                if (read->count("--output") > 0 && a->out.empty())
                    throw Failure{"--output: the file name is empty", kExitUsage};
                if (read->count("--commands") > 0 && a->commands.empty())
                    throw Failure{"--commands: the file name is empty", kExitUsage};
                return printDrawing(a->file, a->fileOption->count() > 0 ? &a->file : nullptr, a->commands, *a);
            }};
}

Command addDumpCommand(CLI::App& app)
{
    auto file = std::make_shared<std::string>();
    auto* dump = app.add_subcommand("dump", "The same as read FILE: the whole model as one JSON document");
    dump->add_option("FILE", *file, "The exchange file")->required()->type_name("");
    return {dump, [file] { return printDrawing(*file, nullptr, {}, ReadArguments{}); }};
}

} // namespace jgtool
