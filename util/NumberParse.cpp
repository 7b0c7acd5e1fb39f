// Text to number under the integer and real grammars; 0 for anything else.
#include "MyFunc.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

int StrToIntSafe(std::u16string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == n)
        return 0;

    bool hex = false;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        hex = true;
        ++i;
    } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return 0;

    std::uint32_t bits = 0;
    if (hex) {
        int significant = 0;
        for (; i < n; ++i) {
            int d = hexDigit(s[i]);
            if (d < 0)
                return 0;
            if (bits != 0 || d != 0)
                ++significant;
            if (significant > 8)
                return 0;
            bits = (bits << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative)
            bits = 0u - bits;
        return static_cast<int>(bits);
    }

    std::uint64_t value = 0;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; i < n; ++i) {
        if (!isDigit(s[i]))
            return 0;
        value = value * 10 + static_cast<std::uint64_t>(s[i] - u'0');
        if (value > limit)
            return 0;
    }
    bits = static_cast<std::uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<int>(bits);
}

namespace {

// Exact powers of ten as doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The real grammar from the unit after the sign: a mantissa with at least
// one digit, an optional exponent, nothing after it. The mantissa's digits
// are gathered as an integer while they fit; when it holds at most 2^53 and
// the decimal exponent is within 22, the value is that integer times or
// divided by an exact power of ten, and one correctly rounded operation
// gives the correctly rounded result. Anything else goes to from_chars.
double parseUnsignedReal(std::u16string_view s, std::size_t i, bool& valid)
{
    const std::size_t n = s.size();
    const std::size_t start = i;
    std::uint64_t mantissa = 0;
    int digits = 0;    // digits gathered into mantissa, leading zeros left out
    int scale = 0;     // decimal exponent of the mantissa's last digit
    bool exact = true; // mantissa holds every significant digit
    bool anyDigit = false;
    for (; i < n && isDigit(s[i]); ++i) {
        anyDigit = true;
        if (mantissa == 0 && s[i] == u'0')
            continue; // a leading zero
        if (digits < 19) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(s[i] - u'0');
            ++digits;
        } else {
            exact = false;
        }
    }
    if (i < n && s[i] == u'.') {
        for (++i; i < n && isDigit(s[i]); ++i) {
            anyDigit = true;
            if (digits < 19 && (mantissa != 0 || s[i] != u'0')) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(s[i] - u'0');
                ++digits;
                --scale;
            } else if (mantissa == 0) {
                --scale; // a leading zero after the point
            } else {
                exact = false;
            }
        }
    }
    int exponent = 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool negative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            negative = s[i++] == u'-';
        if (i == n || !isDigit(s[i])) {
            valid = false;
            return 0;
        }
        for (; i < n && isDigit(s[i]); ++i) {
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - u'0');
        }
        if (negative)
            exponent = -exponent;
    }
    if (i != n || !anyDigit) {
        valid = false;
        return 0;
    }
    valid = true;
    if (mantissa == 0 && exact)
        return 0;
    const int e = scale + exponent;
    if (exact && mantissa <= (std::uint64_t{1} << 53) && e >= -22 && e <= 22) {
        const auto m = static_cast<double>(mantissa);
        return e >= 0 ? m * kPow10[e] : m / kPow10[-e];
    }

    // Every unit from start on is ASCII now; narrow it for from_chars.
    const std::size_t len = n - start;
    char small[64];
    std::string large;
    char* buf = small;
    if (len > sizeof small) {
        large.resize(len);
        buf = large.data();
    }
    for (std::size_t k = 0; k < len; ++k)
        buf[k] = static_cast<char>(s[start + k]);
    double value = 0;
    auto result = std::from_chars(buf, buf + len, value);
    if (result.ec != std::errc() || result.ptr != buf + len) {
        valid = false;
        return 0;
    }
    return value;
}

} // namespace

double StrToDblSafe(std::u16string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == n)
        return 0;
    bool valid = false;
    const double value = parseUnsignedReal(s, i, valid);
    if (!valid)
        return 0;
    return negative ? -value : value;
}
