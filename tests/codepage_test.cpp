// Code page 932 as Windows decodes and encodes it. The same expectations
// hold for the built-in codec and for the Windows build in code page 932
// (the unit tests run under Wine with it); tests/cp932_sweep.sh compares the
// two on every input.
#include "TestSupport.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

std::string hex(std::string_view bytes)
{
    std::string out;
    for (unsigned char b : bytes) {
        out += "0123456789ABCDEF"[b >> 4];
        out += "0123456789ABCDEF"[b & 0xF];
        out += ' ';
    }
    return out;
}

} // namespace

TEST(CodePage932, DecodesAsWindows)
{
    struct Case {
        std::string bytes;
        std::u16string text;
        bool clean;
    };
    const Case cases[] = {
        {"\x82\xA0\x87\x40\x81\x60", u"\u3042\u2460\uFF5E", true}, // あ ① ～
        {"\xB1\xDE\xA1\xDF", u"\uFF71\uFF9E\uFF61\uFF9F", true},   // half-width katakana
        {"\x5C\x7E", u"\\~", true},
        {"\xF0\x40\xF9\xFC", u"\uE000\uE757", true}, // the ends of the user-defined area
        {"\x87\x90\x81\xE0", u"\u2252\u2252", true}, // one character, two codes
        {"\xFA\x40\xEE\xEF", u"\u2170\u2170", true},
        {"\x80", u"\u0080", true},
        // Mapped into the private use area, but refused by Windows' strict decoding.
        {"\xA0", u"\uF8F0", false},
        {"\xFD\xFE\xFF", u"\uF8F1\uF8F2\uF8F3", false},
        // A lead byte takes the byte after it, whatever it is, and the pair
        // that makes no character becomes one U+30FB: a blank or a quotation
        // mark after it is gone, and cannot split a field.
        {"a\x81 b", u"a\u30FBb", false},
        {"\x81\"x\"", u"\u30FBx\"", false},
        {"\x81\x09\x81\x7F\x81\xFD", u"\u30FB\u30FB\u30FB", false},
        {"\x85\x40z\xEB\x40", u"\u30FBz\u30FB", false}, // lead bytes with no characters at all
        {"\xF9\xFD\xFC\xFC", u"\u30FB\u30FB", false},
        // ... except NUL, which stays a character of its own.
        {std::string("\x81\0x", 3), std::u16string(u"\u30FB\0x", 3), false},
        // A lead byte at the end.
        {"ab\x82", u"ab\u30FB", false},
        {"\x82\xA0\xFC", u"\u3042\u30FB", false},
    };
    for (const Case& c : cases) {
        std::u16string text = u"<";
        EXPECT_EQ(platform::AppendAnsiAsUtf16(c.bytes, text), c.clean) << hex(c.bytes);
        EXPECT_EQ(text, u"<" + c.text) << hex(c.bytes);
    }
}

TEST(CodePage932, EncodesAsWindows)
{
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"\u3042\u2460\uFF5E", "\x82\xA0\x87\x40\x81\x60"},
        {u"\uFF71\uFF9E\\~", "\xB1\xDE\x5C\x7E"},
        {u"\uE000\uE757", "\xF0\x40\xF9\xFC"},
        {u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", "\x80\xA0\xFD\xFE\xFF"},
        // No look-alikes.
        {u"\u00A2\u00A3\u00A5\u00AC\u2014\u2016\u203E\u2212\u301C", "?????????"},
        // Of several codes, the JIS rows' first, then NEC row 13, then the
        // IBM extensions, then the NEC-selected IBM extensions.
        {u"\u2252\u2235\uFFE2", "\x81\xE0\x81\xE6\x81\xCA"},
        {u"\u2160", "\x87\x54"},
        {u"\u2170\u7E8A", "\xFA\x40\xFA\x5C"},
        // Each half of a surrogate pair is a "?", and so is a lone one.
        {u"a\xD83D\xDE00z\xD800", "a??z?"},
    };
    for (const Case& c : cases) {
        std::string bytes = "<";
        platform::AppendUtf16AsAnsi(c.text, bytes);
        EXPECT_EQ(hex(bytes), hex("<" + c.bytes)) << Utf8(c.text);
    }
}

// Every pair of bytes that makes a character is what that character is
// written as, or another pair of the same character.
TEST(CodePage932, EveryCharacterIsWrittenAsACodeOfItsOwn)
{
    int characters = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            std::u16string text;
            if (!platform::AppendAnsiAsUtf16(pair, text) || text.size() != 1)
                continue;
            ++characters;
            std::string bytes;
            platform::AppendUtf16AsAnsi(text, bytes);
            std::u16string back;
            ASSERT_TRUE(platform::AppendAnsiAsUtf16(bytes, back)) << hex(pair);
            ASSERT_EQ(back, text) << hex(pair) << "-> " << hex(bytes);
        }
    }
    EXPECT_EQ(characters, 9800 - 196); // all but the single bytes
}
