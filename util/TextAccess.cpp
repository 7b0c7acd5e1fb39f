// 0-based text access and character-class tests.
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

// Reads UTF-16 text by code unit, so a surrogate pair takes two positions. Out-of-range indexes
// give an empty text, and a failed search gives -1. Stripping and the blank check share one test,
// which keeps their answers consistent.
int StrLength(std::u16string_view s)
{
    return static_cast<int>(s.size());
}

std::u16string StrCharAt(std::u16string_view s, int index)
{
    // Callers check the index; an index outside the text still reads nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= s.size())
        return {};
    return std::u16string(1, s[static_cast<std::size_t>(index)]);
}

int StrIndexOf(std::u16string_view sub, std::u16string_view s)
{
    // Without this check, find would report an empty sub at 0.
    if (sub.empty() || s.empty())
        return -1;
    std::size_t pos = s.find(sub);
    return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

std::u16string StrSub(std::u16string_view s, int start, int count)
{
    if (count <= 0)
        return {};
    // The count stays whole: start -2 with count 3 gives the first three units.
    if (start < 0)
        start = 0;
    auto from = static_cast<std::size_t>(start);
    // substr throws when from exceeds the size; a count that is too long it just cuts.
    if (from >= s.size())
        return std::u16string();
    return std::u16string(s.substr(from, static_cast<std::size_t>(count)));
}

std::u16string StrSubFrom(std::u16string_view s, int start)
{
    return StrSub(s, start, StrLength(s));
}

namespace {
bool isBlankUnit(char16_t c)
{
    return c == u'\u3000' || c <= u' ';
}
} // namespace

// Blanks inside the text go too: "a b" becomes "ab".
std::u16string StrStripBlanks(std::u16string_view s)
{
    std::u16string out;
    for (char16_t c : s)
        if (!isBlankUnit(c))
            out.push_back(c);
    return out;
}

bool jww::IsBlankText(std::u16string_view s)
{
    for (char16_t c : s)
        if (!isBlankUnit(c))
            return false;
    return true;
}

bool IsHankaku(std::u16string_view s)
{
    // The order is lexicographic, so an empty text sorts before the blank and gives false.
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
}

// Judges the first unit alone: 1 for a high surrogate, 2 for a low one.
int SurrogateKind(std::u16string_view s)
{
    if (s.empty())
        return 0;
    char16_t c = s.front();
    if (c >= 0xD800 && c <= 0xDBFF)
        return 1;
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 2;
    return 0;
}
