// Text to number under the integer and real grammars; 0 for anything else.
#include "util/Digits.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <charconv>
#include <cstdint>
#include <string>

using jww::HexDigitValue;
using jww::IsDecimalDigit;

namespace {

// The integer grammar: false for anything else, out gets the value.
bool readInt(std::u16string_view s, int& out)
{
    const std::size_t n = s.size();
    // Most texts read here are a few plain digits.
    if (n - 1 < 9) {
        std::uint32_t value = 0;
        std::size_t k = 0;
        for (; k < n; ++k) {
            const unsigned d = static_cast<unsigned>(s[k]) - u'0';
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
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == n)
        return false;

    bool hex = false;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        hex = true;
        ++i;
    } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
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
        value = value * 10 + static_cast<std::uint64_t>(s[i] - u'0');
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

namespace {

using jww::kPow10;

// Gathers the decimal digits from k on into mantissa (which wraps past 19
// digits; the caller counts them) and returns the position after them.
inline std::size_t gatherDigits(const char16_t* p, std::size_t k, std::size_t n, std::uint64_t& mantissa)
{
    std::uint64_t m = mantissa;
    unsigned d = 0;
    while (k < n && (d = static_cast<unsigned>(p[k]) - u'0') < 10) {
        m = m * 10 + d;
        ++k;
    }
    mantissa = m;
    return k;
}

} // namespace

// The real grammar, read greedily from first: a sign, a mantissa with at
// least one digit, an optional exponent. The mantissa's digits are gathered
// as an integer; when there are at most 19 significant ones, the integer
// holds at most 2^53 and the decimal exponent is within 22, the value is
// that integer times or divided by an exact power of ten, and one correctly
// rounded operation gives the correctly rounded result. Anything else goes
// to from_chars. (ParseRealPrefix reads the commonest shapes inline first.)
const char16_t* ParseRealPrefixGeneral(const char16_t* first, const char16_t* last, double& value)
{
    const char16_t* p = first;
    bool negative = false;
    if (p < last && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    const std::size_t n = static_cast<std::size_t>(last - p);
    const char16_t* const start = p;

    // Leading zeros count for nothing but the presence of a digit.
    std::size_t k = 0;
    while (k < n && start[k] == u'0')
        ++k;
    bool anyDigit = k > 0;
    std::uint64_t mantissa = 0;
    std::size_t firstDigit = k; // first significant digit of the integer part
    k = gatherDigits(start, k, n, mantissa);
    std::size_t significant = k - firstDigit;
    anyDigit = anyDigit || significant > 0;
    int scale = 0; // decimal exponent of the mantissa's last digit
    if (k < n && start[k] == u'.') {
        ++k;
        const std::size_t fractionStart = k;
        if (significant == 0) {
            // Zeros after the point and before the first other digit.
            while (k < n && start[k] == u'0')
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
    if (k < n && (start[k] == u'E' || start[k] == u'e')) {
        ++k;
        bool negativeExponent = false;
        if (k < n && (start[k] == u'+' || start[k] == u'-'))
            negativeExponent = start[k++] == u'-';
        if (k == n || !IsDecimalDigit(start[k]))
            return nullptr;
        for (; k < n && IsDecimalDigit(start[k]); ++k) {
            if (exponent < 100000)
                exponent = exponent * 10 + (start[k] - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    double magnitude = 0;
    const int e = scale + exponent;
    if (mantissa == 0 && exact) {
        magnitude = 0;
    } else if (exact && mantissa <= (std::uint64_t{1} << 53) && e >= -22 && e <= 22) {
        const auto m = static_cast<double>(mantissa);
        magnitude = e >= 0 ? m * kPow10[e] : m / kPow10[-e];
    } else {
        // Every unit of the number is ASCII; narrow it for from_chars.
        char small[64];
        std::string large;
        char* buf = small;
        if (k > sizeof small) {
            large.resize(k);
            buf = large.data();
        }
        for (std::size_t u = 0; u < k; ++u)
            buf[u] = static_cast<char>(start[u]);
        const auto result = std::from_chars(buf, buf + k, magnitude);
        if (result.ec != std::errc() || result.ptr != buf + k)
            return nullptr; // out of the range of a double
    }
    value = negative ? -magnitude : magnitude;
    return start + k;
}

double StrToDblSafe(std::u16string_view s)
{
    const char16_t* p = s.data();
    const char16_t* const last = p + s.size();
    while (p < last && *p == u' ')
        ++p;
    double value = 0;
    const char16_t* end = ParseRealPrefix(p, last, value);
    return end != nullptr && end == last ? value : 0;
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
    if (readInt(typedNumber(s), value))
        return value;
    return std::nullopt;
}

std::optional<double> TryStrToDbl(std::u16string_view s)
{
    const std::u16string t = typedNumber(s);
    const char16_t* const last = t.data() + t.size();
    double value = 0;
    if (ParseRealPrefix(t.data(), last, value) == last && !t.empty())
        return value;
    return std::nullopt;
}
