// Text to number under the integer and real grammars; 0 for anything else.
#include "util/Digits.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

using jww::HexDigitValue;
using jww::IsDecimalDigit;
using jww::UnitValue;

namespace {

// The integer grammar: false for anything else, out gets the value. Unit
// is char16_t for text and char for bytes, each byte one unit.
template <typename Unit> bool readInt(std::basic_string_view<Unit> s, int& out)
{
    const std::size_t n = s.size();
    // Most texts read here are a few plain digits.
    if (n - 1 < 9) {
        std::uint32_t value = 0;
        std::size_t k = 0;
        for (; k < n; ++k) {
            const unsigned d = UnitValue(s[k]) - '0';
            if (d >= 10)
                break;
            value = value * 10 + d;
        }
        if (k == n) {
            out = static_cast<int>(value); // nine digits at most: no overflow
            return true;
        }
    }
    std::size_t i = 0;
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == n)
        return false;

    bool hex = false;
    if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
        hex = true;
        ++i;
    } else if (s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return false;

    std::uint32_t bits = 0;
    if (hex) {
        int significant = 0;
        for (; i < n; ++i) {
            int d = HexDigitValue(s[i]);
            if (d < 0)
                return false;
            if (bits != 0 || d != 0)
                ++significant;
            if (significant > 8)
                return false;
            bits = (bits << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative)
            bits = 0u - bits;
        out = static_cast<int>(bits);
        return true;
    }

    std::uint64_t value = 0;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; i < n; ++i) {
        if (!IsDecimalDigit(s[i]))
            return false;
        value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
        if (value > limit)
            return false;
    }
    bits = static_cast<std::uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    out = static_cast<int>(bits);
    return true;
}

} // namespace

int StrToIntSafe(std::u16string_view s)
{
    int value = 0;
    return readInt(s, value) ? value : 0;
}

int jww::StrToIntBytes(std::string_view s)
{
    int value = 0;
    return readInt(s, value) ? value : 0;
}

