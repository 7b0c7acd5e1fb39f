// Running a program on Windows: CreateProcessW with the wide command line,
// in a job object, so that a time limit ends everything it started; a
// script by the interpreter of its kind, as the system starts it.
#include "platform/process/Process.h"

#include "platform/Platform.h"

#include <windows.h>

#include <filesystem>

namespace platform {

namespace {

// One argument quoted as the C runtime splits a command line: backslashes
// are literal except before a quotation mark.
std::wstring quoteArgument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (arg[i] == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        out += arg[i];
    }
    out += L'"';
    return out;
}

std::wstring wide(const std::string& utf8)
{
    const std::u16string text = platform::FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

HANDLE openForChild(const std::string& name, bool write)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(write ? wide(name).c_str() : L"NUL", write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string systemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? platform::ToUtf8(std::u16string(text, text + wcslen(text))) : "";
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

std::wstring environmentValue(const wchar_t* name)
{
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::vector<std::wstring> split(const std::wstring& list)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(L';', start), list.size());
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    return text;
}

std::string utf8Of(const std::filesystem::path& path)
{
    return platform::ToUtf8(path.u16string());
}

bool isFile(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// How the system starts a file of program's kind: the interpreter and the
// arguments before the file; an empty interpreter: the file itself.
struct Starter {
    std::wstring interpreter;
    std::wstring options;
    bool batch = false; // cmd: the file and its arguments in one quoted command
};
Starter starterFor(const std::string& program)
{
    const std::wstring ext = lower(std::filesystem::path(wide(program)).extension().wstring());
    if (ext == L".js" || ext == L".jse" || ext == L".vbs" || ext == L".vbe" || ext == L".wsf")
        return {L"cscript.exe", L"//nologo"};
    if (ext == L".bat" || ext == L".cmd")
        return {L"cmd.exe", L"/d /s /c", true};
    if (ext == L".py")
        return {FindProgram("py.exe", true).empty() ? L"python.exe" : L"py.exe", L""};
    if (ext == L".ps1")
        return {L"powershell.exe", L"-NoProfile -ExecutionPolicy Bypass -File"};
    return {};
}

} // namespace

std::string FindProgram(const std::string& program, bool onPath)
{
    namespace fs = std::filesystem;
    const fs::path name(wide(program));
    if (program.empty() || (onPath && (name.has_parent_path() || name.has_root_name())))
        return {};
    std::vector<std::wstring> extensions;
    if (name.has_extension())
        extensions.push_back(L"");
    std::wstring pathext = environmentValue(L"PATHEXT");
    if (pathext.empty())
        pathext = L".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC";
    for (const std::wstring& e : split(pathext))
        extensions.push_back(e);
    std::vector<fs::path> folders;
    if (onPath) {
        for (const std::wstring& f : split(environmentValue(L"PATH")))
            folders.emplace_back(f);
    } else {
        folders.emplace_back();
    }
    for (const fs::path& folder : folders) {
        for (const std::wstring& e : extensions) {
            const fs::path candidate = folder / fs::path(name.native() + e);
            if (isFile(candidate))
                return utf8Of(candidate);
        }
    }
    return {};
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
    const Starter starter = starterFor(command[0]);
    std::wstring line;
    for (const std::string& a : command)
        line += (line.empty() ? L"" : L" ") + quoteArgument(wide(a));
    if (starter.batch) // with /s, cmd takes what lies between the outer quotation marks as it is
        line = starter.interpreter + L" " + starter.options + L" \"" + line + L"\"";
    else if (!starter.interpreter.empty())
        line = starter.interpreter + L" " + (starter.options.empty() ? L"" : starter.options + L" ") + line;
    result.interpreter = platform::ToUtf8(std::u16string(starter.interpreter.begin(), starter.interpreter.end()));
    for (const auto& [name, value] : environment)
        ::SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());

    HANDLE in = openForChild({}, false), out = openForChild(stdoutFile, true), err = openForChild(stderrFile, true);
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job)
        ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring where = wide(folder);
    const BOOL created =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                         where.c_str(), &startup, &process);
    const DWORD createError = created ? 0 : ::GetLastError();
    for (HANDLE h : {in, out, err}) {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    if (!created) {
        result.error = systemMessage(createError);
        switch (createError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            result.problem = starter.interpreter.empty() ? StartProblem::NotFound : StartProblem::NoInterpreter;
            break;
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
            result.problem = StartProblem::NotAProgram;
            break;
        default:
            result.problem = StartProblem::Other;
        }
        if (job)
            ::CloseHandle(job);
        return result;
    }
    if (job)
        ::AssignProcessToJobObject(job, process.hProcess);
    ::ResumeThread(process.hThread);
    ::CloseHandle(process.hThread);
    result.started = true;

    // A limit beyond the longest wait (about 49 days) is no limit: a larger
    // number does not convert to a DWORD.
    const double ms = timeoutSeconds * 1000;
    const DWORD wait = ms > 0 && ms < INFINITE ? static_cast<DWORD>(ms) : INFINITE;
    if (::WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        result.timedOut = true;
    } else {
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        // An unhandled exception ends a program with its NTSTATUS code.
        if ((code & 0xF0000000u) == 0xC0000000u) {
            result.crashed = true;
            char text[64];
            wsprintfA(text, "ended by exception 0x%08lX", static_cast<unsigned long>(code));
            result.error = text;
        } else {
            result.exitCode = static_cast<int>(code);
        }
    }
    ::CloseHandle(process.hProcess);
    if (job)
        ::CloseHandle(job); // ends whatever the program left running
    return result;
}

} // namespace platform
