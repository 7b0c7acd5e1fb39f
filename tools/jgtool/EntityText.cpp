// Entities as JSON objects and tab-separated lines, written straight into a
// buffer: "read --lines" prints a million of them, so nothing here builds a
// JSON tree or allocates per field.
#include "EntityText.h"

#include "Fields.h"
#include "Jgtool.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace jgtool {

// Entities go out through two parallel paths: VisitEntity finds the record at a drawing-order
// position, and describe passes its fields to a JsonWriter or a TsvWriter. Both writers share the
// number functions but treat text differently, with backslash escapes for JSON and doubled
// quotation marks for tab-separated lines. Everything is appended to the caller's string, which is
// never cleared here, so one buffer can collect many entities.
void appendNumber(std::string& out, double value)
{
    // The digit conversion below accepts finite values only. TsvWriter comes through here too, so
    // a NaN shows as null in a tab-separated line as well.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The digits nlohmann-json prints, so that every part of the output
    // writes numbers alike.
    char digits[64];
    char* const end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void appendNumber(std::string& out, int value)
{
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
    // and its error code needs no test.
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

void appendNumber(std::string& out, std::int64_t value)
{
    // The longest value has 20 characters with its sign.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

namespace {

void appendEscape(std::string& out, unsigned code)
{
    // Four hex digits, highest first: 0x2028 gives 2, 0, 2, 8. Bits above the lowest 16 would be
    // dropped, so code must be a single UTF-16 unit.
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 0xF];
}

// One UTF-16 unit below U+0080 as JSON writes it; false when it is not.
bool appendAsciiJson(std::string& out, char16_t c)
{
    // Nothing has been appended when this returns false, so the caller can still write the
    // character its own way.
    if (c >= 0x80)
        return false;
    switch (c) {
    case u'"':
        out += "\\\"";
        break;
    case u'\\':
        out += "\\\\";
        break;
    case u'\b':
        out += "\\b";
        break;
    case u'\f':
        out += "\\f";
        break;
    case u'\n':
        out += "\\n";
        break;
    case u'\r':
        out += "\\r";
        break;
    case u'\t':
        out += "\\t";
        break;
    default:
        if (c < 0x20)
            appendEscape(out, c);
        else
            out += static_cast<char>(c);
    }
    return true;
}

} // namespace

void appendJsonString(std::string& out, std::u16string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        if (appendAsciiJson(out, text[i])) {
            ++i;
            continue;
        }
        // A run of other characters, converted at once.
        std::size_t j = i;
        // Both halves of a surrogate pair are above 0x80, so a pair stays within one run and
        // reaches the converter whole.
        while (j < text.size() && text[j] >= 0x80 && text[j] != 0x2028 && text[j] != 0x2029)
            ++j;
        // An empty run means that text[i] is itself U+2028 or U+2029. Without this branch i would
        // never advance.
        if (j == i) {
            appendEscape(out, text[i]);
            ++i;
            continue;
        }
        platform::AppendUtf16AsUtf8(text.substr(i, j - i), out);
        i = j;
    }
    out += '"';
}

void appendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // In UTF-8 the two separators are E2 80 A8 and E2 80 A9. The skip of 2 plus the loop's own
        // step passes all three bytes.
        if (c == 0xE2 && i + 2 < utf8.size() && utf8[i + 1] == '\x80' &&
            (utf8[i + 2] == '\xA8' || utf8[i + 2] == '\xA9')) {
            appendEscape(out, utf8[i + 2] == '\xA8' ? 0x2028 : 0x2029);
            i += 2;
        } else if (!appendAsciiJson(out, c)) {
            // Bytes of longer characters are copied one by one and unchecked, so the output is
            // valid UTF-8 only if the input is.
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void appendQuoted(std::string& out, std::u16string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c < 0x80) {
            // For example, a"b, a tab and c become "a""b c". A CR LF pair becomes two blanks.
            if (c == u'"')
                out += "\"\"";
            else if (c == u'\t' || c == u'\r' || c == u'\n')
                out += ' ';
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] >= 0x80)
            ++j;
        platform::AppendUtf16AsUtf8(text.substr(i, j - i), out);
        i = j;
    }
    out += '"';
}

namespace {

// Writes the fields as the members of a JSON object.
struct JsonWriter {
    std::string& out;
    const char* separator = "";

    void key(const char* name)
    {
        // The name is copied without escaping, so it must hold no quotation mark, backslash or
        // control code.
        out += separator;
        out += '"';
        out += name;
        out += "\": ";
        separator = ", ";
    }
    void field(const char* name, int value)
    {
        key(name);
        appendNumber(out, value);
    }
    void field(const char* name, double value)
    {
        key(name);
        appendNumber(out, value);
    }
    void field(const char* name, const std::u16string& value)
    {
        key(name);
        appendJsonString(out, value);
    }
    template <class R, class D> void nested(const char* name, const R& record, D describer)
    {
        key(name);
        out += '{';
        // The first member inside the braces must have no comma before it.
        separator = "";
        describer(*this, record);
        out += '}';
        // Needed when the nested record wrote no field: the separator would still be empty and the
        // next member would lose its comma.
        separator = ", ";
    }
};

// Writes the fields as tab-separated values, each after a tab.
struct TsvWriter {
    std::string& out;

    void field(const char*, int value)
    {
        out += '\t';
        appendNumber(out, value);
    }
    void field(const char*, double value)
    {
        out += '\t';
        appendNumber(out, value);
    }
    void field(const char*, const std::u16string& value)
    {
        out += '\t';
        appendQuoted(out, value);
    }
    // The name is dropped and the inner fields join the same line, so a reader knows them by
    // position alone.
    template <class R, class D> void nested(const char*, const R& record, D describer) { describer(*this, record); }
};

} // namespace

bool appendEntityJson(std::string& out, const TJGdata& jg, int position)
{
    return jg.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) {
        const int yn = static_cast<int>(kind);
        out += "{\"kind\": \"";
        // Kinds count from 1 and the table from 0: "line", with yn 1, is entry 0.
        out += kKindNames[yn - 1];
        out += "\", \"yn\": ";
        appendNumber(out, yn);
        out += ", \"index\": ";
        appendNumber(out, jg.Order()[static_cast<std::size_t>(position)].no);
        // Three members are already written, so the writer starts with a comma instead of its
        // empty default.
        JsonWriter writer{out, ", "};
        describe(writer, e);
        out += '}';
    });
}

bool appendEntityTsv(std::string& out, const TJGdata& jg, int position)
{
    return jg.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) {
        // No tab goes before the name, because each field brings its own.
        out += kKindNames[static_cast<int>(kind) - 1];
        TsvWriter writer{out};
        describe(writer, e);
    });
}

} // namespace jgtool
