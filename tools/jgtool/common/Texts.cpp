// The catalogue, the choice of language and the filling of a text's places.
#include "common/Texts.h"

#include "platform/Platform.h"

#include <cstdlib>

namespace jgtool {

namespace {

// Picks a catalogue entry by its id and fills its places in the language now in force. The entries
// come from the same Texts.def that makes the Text enum, so an id's number is its index here. The
// language sits in one static, which setLanguage overwrites.
constexpr CatalogueEntry kCatalogue[] = {
#define JGTOOL_TEXT(id, english, japanese) {#id, english, japanese},
#include "common/Texts.def"
#undef JGTOOL_TEXT
};

Language chosenLanguage()
{
    // Only the first two letters count, in lower case: "ja_JP" means Japanese, while "JA" or "fr"
    // falls through to the user's language.
    if (const char* forced = std::getenv("JGTOOL_LANG")) {
        const std::string_view value(forced);
        if (value.starts_with("ja"))
            return Language::Japanese;
        if (value.starts_with("en"))
            return Language::English;
    }
    return platform::UserLanguageIsJapanese() ? Language::Japanese : Language::English;
}

Language& current()
{
    // The environment is read once, at the first use; a later change of JGTOOL_LANG has no effect.
    static Language language = chosenLanguage();
    return language;
}

} // namespace

Language language()
{
    return current();
}

void setLanguage(Language chosen)
{
    current() = chosen;
}

std::span<const CatalogueEntry> catalogue()
{
    return kCatalogue;
}

Said sayWith(Language in, Text id, std::initializer_list<std::string_view> arguments)
{
    const CatalogueEntry& entry = kCatalogue[static_cast<int>(id)];
    const std::string_view pattern = in == Language::Japanese ? entry.japanese : entry.english;
    Said said;
    said.text.reserve(pattern.size());
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        // "{N}" with N from 1 to 9; any other brace is itself.
        if (pattern[k] == '{' && k + 2 < pattern.size() && pattern[k + 1] >= '1' && pattern[k + 1] <= '9' &&
            pattern[k + 2] == '}') {
            // "{2}" gives n = 1, the second argument. A place without an argument is dropped from
            // the text.
            const std::size_t n = static_cast<std::size_t>(pattern[k + 1] - '1');
            if (n < arguments.size())
                said.text += arguments.begin()[n];
            // With the loop's own step this passes all three characters. Inserted text is not
            // scanned again, so a file name holding "{1}" stays as it is.
            k += 2;
            continue;
        }
        said.text += pattern[k];
    }
    return said;
}

} // namespace jgtool
