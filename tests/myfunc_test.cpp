/*
 * Checks the conversions between numbers and UTF-16 text, and the small string, colour, file and
 * key helpers beside them. Fixed tables pin the edges of each grammar, then seeded random runs
 * compare the reader with from_chars and the writer with a printf-based transcription kept here. A
 * round trip ties the two together: text written from a double is read back and written again, and
 * must not change. The tests share no data, but the Esc probe outlives the call that sets it, so
 * its test clears it before returning.
 */
#include "AllocationCounter.h"
#include "TestSupport.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

using testing_support::U;
using testing_support::Utf8;

// Refused text gives 0, the same as a real zero, so callers cannot tell them apart here. Blanks
// are lopsided: leading spaces are skipped, while a trailing space or a leading tab spoils the
// whole text.
TEST(StrToIntSafe, Grammar)
{
    struct Case {
        const char16_t* text;
        int expected;
    };
    // Hex is read as a 32-bit pattern, so $FFFFFFFF is -1, and negating $80000000 gives the
    // minimum again. Leading zeros do not count towards the eight digits: $000000001 is 1, but
    // $100000000 is refused. Decimals must fit a signed int. The minimum is written as a
    // subtraction because 2147483648 by itself does not fit an int.
    const Case cases[] = {
        {u"12", 12},
        {u"  12", 12},
        {u"12 ", 0},
        {u"\t12", 0},
        {u"+7", 7},
        {u"-0", 0},
        {u"07", 7},
        {u"$1F", 31},
        {u"x1F", 31},
        {u"X1f", 31},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"-$10", -16},
        {u"$FFFFFFFF", -1},
        {u"$80000000", -2147483647 - 1},
        {u"-$80000000", -2147483647 - 1},
        {u"$000000001", 1},
        {u"$100000000", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"-2147483648", -2147483647 - 1},
        {u"-2147483649", 0},
        {u"99999999999", 0},
        {u"00000000000000000012", 12},
        {u"1.5", 0},
        {u"$", 0},
        {u"-", 0},
        {u"", 0},
        {u"   ", 0},
        {u"0x", 0},
        {u"$G", 0},
        {u"12a", 0},
        {u"+-1", 0},
        {u"１２", 0}, // full-width digits are not digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntSafe(c.text), c.expected) << Utf8(c.text);
}

// The point may lead or trail the digits, but an exponent letter needs digits after it and the
// whole text must be used. Results too large and too small for a double both give 0, while the
// smallest subnormal, 4.9e-324, is still read.
TEST(StrToDblSafe, Grammar)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    const Case cases[] = {
        {u"1.5", 1.5},
        {u" -2", -2},
        {u"+.5", 0.5},
        {u"3.", 3},
        {u"1e3", 1000},
        {u"1E+3", 1000},
        {u"2.5E-1", 0.25},
        {u"1E", 0},
        {u"1,5", 0},
        {u"1.5 ", 0},
        {u"$10", 0},
        {u"", 0},
        {u".", 0},
        {u"-", 0},
        {u"  ", 0},
        {u"1e400", 0},
        {u"-1e400", 0},
        {u"1e-400", 0},
        {u"0.1", 0.1},
        {u"1.2.3", 0},
        {u"\t1", 0},
        {u"1e+", 0},
        {u"e5", 0},
        {u"--1", 0},
        {u"inf", 0},
        {u"nan", 0},
        {u"0x10", 0},
        {u"12345678901234567890", 12345678901234567890.0},
        {u"4.9e-324", 4.9e-324},
    };
    // The comparison is exact, with no tolerance: the reader must round to the same double as the
    // compiler does for the literal.
    for (const auto& c : cases)
        EXPECT_EQ(StrToDblSafe(c.text), c.expected) << Utf8(c.text);

    // A long mantissa still rounds correctly.
    std::u16string longText = u"0." + std::u16string(200, u'0') + u"1";
    // Two hundred zeros after the point put the 1 in decimal place 201, hence 1e-201.
    EXPECT_EQ(StrToDblSafe(longText), 1e-201);
    // An exponent too long to gather whole, beside a fraction that takes it
    // back into range or leaves it outside.
    const std::u16string tiny = u"0." + std::u16string(100000, u'0') + u"1";
    // The text before the exponent is worth 10^-100001. Adding 100010 gives 10^9, so neither part
    // may be judged out of range alone; adding 1000010 gives 10^900009, which overflows and reads
    // as 0.
    EXPECT_EQ(StrToDblSafe(tiny + u"e100010"), 1e9);
    EXPECT_EQ(StrToDblSafe(tiny + u"e1000010"), 0);
}

