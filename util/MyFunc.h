// MyFunc: text and number helpers shared by every unit.
//
// Texts are UTF-16 code units; indices are 0-based. Number conversions never
// fail: text that is not a number reads as 0. The number forms produced here
// are the number forms of the exchange file and the window-placement file.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

static_assert(sizeof(int) == 4, "Integer must be 32 bits");
static_assert(CHAR_BIT == 8);

// Text to integer: decimal, or hexadecimal after "$", "x", "X", "0x", "0X";
// leading blanks and a sign allowed; 0 for anything else.
int StrToIntSafe(std::u16string_view s);
// Decimal form.
std::u16string IntToText(int n);
// Text to real: blanks, sign, digits with "." and an optional exponent; 0 for
// anything else, and for numbers outside the range of a double.
double StrToDblSafe(std::u16string_view s);
// General form with 15 significant digits and "." as the decimal point.
std::u16string DblToText(double x);
// The same with another decimal symbol, for display only.
std::u16string DblToText(double x, char16_t decimalSymbol);
// Uppercase hexadecimal, no prefix; negative values as eight digits.
std::u16string IntToHex(int n);

double PointDist(double x1, double y1, double x2, double y2);

int StrLength(std::u16string_view s);
std::u16string StrCharAt(std::u16string_view s, int index);
int StrIndexOf(std::u16string_view sub, std::u16string_view s);
std::u16string StrSubFrom(std::u16string_view s, int start);
std::u16string StrSub(std::u16string_view s, int start, int count);
std::u16string StrStripBlanks(std::u16string_view s);
bool IsHankaku(std::u16string_view s);
int SurrogateKind(std::u16string_view s);

bool FileExistsSafe(std::u16string_view name);
bool DeleteFileSafe(std::u16string_view name);
bool IsEscDown();
int MakeRGB(int r, int g, int b);

// The program's arguments as UTF-16, whatever the code page and the folder:
// on Windows from the wide command line, elsewhere decoded from UTF-8.
// ParamCount() is the number of arguments after the program's name;
// ParamStr(0) is the program's full path, ParamStr(1) .. ParamStr(ParamCount())
// the arguments, and any other index gives the empty text.
int ParamCount();
std::u16string ParamStr(int i);
// The exchange file beside the program: the folder of ParamStr(0) followed
// by JWC_TEMP.TXT.
std::u16string ExchangeFilePath();

// Allocation-free forms for hot paths: they write into a caller's buffer of
// at least NumberTextMax chars and return the number of chars written, or
// append to an existing text.
inline constexpr std::size_t NumberTextMax = 32;
std::size_t FormatInt(char* out, int n);
std::size_t FormatDbl(char* out, double x, char decimalSymbol = '.');
std::size_t FormatDbl(char16_t* out, double x);
std::size_t FormatHex(char* out, int n);
void AppendIntText(std::u16string& out, int n);
void AppendDblText(std::u16string& out, double x);
void AppendHexText(std::u16string& out, int n);
// The real grammar (without leading blanks) at the start of [first, last):
// sets value and returns the position after the number, or returns null
// when no valid number starts there. StrToDblSafe is this plus the blanks
// and the check that nothing follows; readers use it on numbers in place.
const char16_t* ParseRealPrefix(const char16_t* first, const char16_t* last, double& value);
// True when the text has no visible unit (blank, U+3000, control codes only);
// the same test as StrStripBlanks(s).empty(), without building the text.
bool IsBlankText(std::u16string_view s);
