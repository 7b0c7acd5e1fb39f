// The rules of the records and commands that the reader, the command writer,
// the entity builder, the command reader and jgtool share: the text keywords,
// the font command's prefix, the ranges of the attribute values and codes,
// and the host's numbering of colours and line types.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <cstdint>
#include <iterator>
#include <string_view>

namespace jww::records {

// The keywords of text records and commands by text kind 0..9 (TJwwEntText::no).
inline constexpr std::u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                        u"cp", u"ct", u"ck", u"cz", u"c2"};
inline constexpr int kTextKinds = static_cast<int>(std::size(kTextKeywords));
// A dimension's text is a "cs" text.
inline constexpr int kDimensionTextKind = 2;

// The text kind of a keyword (in UTF-16 units or ASCII bytes), -1 when it
// is none.
template <typename Unit> constexpr int TextKind(std::basic_string_view<Unit> key)
{
    if (key.size() != 2 || key[0] != Unit('c'))
        return -1;
    for (int kind = 0; kind < kTextKinds; ++kind)
        if (static_cast<char16_t>(key[1]) == kTextKeywords[kind][1])
            return kind;
    return -1;
}

// A text kind outside 0..9 is kind 0, "ch".
constexpr int TextKindOrPlain(int kind)
{
    return kind >= 0 && kind < kTextKinds ? kind : 0;
}

constexpr std::u16string_view TextKeyword(int kind)
{
    return kTextKeywords[TextKindOrPlain(kind)];
}

// The font command and record: this prefix, then the name.
inline constexpr std::u16string_view kFontPrefix = u"cn\"$";

// Layer groups and layers are numbered 0..15 (as are the tables of both).
inline constexpr int kMaxLayerNumber = 15;
constexpr bool IsLayerNumber(int value)
{
    return value >= 0 && value <= kMaxLayerNumber;
}

// Text styles: 0 takes the text's own sizes; 1..10 are the drawing's
// numbered styles, whose table gives their sizes and colour.
inline constexpr int kMaxTextStyle = 10;
constexpr bool IsNumberedTextStyle(int style)
{
    return style >= 1 && style <= kMaxTextStyle;
}

// Line widths run from 0 to this.
inline constexpr int kMaxWidth = 30000;

// A width as S_Wid and A_Wid take it: -1 stands for the host's width, and a
// value outside 0..kMaxWidth is 0.
constexpr int Width(int wid, int curWid)
{
    if (wid == -1)
        wid = curWid;
    return wid < 0 || wid > kMaxWidth ? 0 : wid;
}

// Text codes run from 0 to this; a text code outside the range is 0.
inline constexpr int kMaxTextCode = 8;
constexpr int TextCode(int code)
{
    return code < 0 || code > kMaxTextCode ? 0 : code;
}

// Mark codes run from -7 to 11; a mark of any other code is a mark of -3.
inline constexpr int kMinMarkCode = -7;
inline constexpr int kMaxMarkCode = 11;
constexpr int MarkCode(int code)
{
    return code < kMinMarkCode || code > kMaxMarkCode ? -3 : code;
}

// The form codes of the circular solids: "sc" takes -1, 0, 5 and 100, "se"
// only 0 and 100.
constexpr bool IsSolidCForm(int code)
{
    return code == -1 || code == 0 || code == 5 || code == 100;
}
constexpr bool IsSolidDForm(int code)
{
    return code == 0 || code == 100;
}

// An RGB value (red + green × 256 + blue × 65536) outside 0..0xFFFFFF is 0.
inline constexpr int kMaxRgb = 0xFFFFFF;
constexpr int RgbValue(int value)
{
    return value < 0 || value > kMaxRgb ? 0 : value;
}

// An RGB value from its components 0..255; a component outside that range
// counts as 0.
constexpr int RgbOf(int r, int g, int b)
{
    const auto component = [](int c) { return c < 0 || c > 255 ? 0 : c; };
    return component(r) + component(g) * 256 + component(b) * 65536;
}

// n + k with 32-bit wrap-around: a short number near the top of the range
// must not overflow on its way into the host's numbering.
constexpr int AddWrapping(int n, int k)
{
    return static_cast<int>(static_cast<std::uint32_t>(n) + static_cast<std::uint32_t>(k));
}

// The host's colour numbers are 1..9 and 101 upwards; the short numbering
// (mode 1 of S_Col and the others) counts them without the gap, 10 being
// host colour 101. For a short number of 1 or more.
constexpr int HostColour(int shortNumber)
{
    return shortNumber <= 9 ? shortNumber : AddWrapping(shortNumber, 91);
}

// The host's line types are 1..9, 11..19 and 31 upwards; the short
// numbering counts them without the gaps: 1..9, 10..18, 19 upwards.
constexpr int HostLineType(int shortNumber)
{
    if (shortNumber <= 9)
        return shortNumber;
    return shortNumber <= 18 ? shortNumber + 1 : AddWrapping(shortNumber, 12);
}
// The short number of a host line type; 0 for a number the host does not use.
constexpr int ShortLineType(int hostNumber)
{
    if (hostNumber >= 1 && hostNumber <= 9)
        return hostNumber;
    if (hostNumber >= 11 && hostNumber <= 19)
        return hostNumber - 1;
    return hostNumber >= 31 ? hostNumber - 12 : 0;
}

// The host colours with a colour of their own: the basic colours 1..9 and
// the extended colours 101..116.
inline constexpr int kMaxFixedColour = 116;
constexpr bool IsFixedColour(int colour)
{
    return (colour >= 1 && colour <= 9) || (colour >= 101 && colour <= kMaxFixedColour);
}
// The RGB value of a host colour (ColourCodes.cpp); 0 for one without a
// colour of its own.
int ColourRgb(int colour);

// A font name as S_Font and A_Font take it: an empty name or "<>" stands for
// the host's font.
constexpr std::u16string_view FontOrCurrent(std::u16string_view name, std::u16string_view current)
{
    return name.empty() || name == u"<>" ? current : name;
}

} // namespace jww::records
