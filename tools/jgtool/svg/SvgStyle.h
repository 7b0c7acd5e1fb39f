// How the picture shows the host's attributes: colours on a white sheet,
// line types as dash patterns, widths in pixels, fonts as CSS, and texts
// as escaped UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jgtool::svg {

// 0xRRGGBB of a host colour number, as the host shows it on a white sheet.
std::uint32_t colourOfNumber(int colour);

// 0xRRGGBB of an RGB value of the exchange file (red in the lowest byte).
std::uint32_t colourOfValue(int value);

// A dash pattern index for a line type; 0 is a solid line.
int dashOf(int lineType);
// The stroke-dasharray of a pattern index, in pixels ("" for solid).
std::string dashArray(int dash);

// Stroke width in pixels for a line width of the exchange file.
double strokeWidth(int width);

// The CSS font-family of a font name ("<ＭＳ 明朝>" or "ＭＳ ゴシック"),
// unescaped for XML.
std::u16string fontFamily(std::u16string_view font);

// Appends text as UTF-8 with what XML needs escaped (&, <, >, ") and the
// characters XML cannot hold (control codes, lone surrogates, U+FFFE,
// U+FFFF) replaced by U+FFFD; a tab becomes a blank.
void appendEscaped(std::string& out, std::u16string_view text);
// The same for UTF-8 text from outside (file names), invalid bytes replaced.
void appendEscapedUtf8(std::string& out, std::string_view text);

// Appends "#rrggbb".
void appendHexColour(std::string& out, std::uint32_t rgb);

} // namespace jgtool::svg
