// The rules of the records and commands that the reader, the command writer,
// the entity builder and the command reader share: the text keywords, the
// font command's prefix, and the ranges of the attribute values.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <iterator>
#include <string_view>

namespace jww::records {

// The keywords of text records and commands by text kind 0..9 (TJwwEntText::no).
inline constexpr std::u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                        u"cp", u"ct", u"ck", u"cz", u"c2"};
inline constexpr int kTextKinds = static_cast<int>(std::size(kTextKeywords));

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

// The keyword of a text kind; a kind outside 0..9 is written as "ch".
constexpr std::u16string_view TextKeyword(int kind)
{
    return kind >= 0 && kind < kTextKinds ? kTextKeywords[kind] : kTextKeywords[0];
}

// The font command and record: this prefix, then the name.
inline constexpr std::u16string_view kFontPrefix = u"cn\"$";

// Layer groups and layers are numbered 0..15 (as are the tables of both).
constexpr bool IsLayerNumber(int value)
{
    return value >= 0 && value <= 15;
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

// A text code outside 0..8 is 0.
constexpr int TextCode(int code)
{
    return code < 0 || code > 8 ? 0 : code;
}

// An RGB value (red + green × 256 + blue × 65536) outside 0..0xFFFFFF is 0.
inline constexpr int kMaxRgb = 0xFFFFFF;
constexpr int RgbValue(int value)
{
    return value < 0 || value > kMaxRgb ? 0 : value;
}

// A font name as S_Font and A_Font take it: an empty name or "<>" stands for
// the host's font.
constexpr std::u16string_view FontOrCurrent(std::u16string_view name, std::u16string_view current)
{
    return name.empty() || name == u"<>" ? current : name;
}

} // namespace jww::records
