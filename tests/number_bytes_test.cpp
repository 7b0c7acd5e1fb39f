// The number grammars on bytes: the byte forms read a line's bytes as the
// UTF-16 forms read the text whose units are those bytes, and both agree with
// a plain reading of the grammars whose values come from std::from_chars.
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

using Rng = std::mt19937_64;

std::size_t pick(Rng& rng, std::size_t n)
{
    return static_cast<std::size_t>(rng() % n);
}

template <std::size_t N> const char* pickFrom(Rng& rng, const char* const (&list)[N])
{
    return list[pick(rng, N)];
}

// Each byte one unit of the same value.
std::u16string widen(std::string_view bytes)
{
    std::u16string units(bytes.size(), u'\0');
    char16_t* out = units.data();
    for (const char c : bytes)
        *out++ = static_cast<unsigned char>(c);
    return units;
}

// The text as a C string literal would spell it, for the failure messages.
std::string shown(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "\"";
}

std::uint64_t bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The real grammar read plainly at the start of t: the length of the number
// (npos when none starts there, or it lies outside the range of a double)
// and its value, which std::from_chars gives for the number without its sign.
struct RealRead {
    std::size_t length;
    double value;
};

RealRead referenceReal(std::string_view t)
{
    constexpr RealRead none{std::string_view::npos, 0};
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const std::size_t unsignedStart = i;
    std::size_t mantissaDigits = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return none;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return none;
    }
    double v = 0;
    const auto r = std::from_chars(t.data() + unsignedStart, t.data() + i, v);
    if (r.ec != std::errc() || r.ptr != t.data() + i)
        return none;
    return {i, t[0] == '-' ? -v : v};
}

double referenceStrToDbl(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    const RealRead r = referenceReal(t);
    return r.length == t.size() ? r.value : 0;
}

// The integer grammar read plainly: blanks, a sign, a decimal number within
// the range, or a hexadecimal prefix and a 32-bit pattern.
std::optional<int> referenceInt(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.starts_with("0x") || t.starts_with("0X")) {
        base = 16;
        t.remove_prefix(2);
    } else if (t.starts_with('$') || t.starts_with('x') || t.starts_with('X')) {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty())
        return std::nullopt;
    for (const char c : t) {
        if (!(base == 16 ? isHexDigit(c) : isDigit(c)))
            return std::nullopt;
    }
    unsigned long long v = 0;
    if (std::from_chars(t.data(), t.data() + t.size(), v, base).ec != std::errc())
        return std::nullopt; // beyond 64 bits
    if (base == 16) {
        if (v > 0xFFFFFFFFu)
            return std::nullopt;
        const std::uint32_t pattern = static_cast<std::uint32_t>(v);
        return static_cast<int>(negative ? 0u - pattern : pattern);
    }
    if (v > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<int>(negative ? -static_cast<long long>(v) : static_cast<long long>(v));
}

// What may stand after a number: the grammars' own characters in the wrong
// place, separators, control codes, and the bytes of UTF-8 and code page 932
// characters (lead and trail bytes, the full-width digit zero, the
// ideographic space).
// clang-format off
const char* const kOddBytes[] = {
    " ", "  5", ",", "x", "e", "E", "e+", "E-", ".", "..", "+", "-", "$", "0", "9", "d", "f", "p3", "\"a",
    "inf", "nan", "\t", "\x01", "\x7F", "\xFF", "\x80", "\xB0", "\xA0",
    "\x82\x4F", "\x81\x40", "\xEF\xBC\x90", "\xE3\x80\x80",
};
// clang-format on

std::string randomDigits(Rng& rng, std::size_t count, bool hex = false)
{
    static constexpr char kHex[] = "0123456789abcdefABCDEF";
    const std::size_t style = pick(rng, 10); // mostly random, sometimes all 0 or all 9 (or F)
    std::string s;
    for (std::size_t k = 0; k < count; ++k) {
        if (style == 0)
            s += '0';
        else if (style == 1)
            s += hex ? 'F' : '9';
        else
            s += hex ? kHex[pick(rng, 22)] : static_cast<char>('0' + pick(rng, 10));
    }
    return s;
}

std::size_t randomDigitCount(Rng& rng)
{
    switch (pick(rng, 8)) {
    case 0:
        return 0;
    case 1:
        return 16 + pick(rng, 30); // past the exact mantissa's 19 digits
    case 2:
        return pick(rng, 50) == 0 ? 300 + pick(rng, 900) : 1 + pick(rng, 4);
    default:
        return 1 + pick(rng, 15);
    }
}

std::string randomExponent(Rng& rng)
{
    std::string e = pick(rng, 2) ? "e" : "E";
    e += pickFrom(rng, {"", "", "+", "-", "-"});
    if (pick(rng, 6) == 0)
        e += std::string(1 + pick(rng, 20), '0');
    switch (pick(rng, 6)) {
    case 0:
        return e; // no digits
    case 1:
        return e + std::to_string(280 + pick(rng, 60)); // at the ends of the range
    case 2:
        return e + std::to_string(300 + pick(rng, 30));
    case 3:
        return e + randomDigits(rng, 4 + pick(rng, 20)); // huge
    default:
        return e + std::to_string(pick(rng, 31));
    }
}

