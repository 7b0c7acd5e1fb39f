// "run": a transformation tried as the host runs it. A fresh folder (by
// default with a Japanese name with a blank in it, as program folders often
// have) holds the selection as JWC_TEMP.TXT, the program and the files
// named on its command line, and jgtool itself; the program runs there, and
// afterwards the exchange file tells what the host would do: carry out
// commands (checked, and counted by what they add), or find its own records
// and treat the run as cancelled.
#include "run/Run.h"

#include "check/Check.h"
#include "common/Jgtool.h"
#include "platform/process/Process.h"
#include "svg/SvgCommand.h"
#include <JwwGaibu/JwwCommands.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace jgtool {

namespace {

namespace fs = std::filesystem;

std::string utf8(const fs::path& path)
{
    return platform::ToUtf8(path.u16string());
}

fs::path pathOf(const std::string& text)
{
    return fs::path(platform::FromUtf8(text));
}

std::string readBytes(const fs::path& path)
{
    std::string bytes;
    if (!platform::ReadFileBytes(path.u16string(), bytes))
        return {};
    return bytes;
}

int processNumber()
{
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// A new folder of its own in the system's temporary folder.
fs::path newWorkFolder()
{
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        throw Failure{say(Text::RunNoTemporaryFolder, ec.message()), kExitOutput};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            base / ("jgtool-run-" + std::to_string(processNumber()) + "-" + std::to_string(counter++));
        if (fs::create_directory(folder, ec))
            return folder;
    }
    throw Failure{say(Text::RunCannotMakeFolderIn, utf8(base)), kExitOutput};
}

void copyInto(const fs::path& from, const fs::path& folder)
{
    std::error_code ec;
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw Failure{say(Text::RunCannotCopy, utf8(from), utf8(folder), ec.message()), kExitOutput};
}

// A time limit as it was given: "60", "0.5".
std::string secondsText(double seconds)
{
    std::ostringstream out;
    out << std::setprecision(6) << seconds;
    return out.str();
}

// The first lines of a program's output, for the report.
std::string firstLines(const std::string& text, int most)
{
    std::string out;
    std::istringstream in(text);
    std::string line;
    int n = 0, total = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++total;
        if (n < most) {
            out += "  " + line + "\n";
            ++n;
        }
    }
    if (total > n)
        out += "  " + sayCount(total - n, Text::RunMoreLine, Text::RunMoreLines).text + "\n";
    return out;
}

// A program's output as text: lines that are valid UTF-8 as they are,
// others decoded from the ANSI code page (a batch file's echo, a script's
// print on Japanese Windows).
std::string legible(std::string_view bytes)
{
    std::string text;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
        const std::string_view line = bytes.substr(0, end);
        if (platform::ValidUtf8Length(line) == line.size()) {
            text += line;
        } else {
            std::u16string units;
            platform::AppendAnsiAsUtf16(line, units);
            platform::AppendUtf16AsUtf8(units, text);
        }
        bytes.remove_prefix(end);
    }
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Why the program could not be started, in words that say what to do, in
// the language given (the JSON report's is English).
std::string whyNotStarted(Language in, const platform::ProcessResult& process, const std::string& program)
{
    const std::string name = utf8(pathOf(program).filename());
    switch (process.problem) {
    case platform::StartProblem::NotFound:
        return sayIn(in, Text::RunNotFound, program);
    case platform::StartProblem::NotAProgram:
        return sayIn(in, Text::RunNotAProgram, name);
    case platform::StartProblem::NoInterpreter:
        return sayIn(in, Text::RunNoInterpreter, name, process.interpreter);
    default: {
        // The system's reason, in the system's language, may hold "%1"
        // for the file's name.
        std::string error = process.error;
        for (std::size_t at; (at = error.find("%1")) != std::string::npos;)
            error.replace(at, 2, name);
        return name + ": " + (error.empty() ? sayIn(in, Text::RunNoReason).text : error);
    }
    }
}

