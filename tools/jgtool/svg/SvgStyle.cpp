// Colours, dash patterns, widths, fonts and escaping of the picture. The
// readings of line types, widths and fonts are this picture's own: the
// exchange file gives numbers and names, and the host's screen is not ours.
#include "svg/SvgStyle.h"

#include "exchange/Records.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>

namespace jgtool::svg {

namespace {

constexpr std::uint32_t kUnknownColour = 0x606060;

std::uint32_t fromValue(int value)
{
    const auto v = static_cast<std::uint32_t>(value) & 0xFFFFFF;
    return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16);
}

// The host's colours 1..9 and 101..116, from the library's own table.
// Several are light colours of a dark screen that would vanish on white
// paper: yellow, light green, cyan, light grey, pink. Those with a
// luminance above a mid grey are darkened, keeping their hue, until they
// reach it.
using Colours = std::array<std::uint32_t, jww::records::kMaxFixedColour + 1>;
const Colours& table()
{
    static const Colours colours = [] {
        Colours t{};
        for (int n = 0; n < static_cast<int>(t.size()); ++n) {
            if (!jww::records::IsFixedColour(n)) {
                t[static_cast<std::size_t>(n)] = kUnknownColour;
                continue;
            }
            const std::uint32_t rgb = fromValue(jww::records::ColourRgb(n));
            double r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            constexpr double kMidGrey = 150;
            if (luminance > kMidGrey) {
                const double k = kMidGrey / luminance;
                r *= k, g *= k, b *= k;
            }
            t[static_cast<std::size_t>(n)] = static_cast<std::uint32_t>(r + 0.5) << 16 |
                                             static_cast<std::uint32_t>(g + 0.5) << 8 |
                                             static_cast<std::uint32_t>(b + 0.5);
        }
        return t;
    }();
    return colours;
}

// Printable ASCII that XML takes as it is.
bool plain(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != u'&' && c != u'<' && c != u'>' && c != u'"';
}

} // namespace

std::uint32_t colourOfNumber(int colour)
{
    if (colour < 0 || colour >= static_cast<int>(table().size()))
        return kUnknownColour;
    return table()[static_cast<std::size_t>(colour)];
}

std::uint32_t colourOfValue(int value)
{
    return fromValue(value);
}

// Types 1..9: solid, dashed, long dashed, dotted, dash-dot, long dash-dot,
// dash-dot-dot, long dash-dot-dot, fine dotted; the next nine (11..19) the
// same twice as long, and from the next on (31 and above) the nine again,
// three times as long.
int dashOf(int lineType)
{
    const int n = jww::records::ShortLineType(lineType);
    if (n == 0)
        return 0;
    return n <= 18 ? n - 1 : 18 + (n - 19) % 9;
}

std::string dashArray(int dash)
{
    // Dash and gap lengths in pixels of types 1..9, 0 ending a pattern.
    static constexpr int kBase[9][6] = {
        {0}, {8, 4}, {16, 4}, {2, 3}, {12, 3, 2, 3}, {20, 4, 3, 4}, {12, 3, 2, 3, 2, 3}, {20, 4, 3, 4, 3, 4}, {1, 3},
    };
    std::string pattern;
    if (dash < 0 || dash >= 27)
        return pattern;
    const int factor = dash / 9 + 1;
    for (const int length : kBase[dash % 9]) {
        if (length == 0)
            break;
        if (!pattern.empty())
            pattern += ' ';
        pattern += std::to_string(length * factor);
    }
    return pattern;
}

// 0 and 1 are hairlines of one pixel; 2..99 that many pixels (at most 16);
// 100 and above hundredths, read as pixels (1 to 16).
double strokeWidth(int width)
{
    if (width <= 1)
        return 1;
    if (width < 100)
        return std::min(width, 16);
    return std::clamp(width / 100.0, 1.0, 16.0);
}

std::u16string fontFamily(std::u16string_view font)
{
    // The host writes a font of its own list in angle brackets.
    if (font.size() >= 2 && font.front() == u'<' && font.back() == u'>')
        font = font.substr(1, font.size() - 2);
    std::u16string css;
    if (!font.empty()) {
        css += u'"';
        for (const char16_t c : font) {
            if (c < 0x20)
                continue;
            if (c == u'"' || c == u'\\')
                css += u'\\';
            css += c;
        }
        css += u"\",";
    }
    const bool serif =
        font.find(u"明朝") != std::u16string_view::npos || font.find(u"Mincho") != std::u16string_view::npos;
    css += serif ? u"serif" : u"sans-serif";
    return css;
}

void appendEscaped(std::string& out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Runs of plain characters at once: most texts are such runs.
        std::size_t j = i;
        while (j < text.size() && plain(text[j]))
            ++j;
        if (j > i) {
            const std::size_t at = out.size();
            out.resize(at + (j - i));
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(j),
                      out.begin() + static_cast<std::ptrdiff_t>(at));
            i = j;
            if (i == text.size())
                break;
        }
        const char16_t c = text[i];
        switch (c) {
        case u'&':
            out += "&amp;";
            continue;
        case u'<':
            out += "&lt;";
            continue;
        case u'>':
            out += "&gt;";
            continue;
        case u'"':
            out += "&quot;";
            continue;
        case u'\t':
            out += ' ';
            continue;
        default:
            break;
        }
        // A pair whole; a lone half of one, as the UTF-8 encoder does, and
        // what XML does not take, as U+FFFD.
        const bool pair =
            c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            platform::AppendUtf16AsUtf8(u"\uFFFD", out);
        else
            platform::AppendUtf16AsUtf8(text.substr(i, pair ? 2 : 1), out);
        if (pair)
            ++i;
    }
}

void appendEscapedUtf8(std::string& out, std::string_view text)
{
    appendEscaped(out, platform::FromUtf8(text));
}

void appendHexColour(std::string& out, std::uint32_t rgb)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kDigits[(rgb >> shift) & 0xF];
}

} // namespace jgtool::svg
