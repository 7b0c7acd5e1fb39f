// Prints what the platform's ANSI code page makes of every input that can
// tell two code page 932 codecs apart, one line each, so that the output of
// the native build and of the Windows build under Wine can be compared byte
// for byte (tests/cp932_sweep.sh).
//
//   D <bytes> : <units> <clean|undecodable>   every single byte; every lead
//               byte followed by every byte but CR and LF (lines are split
//               before they are decoded)
//   E <units> : <bytes>                       every BMP code point, lone
//               surrogates included, and a few surrogate pairs
#include "platform/Platform.h"

#include <cstdio>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

std::string line;

void hex(unsigned value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    line.push_back(' ');
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        line.push_back(kDigits[(value >> shift) & 0xF]);
}

void flush()
{
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    line.clear();
}

void decode(const std::string& bytes)
{
    std::u16string text;
    const bool clean = platform::AppendAnsiAsUtf16(bytes, text);
    line += "D";
    for (char b : bytes)
        hex(static_cast<unsigned char>(b), 2);
    line += " :";
    for (char16_t u : text)
        hex(u, 4);
    line += clean ? " clean" : " undecodable";
    flush();
}

void encode(const std::u16string& text)
{
    std::string bytes;
    platform::AppendUtf16AsAnsi(text, bytes);
    line += "E";
    for (char16_t u : text)
        hex(u, 4);
    line += " :";
    for (char b : bytes)
        hex(static_cast<unsigned char>(b), 2);
    flush();
}

} // namespace

int main()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // no CR before each LF
#endif
    for (unsigned b = 0; b < 0x100; ++b)
        decode(std::string(1, static_cast<char>(b)));
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead < 0xE0)
            continue;
        for (unsigned b = 0; b < 0x100; ++b) {
            if (b != '\r' && b != '\n')
                decode({static_cast<char>(lead), static_cast<char>(b)});
        }
    }
    // A pair that makes no character inside a line: what happens to the
    // bytes around it.
    for (const char* bytes : {"a\x81 b", "\x81\"x\"", "\x85\x40z", "\x81\x7F\x82\xA0", "\x82\xA0\x81"})
        decode(bytes);

    for (unsigned c = 0; c < 0x10000; ++c)
        encode(std::u16string(1, static_cast<char16_t>(c)));
    const std::vector<std::u16string> pairs = {
        u"\xD83D\xDE00", u"\xD800\xDC00", u"\xDBFF\xDFFF", u"a\xD83D\xDE00z",           u"\xD83D\xD83D\xDE00",
        u"\xDE00\xD83D", u"\xD800z",      u"z\xDC00",      u"\x3042\xD840\xDC0B\x3044",
    };
    for (const auto& text : pairs)
        encode(text);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
