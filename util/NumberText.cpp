// Number to text: decimal, hexadecimal and the 15-digit general form.
//
// The formatters are written once for both kinds of output unit: char for
// the byte forms, char16_t for appending straight into a text.
#include "util/Digits.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using jww::kPow10;

// Exact powers of ten as integers.
constexpr std::uint64_t kPow10Int[] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull};

// The decades of the fixed form: 1e-4 up to 1e15.
constexpr double kDecades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                               1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// For each binary exponent e2 from -14 to 49 (the binades that meet the
// decades above): how many decades begin at or below 2^e2. A binade holds
// at most one power of ten, so one more comparison finds the decade of any
// value in it.
constexpr int kFirstBinade = -14;
constexpr auto kDecadesBelowBinade = [] {
    std::array<unsigned char, 64> table{};
    for (int e2 = kFirstBinade; e2 < kFirstBinade + 64; ++e2) {
        double p = 1;
        for (int k = 0; k < e2; ++k)
            p *= 2;
        for (int k = 0; k > e2; --k)
            p /= 2;
        unsigned char count = 0;
        while (count < 20 && kDecades[count] <= p)
            ++count;
        table[static_cast<std::size_t>(e2 - kFirstBinade)] = count;
    }
    return table;
}();

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Number of decimal digits of v (1 for 0).
int digitCount(std::uint64_t v)
{
    // floor(bit length * log10(2)), then one comparison; v | 1 has the
    // same digit count as v, 0 counting as 1.
    v |= 1;
    const int t = ((64 - std::countl_zero(v)) * 1233) >> 12;
    return t + (v >= kPow10Int[t] ? 1 : 0);
}

// Writes exactly count digits of v (zero-padded on the left; count <= 10)
// so that they end just before end, in 32-bit arithmetic.
template <typename Char> void digitsBefore(Char* end, std::uint32_t v, int count)
{
    while (count >= 2) {
        const std::uint32_t pair = (v % 100) * 2;
        v /= 100;
        *--end = static_cast<Char>(kDigitPairs[pair + 1]);
        *--end = static_cast<Char>(kDigitPairs[pair]);
        count -= 2;
    }
    if (count == 1)
        *--end = static_cast<Char>('0' + v % 10);
}

// Writes exactly count digits of v (v < 10^16, zero-padded on the left) to
// out.
template <typename Char> void writeDigits(Char* out, std::uint64_t v, int count)
{
    if (count <= 8) {
        digitsBefore(out + count, static_cast<std::uint32_t>(v), count);
        return;
    }
    digitsBefore(out + count, static_cast<std::uint32_t>(v % 100000000), 8);
    digitsBefore(out + count - 8, static_cast<std::uint32_t>(v / 100000000), count - 8);
}

// Removes up to limit trailing zeros of v; returns how many it removed.
int stripTrailingZeros(std::uint64_t& v, int limit)
{
    // Eight zeros twice, then four, two and one: at most 23 in all.
    static constexpr struct {
        int digits;
        std::uint64_t power;
    } kSteps[] = {{8, 100000000}, {8, 100000000}, {4, 10000}, {2, 100}, {1, 10}};
    int removed = 0;
    for (const auto& step : kSteps) {
        if (limit - removed >= step.digits && v % step.power == 0) {
            v /= step.power;
            removed += step.digits;
        }
    }
    return removed;
}

template <typename Char> Char* copyAscii(Char* p, const char* text, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        *p++ = static_cast<Char>(text[i]);
    return p;
}

// Writes m * 10^-d in the fixed form: the integer part, then the point and
// the d decimals when d > 0 ("0" as integer part below 1).
template <typename Char>
std::size_t writeFixed(Char* out, std::uint64_t integerPart, std::uint64_t decimals, int d, Char decimalSymbol)
{
    const int n = digitCount(integerPart);
    writeDigits(out, integerPart, n);
    if (d == 0)
        return static_cast<std::size_t>(n);
    out[n] = decimalSymbol;
    writeDigits(out + n + 1, decimals, d);
    return static_cast<std::size_t>(n + 1 + d);
}

