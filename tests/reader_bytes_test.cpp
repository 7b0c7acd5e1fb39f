// The reader parses UTF-8 and code page 932 files from their bytes, decoding
// only the texts. Every file must read into the model that decoding each
// line whole and parsing it as UTF-16 gives: fixtures, samples, generated
// selections, lines built to sit on each edge of the byte path, and random
// lines of every piece the grammar knows.
#include "ModelText.h"
#include "TestSupport.h"

#include "Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace testing_support;

namespace {

std::string utf8Mark(const std::string& text)
{
    return "\xEF\xBB\xBF" + text;
}

// The UTF-8 text in the ANSI code page (932 here; on Windows the system's).
std::string ansi(const std::string& utf8)
{
    std::string out;
    platform::AppendUtf16AsAnsi(platform::FromUtf8(utf8), out);
    return out;
}

// Reads the bytes both ways and compares the models; names the first line
// where they part.
void expectSameModel(const std::string& bytes, const std::string& what)
{
    const std::string read = ModelTextOfRead(bytes);
    const std::string reference = ModelTextOfDecodedRead(bytes);
    if (read == reference)
        return;
    std::size_t line = 1, at = 0;
    while (at < read.size() && at < reference.size() && read[at] == reference[at])
        line += read[at++] == '\n';
    ADD_FAILURE() << what << ": the models part at line " << line << " of their text\nbytes read:\n"
                  << read.substr(read.rfind('\n', at) + 1, 400) << "\ndecoded read:\n"
                  << reference.substr(reference.rfind('\n', at) + 1, 400);
}

// The same lines as UTF-8 with and without the mark and in the code page.
void expectSameModelInEachEncoding(const std::string& utf8Text, const std::string& what)
{
    expectSameModel(utf8Mark(utf8Text), what + " (UTF-8)");
    expectSameModel(utf8Text, what + " (UTF-8 without the mark)");
    expectSameModel(ansi(utf8Text), what + " (code page)");
}

} // namespace

TEST(ReaderBytes, FixturesAndSamplesReadAsDecoded)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(JWW_FIXTURES))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    for (const char* sample : {"JWC_TEMP.TXT", "JWC_TEMP_UTF8.TXT"})
        files.push_back(std::filesystem::path(JWW_SAMPLES) / sample);
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files) {
        const std::string bytes = readBytes(file);
        expectSameModel(bytes, file.string());
        // The same lines in the other encodings.
        std::string utf8;
        platform::TextReadInfo info;
        platform::ReadTextBytes(bytes, info, [&](std::u16string_view line) {
            utf8 += platform::ToUtf8(line);
            utf8 += "\r\n";
        });
        expectSameModelInEachEncoding(utf8, file.string());
    }
}

TEST(ReaderBytes, GeneratedSelectionsReadAsDecoded)
{
    struct Mix {
        double polylines, texts;
    };
    for (const Mix mix : {Mix{0.10, 0.10}, Mix{0.5, 0.3}}) {
        jwwbench::GeneratorOptions options;
        options.entities = 20000;
        options.seed = 7;
        options.polylineShare = mix.polylines;
        options.textShare = mix.texts;
        const std::string text = jwwbench::GenerateExchangeText(options);
        const std::string what = "generated, polylines " + std::to_string(mix.polylines);
        expectSameModel(jwwbench::EncodeExchangeFile(text, true), what + " (UTF-8)");
        expectSameModel(jwwbench::EncodeExchangeFile(text, false), what + " (code page)");
    }
}

