// Number to text: decimal, hexadecimal and the 15-digit general form.
#include "MyFunc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

template <typename Format>
std::u16string widen(Format format)
{
    char buf[NumberTextMax];
    std::size_t len = format(buf);
    return std::u16string(buf, buf + len);
}

template <typename Format>
void appendWide(std::u16string& out, Format format)
{
    char buf[NumberTextMax];
    const std::size_t len = format(buf);
    // Unit by unit: appending a char range would build a temporary text.
    const std::size_t at = out.size();
    out.resize(at + len);
    for (std::size_t k = 0; k < len; ++k)
        out[at + k] = static_cast<char16_t>(buf[k]);
}

// Exact powers of ten as doubles.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decades of the fixed form: 1e-4 up to 1e15.
constexpr double kDecades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,  1e2,  1e3,  1e4,  1e5,
                               1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Writes the decimal digits of v (below 10^15) right-aligned to end; returns
// where they begin.
char* digitsBefore(char* end, std::uint64_t v)
{
    while (v >= 100) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    }
    if (v >= 10) {
        const auto pair = static_cast<std::size_t>(v) * 2;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

// The fixed form of a positive, finite magnitude that a decimal of at most
// 15 significant digits reads back as exactly: most coordinates that a
// drawing holds. Returns 0, having written nothing that counts, when there
// is no such decimal or the value needs the scientific form.
//
// Such a decimal is unique, and it is also what the general rounding gives:
// it lies within half a unit in the last place of the double (less than 0.23
// units of the 15th digit) from the exact value, so rounding that value to
// 18 digits and then half up at the 15th lands on it. It is found with one
// scaling: m := x * 10^d rounded, with d chosen to leave 15 digits before the
// point; m / 10^d == x then holds exactly when m * 10^-d reads back as x
// (m and 10^d are exact doubles, the division is correctly rounded).
std::size_t formatShortFixed(char* out, double ax, char decimalSymbol)
{
    if (!(ax >= kDecades[0] && ax < kDecades[19]))
        return 0;
    // ax lies in [10^(e-1), 10^e) of the decade table, e = index - 4.
    const auto index = std::upper_bound(std::begin(kDecades), std::end(kDecades), ax) - std::begin(kDecades);
    int d = static_cast<int>(19 - index); // 15 - e decimals, 0..18
    const double m = std::nearbyint(ax * kPow10[d]);
    if (!(m < 1e15) || m / kPow10[d] != ax)
        return 0;
    auto digits = static_cast<std::uint64_t>(m);
    while (d > 0 && digits % 10 == 0) {
        digits /= 10;
        --d;
    }
    char buf[NumberTextMax];
    char* const end = buf + sizeof buf;
    const char* first = digitsBefore(end, digits);
    const int n = static_cast<int>(end - first);
    const int e = n - d; // value = 0.d1...dn x 10^e
    if (e < -3)
        return 0;
    char* p = out;
    if (d == 0) {
        std::memcpy(p, first, static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }
    if (e >= 1) {
        std::memcpy(p, first, static_cast<std::size_t>(e));
        p += e;
        *p++ = decimalSymbol;
        std::memcpy(p, first + e, static_cast<std::size_t>(d));
        p += d;
    } else {
        *p++ = '0';
        *p++ = decimalSymbol;
        for (int i = 0; i < -e; ++i)
            *p++ = '0';
        std::memcpy(p, first, static_cast<std::size_t>(n));
        p += n;
    }
    return static_cast<std::size_t>(p - out);
}

} // namespace

std::size_t FormatInt(char* out, int n)
{
    return static_cast<std::size_t>(std::to_chars(out, out + NumberTextMax, n).ptr - out);
}

std::size_t FormatHex(char* out, int n)
{
    // A negative value is written as its 32-bit two's complement.
    auto bits = static_cast<std::uint32_t>(n);
    char* end = std::to_chars(out, out + NumberTextMax, bits, 16).ptr;
    for (char* p = out; p != end; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    return static_cast<std::size_t>(end - out);
}

std::size_t FormatDbl(char* out, double x, char decimalSymbol)
{
    char* p = out;
    if (x == 0) {
        *p++ = '0';
        return 1;
    }
    if (std::isnan(x) || std::isinf(x)) {
        if (std::signbit(x))
            *p++ = '-';
        std::memcpy(p, std::isnan(x) ? "NAN" : "INF", 3);
        return static_cast<std::size_t>(p + 3 - out);
    }
    if (x < 0)
        *p++ = '-';
    if (const std::size_t n = formatShortFixed(p, std::fabs(x), decimalSymbol))
        return static_cast<std::size_t>(p - out) + n;

    // The exact value correctly rounded to 18 significant digits, then
    // rounded half up at the 15th: d.ddddddddddddddddde[+-]x
    char sci[40];
    char* sciEnd = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, 17).ptr;
    char digits[16];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    const char* expText = sci + 20; // after d.ddddddddddddddddd and 'e'
    int exp10 = 0;
    std::from_chars(expText + (*expText == '+' ? 1 : 0), sciEnd, exp10);
    if (sci[16] >= '5') { // the 16th significant digit
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exp10;
        }
    }
    int n = 15;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    const int e = exp10 + 1; // value = 0.d1...dn x 10^e

    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            for (int i = 0; i < e; ++i)
                *p++ = i < n ? digits[i] : '0';
            if (n > e) {
                *p++ = decimalSymbol;
                std::memcpy(p, digits + e, static_cast<std::size_t>(n - e));
                p += n - e;
            }
        } else {
            *p++ = '0';
            *p++ = decimalSymbol;
            for (int i = 0; i < -e; ++i)
                *p++ = '0';
            std::memcpy(p, digits, static_cast<std::size_t>(n));
            p += n;
        }
    } else {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = decimalSymbol;
            std::memcpy(p, digits + 1, static_cast<std::size_t>(n - 1));
            p += n - 1;
        }
        *p++ = 'E';
        p = std::to_chars(p, out + NumberTextMax, e - 1).ptr;
    }
    return static_cast<std::size_t>(p - out);
}

std::u16string IntToText(int n)
{
    return widen([n](char* b) { return FormatInt(b, n); });
}

std::u16string IntToHex(int n)
{
    return widen([n](char* b) { return FormatHex(b, n); });
}

std::u16string DblToText(double x)
{
    return widen([x](char* b) { return FormatDbl(b, x); });
}

std::u16string DblToText(double x, char16_t decimalSymbol)
{
    std::u16string text = DblToText(x);
    for (char16_t& c : text)
        if (c == u'.')
            c = decimalSymbol;
    return text;
}

void AppendIntText(std::u16string& out, int n)
{
    appendWide(out, [n](char* b) { return FormatInt(b, n); });
}

void AppendDblText(std::u16string& out, double x)
{
    appendWide(out, [x](char* b) { return FormatDbl(b, x); });
}

void AppendHexText(std::u16string& out, int n)
{
    appendWide(out, [n](char* b) { return FormatHex(b, n); });
}
