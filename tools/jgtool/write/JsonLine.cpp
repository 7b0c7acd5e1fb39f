// A strict JSON parser for one line: the grammar of RFC 8259, strings
// unescaped into one buffer per line, numbers kept as their characters until
// a field says whether it wants a whole number or a real.
#include "write/JsonLine.h"

#include "platform/Platform.h"
#include "util/Digits.h"

namespace jgtool {

namespace {

// Parses by recursive descent: parse() resets the state and calls value(), which calls itself for
// nested arrays and objects and hands strings and numbers to string() and number(). The tree lies
// flat in nodes_, linked by index through firstChild and next, with -1 for none; the root is node
// 0. One offset, at, moves through the line and is shared by all steps. The first refusal goes
// through fail(), which records place and reason, and unwinds at once. member() then searches the
// finished tree, whose nodes and texts hold only until the next parse().
constexpr int kMaxDepth = 64;

bool isDigit(char c)
{
    return jww::IsDecimalDigit(static_cast<unsigned char>(c));
}

} // namespace

// Returns false so that a caller can record and refuse in one statement. at is a byte offset into
// the line, not a column.
bool JsonLine::fail(std::size_t at, Said reason)
{
    errorOffset = at;
    error = std::move(reason);
    return false;
}

// Line breaks are not skipped, since the input is a single line.
void JsonLine::skipBlanks(std::size_t& at) const
{
    while (at < line_.size() && (line_[at] == ' ' || line_[at] == '\t'))
        ++at;
}

// True only when one value fills the whole line, apart from blanks around it. An empty line is
// refused, as value() finds nothing to read. After false, nodes_ may hold a partial tree.
bool JsonLine::parse(std::string_view line)
{
    line_ = line;
    nodes_.clear();
    unescaped_.clear();
    // Unescaped strings are never longer than their escaped form, so the
    // views into this buffer stay valid while the line is parsed.
    unescaped_.reserve(line.size());
    depth_ = 0;
    error.text.clear();
    std::size_t at = 0;
    skipBlanks(at);
    if (value(at) < 0)
        return false;
    skipBlanks(at);
    if (at < line_.size())
        return fail(at, say(Text::WriteJsonTextAfterValue));
    return true;
}

namespace {

// Member names are short: compared in place rather than by a library call.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k])
            return false;
    }
    return true;
}

} // namespace

// Index of the named member, or -1. after is a hint, the member found last or -1: when the names
// are asked for in the order they were written, the next sibling matches at once. A wrong hint
// costs only the full search from the first child.
int JsonLine::member(int object, std::string_view name, int after) const
{
    if (after >= 0) {
        const int next = node(after).next;
        if (next >= 0 && sameName(node(next).key, name))
            return next;
    }
    for (int k = node(object).firstChild; k >= 0; k = node(k).next) {
        if (sameName(node(k).key, name))
            return k;
    }
    return -1;
}