namespace {

using jww::kPow10;

// GatherDigits from position k of the n units at p; the position after the
// digits.
template <typename Unit>
inline std::size_t gatherDigits(const Unit* p, std::size_t k, std::size_t n, std::uint64_t& mantissa)
{
    const Unit* q = p + k;
    jww::GatherDigits(q, p + n, mantissa);
    return static_cast<std::size_t>(q - p);
}

// The correctly rounded value of mantissa * 10^exponent (mantissa not 0)
// by Eisel and Lemire's method, through fast_float; false in the rare cases
// it cannot decide, which roundText settles.
inline bool roundDecimal(std::uint64_t mantissa, int exponent, double& magnitude)
{
    using binary = fast_float::binary_format<double>;
    const fast_float::adjusted_mantissa am = fast_float::compute_float<binary>(exponent, mantissa);
    if (am.power2 < 0)
        return false;
    fast_float::to_float(false, am, magnitude);
    return true;
}

// The correctly rounded value of the k units from start, a mantissa and
// exponent that the real grammar matched, through fast_float: infinite or
// 0 when it lies outside the range of a double.
template <typename Unit> double roundText(const Unit* start, std::size_t k)
{
    const char* text = nullptr;
    char small[64] = {}; // zeroed: GCC cannot see that the loop fills what is read
    std::string large;
    if constexpr (std::is_same_v<Unit, char>) {
        text = start;
    } else {
        // Every unit of the number is ASCII: narrow it.
        char* buf = small;
        if (k > sizeof small) {
            large.resize(k);
            buf = large.data();
        }
        for (std::size_t u = 0; u < k; ++u)
            buf[u] = static_cast<char>(start[u]);
        text = buf;
    }
    double magnitude = 0;
    fast_float::from_chars(text, text + k, magnitude);
    return magnitude;
}

// The real grammar, read greedily from first: a sign, a mantissa with at
// least one digit, an optional exponent. The mantissa's digits are gathered
// as an integer; when there are at most 19 significant ones, the integer
// holds at most 2^53 and the decimal exponent is within 22, the value is
// that integer times or divided by an exact power of ten, and one correctly
// rounded operation gives the correctly rounded result. Anything else goes
// to fast_float. (ParseRealPrefix reads the commonest shapes inline first.)
template <typename Unit> const Unit* parseRealGeneral(const Unit* first, const Unit* last, double& value)
{
    const Unit* p = first;
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const std::size_t n = static_cast<std::size_t>(last - p);
    const Unit* const start = p;

    // Leading zeros count for nothing but the presence of a digit.
    std::size_t k = 0;
    while (k < n && start[k] == '0')
        ++k;
    bool anyDigit = k > 0;
    std::uint64_t mantissa = 0;
    std::size_t firstDigit = k; // first significant digit of the integer part
    k = gatherDigits(start, k, n, mantissa);
    std::size_t significant = k - firstDigit;
    anyDigit = anyDigit || significant > 0;
    int scale = 0; // decimal exponent of the mantissa's last digit
    if (k < n && start[k] == '.') {
        ++k;
        const std::size_t fractionStart = k;
        if (significant == 0) {
            // Zeros after the point and before the first other digit.
            while (k < n && start[k] == '0')
                ++k;
        }
        firstDigit = k;
        k = gatherDigits(start, k, n, mantissa);
        significant += k - firstDigit;
        scale = -static_cast<int>(k - fractionStart);
        anyDigit = anyDigit || k > fractionStart;
    }
    if (!anyDigit)
        return nullptr;
    const bool exact = significant <= 19; // the mantissa did not overflow
    int exponent = 0;
    if (k < n && (start[k] == 'E' || start[k] == 'e')) {
        ++k;
        bool negativeExponent = false;
        if (k < n && (start[k] == '+' || start[k] == '-'))
            negativeExponent = start[k++] == '-';
        if (k == n || !IsDecimalDigit(start[k]))
            return nullptr;
        for (; k < n && IsDecimalDigit(start[k]); ++k) {
            if (exponent < 100000)
                exponent = exponent * 10 + (start[k] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    double magnitude = 0;
    const int e = scale + exponent;
    // Neither the mantissa nor the exponent was cut short.
    const bool readWhole = exact && exponent > -100000 && exponent < 100000;
    if (mantissa == 0 && exact) {
        magnitude = 0;
    } else if (readWhole && mantissa <= (std::uint64_t{1} << 53) && e >= -22 && e <= 22) {
        const auto m = static_cast<double>(mantissa);
        magnitude = e >= 0 ? m * kPow10[e] : m / kPow10[-e];
    } else {
        // From the mantissa and exponent read above when neither was cut
        // short, else from the text.
        if (!readWhole || !roundDecimal(mantissa, e, magnitude))
            magnitude = roundText(start, k);
        if (magnitude == 0 || !std::isfinite(magnitude))
            return nullptr; // outside the range of a double
    }
    value = negative ? -magnitude : magnitude;
    return start + k;
}

template <typename Unit> double strToDbl(std::basic_string_view<Unit> s)
{
    const Unit* p = s.data();
    const Unit* const last = p + s.size();
    while (p < last && *p == ' ')
        ++p;
    double value = 0;
    const Unit* end = jww::ParseRealPrefix(p, last, value);
    return end != nullptr && end == last ? value : 0;
}

} // namespace

const char16_t* jww::ParseRealPrefixGeneral(const char16_t* first, const char16_t* last, double& value)
{
    return parseRealGeneral(first, last, value);
}

const char* jww::ParseRealPrefixGeneral(const char* first, const char* last, double& value)
{
    return parseRealGeneral(first, last, value);
}

double StrToDblSafe(std::u16string_view s)
{
    return strToDbl(s);
}

double jww::StrToDblBytes(std::string_view s)
{
    return strToDbl(s);
}

namespace {

// The number as typed, in the characters the grammars read: full-width
// forms (U+FF01..U+FF5E) as their ASCII letters, U+2212 as "-", and the
// blanks around it left out.
std::u16string typedNumber(std::u16string_view s)
{
    auto blank = [](char16_t c) { return c == u' ' || c == u'\u3000'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    std::u16string t(s);
    for (char16_t& c : t) {
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = static_cast<char16_t>(c - 0xFEE0);
        else if (c == 0x2212)
            c = u'-';
    }
    return t;
}

} // namespace

std::optional<int> TryStrToInt(std::u16string_view s)
{
    int value = 0;
    if (readInt<char16_t>(typedNumber(s), value))
        return value;
    return std::nullopt;
}

std::optional<double> TryStrToDbl(std::u16string_view s)
{
    const std::u16string t = typedNumber(s);
    const char16_t* const last = t.data() + t.size();
    double value = 0;
    if (jww::ParseRealPrefix(t.data(), last, value) == last && !t.empty())
        return value;
    return std::nullopt;
}
