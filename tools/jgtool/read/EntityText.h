// Entities and values as the text that "read" prints: one JSON object on one
// line, or one tab-separated line that is also a plain operation of "write".
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace jgtool {

// Bytes written through a raw pointer: ask for room, write, commit the end.
// "read --lines" writes a million entities through it, field by field,
// without the bookkeeping of a string append per piece.
class TextBuffer {
  public:
    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // Room for at least n more bytes, from the pointer returned.
    char* room(std::size_t n)
    {
        if (capacity_ - size_ < n)
            grow(n);
        return data_.get() + size_;
    }
    // The bytes up to end, which lies in the room last asked for, are taken.
    void commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void append(std::string_view text)
    {
        char* p = room(text.size());
        std::memcpy(p, text.data(), text.size());
        commit(p + text.size());
    }
    void append(char c)
    {
        char* p = room(1);
        *p = c;
        commit(p + 1);
    }

  private:
    void grow(std::size_t n);
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// A number as JSON writes it: the shortest digits that read back to the
// same double, with ".0" on whole numbers; null when it is not finite.
void appendNumber(TextBuffer& out, double value);
void appendNumber(TextBuffer& out, std::int64_t value);

// A text between double quotes, each quotation mark in it doubled and every
// tab, CR and LF written as a blank: the text field of a tab-separated line
// and of a plain operation.
void appendQuoted(TextBuffer& out, std::u16string_view text);

// The entity at a drawing-order position as one JSON object
// {"kind": "line", "yn": 1, "index": 0, "att": {...}, ...} without a line
// end; after a text's fields, a dimension's text's too, its "box" in the
// drawing (TextBox), which is derived and read back by nothing. Texts are
// escaped as JSON requires, and U+2028 and U+2029 too, so that a script
// engine's eval reads the line. False when the position holds no entity.
bool appendEntityJson(TextBuffer& out, const TJGdata& jg, int position);

// The same entity as a tab-separated line: the kind's name, then every field
// in the order of the JSON object, nested records in place, texts quoted;
// a text's box last, as the eight numbers of its corners.
bool appendEntityTsv(TextBuffer& out, const TJGdata& jg, int position);

} // namespace jgtool
