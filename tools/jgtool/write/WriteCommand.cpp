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

struct WriteArguments {
    std::string ops, to = "JWC_TEMP.TXT", encoding = "utf8";
    WriteOptions options;
    bool dryRun = false;
};

int writeCommands(WriteArguments& a)
{
    if (a.to.empty())
        throw Failure{"--to: the file name is empty", kExitUsage};
    TJGdata jg;
    loadExchangeFile(a.to, jg);
    jg.S_Init();
    a.options.ansi = a.encoding == "ansi";
    if (a.ops.empty() || a.ops == "-") {
#if defined(_WIN32)
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        runOperations(
            jg,
            [](char* buffer, std::size_t size) {
                const std::size_t n = std::fread(buffer, 1, size, stdin);
                return n == 0 && std::ferror(stdin) ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(n);
            },
            "stdin", a.options);
    } else {
        platform::FileReader reader(existingFile(a.ops));
        if (!reader.isOpen())
            throw Failure{"cannot read " + a.ops, kExitUsage};
        runOperations(
            jg, [&](char* buffer, std::size_t size) { return reader.read(buffer, size); }, a.ops, a.options);
    }
    saveCommands(jg, a.to, a.dryRun);
    return 0;
}

} // namespace

Command addWriteCommand(CLI::App& app)
{
    auto a = std::make_shared<WriteArguments>();
    auto* write =
        app.add_subcommand("write", "Carry out operations, one a line, and save the commands into the exchange file");
    write->add_option("OPS", a->ops, "The operations (default: standard input, also given as -)")->type_name("");
    write->add_option("--to", a->to, "The exchange file (default: JWC_TEMP.TXT in the current folder)")
        ->type_name("FILE");
    write->add_flag("--polylines", a->options.polylines,
                    "Write runs of entity lines as S_EntAllp does: polylines whole, between pl and #");
    write
        ->add_option("--encoding", a->encoding,
                     "utf8 (the default) or ansi: the encoding of OPS without a byte-order mark (with one, UTF-8 "
                     "or UTF-16 as the mark says)")
        ->check(CLI::IsMember({"utf8", "ansi"}))
        ->type_name("ENC");
    write->add_flag("--dry-run", a->dryRun, "Print the bytes that would be saved, and leave FILE as it is");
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
    return {write, [a] { return writeCommands(*a); }};
}

} // namespace jgtool