// Texts of every length of mantissa, with and without a point and an
// exponent, read as from_chars reads them: the short ones are computed
// from the gathered digits, the long ones by from_chars itself.
// A typed argument: full-width forms from a Japanese input method read as
// their ASCII ones, blanks around are allowed, and a bad text is told from 0.
TEST(TryStrToNumber, TypedArguments)
{
    // An empty optional means refused, and the two readers are judged apart. 10.5 is a number but
    // no integer, hex is an integer only, and 2147483648 is too big for an int yet fine as a
    // double.
    const struct {
        std::u16string text;
        std::optional<int> integer;
        std::optional<double> real;
    } cases[] = {
        {u"10", 10, 10.0},
        {u"１０", 10, 10.0},
        {u"－５", -5, -5.0},
        {u"−５", -5, -5.0},
        {u"＋７", 7, 7.0},
        {u"　１２　", 12, 12.0},
        {u" 3 ", 3, 3.0},
        {u"１０．５", std::nullopt, 10.5},
        {u"－２．５ｅ３", std::nullopt, -2500.0},
        {u".5", std::nullopt, 0.5},
        {u"＄ＦＦ", 255, std::nullopt},
        {u"0x10", 16, std::nullopt},
        {u"0", 0, 0.0},
        {u"-0", 0, -0.0},
        {u"０．００", std::nullopt, 0.0},
        {u"0e5", std::nullopt, 0.0},
        {u"$0", 0, std::nullopt},
        {u"", std::nullopt, std::nullopt},
        {u"　", std::nullopt, std::nullopt},
        {u"abc", std::nullopt, std::nullopt},
        {u"1 2", std::nullopt, std::nullopt},
        {u"１０ｍｍ", std::nullopt, std::nullopt},
        {u"2147483648", std::nullopt, 2147483648.0},
        {u"-2147483648", -2147483647 - 1, -2147483648.0},
        {u"1e400", std::nullopt, std::nullopt},
        {u"-", std::nullopt, std::nullopt},
        {u"0.", std::nullopt, 0.0},
        {u".", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.integer) << Utf8(c.text);
        // Optionals are equal when both are empty or both hold equal values, so a refusal never
        // passes for 0. Since -0.0 == 0.0, the sign of a zero is not checked.
        EXPECT_EQ(TryStrToDbl(c.text), c.real) << Utf8(c.text);
    }
}

TEST(StrToDblSafe, MatchesFromCharsOnRandomTexts)
{
    // The fixed seed makes a failure repeat with the same texts.
    std::mt19937_64 rng(77);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        // One to 24 digits, which runs past the 17 that are enough to identify a double.
        const int digits = 1 + static_cast<int>(rng() % 24);
        // The first digit is forced to 0 one time in four, so leading zeros turn up often.
        for (int k = 0; k < digits; ++k)
            text += static_cast<char>('0' + (k == 0 && rng() % 4 == 0 ? 0 : rng() % 10));
        // The point can go in size + 1 places, from before the first digit to after the last, so
        // forms like ".5" and "5." both occur.
        if (rng() % 3 != 0)
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(rng() % (text.size() + 1)), '.');
        // Exponents run from -30 to 30. With at most 24 digits the value stays far inside the
        // range of a double, so from_chars has a result to compare with.
        if (rng() % 3 == 0) {
            char exponent[16];
            std::snprintf(exponent, sizeof exponent, "%c%d", rng() % 2 ? 'e' : 'E', static_cast<int>(rng() % 61) - 30);
            text += exponent;
        }
        double expected = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), expected);
        // Had from_chars stopped early, the expected value would belong to a prefix only and the
        // comparison below would mean nothing.
        ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
        const std::u16string wide = U(text);
        ASSERT_EQ(StrToDblSafe(wide), expected) << text;
        // The sign is added to the text by hand; rounding to nearest is symmetric, so the expected
        // value is just negated.
        std::u16string negative = u"-";
        negative += wide;
        ASSERT_EQ(StrToDblSafe(negative), -expected) << text;
    }
}

