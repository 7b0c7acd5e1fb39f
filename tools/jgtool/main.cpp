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
// on standard error (and in jgtool-error.txt beside a JWC_TEMP.TXT in the
// current folder; see common/Messages.cpp).
#include "check/Check.h"
#include "common/Command.h"
#include "common/Jgtool.h"
#include "read/Read.h"
#include "run/Run.h"
#include "svg/SvgCommand.h"
#include "transform/Transform.h"
#include "write/Write.h"
#include <JwwGaibu/MyFunc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace jgtool;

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

    // In the order of the help text.
    const std::vector<Command> commands = {
        addReadCommand(app),  addDumpCommand(app), addWriteCommand(app), addTransformCommand(app), addStatsCommand(app),
        addCheckCommand(app), addSvgCommand(app),  addEmitCommand(app),  addRunCommand(app),
    };

    // A first argument that is no option and no command would otherwise be
    // reported as a missing command.
    const auto named = [&](std::string_view name) {
        return std::find_if(commands.begin(), commands.end(),
                            [&](const Command& c) { return c.app->get_name() == name; });
    };
    if (argc > 1 && named(argv[1]) != commands.end())
        setCommandName(argv[1]);
    if (argc > 1 && argv[1][0] != '-' && named(argv[1]) == commands.end())
        throw Failure{"unknown command '" + std::string(argv[1]) +
                          "' (read, write, transform, run, check, dump, emit, stats or svg; see jgtool --help)",
                      kExitUsage};
    // Everything after "--" is the program's, never jgtool's options.
    if (argc > 1) {
        const auto command = named(argv[1]);
        if (command != commands.end() && command->takeArgumentsAfterDashes) {
            for (int k = 2; k < argc; ++k) {
                if (std::string_view(argv[k]) == "--") {
                    command->takeArgumentsAfterDashes(std::vector<std::string>(argv + k + 1, argv + argc));
                    argc = k;
                    break;
                }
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

    for (const Command& command : commands) {
        if (command.app->parsed())
            return command.run();
    }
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
    const std::vector<std::string> arguments(argv, argv + argc);
    try {
        return run(argc, argv);
    } catch (const Failure& f) {
        printFailure((f.plain ? "" : "jgtool: ") + f.message, arguments);
        return f.exitCode;
    } catch (const std::exception& e) {
        printFailure("jgtool: " + oneLine(e.what()), arguments);
        return 1;
    }
}
