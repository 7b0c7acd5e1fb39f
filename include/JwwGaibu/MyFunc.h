/// @file
/// MyFunc: text and number helpers shared by every unit, and the program's
/// arguments and exchange file.
///
/// Texts are UTF-16 code units; lengths and indices count code units and are
/// 0-based. Number conversions never fail: text that is not a number reads as
/// 0. The number forms produced here are the number forms of the exchange file
/// and the window-placement file, always with "." as the decimal point.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

static_assert(sizeof(int) == 4, "Integer must be 32 bits");
static_assert(CHAR_BIT == 8);

/// Text to integer. After any number of blanks (U+0020 only) and an optional
/// sign: decimal digits (at most 2147483647, or 2147483648 after "-"), or a
/// prefix "$", "x", "X", "0x" or "0X" and at most eight significant
/// hexadecimal digits, taken as a 32-bit pattern ("$FFFFFFFF" is -1). Nothing
/// may follow. Anything else, the empty text and an overflow give 0.
int StrToIntSafe(std::u16string_view s);
/// Decimal form: "-" for negative values, no leading zeros, no grouping.
std::u16string IntToText(int n);
/// Text to real. After any number of blanks (U+0020 only): an optional sign,
/// digits with an optional "." and more digits ("5.", ".5"), an optional
/// exponent ("E" or "e", a sign, digits). The decimal point is always ".".
/// Nothing may follow. Anything else, the empty text and numbers outside the
/// range of a double give 0.
double StrToDblSafe(std::u16string_view s);
/// Text to integer for a number a person typed, such as a program's
/// argument: the forms of StrToIntSafe, with blanks (U+0020, U+3000) allowed
/// on both sides, and the full-width digits, signs, letters and "＄" that a
/// Japanese input method types ("１０", "－５", "＄ＦＦ"; U+2212 "−" is a
/// minus too). Empty when the text is no such number or outside the range,
/// so that a bad argument can be told from 0.
std::optional<int> TryStrToInt(std::u16string_view s);
/// Text to real for a number a person typed: the forms of StrToDblSafe, with
/// blanks on both sides and full-width characters as TryStrToInt takes them
/// ("１０．５", "－２．５ｅ３"). Empty when the text is no such number or
/// lies outside the range of a double.
std::optional<double> TryStrToDbl(std::u16string_view s);
/// General form with 15 significant digits and "." as the decimal point:
/// trailing zeros dropped; fixed form for magnitudes from 0.0001 to below
/// 1e15 ("0.1", "1200", "0.0001"), else scientific ("1E-5", "1.23E15",
/// "1E100"); 0 gives "0", infinities "INF" and "-INF", not-a-number "NAN".
std::u16string DblToText(double x);
/// DblToText with another decimal symbol, for display only: files always
/// take ".".
std::u16string DblToText(double x, char16_t decimalSymbol);
/// Uppercase hexadecimal without prefix or leading zeros ("A" for 10);
/// negative values as their 32-bit pattern in eight digits ("FFFFFFFF").
std::u16string IntToHex(int n);

/// Distance between the points (x1, y1) and (x2, y2), computed in extended
/// precision and rounded once.
double PointDist(double x1, double y1, double x2, double y2);

/// Number of code units in `s`.
int StrLength(std::u16string_view s);
/// The code unit at the 0-based `index` as a one-unit text; the empty text
/// for an index outside `s`.
std::u16string StrCharAt(std::u16string_view s, int index);
/// 0-based position of the first occurrence of `sub` in `s` (the text searched
/// for comes first); -1 when it does not occur or either text is empty.
int StrIndexOf(std::u16string_view sub, std::u16string_view s);
/// The part of `s` from the 0-based `start` to the end; a start below 0
/// counts as 0, one at or past the end gives the empty text.
std::u16string StrSubFrom(std::u16string_view s, int start);
/// At most `count` code units of `s` from the 0-based `start`: a start below
/// 0 counts as 0 (the count is not reduced), a count of 0 or below or a start
/// at or past the end gives the empty text, a count past the end stops there.
std::u16string StrSub(std::u16string_view s, int start, int count);
/// `s` without its blanks (U+0020), ideographic spaces (U+3000) and control
/// codes (below U+0020); an empty result means `s` shows nothing.
std::u16string StrStripBlanks(std::u16string_view s);
/// True when `s` lies between " " and "~" or between U+FF61 and U+FF9F
/// (comparing code units): for one unit, printable ASCII or half-width
/// katakana. False for the empty text.
bool IsHankaku(std::u16string_view s);
/// 1 when the first code unit of `s` is a high surrogate (U+D800..U+DBFF), 2
/// when it is a low surrogate (U+DC00..U+DFFF), 0 otherwise and for the empty
/// text.
int SurrogateKind(std::u16string_view s);

/// True when a file (not a folder) of that name exists; false for the empty
/// name. Throws nothing.
bool FileExistsSafe(std::u16string_view name);
/// Deletes the file; true when it was deleted, false for the empty name or
/// any error (missing file, bad path, access denied, file in use). Throws
/// nothing.
bool DeleteFileSafe(std::u16string_view name);
/// Whether the Esc key is down right now. The system is asked directly, not
/// through window messages, so that a long walk that handles none still
/// notices the key; a press let go before the call does not count. Always
/// false on Linux, which keeps no global key state.
bool IsEscDown();
/// RGB value r + g × 256 + b × 65536 (red in the lowest byte), without range
/// checks: pass components 0..255.
int MakeRGB(int r, int g, int b);

/// Number of the program's arguments after its name. The arguments are read
/// as UTF-16 whatever the code page (on Windows from the wide command line,
/// elsewhere decoded from UTF-8), so Japanese arguments arrive intact where
/// `main`'s `argv` would lose them.
int ParamCount();
/// Argument `i` as UTF-16: 0 is the program's own full path (the file, not the
/// name it was started by), 1 .. ParamCount() the arguments; any other index
/// gives the empty text.
std::u16string ParamStr(int i);
/// The exchange file beside the program: the folder of ParamStr(0) followed
/// by `JWC_TEMP.TXT`, in UTF-16, so that a folder with a Japanese name works.
std::u16string ExchangeFilePath();
