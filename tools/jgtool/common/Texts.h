// What jgtool says, in the user's language. Every message, report line and
// help text stands once in the catalogue, in English and in Japanese
// (common/Texts.def and the rooms' Texts.def); data (JSON members, kind
// names, commands, file contents) is never translated.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace jgtool {

enum class Language { English, Japanese };

// The language of every text: JGTOOL_LANG=ja or en when set, else the
// user's language (Japanese when it is Japanese, English otherwise).
Language language();
// For tests: every text from now on in this language.
void setLanguage(Language chosen);

enum class Text : int {
#define JGTOOL_TEXT(id, english, japanese) id,
#include "common/Texts.def"
#undef JGTOOL_TEXT
};

// A text of the catalogue with its places filled: "{1}" is the first
// argument, "{2}" the second, and so on, so that each language puts them
// where its word order needs them.
struct Said {
    std::string text;
    operator const std::string&() const { return text; }
};
Said sayWith(Language in, Text id, std::initializer_list<std::string_view> arguments);
template <class... Arguments> Said say(Text id, const Arguments&... arguments)
{
    return sayWith(language(), id, {std::string_view(arguments)...});
}
// A text that counts n: one when n is 1, else many, with the arguments and
// then n in their places ("{1} entity", "{1} entities"; "{1}: {2} blocks").
template <class... Arguments> Said sayCount(long long n, Text one, Text many, const Arguments&... arguments)
{
    const std::string count = std::to_string(n);
    return say(n == 1 ? one : many, arguments..., count);
}
// The text in the given language, whatever the user's: JSON and TSV output
// is data, the same in every language, so a text it carries is English.
template <class... Arguments> Said sayIn(Language in, Text id, const Arguments&... arguments)
{
    return sayWith(in, id, {std::string_view(arguments)...});
}

// The catalogue as it stands, for its test.
struct CatalogueEntry {
    std::string_view id;
    std::string_view english;
    std::string_view japanese;
};
std::span<const CatalogueEntry> catalogue();

} // namespace jgtool
