// A JSON text of one line, parsed into a small tree that is reused from line
// to line. "write" reads a million entity objects this way; each value keeps
// its byte offset, so that every complaint names its column.
#pragma once

#include "common/Texts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jgtool {

struct JsonNode {
    enum class Type { Null, False, True, Number, String, Object, Array };
    Type type = Type::Null;
    std::size_t offset = 0; // of the value's first byte in the line
    std::string_view key;   // the member name, inside an object
    std::size_t keyOffset = 0;
    std::string_view text; // a number's characters; a string's value, unescaped
    bool integral = false; // a number without fraction or exponent
    int firstChild = -1;   // objects and arrays: the first member
    int children = 0;      // objects and arrays: the number of members
    int next = -1;         // the next member of the same parent
};

class JsonLine {
  public:
    // Parses line; on a syntax error returns false with the error's byte
    // offset and reason, in the user's language.
    bool parse(std::string_view line);
    const JsonNode& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
    int root() const { return 0; }
    // The member of an object by name, or -1. Looks at after first, when
    // given, before all the others: members come mostly in a known order.
    int member(int object, std::string_view name, int after = -1) const;

    std::size_t errorOffset = 0;
    Said error;

  private:
    int value(std::size_t& at);
    bool string(std::size_t& at, std::string_view& out);
    bool number(std::size_t& at, JsonNode& node);
    bool fail(std::size_t at, Said reason);
    void skipBlanks(std::size_t& at) const;

    std::string_view line_;
    std::vector<JsonNode> nodes_;
    std::string unescaped_; // the strings that held escapes, unescaped
    int depth_ = 0;
};

} // namespace jgtool
