// Number text for the hot paths, inside the library and its tools: forms
// that allocate nothing and a parser of numbers in place. Not installed;
// programs use the forms of MyFunc.h.
#pragma once

#include "util/Digits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// The common shape (a sign, digits, maybe a point and digits, 15 digits at
// most, no exponent) is read inline, where a reader meets most numbers;
// every other shape goes to the general parser.
const char16_t* ParseRealPrefixGeneral(const char16_t* first, const char16_t* last, double& value);
inline const char16_t* ParseRealPrefix(const char16_t* first, const char16_t* last, double& value)
{
    const char16_t* q = first;
    const bool negative = q < last && *q == u'-';
    if (q < last && (*q == u'-' || *q == u'+'))
        ++q;
    const char16_t* const digits = q;
    std::uint64_t m = 0;
    while (q < last && static_cast<unsigned>(*q) - u'0' < 10)
        m = m * 10 + (static_cast<unsigned>(*q++) - u'0');
    const auto whole = q - digits;
    std::ptrdiff_t fraction = 0;
    if (q < last && *q == u'.') {
        const char16_t* const f = ++q;
        while (q < last && static_cast<unsigned>(*q) - u'0' < 10)
            m = m * 10 + (static_cast<unsigned>(*q++) - u'0');
        fraction = q - f;
    }
    // With 15 digits at most, m and 10^fraction are exact doubles and one
    // correctly rounded division gives the correctly rounded value.
    if (whole + fraction == 0 || whole + fraction > 15 || (q < last && (*q == u'e' || *q == u'E')))
        return ParseRealPrefixGeneral(first, last, value);
    double magnitude = static_cast<double>(m);
    if (fraction > 0)
        magnitude /= jww::kPow10[fraction];
    value = negative ? -magnitude : magnitude;
    return q;
}
// True when the text has no visible unit (blank, U+3000, control codes only);
// the same test as StrStripBlanks(s).empty(), without building the text.
bool IsBlankText(std::u16string_view s);
