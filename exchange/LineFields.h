// The reader's tokenizer: one line of the exchange file split into fields,
// over UTF-16 units or straight over the bytes of a UTF-8 or code page 932
// line. Both encodings keep every byte below 0x80 as that character, and no
// byte of a multi-byte character is a blank, a tab, a quotation mark, an
// equals sign or a control code, so the bytes are split as the units would
// be. A byte line is split in place only when every byte at or above 0x80
// lies after the first quotation mark or equals sign and past the first
// field: there the rest of the line is one text, decoded once. Any other
// line is handed back to be decoded whole and split as units. A byte line
// lies in memory before its line end (platform::TextLineSink hands over
// runs of lines that each end with one).
#pragma once

#include "platform/Platform.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace jww::detail {

// The number, integer and text of a field, by its unit: the bytes of a field
// that is split in place are ASCII.
inline double NumberOf(std::u16string_view s)
{
    return StrToDblSafe(s);
}
inline double NumberOf(std::string_view s)
{
    return StrToDblBytes(s);
}
inline int IntegerOf(std::u16string_view s)
{
    return StrToIntSafe(s);
}
inline int IntegerOf(std::string_view s)
{
    return StrToIntBytes(s);
}
inline void AppendText(std::u16string& out, std::u16string_view s)
{
    out.append(s);
}
inline void AppendText(std::u16string& out, std::string_view ascii)
{
    const std::size_t at = out.size();
    out.resize(at + ascii.size());
    for (std::size_t i = 0; i < ascii.size(); ++i)
        out[at + i] = static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
}
inline void AssignText(std::u16string& out, std::u16string_view s)
{
    out.assign(s);
}
inline void AssignText(std::u16string& out, std::string_view ascii)
{
    out.clear();
    AppendText(out, ascii);
}

// Keywords are ASCII: comparisons of a field with one, in either unit.
template <typename Unit> bool Is(std::basic_string_view<Unit> s, std::string_view ascii)
{
    if (s.size() != ascii.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != static_cast<Unit>(ascii[i]))
            return false;
    return true;
}
template <typename Unit> bool BeginsWith(std::basic_string_view<Unit> s, std::string_view ascii)
{
    return s.size() >= ascii.size() && Is(s.substr(0, ascii.size()), ascii);
}
template <typename Unit> std::size_t Find(std::basic_string_view<Unit> s, std::string_view ascii)
{
    if (s.size() < ascii.size())
        return std::basic_string_view<Unit>::npos;
    for (std::size_t at = 0; at + ascii.size() <= s.size(); ++at)
        if (s[at] == static_cast<Unit>(ascii[0]) && Is(s.substr(at, ascii.size()), ascii))
            return at;
    return std::basic_string_view<Unit>::npos;
}

