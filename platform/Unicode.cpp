// UTF-8 and UTF-16 conversions; invalid input becomes U+FFFD.
#include "platform/Platform.h"

#include <cstdint>

namespace platform {

namespace {
constexpr char16_t kReplacement = u'\uFFFD';

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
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
        // Sequence length and the smallest code point that it may encode.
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
        std::size_t k = 1;
        if (len != 0) {
            for (; k < len && i + k < n && isContinuation(p[i + k]); ++k)
                cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        if (len == 0 || k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *o++ = kReplacement;
            clean = false;
            i += len == 0 ? 1 : k; // skip the malformed part, resynchronise on the next lead byte
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    out.resize(start + static_cast<std::size_t>(o - first));
    return clean;
}

void AppendUtf16AsUtf8(std::u16string_view text, std::string& out)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t cp = text[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
                ++i;
            } else {
                cp = kReplacement;
            }
        }
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    AppendUtf16AsUtf8(text, out);
    return out;
}

std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string out;
    AppendUtf8AsUtf16(bytes, out);
    return out;
}

} // namespace platform
