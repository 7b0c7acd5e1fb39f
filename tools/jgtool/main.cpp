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
#include <regex>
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
    // Breaks at the end go first; the loop below would otherwise turn them into trailing blanks.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    for (char& c : text) {
        // Each unit is replaced by itself, so a CR LF inside the message becomes two blanks.
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// The parser's finding in the user's language. The English text is the
// parser's own; the Japanese one is ours, from the forms the parser uses.
Failure parseFailure(const CLI::ParseError& e)
{
    const std::string what = oneLine(e.what());
    if (language() == Language::English)
        return {say(Text::ArgumentError, what), kExitUsage};
    struct Form {
        const char* pattern;
        Text text;
    };
    // The parser's English forms: data to match, not texts to show.
    static const Form forms[] = {
        {"The following argument was not expected: (.*)", Text::NotExpectedOne},               // data
        {"The following arguments were not expected: (.*)", Text::NotExpected},                // data
        {"A subcommand is required|Requires at least 1 subcommands.*", Text::CommandRequired}, // data
        {"(\\S+): \\d+ required \\S* ?missing", Text::NeedsValue},
        {"(.+) is required", Text::IsRequired},
        {"(\\S+) requires (\\S+)", Text::OptionRequires},
        {"(\\S+) excludes (\\S+)", Text::OptionExcludes},
        {"(\\S+): (.*) not in \\{(.*)\\}", Text::NotOneOf},
        {"Could not convert: (\\S+) = (.*)", Text::NotConvertible}, // data
    };
    for (const Form& form : forms) {
        std::smatch m;
        if (std::regex_match(what, m, std::regex(form.pattern)))
            return {say(form.text, m.size() > 1 ? m[1].str() : "", m.size() > 2 ? m[2].str() : "",
                        m.size() > 3 ? m[3].str() : ""),
                    kExitUsage};
    }
    return {say(Text::ArgumentError, what), kExitUsage};
}

// Columns on a terminal: a half-width character (IsHankaku, as the host
// counts a text's width) takes one, any other two.
std::size_t columnsOf(std::string_view utf8)
{
    const std::u16string text = platform::FromUtf8(utf8);
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::u16string_view c = std::u16string_view(text).substr(i, 1);
        if (SurrogateKind(c) != 2) // not the second half of a pair
            columns += IsHankaku(c) ? 1 : 2;
    }
    return columns;
}

// CLI11's help, with its option column counted in columns rather than in
// bytes, so that Japanese words in it keep the descriptions in line.
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option(const CLI::Option* opt, bool positional) const override
    {
        const std::string name = "  " + make_option_name(opt, positional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        const std::string indent(column_width_, ' ');
        std::string out = name;
        const std::size_t columns = columnsOf(name);
        if (!description.empty()) {
            out += columns >= column_width_ ? "\n" + indent : std::string(column_width_ - columns, ' ');
            for (const char c : description) {
                out += c;
                if (c == '\n')
                    out += indent;
            }
        }
        return out + "\n";
    }
};

// The help's own words in the user's language. Set before the commands
// are added: they take the formatter and the help option from here.
void sayHelpInLanguage(CLI::App& app)
{
    const auto formatter = std::make_shared<HelpFormatter>();
    app.formatter(formatter);
    formatter->label("Usage", say(Text::HelpUsage));
    formatter->label("OPTIONS", say(Text::HelpOptionsWord));
    formatter->label("SUBCOMMAND", say(Text::HelpCommandWord));
    formatter->label("REQUIRED", say(Text::HelpRequired));
    formatter->label("Positionals", say(Text::HelpPositionals));
    formatter->label("Excludes", say(Text::HelpExcludes));
    formatter->label("Needs", say(Text::HelpNeeds));
    app.set_help_flag("-h,--help", say(Text::HelpFlag));
}

// The groups of the help, named by CLI11 as options and commands are
// added, in the user's language: once every command is added.
void sayGroupsInLanguage(CLI::App& app)
{
    for (CLI::Option* option : app.get_options()) {
        if (option->get_group() == "Options")
            option->group(say(Text::HelpOptions));
    }
    for (CLI::App* command : app.get_subcommands({})) {
        if (command->get_group() == "Subcommands")
            command->group(say(Text::HelpCommands));
        sayGroupsInLanguage(*command);
    }
}

int run(int argc, char** argv)
{
    CLI::App app{say(Text::ToolDescription), "jgtool"};
    sayHelpInLanguage(app);
    app.require_subcommand(1);
    // --version needs no command (CLI11 handles it before the requirement).
    app.set_version_flag("--version", "jgtool " JGTOOL_VERSION, say(Text::VersionFlag));
    // Options begin with "-" everywhere: on Windows a "/" begins a path too.
    app.allow_windows_style_options(false);
    app.footer(say(Text::ToolFooter));

    // In the order of the help text.
    const std::vector<Command> commands = {
        addReadCommand(app),  addDumpCommand(app), addWriteCommand(app), addTransformCommand(app), addStatsCommand(app),
        addCheckCommand(app), addSvgCommand(app),  addEmitCommand(app),  addRunCommand(app),
    };
    sayGroupsInLanguage(app);

    // A first argument that is no option and no command would otherwise be
    // reported as a missing command.
    const auto named = [&](std::string_view name) {
        return std::find_if(commands.begin(), commands.end(),
                            [&](const Command& c) { return c.app->get_name() == name; });
    };
    if (argc > 1 && named(argv[1]) != commands.end())
        setCommandName(argv[1]);
    if (argc > 1 && argv[1][0] != '-' && named(argv[1]) == commands.end())
        throw Failure{say(Text::UnknownCommand, argv[1]), kExitUsage};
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
        writeStdoutText(app.help());
        return 0;
    } catch (const CLI::CallForVersion& e) {
        writeStdoutText(std::string(e.what()) + "\n");
        return 0;
    } catch (const CLI::ParseError& e) {
        throw parseFailure(e);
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
        printFailure("jgtool: " + say(Text::UnexpectedFailure, oneLine(e.what())).text, arguments);
        return 1;
    }
}
