// Numbers as a person types them, for every option and operation: the
// library's reading of typed numbers, so that "６０" and " 60 " mean 60 in
// jgtool as in a transformation program's arguments.
#include "common/Jgtool.h"
#include <JwwGaibu/MyFunc.h>

#include <cmath>
#include <cstddef>
#include <optional>

namespace jgtool {

namespace {

// ASCII, what scripts write a million times, is widened without an
// allocation.
template <class Read> auto readWide(std::string_view text, Read&& read)
{
    char16_t buffer[64];
    if (text.size() <= std::size(buffer)) {
        std::size_t k = 0;
        for (; k < text.size() && static_cast<unsigned char>(text[k]) < 0x80; ++k)
            buffer[k] = static_cast<char16_t>(text[k]);
        if (k == text.size())
            return read(std::u16string_view(buffer, k));
    }
    const std::u16string wide = platform::FromUtf8(text);
    return read(std::u16string_view(wide));
}

// Whole numbers are decimal here: "0x10" or "$10" is taken for a slip, not
// for sixteen.
bool hexadecimal(std::u16string_view text)
{
    for (const char16_t c : text) {
        if (c == u'$' || c == u'x' || c == u'X' || c == u'＄' || c == u'ｘ' || c == u'Ｘ')
            return true;
    }
    return false;
}

// The same text with every digit 0: a number of that form lies in range
// whatever its size, so this tells a number too large from no number.
std::u16string zeroed(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'1' && c <= u'9')
            c = u'0';
        else if (c >= u'１' && c <= u'９')
            c = u'０';
    }
    return out;
}

} // namespace

TypedNumber typedInt(std::string_view text, int& value)
{
    return readWide(text, [&](std::u16string_view wide) {
        if (hexadecimal(wide))
            return TypedNumber::NotNumber;
        if (const std::optional<int> n = TryStrToInt(wide)) {
            value = *n;
            return TypedNumber::Number;
        }
        return TryStrToInt(zeroed(wide)) ? TypedNumber::OutOfRange : TypedNumber::NotNumber;
    });
}

TypedNumber typedReal(std::string_view text, double& value)
{
    return readWide(text, [&](std::u16string_view wide) {
        if (const std::optional<double> x = TryStrToDbl(wide)) {
            value = *x;
            return TypedNumber::Number;
        }
        const std::optional<double> zero = TryStrToDbl(zeroed(wide));
        if (!zero)
            return TypedNumber::NotNumber;
        value = std::copysign(HUGE_VAL, *zero);
        return TypedNumber::OutOfRange;
    });
}

} // namespace jgtool
