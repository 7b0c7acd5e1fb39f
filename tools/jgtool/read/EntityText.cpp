// Entities as JSON objects and tab-separated lines, written straight into a
// buffer: "read --lines" prints a million of them, so nothing here builds a
// JSON tree, allocates or appends piece by piece.
#include "read/EntityText.h"

#include "exchange/Fields.h"
#include "platform/Utf8.h"
#include <JwwGaibu/JwwGeometry.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace jgtool {

using jww::fields::describe;
using jww::fields::kKindNames;

void TextBuffer::grow(std::size_t n)
{
    const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{1} << 16});
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ > 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

namespace {

constexpr std::size_t kNumberRoom = 40;

// A number with at most six decimals and below 1e9 in magnitude, as most
// coordinates are: its digits straight from the scaled integer. The decimal
// m / 10^k reads back as the double when the division, exactly rounded,
// gives it; the fewest decimals that do so are the shortest digits. Null
// for any other number.
char* putShortDecimal(char* p, double value)
{
    static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-3 && magnitude < 1e9))
        return nullptr;
    for (int k = 0; k <= 6; ++k) {
        const double scaled = std::nearbyint(magnitude * kScale[k]);
        if (scaled / kScale[k] != magnitude)
            continue;
        if (value < 0)
            *p++ = '-';
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
        const auto n = static_cast<int>(end - digits);
        if (k == 0) {
            p = std::copy(digits, end, p);
            *p++ = '.';
            *p++ = '0';
        } else if (n > k) {
            p = std::copy(digits, end - k, p);
            *p++ = '.';
            p = std::copy(end - k, end, p);
        } else {
            *p++ = '0';
            *p++ = '.';
            p = std::fill_n(p, k - n, '0');
            p = std::copy(digits, end, p);
        }
        return p;
    }
    return nullptr;
}

char* putNumber(char* p, double value)
{
    if (!std::isfinite(value))
        return std::copy_n("null", 4, p);
    if (char* end = putShortDecimal(p, value))
        return end;
    // Any other number in the digits nlohmann-json prints, as the rest of
    // the output does.
    return nlohmann::detail::to_chars(p, p + kNumberRoom, value);
}

char* putNumber(char* p, std::int64_t value)
{
    return std::to_chars(p, p + kNumberRoom, value).ptr;
}

char* putEscape(char* p, unsigned code)
{
    static constexpr char kHex[] = "0123456789abcdef";
    *p++ = '\\';
    *p++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *p++ = kHex[(code >> shift) & 0xF];
    return p;
}

// A JSON string; needs 6 bytes of room per unit and 2 more.
char* putJsonString(char* p, std::u16string_view text)
{
    *p++ = '"';
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\') {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        switch (c) {
        case u'"':
            p = std::copy_n("\\\"", 2, p);
            break;
        case u'\\':
            p = std::copy_n("\\\\", 2, p);
            break;
        case u'\b':
            p = std::copy_n("\\b", 2, p);
            break;
        case u'\f':
            p = std::copy_n("\\f", 2, p);
            break;
        case u'\n':
            p = std::copy_n("\\n", 2, p);
            break;
        case u'\r':
            p = std::copy_n("\\r", 2, p);
            break;
        case u'\t':
            p = std::copy_n("\\t", 2, p);
            break;
        default:
            // Control codes, and the two separators that end a line for a
            // script engine's eval, as escapes; other characters as UTF-8.
            if (c < 0x20 || c == 0x2028 || c == 0x2029)
                p = putEscape(p, c);
            else {
                p = platform::PutUtf8(p, text, i);
                continue;
            }
        }
        ++i;
    }
    *p++ = '"';
    return p;
}

// A text's box, derived from its fields and the drawing: the four corners
// of TJwwTextBox::Corners as eight numbers.
std::array<double, 8> boxNumbers(const TJGdata& jg, const TJwwEntText& t)
{
    std::array<double, 8> v{};
    const std::array<TJwwPoint, 4> corners = TextBox(jg, t).Corners();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        v[2 * k] = corners[k].x;
        v[2 * k + 1] = corners[k].y;
    }
    return v;
}

// Writes the fields as the members of a JSON object, and after a text's
// own fields its box.
struct JsonWriter {
    TextBuffer& out;
    const TJGdata& jg;
    bool first = false;

