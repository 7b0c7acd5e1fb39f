// "read" and "dump" on the command line: the options, and the output
// written to standard output or to a file replaced atomically.
#include "read/Read.h"

#include <cstdio>
#include <memory>

namespace jgtool {

namespace {

// Option values that CLI11 writes into while parsing; a default stands when its option is absent.
// "dump" passes a fresh one, which means one JSON document in UTF-8 on standard output.
struct ReadArguments {
    std::string file = "JWC_TEMP.TXT", out, encoding = "utf8", commands;
    bool lines = false, tsv = false;
    // Its count tells a FILE that was typed from the default name in file, which the string alone
    // cannot show.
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
        // Kept beside the drawing so that both branches hand ReadOutput a report from the same
        // place.
        replayed.report = replayed.drawing->ReadReport();
    }
    const TJGdata& jg = *replayed.drawing;
    const ReadForm form = a.lines ? ReadForm::Lines : a.tsv ? ReadForm::Tsv : ReadForm::Document;
    const TextOut encoding = a.encoding == "utf16"  ? TextOut::Utf16
                             : a.encoding == "ansi" ? TextOut::Ansi
                                                    : TextOut::Utf8;
    // The output holds references to the drawing and the report, so replayed must live until the
    // last block is written.
    ReadOutput output(jg, replayed.report, form, encoding);
    if (a.out.empty()) {
        // next returns false together with the last bytes, so the block is written before more is
        // tested.
        for (bool more = true; more;) {
            std::string_view block;
            more = output.next(block);
            writeStdout(block);
        }
    } else if (!platform::WriteFileAtomically(platform::FromUtf8(a.out),
                                              [&](std::string_view& next) { return output.next(next); })) {
        throw Failure{say(Text::CannotWrite, a.out), kExitOutput};
    }
    // The list grows while blocks are encoded, so it is complete only after the loop or the file
    // write has ended.
    for (const Said& message : output.lost)
        printNote(message);
    return 0;
}

} // namespace

Command addReadCommand(CLI::App& app)
{
    // Shared because the options refer to these fields and the callback uses them after this
    // function has returned.
    auto a = std::make_shared<ReadArguments>();
    auto* read = app.add_subcommand("read", say(Text::ReadDescription));
    a->fileOption = read->add_option("FILE", a->file, say(Text::ReadFileOption))->type_name("");
    read->add_option("--commands", a->commands, say(Text::ReadCommandsOption))->type_name("CMDFILE");
    auto* linesFlag = read->add_flag("--lines", a->lines, say(Text::ReadLinesOption));
    read->add_flag("--tsv", a->tsv, say(Text::ReadTsvOption))->excludes(linesFlag);
    read->add_option("--encoding", a->encoding, say(Text::ReadEncodingOption))
        ->check(CLI::IsMember({"utf8", "utf16", "ansi"}))
        ->type_name("ENC");
    read->add_option("-o,--output", a->out, say(Text::OutputOption))->type_name("OUT");
    read->footer(say(Text::ReadFooter));
    return {read, [read, a] {
                // An empty name would otherwise count as no --output and send the drawing to
                // standard output.
                if (read->count("--output") > 0 && a->out.empty())
                    throw Failure{say(Text::EmptyFileName, "--output"), kExitUsage};
                if (read->count("--commands") > 0 && a->commands.empty())
                    throw Failure{say(Text::EmptyFileName, "--commands"), kExitUsage};
                // "read --commands c.txt" passes a null selection, so the replay starts from a
                // fresh drawing, not from JWC_TEMP.TXT.
                return printDrawing(a->file, a->fileOption->count() > 0 ? &a->file : nullptr, a->commands, *a);
            }};
}

Command addDumpCommand(CLI::App& app)
{
    auto file = std::make_shared<std::string>();
    auto* dump = app.add_subcommand("dump", say(Text::DumpDescription));
    dump->add_option("FILE", *file, say(Text::ExchangeFileOption))->required()->type_name("");
    return {dump, [file] { return printDrawing(*file, nullptr, {}, ReadArguments{}); }};
}

} // namespace jgtool