// Lays out the value 0.m x 10^e, m holding at most 15 digits without
// trailing zeros: in the fixed form from 10^-4 up to 10^15, else in the
// scientific form d.dddE[-]x.
template <typename Char> std::size_t layOut(Char* out, std::uint64_t m, int e, Char decimalSymbol)
{
    const int n = digitCount(m);
    if (e >= -3 && e <= 15) {
        const int d = n - e; // decimals
        if (d <= 0)
            return writeFixed(out, m * kPow10Int[-d], 0, 0, decimalSymbol);
        return writeFixed(out, m / kPow10Int[d], m % kPow10Int[d], d, decimalSymbol);
    }
    writeDigits(out + 1, m, n);
    out[0] = out[1]; // the first digit, then the point in its place
    Char* p = out + 1;
    if (n > 1) {
        out[1] = decimalSymbol;
        p = out + n + 1;
    }
    *p++ = static_cast<Char>('E');
    char expBuf[8];
    char* expEnd = std::to_chars(expBuf, expBuf + sizeof expBuf, e - 1).ptr;
    p = copyAscii(p, expBuf, static_cast<std::size_t>(expEnd - expBuf));
    return static_cast<std::size_t>(p - out);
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
// scaling: m := x * 10^d rounded, with d decimals; m / 10^d == x then holds
// exactly when m * 10^-d reads back as x (m and 10^d are exact doubles, the
// division is correctly rounded), and any m below 10^15 that passes is the
// decimal. Values of up to four decimals below 10^11 (coordinates in mm,
// mostly) pass with d = 4; the others try the d that leaves 15 digits.
template <typename Char> std::size_t formatShortFixed(Char* out, double ax, Char decimalSymbol)
{
    if (!(ax >= kDecades[0] && ax < kDecades[19]))
        return 0;
    if (ax < 1e11) {
        const auto m = static_cast<std::uint64_t>(ax * 1e4 + 0.5);
        if (static_cast<double>(m) / 1e4 == ax) {
            // At most four decimals: drop their trailing zeros.
            if (m % 10000 == 0)
                return writeFixed(out, m / 10000, 0, 0, decimalSymbol);
            if (m % 100 == 0) {
                const std::uint64_t q = m / 100;
                if (q % 10 == 0)
                    return writeFixed(out, q / 100, q / 10 % 10, 1, decimalSymbol);
                return writeFixed(out, q / 100, q % 100, 2, decimalSymbol);
            }
            if (m % 10 == 0)
                return writeFixed(out, m / 10000, m / 10 % 1000, 3, decimalSymbol);
            return writeFixed(out, m / 10000, m % 10000, 4, decimalSymbol);
        }
    }
    // ax lies in [10^(e-1), 10^e) of the decade table, e = index - 4.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &ax, sizeof bits);
    const int e2 = static_cast<int>(bits >> 52) - 1023;
    int index = kDecadesBelowBinade[static_cast<std::size_t>(e2 - kFirstBinade)];
    if (index < 20 && ax >= kDecades[index])
        ++index;
    int d = 19 - index; // 15 - e decimals, 0..18
    const double scaled = ax * kPow10[d];
    if (!(scaled < 1e15))
        return 0;
    // Round to the nearest integer: scaled + 0.5 is exact below 2^52.
    auto m = static_cast<std::uint64_t>(scaled + 0.5);
    if (static_cast<double>(m) / kPow10[d] != ax)
        return 0;
    d -= stripTrailingZeros(m, d);
    const int e = digitCount(m) - d; // value = 0.m x 10^e
    if (e < -3)
        return 0;
    return layOut(out, m, e, decimalSymbol);
}

template <typename Char> std::size_t formatDbl(Char* out, double x, Char decimalSymbol)
{
    Char* p = out;
    if (x == 0) {
        *p++ = static_cast<Char>('0');
        return 1;
    }
    if (std::isnan(x) || std::isinf(x)) {
        if (std::signbit(x))
            *p++ = static_cast<Char>('-');
        p = copyAscii(p, std::isnan(x) ? "NAN" : "INF", 3);
        return static_cast<std::size_t>(p - out);
    }
    if (x < 0)
        *p++ = static_cast<Char>('-');
    if (const std::size_t n = formatShortFixed(p, std::fabs(x), decimalSymbol))
        return static_cast<std::size_t>(p - out) + n;

    // The exact value correctly rounded to 18 significant digits, then
    // rounded half up at the 15th: m holds the 15 digits, value = 0.m x 10^e.
    char sci[40];
    char* sciEnd = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, 17).ptr;
    std::uint64_t m = static_cast<std::uint64_t>(sci[0] - '0');
    for (int i = 2; i <= 15; ++i) // the 2nd to the 15th digit, after the point
        m = m * 10 + static_cast<std::uint64_t>(sci[i] - '0');
    const char* expText = sci + 20; // after d.ddddddddddddddddd and 'e'
    int e = 0;
    std::from_chars(expText + (*expText == '+' ? 1 : 0), sciEnd, e);
    ++e;
    if (sci[16] >= '5' && ++m == kPow10Int[15]) { // the 16th digit rounds up
        m = kPow10Int[14];
        ++e;
    }
    stripTrailingZeros(m, 14);
    return static_cast<std::size_t>(p - out) + layOut(p, m, e, decimalSymbol);
}

