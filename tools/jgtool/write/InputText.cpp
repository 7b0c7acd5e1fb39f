// "write": the operations read line by line, in the encoding their mark
// names (UTF-8 or UTF-16), in UTF-8 without one, or in the ANSI code page
// when asked; each line carried out as it comes, so that a million entity
// lines never lie in memory as text.
#include "write/Write.h"

#include "platform/Utf8.h"
#include "write/Script.h"

#include <algorithm>
#include <cstdint>

namespace jgtool {

namespace {

// The 1-based column of a byte offset: characters, not bytes.
std::size_t columnOf(std::string_view text, std::size_t offset)
{
    return platform::Utf8Characters(text.substr(0, std::min(offset, text.size()))) + 1;
}

} // namespace

void runOperations(TJGdata& jg, const std::function<std::ptrdiff_t(char*, std::size_t)>& read, const std::string& label,
                   const WriteOptions& options)
{
    Script script(jg, options.polylines, options.observer);
    std::int64_t lineNo = 0;
    // "LABEL:LINE:COLUMN: reason": the position as editors and scripts read
    // it, the same in every language, before the reason in the user's.
    auto fail = [&](std::size_t column, Said reason) {
        reason.text.insert(0, label + ":" + std::to_string(lineNo) + ":" + std::to_string(column) + ": ");
        throw Failure{std::move(reason), kExitUsage, true};
    };
    platform::TextReadInfo info;
    const platform::TextEncoding withoutMark =
        options.ansi ? platform::TextEncoding::Ansi : platform::TextEncoding::Utf8;
    const bool complete = platform::ReadTextInput(read, withoutMark, info, [&](const platform::TextInputLine& line) {
        lineNo = line.number();
        if (line.undecodable()) {
            if (info.encoding == platform::TextEncoding::Ansi)
                fail(1, say(Text::WriteNotAnsi));
            fail(line.charactersBeforeUndecodable() + 1, say(Text::WriteNotUtf8));
        }
        const std::string_view text = line.utf8();
        if (!script.line(text))
            fail(columnOf(text, script.errorOffset), std::move(script.error));
    });
    if (!complete)
        throw Failure{say(Text::CannotRead, label), kExitUsage};
    script.finish();
}

} // namespace jgtool
