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

    const std::size_t start = i;
    bool anyDigit = false;
    while (i < n && isDigit(s[i])) {
        ++i;
        anyDigit = true;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            anyDigit = true;
        }
    }
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (i == n || !isDigit(s[i]))
            return 0;
        while (i < n && isDigit(s[i]))
            ++i;
    }
    if (i != n || !anyDigit)
        return 0;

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
    if (result.ec != std::errc() || result.ptr != buf + len)
        return 0;
    return negative ? -value : value;
}