// Reads a string and leaves at behind its closing quotation mark. Without escapes, out is a view
// straight into the line and nothing is copied; from the first escape on, the text is built in
// unescaped_.
bool JsonLine::string(std::size_t& at, std::string_view& out)
{
    // at is on the opening quotation mark.
    const std::size_t start = ++at;
    std::size_t plainEnd = std::string_view::npos; // no escape seen yet
    std::size_t bufferStart = 0;
    while (true) {
        if (at >= line_.size())
            return fail(start - 1, say(Text::WriteJsonUnclosedString));
        const char c = line_[at];
        if (c == '"')
            break;
        // The cast keeps the bytes of UTF-8 characters, 0x80 and above, from counting as negative
        // and so as control codes.
        if (static_cast<unsigned char>(c) < 0x20)
            return fail(at, say(Text::WriteJsonControlCharacter));
        if (c != '\\') {
            if (plainEnd != std::string_view::npos)
                unescaped_ += c;
            ++at;
            continue;
        }
        // First escape of this string: the plain text before it is copied once, and later
        // characters are appended one by one. bufferStart marks where this string begins, behind
        // those of earlier strings.
        if (plainEnd == std::string_view::npos) {
            plainEnd = at;
            bufferStart = unescaped_.size();
            unescaped_.append(line_.substr(start, at - start));
        }
        if (at + 1 >= line_.size())
            return fail(at, say(Text::WriteJsonEscapeAtEnd));
        const char e = line_[at + 1];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            unescaped_ += e;
            break;
        case 'b':
            unescaped_ += '\b';
            break;
        case 'f':
            unescaped_ += '\f';
            break;
        case 'n':
            unescaped_ += '\n';
            break;
        case 'r':
            unescaped_ += '\r';
            break;
        case 't':
            unescaped_ += '\t';
            break;
        case 'u': {
            auto hex4 = [&](std::size_t p, unsigned& v) {
                v = 0;
                if (p + 4 > line_.size())
                    return false;
                for (std::size_t k = 0; k < 4; ++k) {
                    const int h = jww::HexDigitValue(static_cast<unsigned char>(line_[p + k]));
                    if (h < 0)
                        return false;
                    v = v * 16 + static_cast<unsigned>(h);
                }
                return true;
            };
            unsigned cp = 0;
            if (!hex4(at + 2, cp))
                return fail(at, say(Text::WriteJsonHexDigits));
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                unsigned low = 0;
                if (at + 7 < line_.size() && line_[at + 6] == '\\' && line_[at + 7] == 'u' && hex4(at + 8, low) &&
                    low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    // Steps over the first escape of the pair; the 4 and the 2 added below cover
                    // the second, 12 characters in all.
                    at += 6;
                } else {
                    return fail(at, say(Text::WriteJsonLoneHighSurrogate));
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return fail(at, say(Text::WriteJsonLoneLowSurrogate));
            }
            // The escape's character, one unit or a surrogate pair, as UTF-8.
            const char16_t units[2] = {static_cast<char16_t>(cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10)),
                                       static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
            platform::AppendUtf16AsUtf8(std::u16string_view(units, cp < 0x10000 ? 1 : 2), unescaped_);
            at += 4;
            break;
        }
        default:
            return fail(at, say(Text::WriteJsonUnknownEscape, std::string(1, e)));
        }
        at += 2;
    }
    // The string being read is the last in the buffer, so its text runs from bufferStart to the
    // end.
    if (plainEnd == std::string_view::npos)
        out = line_.substr(start, at - start);
    else
        out = std::string_view(unescaped_).substr(bufferStart);
    ++at; // the closing quotation mark
    return true;
}

// Checks the grammar only and converts nothing, so size does not matter here. Most refusals point
// at the start of the number, not at the character that broke it.
bool JsonLine::number(std::size_t& at, JsonNode& node)
{
    const std::size_t start = at;
    if (at < line_.size() && line_[at] == '-')
        ++at;
    if (at >= line_.size() || !isDigit(line_[at]))
        return fail(start, say(Text::WriteJsonNotValue));
    // A leading 0 must stand alone before a point or exponent: "0.5" passes, "01" and "-01" are
    // refused.
    if (line_[at] == '0') {
        ++at;
        if (at < line_.size() && isDigit(line_[at]))
            return fail(start, say(Text::WriteJsonLeadingZero));
    } else {
        while (at < line_.size() && isDigit(line_[at]))
            ++at;
    }
    // Tells how the number is written, not what it is worth: "10" stays integral, "10.0" and "1e1"
    // do not.
    node.integral = true;
    if (at < line_.size() && line_[at] == '.') {
        ++at;
        if (at >= line_.size() || !isDigit(line_[at]))
            return fail(start, say(Text::WriteJsonNoFraction));
        while (at < line_.size() && isDigit(line_[at]))
            ++at;
        node.integral = false;
    }
    if (at < line_.size() && (line_[at] == 'e' || line_[at] == 'E')) {
        ++at;
        if (at < line_.size() && (line_[at] == '+' || line_[at] == '-'))
            ++at;
        if (at >= line_.size() || !isDigit(line_[at]))
            return fail(start, say(Text::WriteJsonNoExponent));
        while (at < line_.size() && isDigit(line_[at]))
            ++at;
        node.integral = false;
    }
    node.text = line_.substr(start, at - start);
    return true;
}

