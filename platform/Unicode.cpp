// UTF-8 and UTF-16 conversions; invalid input becomes U+FFFD.
#include "platform/Platform.h"
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {
constexpr char16_t kReplacement = u'\uFFFD';

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The sequence of UTF-8 that begins with the byte p[i], which is above 0x7F:
// when valid, its length and code point; when not, the bytes to skip, up to
// the next byte that may begin a sequence.
struct Sequence {
    bool valid;
    std::size_t length;
    std::uint32_t cp;
};

Sequence sequenceAt(const unsigned char* p, std::size_t i, std::size_t n)
{
    // Sequence length and the smallest code point that it may encode.
    const unsigned char c = p[i];
    std::size_t len = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1Fu, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0Fu, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07u, min = 0x10000;
    }
    if (len == 0)
        return {false, 1, 0};
    std::size_t k = 1;
    for (; k < len && i + k < n && isContinuation(p[i + k]); ++k)
        cp = (cp << 6) | (p[i + k] & 0x3Fu);
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {false, k, 0};
    return {true, len, cp};
}
} // namespace

bool AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out)
{
    bool clean = true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // No sequence makes more units than it has bytes: the text is written
    // in place and cut to its length at the end.
    const std::size_t start = out.size();
    out.resize(start + n);
    char16_t* const first = out.data() + start;
    char16_t* o = first;
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
            continue;
        }
        // Whole sequences of two bytes and of three (kana, kanji, full-width
        // forms: most of a Japanese text) that are valid take the short way.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && isContinuation(p[i + 1])) {
            *o++ = static_cast<char16_t>(((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu));
            i += 2;
            continue;
        }
        if (c >= 0xE0 && c <= 0xEF && i + 2 < n && isContinuation(p[i + 1]) && isContinuation(p[i + 2])) {
            const std::uint32_t cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                *o++ = static_cast<char16_t>(cp);
                i += 3;
                continue;
            }
        }
        const Sequence s = sequenceAt(p, i, n);
        if (!s.valid) {
            *o++ = kReplacement;
            clean = false;
            i += s.length; // skip the malformed part, resynchronise on the next lead byte
            continue;
        }
        std::uint32_t cp = s.cp;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += s.length;
    }
    out.resize(start + static_cast<std::size_t>(o - first));
    return clean;
}

std::size_t ValidUtf8Length(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Most lines are ASCII: eight bytes at a time until a byte is not.
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080u)
            break;
        i += 8;
    }
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const Sequence s = sequenceAt(p, i, n);
        if (!s.valid)
            return i;
        i += s.length;
    }
    return n;
}

void AppendUtf16AsUtf8(std::u16string_view text, std::string& out)
{
    // Written in place, then cut to its length.
    const std::size_t start = out.size();
    out.resize(start + kUtf8PerUnit * text.size());
    char* const first = out.data() + start;
    char* o = first;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < 0x80)
            *o++ = static_cast<char>(text[i++]);
        else
            o = PutUtf8(o, text, i);
    }
    out.resize(start + static_cast<std::size_t>(o - first));
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    AppendUtf16AsUtf8(text, out);
    return out;
}

// Drops the validity result; call AppendUtf8AsUtf16 directly where malformed input must be
// noticed.
std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string out;
    AppendUtf8AsUtf16(bytes, out);
    return out;
}

} // namespace platform