template <typename Char> std::size_t formatInt(Char* out, int n)
{
    Char* p = out;
    auto magnitude = static_cast<std::uint32_t>(n);
    if (n < 0) {
        *p++ = static_cast<Char>('-');
        magnitude = 0u - magnitude;
    }
    const int count = digitCount(magnitude);
    writeDigits(p, magnitude, count);
    return static_cast<std::size_t>(p + count - out);
}

template <typename Char> std::size_t formatHex(Char* out, int n)
{
    // A negative value is written as its 32-bit two's complement.
    auto bits = static_cast<std::uint32_t>(n);
    int count = 1;
    while (count < 8 && (bits >> (4 * count)) != 0)
        ++count;
    for (int i = count - 1; i >= 0; --i, bits >>= 4)
        out[i] = static_cast<Char>("0123456789ABCDEF"[bits & 0xF]);
    return static_cast<std::size_t>(count);
}

// Appends what format writes into a text: a text with room enough takes it
// without allocating.
template <typename Format> void appendFormatted(std::u16string& out, Format format)
{
    char16_t buf[jww::NumberTextMax];
    out.append(buf, format(buf));
}

template <typename Format> std::u16string formatted(Format format)
{
    char16_t buf[jww::NumberTextMax];
    return std::u16string(buf, format(buf));
}

} // namespace

std::size_t jww::FormatDbl(char* out, double x, char decimalSymbol)
{
    return formatDbl(out, x, decimalSymbol);
}

std::size_t jww::FormatDbl(char16_t* out, double x)
{
    return formatDbl(out, x, u'.');
}

std::u16string IntToText(int n)
{
    return formatted([n](char16_t* p) { return formatInt(p, n); });
}

std::u16string IntToHex(int n)
{
    return formatted([n](char16_t* p) { return formatHex(p, n); });
}

std::u16string DblToText(double x)
{
    return formatted([x](char16_t* p) { return formatDbl(p, x, u'.'); });
}

std::u16string DblToText(double x, char16_t decimalSymbol)
{
    return formatted([x, decimalSymbol](char16_t* p) { return formatDbl(p, x, decimalSymbol); });
}

void jww::AppendIntText(std::u16string& out, int n)
{
    appendFormatted(out, [n](char16_t* p) { return formatInt(p, n); });
}

void jww::AppendDblText(std::u16string& out, double x)
{
    appendFormatted(out, [x](char16_t* p) { return formatDbl(p, x, u'.'); });
}

void jww::AppendHexText(std::u16string& out, int n)
{
    appendFormatted(out, [n](char16_t* p) { return formatHex(p, n); });
}