// At most 15 significant digits are written and trailing zeros dropped. Values from 0.0001 up to
// below 1E15 take the fixed form, the rest an exponent without plus sign or padding. Negative zero
// loses its sign, a negative NaN keeps it.
TEST(DblToText, GeneralForm)
{
    struct Case {
        double value;
        const char16_t* text;
    };
    // The form is chosen after rounding: 999999999999999.5 becomes 10^15 at 15 digits and so is
    // written as 1E15. A tie goes away from zero: 1e14 + 0.5 ends in 1, where rounding to even
    // would leave 0.
    const Case cases[] = {
        {0.0, u"0"},
        {-0.0, u"0"},
        {-2.5, u"-2.5"},
        {1200, u"1200"},
        {0.1, u"0.1"},
        {1.0 / 3, u"0.333333333333333"},
        {2.0 / 3, u"0.666666666666667"},
        {0.0001, u"0.0001"},
        {0.000123, u"0.000123"},
        {0.00001, u"1E-5"},
        {0.0000123, u"1.23E-5"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E15"},
        {1234567890123456.0, u"1.23456789012346E15"},
        {1e100, u"1E100"},
        {999999999999999.5, u"1E15"},
        {0.99999999999999994, u"1"},
        {0.3, u"0.3"},
        {1.1, u"1.1"},
        {100, u"100"},
        {-1e-300, u"-1E-300"},
        {5e-324, u"4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
        {std::numeric_limits<double>::infinity(), u"INF"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), u"-NAN"},
        {0.5, u"0.5"},
        {12.345, u"12.345"},
        {1e14 + 0.5, u"100000000000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DblToText(c.value), c.text) << c.value;
    // The second argument replaces the decimal point in both the fixed and the exponent form.
    EXPECT_EQ(DblToText(-2.5, u','), u"-2,5");
    EXPECT_EQ(DblToText(1.23e-5, u','), u"1,23E-5");
}

// A second, slower transcription of the general form from a %.17e printout,
// compared on random values.
static std::u16string referenceDblToText(double x)
{
    char buf[64];
    // With the sign removed the layout is fixed for finite values: 18 digits and a point fill the
    // first 19 characters, 'e' is at index 19 and the exponent starts at 20. 1200 prints as
    // 1.20000000000000000e+03.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
    std::string digits(buf, buf + 19);
    digits.erase(1, 1); // the decimal point
    int exp10 = std::atoi(buf + 20);
    std::string d15 = digits.substr(0, 15);
    // The sixteenth digit alone decides, and 5 rounds up. The carry turns trailing nines into
    // zeros until it meets a digit it can raise.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && d15[static_cast<std::size_t>(i)] == '9')
            d15[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            // All fifteen digits were nines and are now zeros. Put a 1 in front, drop a zero to
            // stay at fifteen, and raise the exponent: 999999999999999.5 goes from exponent 14 to
            // 15.
            d15.insert(d15.begin(), '1');
            d15.pop_back();
            ++exp10;
        } else {
            ++d15[static_cast<std::size_t>(i)];
        }
    }
    // One digit is kept whatever happens, so a zero still has something to print.
    while (d15.size() > 1 && d15.back() == '0')
        d15.pop_back();
    // e is the number of digits before the point, and zero or less when the value starts behind
    // it. 1200 gives e = 4 and n = 2, so two zeros are added; 12.345 gives e = 2 and n = 5, so
    // "345" follows the point.
    int e = exp10 + 1;
    int n = static_cast<int>(d15.size());
    std::string out = x < 0 ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            out += d15.substr(0, static_cast<std::size_t>(std::min(n, e)));
            if (n < e)
                out += std::string(static_cast<std::size_t>(e - n), '0');
            if (n > e) {
                out += '.';
                out += d15.substr(static_cast<std::size_t>(e));
            }
        } else {
            // -e zeros stand between the point and the first digit: 0.000123 has e = -3 and
            // becomes "0." + "000" + "123".
            out += "0.";
            out.append(static_cast<std::size_t>(-e), '0');
            out += d15;
        }
    } else {
        out += d15.substr(0, 1);
        if (n > 1) {
            out += '.';
            out += d15.substr(1);
        }
        // The exponent belongs to the first digit, one less than e; to_string adds no plus sign or
        // leading zeros, which matches 1E15 and 1E-5.
        out += 'E';
        out += std::to_string(e - 1);
    }
    std::u16string wide;
    for (char c : out)
        wide.push_back(static_cast<char16_t>(c));
    return wide;
}

