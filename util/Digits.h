// Digit classes of the number grammars and the powers of ten, shared by the
// parsers and the formatters.
#pragma once

namespace jww {

// Exact powers of ten as doubles.
inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A unit's value: a byte as 0..255 (the parsers read a line's bytes as
// units), a UTF-16 unit as 0..65535.
inline unsigned UnitValue(char c)
{
    return static_cast<unsigned char>(c);
}
inline unsigned UnitValue(char16_t c)
{
    return c;
}

inline bool IsDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a hexadecimal digit (either case), or -1 for any other unit.
inline int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace jww
