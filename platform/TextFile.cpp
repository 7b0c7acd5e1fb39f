// Text files as line lists: byte-order mark detection, line splitting and
// encoding, over the platform's byte-level file access.
#include "Platform.h"

#include <algorithm>

namespace platform {

namespace {

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Splits at CR LF, CR and LF; text after the last line end is a last line.
template <typename Unit, typename Emit>
void splitLines(const Unit* p, std::size_t n, Emit emit)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != Unit('\r') && p[i] != Unit('\n'))
            continue;
        emit(start, i);
        if (p[i] == Unit('\r') && i + 1 < n && p[i + 1] == Unit('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        emit(start, n);
}

} // namespace

bool ReadTextLines(std::u16string_view fileName, TextEncoding& encoding,
                   const std::function<void(std::u16string_view)>& onLine)
{
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes))
        return false;

    auto startsWith = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
    std::size_t skip = 0;
    encoding = TextEncoding::Ansi;
    if (startsWith("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8, skip = 3;
    } else if (startsWith("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LE, skip = 2;
    } else if (startsWith("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BE, skip = 2;
    }

    std::u16string line; // reused for every line
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        const std::size_t units = (bytes.size() - skip) / 2;
        const bool oddByte = (bytes.size() - skip) % 2 != 0;
        const int hi = encoding == TextEncoding::Utf16BE ? 0 : 1;
        std::u16string text(units, u'\0');
        for (std::size_t k = 0; k < units; ++k) {
            auto b0 = static_cast<unsigned char>(bytes[skip + 2 * k + static_cast<std::size_t>(hi)]);
            auto b1 = static_cast<unsigned char>(bytes[skip + 2 * k + static_cast<std::size_t>(1 - hi)]);
            text[k] = static_cast<char16_t>((b0 << 8) | b1);
        }
        if (oddByte)
            text.push_back(u'\uFFFD'); // a dangling half unit
        bytes = std::string();
        splitLines(text.data(), text.size(),
                   [&](std::size_t a, std::size_t b) { onLine(std::u16string_view(text).substr(a, b - a)); });
        return true;
    }

    const bool utf8 = encoding == TextEncoding::Utf8;
    std::string_view body = std::string_view(bytes).substr(skip);
    // CR and LF never occur inside a multi-byte character of UTF-8 or of
    // code page 932, so the bytes can be split before decoding.
    splitLines(body.data(), body.size(), [&](std::size_t a, std::size_t b) {
        std::string_view raw = body.substr(a, b - a);
        line.clear();
        if (isAscii(raw))
            line.assign(raw.begin(), raw.end());
        else if (utf8)
            AppendUtf8AsUtf16(raw, line);
        else
            AppendAnsiAsUtf16(raw, line);
        onLine(line);
    });
    return true;
}

bool WriteTextLines(std::u16string_view fileName, std::span<const std::u16string> lines, bool utf8)
{
    std::string bytes;
    std::size_t total = 3;
    for (const auto& line : lines)
        total += line.size() + 2;
    bytes.reserve(total + total / 2);
    if (utf8)
        bytes = "\xEF\xBB\xBF";
    for (const auto& line : lines) {
        if (utf8)
            AppendUtf16AsUtf8(line, bytes);
        else
            AppendUtf16AsAnsi(line, bytes);
        bytes += "\r\n";
    }
    return WriteFileAtomically(fileName, bytes);
}

} // namespace platform
