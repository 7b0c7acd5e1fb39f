// Entities and values as the text that "read" prints: one JSON object on one
// line, or one tab-separated line that is also a plain operation of "write".
#pragma once

#include "JwwGaibu.h"

#include <string>
#include <string_view>

namespace jgtool {

// A number as JSON writes it: the shortest digits that read back to the
// same double, with ".0" on whole numbers; null when it is not finite.
void appendNumber(std::string& out, double value);
void appendNumber(std::string& out, int value);
void appendNumber(std::string& out, std::int64_t value);

// A text as a JSON string. Besides what JSON requires, U+2028 and U+2029 are
// escaped, so that a line can be read by a script engine's eval.
void appendJsonString(std::string& out, std::u16string_view text);
void appendJsonString(std::string& out, std::string_view utf8);

// A text between double quotes, each quotation mark in it doubled and every
// tab, CR and LF written as a blank: the text field of a tab-separated line
// and of a plain operation.
void appendQuoted(std::string& out, std::u16string_view text);

// The entity at a drawing-order position as one JSON object
// {"kind": "line", "yn": 1, "index": 0, "att": {...}, ...} without a line end;
// false when the position holds no entity.
bool appendEntityJson(std::string& out, const TJGdata& jg, int position);

// The same entity as a tab-separated line: the kind's name, then every field
// in the order of the JSON object, nested records in place, texts quoted.
bool appendEntityTsv(std::string& out, const TJGdata& jg, int position);

} // namespace jgtool