TEST(DblToText, MatchesReferenceOnRandomValues)
{
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> coord(-100000, 100000);
    for (int i = 0; i < 200000; ++i) {
        double x;
        // Even rounds take raw bit patterns, which spread over the whole exponent range; odd
        // rounds take values with three decimals up to 100000 either way.
        if (i % 2 == 0) {
            std::uint64_t bits = rng();
            std::memcpy(&x, &bits, sizeof x);
            // Infinities and NaN print without digits, so the reference could not cut them up.
            if (!std::isfinite(x) || x == 0)
                continue;
        } else {
            x = std::round(coord(rng) * 1000) / 1000; // coordinates as drawings hold them
        }
        // The round trip after this compares texts, not doubles: fifteen digits do not always
        // bring back the same double.
        ASSERT_EQ(DblToText(x), referenceDblToText(x)) << x;
        // Reading the text back gives the same text.
        ASSERT_EQ(DblToText(StrToDblSafe(DblToText(x))), DblToText(x)) << x;
    }
}

// Decimals of 1 to 17 significant digits in every decade of the fixed form
// and around it, with their neighbouring doubles: the short ones are
// formatted from their decimal, the others by the general rounding.
TEST(DblToText, MatchesReferenceOnShortDecimals)
{
    std::mt19937_64 rng(2024);
    // The digits are scaled by 10^(exp10 - digits), so the value is 0.ddd times 10^exp10 however
    // many digits there are: "123" with exp10 = 2 is 123e-1, or 12.3. The range overlaps both ends
    // of the fixed form, -3 and 15.
    for (int exp10 = -6; exp10 <= 17; ++exp10) {
        for (int digits = 1; digits <= 17; ++digits) {
            for (int k = 0; k < 40; ++k) {
                // The mantissa: random digits, a power of ten or all nines.
                char text[64];
                // Random digits are 1 to 9, never 0, so no trailing zero shortens the mantissa.
                for (int i = 0; i < digits; ++i)
                    text[i] = static_cast<char>('1' + (k == 1 ? 8 : k == 0 ? 0 : rng() % 9));
                if (k == 0)
                    std::memset(text + 1, '0', static_cast<std::size_t>(digits - 1));
                // The exponent is written straight behind the digits, and its terminating null
                // also ends the text for the failure message.
                const int len = digits + std::snprintf(text + digits, 16, "e%d", exp10 - digits);
                double x = 0;
                std::from_chars(text, text + len, x);
                // The neighbours test the rounding from both sides. Just below 10 lies
                // 9.999999999999998..., whose sixteenth digit is 8, so it must still come out as
                // "10".
                for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300), -x}) {
                    std::u16string expected = referenceDblToText(v);
                    ASSERT_EQ(DblToText(v), expected) << text;
                    std::replace(expected.begin(), expected.end(), u'.', u',');
                    ASSERT_EQ(DblToText(v, u','), expected) << text;
                }
            }
        }
    }
}

