// "write" on the command line: the options, the operations from a file or
// standard input, and the commands saved, or printed with --dry-run.
#include "write/Write.h"

#include "write/Operations.h"

#include <cstdio>
#include <memory>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace jgtool {

namespace {

// Filled in by the command-line parser through pointers to these members, so the object has to
// stay at one address until the command runs.
struct WriteArguments {
    std::string ops, to = "JWC_TEMP.TXT", encoding = "utf8";
    WriteOptions options;
    bool dryRun = false;
};

int writeCommands(WriteArguments& a)
{
    if (a.to.empty())
        throw Failure{say(Text::EmptyFileName, "--to"), kExitUsage};
    TJGdata jg;
    loadExchangeFile(a.to, jg);
    // runOperations expects a model already read and started, so this comes after the load and
    // before the first operation.
    jg.S_Init();
    // Set here because the encoding text is known only once the command line has been parsed.
    a.options.ansi = a.encoding == "ansi";
    if (a.ops.empty() || a.ops == "-") {
#if defined(_WIN32)
        // Text mode would turn CR LF into LF and end the input at a Ctrl-Z byte.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        runOperations(
            jg,
            [](char* buffer, std::size_t size) {
                const std::size_t n = std::fread(buffer, 1, size, stdin);
                // fread gives 0 both at the end and on an error; -1 tells them apart. Bytes read
                // before an error are handed over first.
                return n == 0 && std::ferror(stdin) ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(n);
            },
            "stdin", a.options);
    } else {
        platform::FileReader reader(existingFile(a.ops));
        if (!reader.isOpen())
            throw Failure{say(Text::CannotRead, a.ops), kExitUsage};
        runOperations(
            jg, [&](char* buffer, std::size_t size) { return reader.read(buffer, size); }, a.ops, a.options);
    }
    // Reached only when every operation was accepted: a Failure thrown above leaves the exchange
    // file unsaved.
    saveCommands(jg, a.to, a.dryRun);
    return 0;
}

} // namespace

Command addWriteCommand(CLI::App& app)
{
    // Shared with the returned callback, whose copy keeps the option targets alive after this
    // function returns.
    auto a = std::make_shared<WriteArguments>();
    auto* write = app.add_subcommand("write", say(Text::WriteDescription));
    write->add_option("OPS", a->ops, say(Text::WriteOpsOption))->type_name("");
    write->add_option("--to", a->to, say(Text::WriteToOption))->type_name("FILE");
    write->add_flag("--polylines", a->options.polylines, say(Text::WritePolylinesOption));
    write->add_option("--encoding", a->encoding, say(Text::WriteEncodingOption))
        ->check(CLI::IsMember({"utf8", "ansi"}))
        ->type_name("ENC");
    write->add_flag("--dry-run", a->dryRun, say(Text::DryRunOption));
    // The operations are data: their names and parameters in every language.
    std::string operationList;
    for (const std::string& line : operationSignatures())
        operationList += "\n  " + line;
    write->footer(say(Text::WriteFooter, operationList));
    return {write, [a] { return writeCommands(*a); }};
}

} // namespace jgtool