template <typename Unit> class LineFields {
  public:
    using View = std::basic_string_view<Unit>;
    static constexpr bool kBytes = std::is_same_v<Unit, char>;
    static constexpr int kMaxFields = 400;
    // How a split line is read: as its fields, or, a byte line, another way.
    enum class Read {
        Fields,
        // The line is to be decoded whole and split as units.
        DecodeWhole,
        // The line is one field holding decoded text (firstField), whose
        // keyword tests look at all of it: the line's fields as units are
        // that text alone (oneField).
        FirstFieldDecoded,
    };
    // What split and tokenize return: how the line is read, and the count of
    // its fields when it is read as they are.
    struct Split {
        Read read = Read::Fields;
        int count = 0;
    };

    // utf8: the bytes are UTF-8, else the ANSI code page (byte lines only).
    explicit LineFields(bool utf8 = true) : utf8_(utf8) {}
    void setUtf8(bool utf8) { utf8_ = utf8; }

    // Splits the line. Lines of a keyword and numbers are split with their
    // numbers read.
    Split split(View line) { return keywordAndNumbers(line) ? Split{Read::Fields, used_} : tokenize(line); }
    // Splits the line by the general rules alone.
    Split tokenize(View line);
    // A line that is one plain word (no blank, tab, control code, quotation
    // mark or equals sign, and in bytes no multi-byte character) is its
    // only field; true when the line is one. Fields beyond the first may
    // keep views of earlier lines: no record reads beyond its count.
    bool oneWord(View line)
    {
        if (line.empty() || skipPlain(line.data(), 0, line.size()) != line.size())
            return false;
        onlyField(line);
        return true;
    }

    // The line is the one field text (units only): a byte line read as
    // Read::FirstFieldDecoded, its text kept by the byte fields meanwhile.
    void oneField(std::u16string_view text) { onlyField(View(text)); }
    // The decoded text of the first field after Read::FirstFieldDecoded.
    std::u16string_view firstField() const { return decodedText_; }

    View field(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    double number(int k) const
    {
        if (k > 0 && k < numbersRead_)
            return numbers_[static_cast<std::size_t>(k)];
        return k == decoded_ ? StrToDblSafe(decodedText_) : NumberOf(field(k));
    }
    int integer(int k) const { return k == decoded_ ? StrToIntSafe(decodedText_) : IntegerOf(field(k)); }
    void assignText(int k, std::u16string& out) const
    {
        if (k == decoded_)
            out.assign(decodedText_);
        else
            AssignText(out, field(k));
    }
    void appendText(int k, std::u16string& out) const
    {
        if (k == decoded_)
            out.append(decodedText_);
        else
            AppendText(out, field(k));
    }

    // Set once some bytes of a text decoded here made no character.
    bool undecodable() const { return undecodable_; }

    // Four numbers and nothing else, the commonest line of a large file, read
    // where it lies: the values that splitting and the real grammar give.
    static bool fourNumbers(View line, double (&v)[4]);

  private:
    static bool isSeparator(Unit c) { return c == Unit(' ') || c == Unit('\t'); }
    // A byte line lies in memory before its line end, a CR or LF, which no
    // number continues with and which is no separator: its numbers and its
    // runs of separators are read without a check for the end at each byte.
    static const Unit* skipSeparators(const Unit* p, const Unit* end)
    {
        while ((kBytes || p < end) && isSeparator(*p))
            ++p;
        return p;
    }
    static const Unit* readNumber(const Unit* p, const Unit* end, double& value)
    {
        if constexpr (kBytes)
            return ParseRealPrefixDelimited(p, end, value);
        else
            return ParseRealPrefix(p, end, value);
    }
    // The line is this one field.
    void onlyField(View field)
    {
        fields_[0] = field;
        numbersRead_ = 0;
        decoded_ = -1;
        if (used_ < 1)
            used_ = 1;
    }
    // The first position from j on that holds a blank, a control code, a
    // quotation mark or an equals sign (or, in bytes, a byte of a multi-byte
    // character), or len: the units that the tokenizer passes before the
    // first quotation mark or equals sign.
    static std::size_t skipPlain(const Unit* data, std::size_t j, std::size_t len)
    {
        if constexpr (kBytes) {
            while (j < len && kPlainByte[UnitValue(data[j])])
                ++j;
        } else {
            while (j < len) {
                const unsigned c = UnitValue(data[j]);
                if (c <= ' ' || c == '"' || c == '=')
                    break;
                ++j;
            }
        }
        return j;
    }
    static constexpr std::array<bool, 256> kPlainByte = [] {
        std::array<bool, 256> plain{};
        for (unsigned c = '!'; c < 0x80; ++c)
            plain[c] = c != '"' && c != '=';
        return plain;
    }();
    bool keywordAndNumbers(View line);
    // Field k as text: what it holds before, then the rest of a byte line
    // after its first quotation mark or equals sign, [from, end), which holds
    // bytes of multi-byte characters, decoded and its control codes dropped.
    void decodeRest(int k, View before, const char* from, const char* end);

    std::array<View, kMaxFields> fields_;
    // A field made of pieces of the line (around a dropped quotation mark or
    // control code) is gathered here; views into the line otherwise.
    std::basic_string<Unit> joined_;
    int used_ = 0; // fields that may still hold text of the last line
    // A line of a keyword and numbers has the values of fields 1 to
    // numbersRead_ - 1 here.
    static constexpr int kMaxNumbers = 16;
    std::array<double, kMaxNumbers> numbers_{};
    int numbersRead_ = 0;
    // The field that holds decoded text (bytes only), and that text.
    int decoded_ = -1;
    std::u16string decodedText_;
    bool utf8_;
    bool undecodable_ = false;
};

template <typename Unit> bool LineFields<Unit>::fourNumbers(View line, double (&v)[4])
{
    const Unit* p = line.data();
    const Unit* const end = p + line.size();
    for (double& value : v) {
        p = readNumber(skipSeparators(p, end), end, value);
        if (p == nullptr || (p < end && !isSeparator(*p)))
            return false;
    }
    return p == end; // a fifth field, if only an empty one after a separator, is another shape
}

// Splits a line of a keyword followed by numbers ("ci 10 20 5"), the shape
// of most entity records, reading each number as it is found; a text after
// the numbers may end it. The fields are those that tokenize gives and the
// values those that the real grammar gives for them. Any other shape (no
// keyword, a field that is no valid number, a quotation mark, equals sign or
// control code elsewhere, a separator at the end) is left to tokenize.
template <typename Unit> bool LineFields<Unit>::keywordAndNumbers(View line)
{
    const Unit* const end = line.data() + line.size();
    const Unit* p = skipSeparators(line.data(), end);
    const Unit* const key = p;
    p = key + skipPlain(key, 0, static_cast<std::size_t>(end - key));
    if (p == key || (p < end && !isSeparator(*p)))
        return false;
    // The fields are written as they are found. A line that turns out to
    // have another shape leaves used_ covering every field written, so that
    // tokenize clears them all.
    const int previous = used_;
    fields_[0] = View(key, static_cast<std::size_t>(p - key));
    decoded_ = -1;
    int n = 1;
    auto otherShape = [&] {
        used_ = previous > n ? previous : n;
        return false;
    };
    bool text = false;
    while (p < end) {
        p = skipSeparators(p, end);
        if (p == end || n == kMaxNumbers)
            return otherShape(); // an empty last field, or more fields than kept here
        if (*p == Unit('"')) {
            // A text: the rest of the line after the quotation mark is the
            // last field, unless a control code has to be dropped from it.
            ++p;
            bool wide = false;
            for (const Unit* q = p; q < end; ++q) {
                const unsigned c = UnitValue(*q);
                if (c < 0x20)
                    return otherShape();
                wide = wide || c >= 0x80;
            }
            fields_[static_cast<std::size_t>(n)] = View(p, static_cast<std::size_t>(end - p));
            if constexpr (kBytes) {
                if (wide)
                    decodeRest(n, View(), p, end);
            }
            ++n;
            text = true;
            break;
        }
        const Unit* const start = p;
        p = readNumber(p, end, numbers_[static_cast<std::size_t>(n)]);
        if (p == nullptr || (p < end && !isSeparator(*p)))
            return otherShape();
        fields_[static_cast<std::size_t>(n++)] = View(start, static_cast<std::size_t>(p - start));
    }
    for (int k = n; k < previous; ++k)
        fields_[static_cast<std::size_t>(k)] = View();
    used_ = n;
    numbersRead_ = text ? n - 1 : n;
    return true;
}

template <typename Unit> void LineFields<Unit>::decodeRest(int k, View before, const char* from, const char* end)
{
    std::u16string& text = decodedText_;
    AssignText(text, before);
    const std::size_t at = text.size();
    if (!platform::AppendDecoded(std::string_view(from, static_cast<std::size_t>(end - from)), utf8_, text))
        undecodable_ = true;
    // Control codes are dropped after decoding, as from a decoded line.
    std::size_t out = at;
    for (std::size_t i = at; i < text.size(); ++i)
        if (text[i] >= 0x20)
            text[out++] = text[i];
    text.resize(out);
    decoded_ = k;
}

// Splits the line into fields and returns the field count. Blanks and tabs
// separate fields until the first quotation mark or equals sign; from there
// on the rest of the line, blanks included, stays in the current field, so
// that texts, font names and file names arrive whole. The first quotation
// mark itself is dropped, control codes are dropped everywhere, every other
// unit is kept: surrogate pairs, full-width blanks and half-width katakana
// included (no unit of those is a separator, so they need no look of their
// own). Fields beyond the 400th are dropped.
template <typename Unit> typename LineFields<Unit>::Split LineFields<Unit>::tokenize(View line)
{
    numbersRead_ = 0;
    decoded_ = -1;
    for (int k = 0; k < used_; ++k)
        fields_[static_cast<std::size_t>(k)] = View();
    const Unit* const data = line.data();
    const std::size_t len = line.size();
    // Most keyword lines are one short word ("lc3", "pl"): then the line is
    // the only field.
    if (skipPlain(data, 0, len) == len) {
        fields_[0] = line;
        used_ = 1;
        return {Read::Fields, 1};
    }
    // A field made of pieces is copied into joined_. Each unit of the line
    // is copied at most once, so with room for the whole line joined_ never
    // moves and the views into it stay valid.
    joined_.clear();
    if (joined_.capacity() < line.size())
        joined_.reserve(line.size());

    std::size_t i = 0;   // the current field
    bool joined = false; // field i lives in joined_
    auto add = [&](std::size_t a, std::size_t b) {
        if (a == b)
            return;
        View& f = fields_[i];
        if (f.empty()) {
            f = View(data + a, b - a);
            joined = false;
            return;
        }
        if (!joined) {
            const std::size_t at = joined_.size();
            joined_.append(f);
            f = View(joined_.data() + at, f.size());
            joined = true;
        }
        joined_.append(data + a, b - a);
        f = View(f.data(), f.size() + (b - a));
    };
    auto done = [&](Read read) {
        used_ = static_cast<int>(i) + 1;
        return Split{read, used_};
    };

    // [runStart, j) is the run of kept units not yet added to field i.
    std::size_t runStart = 0;
    std::size_t j = 0;
    bool open = true;
    for (; open; ++j) {
        j = skipPlain(data, j, len);
        if (j == len)
            break;
        const Unit c = data[j];
        if (kBytes && UnitValue(c) >= 0x80)
            return done(Read::DecodeWhole); // a multi-byte character before the first quotation mark
        if (c == Unit('"')) {
            add(runStart, j); // the first quotation mark is dropped
            runStart = j + 1;
            open = false;
        } else if (c == Unit('=')) {
            open = false; // the equals sign is kept
        } else {
            // A separator, or a control code, which is dropped.
            add(runStart, j);
            runStart = j + 1;
            if (isSeparator(c) && !fields_[i].empty()) {
                if (i + 1 == fields_.size()) {
                    if constexpr (kBytes) {
                        // The dropped rest may hold bytes to be decoded.
                        for (std::size_t r = j; r < len; ++r)
                            if (UnitValue(data[r]) >= 0x80)
                                return done(Read::DecodeWhole);
                    }
                    return done(Read::Fields);
                }
                ++i;
            }
        }
    }
    if constexpr (kBytes) {
        std::size_t r = j;
        while (r < len && UnitValue(data[r]) < 0x80)
            ++r;
        if (r < len) {
            // The rest holds multi-byte characters: it is a text, decoded
            // once. In the first field it is the line's only field, which
            // the keyword tests read as units.
            add(runStart, j);
            decodeRest(static_cast<int>(i), fields_[i], data + j, data + len);
            return done(i == 0 ? Read::FirstFieldDecoded : Read::Fields);
        }
    }
    for (; j < len; ++j) {
        while (j < len && UnitValue(data[j]) > 0x1F)
            ++j;
        if (j == len)
            break;
        add(runStart, j); // a control code, which is dropped
        runStart = j + 1;
    }
    add(runStart, len);
    return done(Read::Fields);
}

} // namespace jww::detail