    char* key(std::size_t room, std::string_view name)
    {
        char* p = out.room(room + name.size() + 6);
        if (first) {
            *p++ = '"';
        } else {
            p = std::copy_n(", \"", 3, p);
        }
        first = false;
        p = std::copy(name.begin(), name.end(), p);
        return std::copy_n("\": ", 3, p);
    }
    void field(std::string_view name, int value) { out.commit(putNumber(key(kNumberRoom, name), std::int64_t{value})); }
    void field(std::string_view name, double value) { out.commit(putNumber(key(kNumberRoom, name), value)); }
    void field(std::string_view name, const std::u16string& value)
    {
        out.commit(putJsonString(key(6 * value.size() + 2, name), value));
    }
    template <class R, class D> void nested(std::string_view name, const R& record, D describer)
    {
        char* p = key(1, name);
        *p++ = '{';
        out.commit(p);
        first = true;
        describer(*this, record);
        if constexpr (std::is_same_v<R, TJwwEntText>)
            box(record);
        out.append('}');
        first = false;
    }
    void box(const TJwwEntText& t)
    {
        const std::array<double, 8> v = boxNumbers(jg, t);
        char* p = key(8 * (kNumberRoom + 4) + 4, "box");
        *p++ = '[';
        for (std::size_t k = 0; k < v.size(); k += 2) {
            p = std::copy_n(k == 0 ? "[" : ", [", k == 0 ? 1 : 3, p);
            p = putNumber(p, v[k]);
            p = std::copy_n(", ", 2, p);
            p = putNumber(p, v[k + 1]);
            *p++ = ']';
        }
        *p++ = ']';
        out.commit(p);
    }
};

// Writes the fields as tab-separated values, each after a tab.
struct TsvWriter {
    TextBuffer& out;

    void field(std::string_view, int value)
    {
        char* p = out.room(kNumberRoom + 1);
        *p++ = '\t';
        out.commit(putNumber(p, std::int64_t{value}));
    }
    void field(std::string_view, double value)
    {
        char* p = out.room(kNumberRoom + 1);
        *p++ = '\t';
        out.commit(putNumber(p, value));
    }
    void field(std::string_view, const std::u16string& value)
    {
        out.append('\t');
        appendQuoted(out, value);
    }
    template <class R, class D> void nested(std::string_view, const R& record, D describer)
    {
        describer(*this, record);
    }
    // A dimension's text is the last of its line, so its box ends the line
    // as a text's does.
    void box(const TJGdata& jg, const TJwwEntText& t)
    {
        for (double v : boxNumbers(jg, t))
            field("", v);
    }
};

} // namespace

void appendNumber(TextBuffer& out, double value)
{
    out.commit(putNumber(out.room(kNumberRoom), value));
}

void appendNumber(TextBuffer& out, std::int64_t value)
{
    out.commit(putNumber(out.room(kNumberRoom), value));
}

void appendQuoted(TextBuffer& out, std::u16string_view text)
{
    char* p = out.room(4 * text.size() + 2);
    *p++ = '"';
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c >= 0x80) {
            p = platform::PutUtf8(p, text, i);
            continue;
        }
        if (c == u'"') {
            *p++ = '"';
            *p++ = '"';
        } else {
            *p++ = c == u'\t' || c == u'\r' || c == u'\n' ? ' ' : static_cast<char>(c);
        }
        ++i;
    }
    *p++ = '"';
    out.commit(p);
}

bool appendEntityJson(TextBuffer& out, const TJGdata& jg, int position)
{
    return jg.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) {
        const int yn = static_cast<int>(kind);
        const std::string_view name = kKindNames[yn - 1];
        char* p = out.room(2 * kNumberRoom + 64);
        p = std::copy_n("{\"kind\": \"", 10, p);
        p = std::copy(name.begin(), name.end(), p);
        p = std::copy_n("\", \"yn\": ", 9, p);
        p = putNumber(p, std::int64_t{yn});
        p = std::copy_n(", \"index\": ", 11, p);
        p = putNumber(p, std::int64_t{jg.Order()[static_cast<std::size_t>(position)].no});
        out.commit(p);
        JsonWriter writer{out, jg};
        describe(writer, e);
        if constexpr (std::is_same_v<std::decay_t<decltype(e)>, TJwwEntText>)
            writer.box(e);
        out.append('}');
    });
}

bool appendEntityTsv(TextBuffer& out, const TJGdata& jg, int position)
{
    return jg.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) {
        out.append(kKindNames[static_cast<int>(kind) - 1]);
        TsvWriter writer{out};
        describe(writer, e);
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, TJwwEntText>)
            writer.box(jg, e);
        else if constexpr (std::is_same_v<T, TJwwEntDim>)
            writer.box(jg, e.txt);
    });
}

} // namespace jgtool