// A decimal near a double's value, written to round trip or to fewer or
// more digits, or halfway between two neighbouring doubles (exact or cut
// short), where rounding is hardest.
std::string randomNearDouble(Rng& rng)
{
    double x = 0;
    do {
        std::uint64_t b = rng() & 0x7FFFFFFFFFFFFFFFu;
        if (pick(rng, 4) == 0)
            b &= 0x000FFFFFFFFFFFFFu; // a subnormal
        else if (pick(rng, 3) == 0)
            b = (b & 0x800FFFFFFFFFFFFFu) | (static_cast<std::uint64_t>(1023 - 60 + pick(rng, 120)) << 52);
        x = std::bit_cast<double>(b);
    } while (!std::isfinite(x) || x == 0);
    char buf[900];
    if constexpr (std::numeric_limits<long double>::digits >= 64) {
        if (pick(rng, 2) == 0) {
            const double y = std::nextafter(x, x < 1e300 ? INFINITY : 0.0);
            const long double half = (static_cast<long double>(x) + y) / 2; // exact
            const int precision = pick(rng, 4) == 0 ? 770 : 17 + static_cast<int>(pick(rng, 40));
            std::snprintf(buf, sizeof buf, "%.*Le", precision, half);
            std::string s = buf;
            if (pick(rng, 3) == 0)
                s.insert(s.find('e'), "0000001"); // just past halfway
            return s;
        }
    }
    std::snprintf(buf, sizeof buf, pick(rng, 2) ? "%.*g" : "%.*e", 1 + static_cast<int>(pick(rng, 24)), x);
    return buf;
}

// Texts at the ends of the range and with mantissa and exponent far apart.
const char* const kEdges[] = {
    "1.7976931348623157e308",
    "1.7976931348623158e308",
    "1.7976931348623159e308",
    // Just below and at 2^1024 - 2^970, half a unit above the largest double:
    // the largest double, and too large.
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070963"
    "3028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027"
    "006985557136695962284291481986083493647529271907416844436551070434271155969950809304288017790417449779"
    "1.99999",
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070963"
    "3028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027"
    "006985557136695962284291481986083493647529271907416844436551070434271155969950809304288017790417449779"
    "2",
    "2.4703282292062327208828439643411068618252990130716238221279284125033775364e-324",
    "2.4703282292062328e-324",
    "2.4703282292062327e-324",
    "4.9406564584124654e-324",
    "2.2250738585072014e-308",
    "2.2250738585072011e-308",
    "1e-320",
    "0e999999999",
    "0.0e-99999999999999999999",
    "-0",
    "+0.",
    ".0e0",
    "1e-99999999999999999999",
    "1e+99999999999999999999",
    "123456789012345678901234567890e-30",
    "0.000000000000000000000000000000000000000001e42",
    "1000000000000000000000000000000000000000000e-42",
    "9007199254740993",
    "9007199254740992.5",
    "900719925474099.35",
    "0.1000000000000000055511151231257827",
    "0.10000000000000000555111512312578271",
};

std::string randomRealText(Rng& rng)
{
    std::string t(pick(rng, 5) == 0 ? pick(rng, 3) : 0, ' ');
    t += pickFrom(rng, {"", "", "", "-", "+", "+-", "--", " "});
    switch (pick(rng, 10)) {
    case 0:
    case 1:
        t += randomNearDouble(rng);
        break;
    case 2:
        t += pickFrom(rng, kEdges);
        break;
    default:
        if (pick(rng, 4) == 0)
            t += std::string(pick(rng, 25), '0');
        t += randomDigits(rng, randomDigitCount(rng));
        if (pick(rng, 3) != 0) {
            t += '.';
            if (pick(rng, 4) == 0)
                t += std::string(pick(rng, 30), '0');
            t += randomDigits(rng, randomDigitCount(rng));
        }
        if (pick(rng, 3) == 0)
            t += randomExponent(rng);
    }
    if (pick(rng, 20) == 0 && !t.empty())
        t[pick(rng, t.size())] = static_cast<char>(0x80 + pick(rng, 0x80));
    if (pick(rng, 4) == 0)
        t += pickFrom(rng, kOddBytes);
    return t;
}

std::string randomIntText(Rng& rng)
{
    std::string t(pick(rng, 4) == 0 ? pick(rng, 3) : 0, ' ');
    t += pickFrom(rng, {"", "", "", "-", "+", "+-", "\t"});
    const char* prefix = pickFrom(rng, {"", "", "", "", "$", "x", "X", "0x", "0X", "0$", "$$"});
    t += prefix;
    const bool hex = *prefix != '\0';
    if (pick(rng, 5) == 0) {
        t += hex ? pickFrom(rng, {"FFFFFFFF", "ffffffff", "100000000", "80000000", "7FFFFFFF", "000000000FFFFFFFF",
                                  "10000000000000000"})
                 : pickFrom(rng, {"2147483647", "2147483648", "2147483649", "4294967295", "4294967296",
                                  "000000000002147483648", "9223372036854775808", "18446744073709551616"});
    } else {
        if (pick(rng, 4) == 0)
            t += std::string(pick(rng, 12), '0');
        t += randomDigits(rng, pick(rng, 13), hex);
    }
    if (pick(rng, 20) == 0 && !t.empty())
        t[pick(rng, t.size())] = static_cast<char>(0x80 + pick(rng, 0x80));
    if (pick(rng, 5) == 0)
        t += pickFrom(rng, kOddBytes);
    return t;
}