// Reads one value at at, with no blanks before it, and returns its node's index or -1. The node is
// added before its children, so a parent has a lower index than they have.
int JsonLine::value(std::size_t& at)
{
    // fail() gives false, which as an int would be 0, the index of the root; the comma operator
    // puts -1 in its place.
    if (at >= line_.size())
        return fail(at, say(Text::WriteJsonValueMissing)), -1;
    // The index is kept rather than a reference, because reading a child adds to nodes_ and may
    // move its storage.
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().offset = at;
    const char c = line_[at];
    auto literal = [&](std::string_view word, JsonNode::Type type) {
        // Only the word's own length is compared. "nullx" passes here and is refused by the
        // caller, which finds the x where a comma, a bracket or the end should be.
        if (line_.substr(at, word.size()) != word)
            return fail(at, say(Text::WriteJsonNotValue)), -1;
        nodes_[static_cast<std::size_t>(index)].type = type;
        at += word.size();
        return index;
    };
    switch (c) {
    case 'n':
        return literal("null", JsonNode::Type::Null);
    case 't':
        return literal("true", JsonNode::Type::True);
    case 'f':
        return literal("false", JsonNode::Type::False);
    case '"': {
        std::string_view s;
        if (!string(at, s))
            return -1;
        nodes_[static_cast<std::size_t>(index)].type = JsonNode::Type::String;
        nodes_[static_cast<std::size_t>(index)].text = s;
        return index;
    }
    case '{':
    case '[': {
        const bool object = c == '{';
        // 64 levels pass and the 65th is refused, which bounds the recursion. Failures leave
        // depth_ raised, as parse() sets it back to 0.
        if (++depth_ > kMaxDepth)
            return fail(at, say(Text::WriteJsonTooDeep)), -1;
        nodes_[static_cast<std::size_t>(index)].type = object ? JsonNode::Type::Object : JsonNode::Type::Array;
        const char close = object ? '}' : ']';
        ++at;
        skipBlanks(at);
        int last = -1;
        if (at < line_.size() && line_[at] == close) {
            ++at;
            --depth_;
            return index;
        }
        while (true) {
            std::string_view key;
            std::size_t keyAt = 0;
            if (object) {
                if (at >= line_.size() || line_[at] != '"')
                    return fail(at, say(Text::WriteJsonNameMissing)), -1;
                keyAt = at;
                if (!string(at, key))
                    return -1;
                for (int k = nodes_[static_cast<std::size_t>(index)].firstChild; k >= 0; k = node(k).next) {
                    if (node(k).key == key)
                        return fail(keyAt, say(Text::WriteJsonGivenTwice, key)), -1;
                }
                skipBlanks(at);
                if (at >= line_.size() || line_[at] != ':')
                    return fail(at, say(Text::WriteJsonColonMissing)), -1;
                ++at;
                skipBlanks(at);
            }
            // The child does not know its name, so key and offset are filled in once it is read.
            // Elements of an array keep an empty key.
            const int child = value(at);
            if (child < 0)
                return -1;
            nodes_[static_cast<std::size_t>(child)].key = key;
            nodes_[static_cast<std::size_t>(child)].keyOffset = keyAt;
            if (last < 0)
                nodes_[static_cast<std::size_t>(index)].firstChild = child;
            else
                nodes_[static_cast<std::size_t>(last)].next = child;
            last = child;
            ++nodes_[static_cast<std::size_t>(index)].children;
            skipBlanks(at);
            // A comma demands another item: after it, "{"a":1,}" fails for a missing name and
            // "[1,]" fails because "]" begins no value.
            if (at < line_.size() && line_[at] == ',') {
                ++at;
                skipBlanks(at);
                continue;
            }
            if (at < line_.size() && line_[at] == close) {
                ++at;
                --depth_;
                return index;
            }
            return fail(at, say(object ? Text::WriteJsonObjectUnclosed : Text::WriteJsonArrayUnclosed)), -1;
        }
    }
    // Whatever begins no other value is tried as a number, so a stray character, or "+1" and ".5",
    // is refused there as not a value.
    default: {
        JsonNode parsed;
        if (!number(at, parsed))
            return -1;
        JsonNode& n = nodes_[static_cast<std::size_t>(index)];
        n.type = JsonNode::Type::Number;
        n.text = parsed.text;
        n.integral = parsed.integral;
        return index;
    }
    }
}

} // namespace jgtool
