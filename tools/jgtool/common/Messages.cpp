// What jgtool says on standard error, kept where an author finds it when no
// console shows it: appended to the file that JGTOOL_MESSAGES names (jgtool
// run sets it for the program it tries), and, for a failure in a folder
// that holds JWC_TEMP.TXT (where a transformation runs), in
// jgtool-error.txt there.
#include "common/Jgtool.h"

#include <cstdio>
#include <cstdlib>

namespace jgtool {

namespace {

std::string& commandName()
{
    static std::string name;
    return name;
}

std::u16string environmentValue(const char16_t* name)
{
#if defined(_WIN32)
    const wchar_t* value = ::_wgetenv(reinterpret_cast<const wchar_t*>(name));
    return value ? std::u16string(reinterpret_cast<const char16_t*>(value)) : std::u16string();
#else
    const char* value = std::getenv(platform::ToUtf8(name).c_str());
    return value ? platform::FromUtf8(value) : std::u16string();
#endif
}

std::FILE* openToAppend(const std::u16string& name)
{
#if defined(_WIN32)
    return ::_wfopen(reinterpret_cast<const wchar_t*>(name.c_str()), L"ab");
#else
    return std::fopen(platform::ToUtf8(name).c_str(), "ab");
#endif
}

// "jgtool: reason" or a plain "ops.txt:1:8: reason", as the log says it:
// "jgtool write: reason".
std::string logLine(std::string_view printed)
{
    constexpr std::string_view prefix = "jgtool: ";
    if (printed.substr(0, prefix.size()) == prefix)
        printed.remove_prefix(prefix.size());
    const std::string& name = commandName();
    return (name.empty() ? std::string("jgtool: ") : "jgtool " + name + ": ") + std::string(printed);
}

void printLine(std::string_view line)
{
    platform::WriteStandard(stderr, std::string(line) + "\n", platform::StreamContent::Text);
    const std::u16string log = environmentValue(u"JGTOOL_MESSAGES");
    if (log.empty())
        return;
    if (std::FILE* f = openToAppend(log)) {
        // One write a line, so that lines of processes at work together stay whole.
        const std::string text = logLine(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace

void setCommandName(std::string name)
{
    commandName() = std::move(name);
}

void printNote(const Said& message)
{
    printLine("jgtool: " + message.text);
}

void printFailure(std::string_view line, const std::vector<std::string>& arguments)
{
    printLine(line);
    if (!platform::FileExists(u"JWC_TEMP.TXT"))
        return;
    std::string text(platform::kUtf8Mark);
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& a = arguments[k];
        text += k == 0 ? "" : " ";
        text += !a.empty() && a.find_first_of(" \t\"") == std::string::npos ? a : "\"" + a + "\"";
    }
    text += "\r\n" + std::string(line) + "\r\n";
    platform::WriteFileAtomically(u"jgtool-error.txt", text);
}

} // namespace jgtool
