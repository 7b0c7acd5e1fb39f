// Running a program on POSIX systems: fork, a process group of its own so
// that a time limit ends everything it started, exec; a script that is not
// executable by the interpreter of its kind.
#include "platform/process/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace platform {

namespace {

// True only for a regular file; a symbolic link counts as what it points to, since stat follows
// it.
bool isFile(const std::string& name)
{
    struct stat info;
    return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The last dot counts only when it comes after the last slash: "tools/Run.PY" gives ".py", while
// "a.d/run" gives an empty string. Only A to Z are lowered, whatever the locale.
std::string lowerExtension(const std::string& name)
{
    const std::size_t slash = name.rfind('/'), dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

// The interpreter for a script that is not executable; empty: none known.
std::string interpreterFor(const std::string& program)
{
    // A bare name is left to the PATH search of execvp, and a file with execute permission is
    // started directly.
    if (program.find('/') == std::string::npos || ::access(program.c_str(), X_OK) == 0)
        return {};
    const std::string ext = lowerExtension(program);
    return ext == ".py" ? "python3" : ext == ".sh" ? "sh" : "";
}

} // namespace

std::string FindProgram(const std::string& program, bool onPath)
{
    if (!onPath)
        return isFile(program) ? program : std::string();
    if (program.empty() || program.find('/') != std::string::npos)
        return {};
    const char* path = std::getenv("PATH");
    // With PATH unset, two standard folders are searched instead.
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        // An empty entry in PATH means the current folder, so ":/usr/bin" tries "./name" first.
        const std::string name = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (isFile(name) && ::access(name.c_str(), X_OK) == 0)
            return name;
        // This must come before the prefix is removed: npos + 1 wraps to 0, and the last folder
        // would be tried forever.
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::string& stdoutFile, const std::string& stderrFile, double timeoutSeconds)
{
    ProcessResult result;
    if (command.empty()) {
        result.error = "no program";
        return result;
    }
    result.interpreter = interpreterFor(command[0]);
    std::vector<char*> argv;
    if (!result.interpreter.empty())
        argv.push_back(result.interpreter.data());
    // The array holds pointers into result.interpreter and command, so neither may change before
    // the exec. For a script it becomes, say, "python3", "./a.py", its arguments, and the null
    // that execvp needs at the end.
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe, closed on exec.
    int report[2];
    if (::pipe(report) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.error = std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return result;
    }
    if (pid == 0) {
        ::close(report[0]);
        ::setpgid(0, 0);
        const int in = ::open("/dev/null", O_RDONLY);
        // The output files are opened before chdir, so relative names start from the caller's
        // current folder, not from the program's.
        const int out = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(folder.c_str()) != 0) {
            // Saved first, because the write may change errno.
            const int e = errno;
            (void)!::write(report[1], &e, sizeof e);
            ::_exit(127);
        }
        // Changes only the child's copy of the environment, replacing variables of the same name.
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::execvp(argv[0], argv.data());
        const int e = errno;
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::setpgid(pid, pid); // as the child does: whichever runs first
    ::close(report[1]);
    // The read waits until the child either sends its errno or closes the pipe by a successful
    // exec, which gives 0 bytes. The parent's own write end has to be closed by then, or the read
    // would never see the end.
    int childErrno = 0;
    const bool execFailed =
        ::read(report[0], &childErrno, sizeof childErrno) == static_cast<ssize_t>(sizeof childErrno);
    ::close(report[0]);

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            result.error = std::strerror(errno);
            return result;
        }
        // Checked after waitpid, so a program found to have ended counts as ended even past the
        // deadline. With a limit of 0 the deadline is ignored.
        if (timeoutSeconds > 0 && std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.started = true;
            result.timedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Whatever the program left running in its group ends with it.
    ::kill(-pid, SIGKILL);
    // The pipe decides, not the exit status: a program may itself end with 127.
    if (execFailed) {
        result.error = std::strerror(childErrno);
        // ENOENT is put down to the interpreter when one was placed in front, otherwise to the
        // program.
        result.problem = childErrno == ENOENT
                             ? (result.interpreter.empty() ? StartProblem::NotFound : StartProblem::NoInterpreter)
                         : childErrno == EACCES || childErrno == ENOEXEC ? StartProblem::NotAProgram
                                                                         : StartProblem::Other;
        return result;
    }
    result.started = true;
    // After a signal there is no exit code, so exitCode keeps its 0 and callers must look at
    // crashed first.
    if (WIFSIGNALED(status)) {
        result.crashed = true;
        result.error = std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                       ::strsignal(WTERMSIG(status)) + ")";
    } else {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

} // namespace platform
