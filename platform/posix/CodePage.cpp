// The ANSI code page on POSIX systems: code page 932 (Shift_JIS as Windows
// writes it), decoded and encoded exactly as Windows does, from the table in
// Cp932Table.cpp.
#include "platform/Platform.h"
#include "platform/posix/Cp932Table.h"

#include <cstdint>

namespace platform {

namespace {

using namespace cp932;

// What Windows gives for a lead byte whose pair makes no character, and for
// a lead byte at the end of the text.
constexpr char16_t kDefaultChar = u'\u30FB';

// The code of every UTF-16 unit: a single byte below 0x100, else lead and
// trail byte. Characters the code page cannot hold (surrogates among them)
// map to "?".
class EncodeTable {
  public:
    EncodeTable()
    {
        constexpr std::uint16_t unset = 0xFFFF; // no code is 0xFFFF
        for (auto& c : code_)
            c = unset;
        for (unsigned b = 0; b < 256; ++b)
            if (kLeadRow[b] == 0)
                code_[kSingle[b]] = static_cast<std::uint16_t>(b);
        // Where several pairs decode to one character, Windows writes the
        // first of: the JIS rows, NEC row 13 (0x87), the IBM extensions
        // (0xFA-0xFC), the NEC-selected IBM extensions (0xED-0xEE).
        auto rank = [](unsigned lead) {
            if (lead == 0x87)
                return 1;
            if (lead >= 0xFA)
                return 2;
            if (lead == 0xED || lead == 0xEE)
                return 3;
            return 0;
        };
        for (int pass = 0; pass < 4; ++pass) {
            for (unsigned lead = 0; lead < 256; ++lead) {
                if (kLeadRow[lead] == 0 || rank(lead) != pass)
                    continue;
                const char16_t* row = kDouble + (kLeadRow[lead] - 1) * kTrailCount;
                for (unsigned t = 0; t < kTrailCount; ++t) {
                    const char16_t c = row[t];
                    if (c != 0 && code_[c] == unset)
                        code_[c] = static_cast<std::uint16_t>(lead << 8 | (kTrailFirst + t));
                }
            }
        }
        for (auto& c : code_)
            if (c == unset)
                c = '?';
    }

    std::uint16_t operator[](char16_t c) const { return code_[c]; }

  private:
    std::uint16_t code_[0x10000];
};

} // namespace

bool AppendAnsiAsUtf16(std::string_view bytes, std::u16string& out)
{
    // No byte makes more than one unit.
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    char16_t* dst = out.data() + at;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    bool clean = true;
    while (p != end) {
        const unsigned b = *p++;
        const unsigned row = kLeadRow[b];
        if (row == 0) {
            const char16_t c = kSingle[b];
            // Windows maps 0xA0 and 0xFD-0xFF into the private use area but
            // counts them as invalid when asked to be strict.
            if (c >= 0xE000 && c <= 0xF8FF)
                clean = false;
            *dst++ = c;
            continue;
        }
        // A lead byte takes the byte after it, whatever it is, except NUL.
        char16_t c = 0;
        if (p != end && *p != 0) {
            const unsigned t = *p++ - kTrailFirst;
            if (t < kTrailCount)
                c = kDouble[(row - 1) * kTrailCount + t];
        }
        if (c == 0) {
            c = kDefaultChar;
            clean = false;
        }
        *dst++ = c;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return clean;
}

void AppendUtf16AsAnsi(std::u16string_view text, std::string& out)
{
    static const EncodeTable table;
    // No unit makes more than two bytes.
    const std::size_t at = out.size();
    out.resize(at + 2 * text.size());
    char* dst = out.data() + at;
    // Each half of a surrogate pair becomes a "?" of its own, as on Windows.
    for (const char16_t c : text) {
        const std::uint16_t code = table[c];
        if (code > 0xFF)
            *dst++ = static_cast<char>(code >> 8);
        *dst++ = static_cast<char>(code & 0xFF);
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

} // namespace platform
