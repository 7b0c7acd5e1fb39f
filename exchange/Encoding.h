// The encoding in which a text was read, as the library names it to its
// callers (the exchange file's read report, the command reader's scan).
#pragma once

#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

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

} // namespace jww
