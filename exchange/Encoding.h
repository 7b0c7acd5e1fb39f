// The encoding in which a file was read, as the library names it.
#pragma once

#include "JwwGaibu.h"
#include "platform/Platform.h"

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
