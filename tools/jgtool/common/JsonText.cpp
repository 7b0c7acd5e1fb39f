// JSON text laid out for reading: one entity, layer or text style per line.
#include "common/Jgtool.h"

#include <algorithm>

namespace jgtool {

namespace {

// Texts from the model are valid UTF-8 already; anything else would be
// replaced rather than stop the output.
std::string scalarText(const Json& value)
{
    // The indent of -1 keeps the value on one line, and false leaves characters beyond ASCII
    // unescaped.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isContainer(const Json& value)
{
    return value.is_object() || value.is_array();
}

// Calls itself for nested values and adds no line break at any depth. The separator is empty
// before the first item, so empty containers come out as {} and [].
void writeInline(const Json& value, std::string& out)
{
    if (value.is_object()) {
        out += '{';
        const char* separator = "";
        for (const auto& [key, item] : value.items()) {
            out += separator;
            out += scalarText(key);
            out += ": ";
            writeInline(item, out);
            separator = ", ";
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        const char* separator = "";
        for (const auto& item : value) {
            out += separator;
            writeInline(item, out);
            separator = ", ";
        }
        out += ']';
    } else {
        out += scalarText(value);
    }
}

void writeIndent(int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Starts at the current position without indenting, because the caller has already written the
// key. Only objects reached through objects are spread over lines: {"a": [1, 2], "b": [{"c": 3}]}
// puts [1, 2] after its key, and {"c": 3} on its own line.
void writeBlock(const Json& value, int depth, std::string& out)
{
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t left = value.size();
        for (const auto& [key, item] : value.items()) {
            writeIndent(depth + 1, out);
            out += scalarText(key);
            out += ": ";
            writeBlock(item, depth + 1, out);
            // The countdown leaves out the comma after the last item, which JSON does not allow.
            out += --left > 0 ? ",\n" : "\n";
        }
        writeIndent(depth, out);
        out += '}';
        return;
    }
    // A single object or array among the elements is enough to break the whole array into lines.
    // Plain values, empty objects and empty arrays go inline.
    const bool nested = value.is_array() && std::any_of(value.begin(), value.end(), isContainer);
    if (!nested) {
        writeInline(value, out);
        return;
    }
    out += "[\n";
    std::size_t left = value.size();
    for (const auto& item : value) {
        writeIndent(depth + 1, out);
        // Written inline and not as a block, so that an element stays on one line however deeply
        // it is nested.
        writeInline(item, out);
        out += --left > 0 ? ",\n" : "\n";
    }
    writeIndent(depth, out);
    out += ']';
}

} // namespace

std::string formatJsonLine(const Json& value)
{
    std::string out;
    writeInline(value, out);
    return out;
}

// Unlike formatJsonLine, ends with a line break, so the text can be written out as it is.
std::string formatJson(const Json& value)
{
    std::string out;
    writeBlock(value, 0, out);
    out += '\n';
    return out;
}

} // namespace jgtool
