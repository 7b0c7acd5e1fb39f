// Whether a line of an exchange file is a record that the reader accepts.
//
// A small check of its own, kept apart from the reader: it splits the line
// as the reader does as far as the first field and the field count go, and
// tries the reader's keywords with their field counts. It does not look at
// the values, so a record with a malformed number still counts as accepted
// (the reader takes that number as 0).
#pragma once

#include <string_view>

namespace jgtool {

enum class LineKind {
    Blank,     // no field at all: empty, blanks, tabs or control codes only
    Record,    // a header, attribute, state or entity record, or a line of four fields
    Unmatched, // fits no record: the reader ignores it
};

LineKind classifyLine(std::u16string_view line);

} // namespace jgtool
