// The exchange file's text as the library reads and writes it: the encoding
// in which a file was read, as the library names it, and the lines that
// SaveTempFile writes.
#pragma once

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <span>
#include <string>

namespace jww {

inline TJwwEncoding EncodingOf(platform::TextEncoding e)
{
    switch (e) {
    case platform::TextEncoding::Utf8:
        return TJwwEncoding::Utf8;
    case platform::TextEncoding::Utf16LE:
        return TJwwEncoding::Utf16LE;
    case platform::TextEncoding::Utf16BE:
        return TJwwEncoding::Utf16BE;
    case platform::TextEncoding::Ansi:
        break;
    }
    return TJwwEncoding::Ansi;
}

// The lines that SaveTempFile writes: the queued commands, or the single
// line "hq" when there are none.
inline std::span<const std::u16string> SavedLines(const TJGdata& jg)
{
    static const std::u16string kEmptyBuffer[] = {u"hq"};
    const std::span<const std::u16string> lines = jg.Commands();
    return lines.empty() ? std::span<const std::u16string>(kEmptyBuffer) : lines;
}

} // namespace jww
