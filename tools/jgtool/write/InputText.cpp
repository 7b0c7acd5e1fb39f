// "write": the operations read line by line, in the encoding their mark
// names (UTF-8 or UTF-16), in UTF-8 without one, or in the ANSI code page
// when asked; each line carried out as it comes, so that a million entity
// lines never lie in memory as text.
#include "write/Write.h"

#include "write/Script.h"

#include <algorithm>
#include <cstdint>

namespace jgtool {

namespace {

// The 1-based column of a byte offset: characters, not bytes.
std::size_t columnOf(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t column = 1;
    for (std::size_t k = 0; k < offset; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

} // namespace

void runOperations(TJGdata& jg, const std::function<std::ptrdiff_t(char*, std::size_t)>& read, const std::string& label,
                   const WriteOptions& options)
{
    Script script(jg, options.polylines, options.observer);
    std::int64_t lineNo = 0;
    auto fail = [&](std::size_t column, const std::string& reason) {
        throw Failure{label + ":" + std::to_string(lineNo) + ":" + std::to_string(column) + ": " + reason, kExitUsage,
                      true};
    };
    platform::TextReadInfo info;
    const platform::TextEncoding withoutMark =
        options.ansi ? platform::TextEncoding::Ansi : platform::TextEncoding::Utf8;
    const bool complete = platform::ReadTextInput(read, withoutMark, info, [&](const platform::TextInputLine& line) {
        lineNo = line.number();
        if (line.undecodable()) {
            if (info.encoding == platform::TextEncoding::Ansi)
                fail(1, "bytes that make no character in the ANSI code page");
            fail(line.charactersBeforeUndecodable() + 1,
                 "bytes that are not UTF-8 (give --encoding ansi for the ANSI code page, or save the operations in "
                 "UTF-8)");
        }
        const std::string_view text = line.utf8();
        if (!script.line(text))
            fail(columnOf(text, script.errorOffset), script.error);
    });
    if (!complete)
        throw Failure{"cannot read " + label, kExitUsage};
    script.finish();
}

} // namespace jgtool
