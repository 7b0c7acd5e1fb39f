// The catalogue of jgtool's texts: every text in both languages, with the
// same places to fill, and filled where each language puts them.
#include "check/Check.h"
#include "common/Texts.h"
#include <JwwGaibu/JwwCommands.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using jgtool::Language;
using jgtool::Text;

// The places "{N}" of a text.
std::set<char> placesOf(std::string_view text)
{
    std::set<char> places;
    for (std::size_t k = 0; k + 2 < text.size(); ++k) {
        if (text[k] == '{' && text[k + 1] >= '1' && text[k + 1] <= '9' && text[k + 2] == '}')
            places.insert(text[k + 1]);
    }
    return places;
}

bool hasJapanese(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

TEST(Catalogue, EveryTextStandsInBothLanguagesWithTheSamePlaces)
{
    ASSERT_FALSE(jgtool::catalogue().empty());
    for (const jgtool::CatalogueEntry& e : jgtool::catalogue()) {
        SCOPED_TRACE(std::string(e.id));
        EXPECT_FALSE(e.english.empty());
        EXPECT_FALSE(e.japanese.empty());
        // A Japanese text that is the English one, or English words alone,
        // was never translated.
        EXPECT_NE(e.english, e.japanese);
        EXPECT_TRUE(hasJapanese(e.japanese)) << e.japanese;
        const std::set<char> places = placesOf(e.english);
        EXPECT_EQ(places, placesOf(e.japanese));
        // Places are numbered from 1 without a gap.
        char expected = '1';
        for (const char p : places)
            EXPECT_EQ(p, expected++);
    }
}

TEST(Catalogue, PlacesAreFilledWhereEachLanguageHasThem)
{
    jgtool::setLanguage(Language::English);
    EXPECT_EQ(jgtool::say(Text::OptionExcludes, "--lines", "--tsv").text, "--lines excludes --tsv (see jgtool --help)");
    EXPECT_EQ(jgtool::say(Text::UnencodableMany, "a.txt", "3").text,
              "a.txt: 3 characters that the ANSI code page cannot hold written as ?");
    jgtool::setLanguage(Language::Japanese);
    EXPECT_EQ(jgtool::say(Text::OptionExcludes, "--lines", "--tsv").text,
              "--lines と --tsv はいっしょに指定できません（jgtool --help をご覧ください）");
    // A place the caller leaves without an argument is empty, never "{2}".
    EXPECT_EQ(jgtool::say(Text::CannotRead).text, " を読めません");
    jgtool::setLanguage(Language::English);
}

TEST(Catalogue, CheckSaysTheLibrarysReasonsInEnglish)
{
    // check's report and its JSON give the same English reason.
    for (int k = 0; k <= static_cast<int>(TJwwCmdIssue::BadAnsi); ++k) {
        const auto issue = static_cast<TJwwCmdIssue>(k);
        EXPECT_EQ(jgtool::issueReason(issue, Language::English), CommandIssueText(issue)) << k;
        EXPECT_NE(jgtool::issueReason(issue, Language::Japanese), CommandIssueText(issue)) << k;
    }
}

} // namespace