TEST(IntToText, DecimalAndHexForms)
{
    EXPECT_EQ(IntToText(0), u"0");
    EXPECT_EQ(IntToText(-5), u"-5");
    EXPECT_EQ(IntToText(2147483647), u"2147483647");
    EXPECT_EQ(IntToText(-2147483647 - 1), u"-2147483648");
    // Hex shows the 32 bits as unsigned, in capitals, without prefix or padding.
    EXPECT_EQ(IntToHex(0), u"0");
    EXPECT_EQ(IntToHex(10), u"A");
    EXPECT_EQ(IntToHex(31), u"1F");
    EXPECT_EQ(IntToHex(-1), u"FFFFFFFF");
    EXPECT_EQ(IntToHex(-2147483647 - 1), u"80000000");
    // The append functions keep what is there and add no separator: "lg", "F", "-3" and "0.5" run
    // together.
    std::u16string out = u"lg";
    jww::AppendHexText(out, 15);
    jww::AppendIntText(out, -3);
    jww::AppendDblText(out, 0.5);
    EXPECT_EQ(out, u"lgF-30.5");
}

TEST(TextAccess, LengthIndexAndSubstrings)
{
    // Lengths and positions count UTF-16 units from 0. Searching for an empty text gives -1, not
    // 0.
    EXPECT_EQ(StrLength(u""), 0);
    EXPECT_EQ(StrLength(U("a😀")), 3); // a character outside the BMP counts twice
    EXPECT_EQ(StrCharAt(u"abc", 1), u"b");
    EXPECT_EQ(StrIndexOf(u"=", u"a=b"), 1);
    EXPECT_EQ(StrIndexOf(u"a", u"abc"), 0);
    EXPECT_EQ(StrIndexOf(u"x", u"abc"), -1);
    EXPECT_EQ(StrIndexOf(u"", u"abc"), -1);
    EXPECT_EQ(StrIndexOf(u"a", u""), -1);

    // A start past the end gives an empty text, and a negative start counts as 0.
    EXPECT_EQ(StrSubFrom(u"file=abc", 5), u"abc");
    EXPECT_EQ(StrSubFrom(u"file=", 5), u"");
    EXPECT_EQ(StrSubFrom(u"file=", 9), u"");
    EXPECT_EQ(StrSubFrom(u"abc", -4), u"abc");
    struct Case {
        int start, count;
        const char16_t* expected;
    };
    // A negative start moves to 0 without shortening the count: -2 with 3 gives "abc", not "a". A
    // count that runs past the end is cut there, and zero or less gives nothing.
    const Case cases[] = {{2, 2, u"cd"}, {4, 10, u"ef"}, {-2, 3, u"abc"}, {0, 0, u""},
                          {0, -1, u""},  {6, 1, u""},    {5, 1, u"f"},    {-2147483647 - 1, 2147483647, u"abcdef"}};
    for (const auto& c : cases)
        EXPECT_EQ(StrSub(u"abcdef", c.start, c.count), c.expected) << c.start << "," << c.count;
}

