// Number text for the hot paths, inside the library and its tools: forms
// that allocate nothing and a parser of numbers in place. Not installed;
// programs use the forms of MyFunc.h.
#pragma once

#include "util/Digits.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jww {

// Allocation-free forms for hot paths: they write into a caller's buffer of
// at least NumberTextMax chars and return the number of chars written, or
// append to an existing text.
// Size of a buffer that holds any number written by the Format functions.
inline constexpr std::size_t NumberTextMax = 32;
// DblToText into `out` with the given decimal symbol; returns the chars written.
std::size_t FormatDbl(char* out, double x, char decimalSymbol = '.');
// DblToText into `out` as UTF-16; returns the units written.
std::size_t FormatDbl(char16_t* out, double x);
// Appends IntToText(n) to `out`.
void AppendIntText(std::u16string& out, int n);
// Appends DblToText(x) to `out`.
void AppendDblText(std::u16string& out, double x);
// Appends IntToHex(n) to `out`.
void AppendHexText(std::u16string& out, int n);
// The real grammar (without leading blanks) at the start of [first, last):
// sets `value` and returns the position after the number, or returns null
// when no valid number starts there. StrToDblSafe is this plus the blanks
// and the check that nothing follows; readers use it on numbers in place.
// The byte form reads each byte as one unit of the same value, so it reads
// UTF-8 and code page 932 lines as the UTF-16 form reads their text.
// The common shape (a sign, digits, maybe a point and digits, 15 digits at
// most, no exponent) is read inline, where a reader meets most numbers;
// every other shape goes to the general parser.
const char16_t* ParseRealPrefixGeneral(const char16_t* first, const char16_t* last, double& value);
const char* ParseRealPrefixGeneral(const char* first, const char* last, double& value);

// How a number's text ends: at last, which the parser must not read past
// (Bounded), or before a unit at last that may be read and that no number
// continues with, no digit, sign, point or exponent letter (Delimited: the
// bytes of a line followed by its line end), so that no unit needs a check
// against last.
enum class TextEnd { Bounded, Delimited };

// Gathers the digits from q on into m (which wraps past 19 digits; the
// callers count them).
template <TextEnd End = TextEnd::Bounded, typename Unit>
inline void GatherDigits(const Unit*& q, const Unit* last, std::uint64_t& m)
{
    unsigned d = 0;
    while ((End == TextEnd::Delimited || q < last) && (d = UnitValue(*q) - '0') < 10) {
        m = m * 10 + d;
        ++q;
    }
}

template <TextEnd End = TextEnd::Bounded, typename Unit>
inline const Unit* ParseRealPrefixInline(const Unit* first, const Unit* last, double& value)
{
    constexpr bool delimited = End == TextEnd::Delimited;
    const Unit* q = first;
    // Numbers are as often negative as not: the sign is read, and later set,
    // without a branch.
    bool negative = false;
    if (delimited || q < last) {
        negative = *q == '-';
        q += negative || *q == '+' ? 1 : 0;
    }
    const Unit* const digits = q;
    std::uint64_t m = 0;
    GatherDigits<End>(q, last, m);
    const auto whole = q - digits;
    std::ptrdiff_t fraction = 0;
    if ((delimited || q < last) && *q == '.') {
        const Unit* const f = ++q;
        GatherDigits<End>(q, last, m);
        fraction = q - f;
    }
    // With 15 digits at most, m and 10^fraction are exact doubles and one
    // correctly rounded division gives the correctly rounded value.
    if (whole + fraction == 0 || whole + fraction > 15 || ((delimited || q < last) && (*q == 'e' || *q == 'E')))
        return ParseRealPrefixGeneral(first, last, value);
    // m has 15 digits at most: as a signed integer it converts in one step.
    double magnitude = static_cast<double>(static_cast<std::int64_t>(m));
    if (fraction > 0)
        magnitude /= kPow10[fraction];
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) ^ (std::uint64_t{negative} << 63));
    return q;
}

inline const char16_t* ParseRealPrefix(const char16_t* first, const char16_t* last, double& value)
{
    return ParseRealPrefixInline(first, last, value);
}
inline const char* ParseRealPrefix(const char* first, const char* last, double& value)
{
    return ParseRealPrefixInline(first, last, value);
}
// The same over bytes from first to last that are followed by a byte at last
// that no number continues with (TextEnd::Delimited).
inline const char* ParseRealPrefixDelimited(const char* first, const char* last, double& value)
{
    return ParseRealPrefixInline<TextEnd::Delimited>(first, last, value);
}
// StrToIntSafe and StrToDblSafe of the text whose units are the bytes.
int StrToIntBytes(std::string_view s);
double StrToDblBytes(std::string_view s);
// True when the text has no visible unit (blank, U+3000, control codes only);
// the same test as StrStripBlanks(s).empty(), without building the text.
bool IsBlankText(std::u16string_view s);

} // namespace jww
