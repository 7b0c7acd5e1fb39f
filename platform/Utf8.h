// One UTF-16 character as UTF-8, written where the caller has room: the one
// rule of the system's UTF-8 encoders, in which a surrogate pair is one
// character and a lone surrogate is U+FFFD. And the count of characters in
// UTF-8, by which positions in a line are told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The most bytes that one unit of UTF-16 takes in UTF-8 (a pair, two units,
// takes four).
inline constexpr std::size_t kUtf8PerUnit = 3;

// Writes the character at text[i] at p, advances i past it (two units for a
// pair) and returns the end of what it wrote.
inline char* PutUtf8(char* p, std::u16string_view text, std::size_t& i)
{
    std::uint32_t cp = text[i++];
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        if (cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00u);
        else
            cp = 0xFFFD;
    }
    if (cp < 0x80) {
        *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *p++ = static_cast<char>(0xC0 | (cp >> 6));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (cp >> 18));
        *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return p;
}

// The characters of UTF-8 bytes: the bytes that begin one (each but a
// continuation byte).
inline std::size_t Utf8Characters(std::string_view bytes)
{
    std::size_t n = 0;
    for (const char c : bytes)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace platform