// What the commands of the result add when the host carries them out,
// counted by kind in kind order.
std::vector<std::pair<std::string, int>> addedByKind(const fs::path& selection, const fs::path& result)
{
    TJGdata host;
    host.OpenTempFile(selection.u16string());
    TJGdata drawing;
    TJwwCommandScan scan;
    ReplayCommandFile(result.u16string(), drawing, HostAttrOf(host), scan);
    std::map<int, int> counts;
    for (const TJwwEntNo& e : drawing.Order())
        ++counts[e.yn];
    std::vector<std::pair<std::string, int>> kinds;
    for (const auto& [yn, n] : counts)
        kinds.emplace_back(kindName(static_cast<TJwwEntKind>(yn)), n);
    return kinds;
}

} // namespace

RunReport runTransformation(const RunOptions& options, const std::string& self)
{
    if (options.command.empty())
        throw Failure{say(Text::RunNoProgram), kExitUsage};
    if (!(options.timeout >= 0))
        throw Failure{say(Text::RunTimeoutNegative), kExitUsage};

    const std::string original = options.selection.empty() ? std::string(builtInSample()) : [&] {
        std::string bytes;
        if (!platform::ReadFileBytes(existingFile(options.selection), bytes))
            throw Failure{say(Text::CannotRead, options.selection), kExitUsage};
        return bytes;
    }();

    // The program's folder, and beside it (never in it) the run's own
    // files: the selection as given and the program's output.
    const fs::path work = newWorkFolder();
    struct Cleanup {
        fs::path path;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanWork{work};
    fs::path folder = work / fs::path(u"外部変形 テスト");
    if (!options.keep.empty()) {
        folder = pathOf(options.keep);
        std::error_code ec;
        if (fs::exists(folder, ec) && !fs::is_empty(folder, ec))
            throw Failure{say(Text::RunKeepNotEmpty, options.keep), kExitUsage};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw Failure{say(Text::RunCannotMakeFolder, utf8(folder), ec.message()), kExitOutput};
    struct RemoveUnlessKept {
        fs::path path;
        bool keep;
        ~RemoveUnlessKept()
        {
            std::error_code ec;
            if (!keep)
                fs::remove_all(path, ec);
        }
    } cleanFolder{folder, !options.keep.empty()};

    const fs::path exchange = folder / "JWC_TEMP.TXT";
    const fs::path selection = work / "JWC_TEMP (before).TXT";
    for (const fs::path& p : {exchange, selection}) {
        if (!platform::WriteFileAtomically(p.u16string(), original))
            throw Failure{say(Text::CannotWrite, utf8(p)), kExitOutput};
    }

    // The program, and every file named on its command line, beside the
    // exchange file, as a transformation program and its scripts sit; the
    // program by its full path, the others by their names.
    // The program is found as the system's command prompt finds it: a file
    // named (on Windows also "layers" for layers.bat), else on PATH.
    std::vector<std::string> command = options.command;
    platform::ProcessResult notFound;
    notFound.problem = platform::StartProblem::NotFound;
    const std::string local = platform::FindProgram(command[0], false);
    if (local.empty()) {
        const std::string onPath = platform::FindProgram(command[0], true);
        if (!onPath.empty())
            command[0] = onPath;
    } else {
        copyInto(pathOf(local), folder);
        command[0] = utf8(fs::absolute(folder / pathOf(local).filename()));
    }
    const bool programFound = !local.empty() || command[0] != options.command[0];
    for (std::size_t k = 1; k < command.size(); ++k) {
        const fs::path given = pathOf(command[k]);
        if (!fs::is_regular_file(given, ec))
            continue;
        copyInto(given, folder);
        command[k] = utf8(given.filename());
    }
    // jgtool itself, for scripts that look for it beside them or in JGTOOL.
    const fs::path tool = pathOf(self);
    if (!fs::exists(folder / tool.filename(), ec))
        copyInto(tool, folder);
    const std::string toolInFolder = utf8(fs::absolute(folder / tool.filename()));

    // Every jgtool the program runs also appends its messages to this file,
    // for those it says in a window no one sees.
    const fs::path out = work / "stdout.txt", err = work / "stderr.txt", log = work / "messages.txt";
    const platform::ProcessResult process =
        programFound
            ? platform::RunProcess(command, utf8(folder), {{"JGTOOL", toolInFolder}, {"JGTOOL_MESSAGES", utf8(log)}},
                                   utf8(out), utf8(err), options.timeout)
            : notFound;
    const std::string stdoutText = legible(readBytes(out)), stderrText = legible(readBytes(err));
    const std::vector<std::string> messages = linesOf(legible(readBytes(log)));

    // What the host finds.
    enum class Found { Written, Untouched, Missing } found = Found::Written;
    if (!fs::is_regular_file(exchange, ec))
        found = Found::Missing;
    else if (readBytes(exchange) == original)
        found = Found::Untouched;
    CheckReport check{"", 0};
    std::vector<std::pair<std::string, int>> adds;
    if (found == Found::Written) {
        // The findings by the file's own name, as the program knows it.
        check = checkCommandFile(utf8(exchange), options.json, "JWC_TEMP.TXT");
        adds = addedByKind(selection, exchange);
    }
    if (!options.svg.empty())
        drawSvg(SvgRequest{utf8(selection), found == Found::Missing ? std::string() : utf8(exchange), options.svg,
                           found != Found::Missing});

    const bool failed = !process.started || process.crashed || process.timedOut || process.exitCode != 0;
    const int exitCode = failed ? kExitProgramFailed : (found == Found::Missing || check.exitCode != 0) ? 1 : 0;
    const char* foundName = found == Found::Written ? "written" : found == Found::Untouched ? "untouched" : "missing";

    std::string commandLine;
    for (const std::string& a : options.command) {
        commandLine += commandLine.empty() ? "" : " ";
        commandLine += a.find_first_of(" \t") == std::string::npos && !a.empty() ? a : "\"" + a + "\"";
    }

    if (options.json) {
        Json added = Json::object();
        for (const auto& [kind, n] : adds)
            added[kind] = n;
        Json report = {
            {"command", options.command},
            {"folder", utf8(folder)},
            {"kept", !options.keep.empty()},
            {"started", process.started},
            {"exitCode", process.started && !process.crashed && !process.timedOut ? Json(process.exitCode) : Json()},
            {"crashed", process.crashed},
            {"timedOut", process.timedOut},
            {"error", process.started ? process.error : whyNotStarted(Language::English, process, options.command[0])},
            {"stdout", stdoutText},
            {"stderr", stderrText},
            {"messages", messages},
            {"exchangeFile", foundName},
            {"check", found == Found::Written ? Json::parse(check.output) : Json()},
            {"adds", added},
            {"result", exitCode}};
        return {formatJson(report), exitCode};
    }

    const auto line = [](const Said& said) { return said.text + "\n"; };
    std::string text = line(say(Text::RunReportCommand, commandLine));
    text += line(say(options.keep.empty() ? Text::RunReportFolderRemoved : Text::RunReportFolderKept, utf8(folder)));
    if (!process.started)
        text += line(say(Text::RunCouldNotStart, whyNotStarted(language(), process, options.command[0])));
    else if (process.timedOut)
        text += line(say(Text::RunTimedOut, secondsText(options.timeout)));
    else if (process.crashed)
        text += line(say(Text::RunCrashed, process.error));
    else
        text += line(say(Text::RunExitCode, std::to_string(process.exitCode)));
    if (!stdoutText.empty())
        text += line(say(Text::RunStandardOutput)) + firstLines(stdoutText, 10);
    if (!stderrText.empty())
        text += line(say(Text::RunStandardError)) + firstLines(stderrText, 10);
    if (!messages.empty()) {
        std::string listed;
        for (const std::string& m : messages)
            listed += m + "\n";
        text += line(say(Text::RunMessages)) + firstLines(listed, 20);
    }
    switch (found) {
    case Found::Untouched:
        text += line(say(Text::RunLeftAsWritten));
        break;
    case Found::Missing:
        text += line(say(Text::RunMissing));
        break;
    case Found::Written: {
        text += line(say(Text::RunWrittenBack));
        text += firstLines(check.output, 20);
        // Kind names are data: the same in every language.
        std::string added;
        for (const auto& [kind, n] : adds)
            added += (added.empty() ? "" : ", ") + kind + " " + std::to_string(n);
        text += line(added.empty() ? say(Text::RunAddsNothing) : say(Text::RunAdds, added));
        break;
    }
    }
    return {text, exitCode};
}

} // namespace jgtool