// Lines on each edge of the byte path: multi-byte characters before, at and
// after the first quotation mark or equals sign, in the first field and
// beyond it, beside control codes and at the field limit; bytes that make no
// character.
TEST(ReaderBytes, EdgesOfTheBytePathReadAsDecoded)
{
    const std::string lines[] = {
        "ch 0 0 1 0 \"テキスト 文字",
        "ch 0 0 1 0 テキスト",
        "ch 0 0 1 0 ab\"テキスト",
        "ch 0 0 1 0 \"テ\tキ\x01スト",
        "ch 0 0 1 0 \"\x01テキスト",
        "cs 1 2 3 4 \"寸法 100",
        "\"テキスト",
        "   \"テキスト",
        "cn\"$ＭＳ ゴシック",
        "cn\"$MS Gothic",
        "lgn 図面 1",
        "lyn壁",
        "lgnA\"図面",
        "file=C:\\外部変形\\図面.jww",
        "x=y file=図面",
        "BL 10 20 \"ブロック名",
        "BL 10 20 ブロック",
        "BL 10 20 \"",
        "ci 1 2 \"３",
        "ci 1 2 ３",
        "hp5ln 10 20",
        "hp５ln 10 20",
        "hhp12ci",
        "hhp１２ci",
        "lc３",
        "lc3 ＡＢ",
        "pt 1 2 \"ｱｲｳ",
        "ch ｱ 0 1 0 \"ｶﾀｶﾅ",
        "1 2 3 4",
        "1 2 3 \"４",
        "１ 2 3 4",
        "  1\t2 3 4  ",
        "ch 0 0 1 0 \"\xF0\x9F\x98\x80 絵文字",
    };
    std::string all;
    for (const std::string& line : lines) {
        expectSameModelInEachEncoding(line + "\r\n", line);
        expectSameModelInEachEncoding("msg\r\n" + line, line + ", the last line without its end");
        all += line + "\r\n";
    }
    expectSameModelInEachEncoding("msg\r\n1 2 3 4\r\n" + all, "all the lines");

    // More than 400 fields, a multi-byte character after the 400th.
    std::string many;
    for (int k = 0; k < 420; ++k)
        many += std::to_string(k) + " ";
    expectSameModelInEachEncoding("hrgb " + many + "色\r\n", "420 fields");

    // Bytes that make no character, inside and outside texts.
    for (const std::string& bytes :
         {std::string("\xEF\xBB\xBF"
                      "ch 0 0 1 0 \"\xC3\x28 x\r\n"),
          std::string("\xEF\xBB\xBF"
                      "lc\xFF\r\n"),
          std::string("\xEF\xBB\xBF"
                      "ch 0 0 1 0 \"\xE3\x81\r\n"),
          std::string("ch 0 0 1 0 \"\x81\r\n"), std::string("ch 0 0 1 0 \"\x81\x09x\r\n"),
          std::string("ch 0 0 1 0 \"\x81\"x\r\n"), std::string("ch 0 0 1 0 \"\xA0\xFD\xFE\xFF\x80\r\n"),
          std::string("lgn\x81\r\n"), std::string("ch 0 0 1 0 \"\x81\x7F\r\n")})
        expectSameModel(bytes, "bytes that make no character");
}

// Random lines of keywords, numbers, separators, quotation marks, equals
// signs, control codes, multi-byte characters and broken bytes.
TEST(ReaderBytes, RandomLinesReadAsDecoded)
{
    const std::string pieces[] = {
        "ch",   "cs",          "cv",
        "ci",   "pt",          "BL",
        "sl",   "sc",          "so",
        "lg",   "ly",          "lc",
        "lt",   "lw",          "cn",
        "cn$",  "cc",          "z1",
        "pn",   "pl",          "msg",
        "#",    "hp",          "hhp",
        "hk",   "hs",          "hzs",
        "hcw",  "hcc",         "bz",
        "hn",   "hrgb",        "lgn",
        "lyn",  "file=",       "0",
        "1",    "-2.5",        "+3",
        "1e5",  "1e400",       "1e-400",
        ".5",   "5.",          "$1F",
        "0x10", "99999999999", "12.345678901234567",
        "-",    "ln",          "ci",
        "A",    "f",           " ",
        " ",    " ",           "\t",
        "\"",   "=",           "\x01",
        "\x1F", "\x7F",        "図",
        "面",   "ｱ",           "　",
        "３",   "－",          "\xF0\x9F\x98\x80",
    };
    const std::string broken[] = {"\x81", "\xFF", "\xC3", "\xE3\x81", "\x80", "\xA0"};
    std::mt19937 random(20270102);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int file = 0; file < 400; ++file) {
        std::string text;
        const std::size_t lines = 1 + pick(40);
        for (std::size_t l = 0; l < lines; ++l) {
            const std::size_t parts = pick(12);
            for (std::size_t p = 0; p < parts; ++p)
                text += pieces[pick(std::size(pieces))];
            text += pick(3) == 0 ? "\n" : "\r\n";
        }
        expectSameModelInEachEncoding(text, "random file " + std::to_string(file));
        // Broken bytes somewhere in the file.
        std::string damaged = text;
        for (int b = 0; b < 3; ++b)
            damaged.insert(pick(damaged.size() + 1), broken[pick(std::size(broken))]);
        expectSameModel(utf8Mark(damaged), "random damaged file " + std::to_string(file) + " (UTF-8)");
        expectSameModel(damaged, "random damaged file " + std::to_string(file) + " (code page)");
    }
}