TEST(TextAccess, BlanksAndCharacterClasses)
{
    // Blanks are removed inside the text as well as at its ends, the ideographic space included.
    // The no-break space U+00A0 is not a blank and stays.
    EXPECT_EQ(StrStripBlanks(u"\u3000 \t\r\n "), u"");
    EXPECT_EQ(StrStripBlanks(u" a\u3000b\u00A0c "), u"ab\u00A0c");
    EXPECT_TRUE(jww::IsBlankText(u"\u3000 \t"));
    EXPECT_FALSE(jww::IsBlankText(u" \u00A0"));

    struct Case {
        const char16_t* text;
        bool hankaku;
    };
    // The rows sit on the edges of the two half-width ranges, space to ~ and U+FF61 to U+FF9F,
    // with U+001F, U+007F and U+FFA0 just outside. An empty text is not half-width.
    const Case cases[] = {{u"A", true},       {u" ", true},      {u"~", true},       {u"\uFF71", true},
                          {u"\uFF61", true},  {u"\uFF9F", true}, {u"\u3042", false}, {u"\uFF21", false},
                          {u"\u007F", false}, {u"", false},      {u"\x1F", false},   {u"\uFFA0", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsHankaku(c.text), c.hankaku) << Utf8(c.text);

    // 1 marks a leading surrogate, 2 a trailing one, 0 anything else.
    EXPECT_EQ(SurrogateKind(u"\xD83D\xDE00"), 1);
    EXPECT_EQ(SurrogateKind(u"\xDE00"), 2);
    EXPECT_EQ(SurrogateKind(u"a"), 0);
}

TEST(Services, DistanceAndColour)
{
    EXPECT_EQ(PointDist(0, 0, 3, 4), 5);
    EXPECT_EQ(PointDist(3, 4, 0, 0), 5);
    EXPECT_EQ(PointDist(1, 1, 1, 1), 0);
    // Red is the lowest byte and blue the third: 255 + 0 * 256 + 128 * 65536 = 8388863.
    EXPECT_EQ(MakeRGB(255, 0, 128), 8388863);
    EXPECT_EQ(MakeRGB(0, 0, 0), 0);
    EXPECT_EQ(MakeRGB(0, 0, 255), 255 * 65536);
}

// An empty name, a missing file, a missing parent folder and a folder are all answered with false;
// an exception would fail the test.
TEST(Services, FilesNeverThrow)
{
    testing_support::TempDir dir;
    const auto file = dir / "a.txt";
    EXPECT_FALSE(FileExistsSafe(u""));
    EXPECT_FALSE(DeleteFileSafe(u""));
    EXPECT_FALSE(FileExistsSafe(testing_support::u16(file)));
    EXPECT_FALSE(DeleteFileSafe(testing_support::u16(file)));
    testing_support::writeBytes(file, "x");
    EXPECT_TRUE(FileExistsSafe(testing_support::u16(file)));
    EXPECT_TRUE(DeleteFileSafe(testing_support::u16(file)));
    EXPECT_FALSE(FileExistsSafe(testing_support::u16(file)));
    // A folder is not a file, and it is not deleted.
    EXPECT_FALSE(FileExistsSafe(testing_support::u16(dir.path())));
    EXPECT_FALSE(DeleteFileSafe(testing_support::u16(dir.path())));
    // The refusal alone would not show that the folder, empty by now, was left in place.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
    EXPECT_FALSE(DeleteFileSafe(testing_support::u16(dir / "missing" / "a.txt")));
}

TEST(Services, EscKeyProbe)
{
    bool down = true;
    // The probe holds a reference to the local, so changing it changes the next answer without
    // setting the probe again.
    platform::SetEscKeyProbe([&] { return down; });
    EXPECT_TRUE(IsEscDown());
    down = false;
    EXPECT_FALSE(IsEscDown());
    // Without this the probe would go on referring to a local that is gone once the test returns.
    platform::SetEscKeyProbe({});
}

TEST(NumberText, AppendingToAWarmTextAllocatesNothing)
{
    std::u16string out;
    out.reserve(200);
    // The counter starts after the reserve, so that allocation is not counted. The 35 characters
    // appended fit well within the 200 reserved, leaving only the formatters' own allocations to
    // be seen.
    testing_support::AllocationCounter allocations;
    jww::AppendDblText(out, 1234567.89012345);
    jww::AppendIntText(out, -2147483647 - 1);
    jww::AppendHexText(out, -1);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(out, u"1234567.89012345-2147483648FFFFFFFF");
}
