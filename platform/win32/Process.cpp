// Running a program on Windows: CreateProcessW with the wide command line,
// in a job object, so that a time limit ends everything it started.
#include "platform/process/Process.h"

#include "platform/Platform.h"

#include <windows.h>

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

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const std::string& stdoutFile, const std::string& stderrFile, double timeoutSeconds)
{
    ProcessResult result;
    if (command.empty()) {
        result.error = "no program";
        return result;
    }
    std::wstring line;
    for (const std::string& a : command)
        line += (line.empty() ? L"" : L" ") + quoteArgument(wide(a));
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