// Both grammars' byte forms on t: against the reference and the UTF-16
// forms, on the whole text and on the real number that starts it, when the
// text ends at cut (a reader parses numbers in place, with more of the line
// after them).
void checkText(const std::string& t, std::size_t cut)
{
    const std::u16string w = widen(t);
    const int expectedInt = referenceInt(t).value_or(0);
    ASSERT_EQ(jww::StrToIntBytes(t), expectedInt) << shown(t);
    ASSERT_EQ(StrToIntSafe(w), expectedInt) << shown(t);

    const double expected = referenceStrToDbl(t);
    ASSERT_EQ(bits(jww::StrToDblBytes(t)), bits(expected)) << shown(t) << " expected " << expected;
    ASSERT_EQ(bits(StrToDblSafe(w)), bits(expected)) << shown(t) << " expected " << expected;

    const RealRead r = referenceReal(std::string_view(t).substr(0, cut));
    double byteValue = -1;
    double unitValue = -1;
    const char* byteEnd = jww::ParseRealPrefix(t.data(), t.data() + cut, byteValue);
    const char16_t* unitEnd = jww::ParseRealPrefix(w.data(), w.data() + cut, unitValue);
    // The same bytes as a line's, followed by its line end.
    for (const char lineEnd : {'\r', '\n'}) {
        const std::string line = t.substr(0, cut) + lineEnd;
        double lineValue = -1;
        const char* const end = jww::ParseRealPrefixDelimited(line.data(), line.data() + cut, lineValue);
        if (r.length == std::string_view::npos) {
            ASSERT_EQ(end, nullptr) << shown(t) << " cut at " << cut << " before a line end";
        } else {
            ASSERT_EQ(end, line.data() + r.length) << shown(t) << " cut at " << cut << " before a line end";
            ASSERT_EQ(bits(lineValue), bits(r.value)) << shown(t) << " cut at " << cut << " before a line end";
        }
    }
    if (r.length == std::string_view::npos) {
        ASSERT_EQ(byteEnd, nullptr) << shown(t) << " cut at " << cut;
        ASSERT_EQ(unitEnd, nullptr) << shown(t) << " cut at " << cut;
        return;
    }
    ASSERT_EQ(byteEnd, t.data() + r.length) << shown(t) << " cut at " << cut;
    ASSERT_EQ(unitEnd, w.data() + r.length) << shown(t) << " cut at " << cut;
    ASSERT_EQ(bits(byteValue), bits(r.value)) << shown(t) << " cut at " << cut << " expected " << r.value;
    ASSERT_EQ(bits(unitValue), bits(r.value)) << shown(t) << " cut at " << cut << " expected " << r.value;
}

} // namespace

TEST(NumberBytes, RealShapesOnRandomTexts)
{
    Rng rng(20270102);
    for (int i = 0; i < 150000; ++i) {
        const std::string t = randomRealText(rng);
        const std::size_t cut = pick(rng, 2) ? t.size() : pick(rng, t.size() + 1);
        ASSERT_NO_FATAL_FAILURE(checkText(t, cut));
    }
}

TEST(NumberBytes, IntegerShapesOnRandomTexts)
{
    Rng rng(20270103);
    for (int i = 0; i < 150000; ++i) {
        const std::string t = randomIntText(rng);
        ASSERT_NO_FATAL_FAILURE(checkText(t, t.size()));
    }
}

// Bytes from 0x80 up are other characters' bytes, never digits, signs,
// points or blanks, wherever they stand (a byte read as a negative value
// would pass for a digit).
TEST(NumberBytes, HighBytesAreNoPartOfANumber)
{
    // clang-format off
    const char* const texts[] = {
        "\xA0" "1", "1\xA0", "1\x82\x4F", "\xEF\xBC\x91", "\xE3\x80\x80" "1", "1e\xB1", "-\xB5", "$\xC1",
        "0x\xE1", "1.\x81\x44" "5", "\xFF\xFF",
    };
    // clang-format on
    for (const std::string_view t : texts) {
        EXPECT_EQ(jww::StrToIntBytes(t), 0) << shown(t);
        EXPECT_EQ(bits(jww::StrToDblBytes(t)), bits(0.0)) << shown(t);
        double value = 0;
        const char* const end = jww::ParseRealPrefix(t.data(), t.data() + t.size(), value);
        const auto high = std::find_if(t.begin(), t.end(), [](char c) { return (c & 0x80) != 0; }) - t.begin();
        if (end != nullptr) {
            EXPECT_LE(end - t.data(), high) << shown(t);
        }
    }
}
