// Number text for the hot paths, inside the library and its tools: forms
// that allocate nothing and a parser of numbers in place. Not installed;
// programs use the forms of MyFunc.h.
#pragma once

#include <cstddef>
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
const char16_t* ParseRealPrefix(const char16_t* first, const char16_t* last, double& value);
// True when the text has no visible unit (blank, U+3000, control codes only);
// the same test as StrStripBlanks(s).empty(), without building the text.
bool IsBlankText(std::u16string_view s);
