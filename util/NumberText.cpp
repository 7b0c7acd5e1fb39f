// Number to text: decimal, hexadecimal and the 15-digit general form.
#include "MyFunc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
