/*
 * Checks how text files are split, decoded, encoded and written, and how paths are taken apart,
 * against exact bytes and strings. The reading tests mostly put bytes into a temporary folder,
 * read them through readLines and compare the lines, the success flag and the encoding found. The
 * writing tests go the other way and compare the bytes on disk or the joined blocks of the
 * encoder. Later tests skip the disk and hand bytes over from memory or from a callback. The tests
 * share no state, so they can run in any order.
 */
#include "TestSupport.h"
#include "platform/Platform.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace testing_support;

namespace {

// Copies each line out of the view given to the callback, so the result does not depend on the
// reader's buffer. An empty result says nothing about success, since an empty file gives no lines
// either; callers have to look at ok.
std::vector<std::u16string> readLines(const fs::path& file, platform::TextEncoding& encoding, bool& ok)
{
    std::vector<std::u16string> lines;
    ok = platform::ReadTextLines(u16(file), encoding, [&](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace

// A line end closes a line instead of separating two, so "a\r\n" is one line and "\r\n\r\n" is two
// empty ones. Only CR followed by LF counts as one end: "a\n\rb" has two ends and an empty line
// between them, and "a\r\r\n" is "a", closed by the first CR, and an empty line closed by the
// pair.
TEST(TextFile, SplitsLinesAtCrLfCrAndLf)
{
    struct Case {
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {u"a"}},
        {"a\r\n", {u"a"}},
        {"a\r\nb", {u"a", u"b"}},
        {"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
        {"\r\n\r\n", {u"", u""}},
        {"a\n\rb", {u"a", u"", u"b"}},
        {"a\r\r\n", {u"a", u""}},
        {"\n", {u""}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeBytes(dir / "f.txt", c.bytes);
        platform::TextEncoding enc{};
        bool ok = false;
        EXPECT_EQ(readLines(dir / "f.txt", enc, ok), c.lines) << c.bytes;
        EXPECT_TRUE(ok);
        EXPECT_EQ(enc, platform::TextEncoding::Ansi);
    }
}

TEST(TextFile, DetectsByteOrderMarks)
{
    struct Case {
        std::string bytes;
        platform::TextEncoding encoding;
        std::vector<std::u16string> lines;
    };
    // The mark picks the encoding and is no part of the text; a file of nothing but a mark has no
    // lines, and one without a mark is read as ANSI. Texts with NUL bytes need their length
    // spelled out, or the string would end at the first NUL. In UTF-16 an odd last byte becomes
    // U+FFFD, while a high surrogate without its partner comes through unchanged. Literals are
    // split where a following letter would be taken into the hex escape.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "\xE3\x81\x82\r\nb",
         platform::TextEncoding::Utf8,
         {u"\u3042", u"b"}},
        {"\xEF\xBB\xBF", platform::TextEncoding::Utf8, {}},
        {std::string("\xFF\xFE"
                     "B\x30\r\0\n\0x\0",
                     10),
         platform::TextEncoding::Utf16LE,
         {u"\u3042", u"x"}},
        {std::string("\xFE\xFF"
                     "\x30\x42\0\r\0y",
                     8),
         platform::TextEncoding::Utf16BE,
         {u"\u3042", u"y"}},
        {std::string("\xFF\xFE"
                     "a\0b",
                     5),
         platform::TextEncoding::Utf16LE,
         {u"a\uFFFD"}},
        {std::string("\xFF\xFE"
                     "\x3D\xD8"
                     "a\0",
                     6),
         platform::TextEncoding::Utf16LE,
         {u"\xD83D"
          u"a"}},
        {"\x82\xA0\x87\x40\n", platform::TextEncoding::Ansi, {u"\u3042\u2460"}},
        {"\xB1\xDE", platform::TextEncoding::Ansi, {u"\uFF71\uFF9E"}}, // half-width katakana
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeBytes(dir / "f.txt", c.bytes);
        platform::TextEncoding enc{};
        bool ok = false;
        EXPECT_EQ(readLines(dir / "f.txt", enc, ok), c.lines) << c.bytes;
        EXPECT_TRUE(ok);
        EXPECT_EQ(enc, c.encoding) << c.bytes;
    }
}

// The reader takes the file in blocks. Line ends, multi-byte characters and
// surrogate pairs that straddle a block boundary come out as if the file had
// been read whole: the padding line moves the interesting bytes across every
// position around a few likely block sizes.
TEST(TextFile, LinesAcrossReadBlocksComeOutWhole)
{
    // encode is a plain function pointer, so the lambdas given for it must capture nothing.
    // unitBytes is the size of one padding "x" in the file, which turns a distance in bytes into a
    // number of characters.
    struct Encoding {
        const char* name;
        std::string mark;
        std::u16string text; // what follows the padding line
        std::string (*encode)(std::u16string_view);
        std::size_t unitBytes;
    };
    auto utf8 = [](std::u16string_view t) { return platform::ToUtf8(t); };
    auto ansi = [](std::u16string_view t) {
        std::string out;
        platform::AppendUtf16AsAnsi(t, out);
        return out;
    };
    // Works on code units, low byte first, so a surrogate pair comes out as two units in their
    // order and needs no special case.
    auto utf16le = [](std::u16string_view t) {
        std::string out;
        for (char16_t c : t) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    };
    auto utf16be = [](std::u16string_view t) {
        std::string out;
        for (char16_t c : t) {
            out += static_cast<char>(c >> 8);
            out += static_cast<char>(c & 0xFF);
        }
        return out;
    };
    // The emoji is a surrogate pair in UTF-16 and four bytes in UTF-8. Code page 932 cannot hold
    // it, so that row has its own text without it.
    const std::u16string wide = u"\r\n\u3042\U0001F600\u3044\r\rz\n\u3046";
    const Encoding encodings[] = {
        {"UTF-8", "\xEF\xBB\xBF", wide, utf8, 1},
        {"code page 932", "", u"\r\n\u3042\u3044\r\rz\n\u3046", ansi, 1},
        {"UTF-16LE", "\xFF\xFE", wide, utf16le, 2},
        {"UTF-16BE", "\xFE\xFF", wide, utf16be, 2},
    };
    TempDir dir;
    for (const Encoding& e : encodings) {
        for (std::size_t block : {std::size_t{1} << 16, std::size_t{1} << 18}) {
            // For UTF-8 with a block of 65536, shift 0 gives 65536 - 6 - 3 = 65527 padding
            // characters; with the mark they fill 65530 bytes, and the boundary falls one byte
            // into the emoji. At shift 5 it falls between CR and LF, at shift 6 just before the
            // CR. In UTF-16 the division rounds down, so an odd shift repeats the even one before
            // it.
            for (std::size_t shift = 0; shift < 12; ++shift) {
                // The padding line ends 6 bytes before the boundary at shift 0.
                const std::size_t padding = (block - 6 + shift - e.mark.size()) / e.unitBytes;
                std::u16string text(padding, u'x');
                text += e.text;
                writeBytes(dir / "f.txt", e.mark + e.encode(text));

                std::vector<std::u16string> expected;
                std::size_t start = 0;
                // A plain split of the whole text, as the reference for the reader. The LF of a CR
                // LF pair is skipped, or it would add an empty line.
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] != u'\r' && text[i] != u'\n')
                        continue;
                    expected.push_back(text.substr(start, i - start));
                    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                        ++i;
                    start = i + 1;
                }
                // The text ends in a character, not in a line end, so the rest is always one more
                // line. A test text that ended in a line end would wrongly get an empty line here.
                expected.push_back(text.substr(start));

                platform::TextEncoding enc{};
                bool ok = false;
                const auto lines = readLines(dir / "f.txt", enc, ok);
                ASSERT_TRUE(ok);
                ASSERT_EQ(lines, expected) << e.name << ", block " << block << ", shift " << shift;
            }
        }
    }
}

TEST(TextFile, UndecodableInputNeverStopsTheReader)
{
    TempDir dir;
    // Invalid UTF-8 after a UTF-8 mark; NUL bytes; a lone lead byte at the end in code page 932.
    writeBytes(dir / "u.txt", std::string("\xEF\xBB\xBF"
                                          "a\xC3\x28\xFF\xED\xA0\x80z\0q",
                                          13));
    platform::TextEncoding enc{};
    bool ok = false;
    auto lines = readLines(dir / "u.txt", enc, ok);
    // None of the bad bytes, nor the NUL, may pass for a line end or stop the reading: the text
    // after them still arrives in the same line. How many replacement characters stand between is
    // left open.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front(), u'a');
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), std::u16string(u"z\0q", 3));
    EXPECT_NE(lines[0].find(u'\uFFFD'), std::u16string::npos);

    writeBytes(dir / "a.txt", "ab\x82");
    lines = readLines(dir / "a.txt", enc, ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 2), u"ab");
    EXPECT_EQ(lines[0].size(), 3u); // the dangling lead byte becomes one replacement character
}

TEST(TextFile, MissingFileOrFolderCannotBeRead)
{
    TempDir dir;
    platform::TextEncoding enc = platform::TextEncoding::Utf8;
    // Starts as true, so that the failure has to come from the reader.
    bool ok = true;
    auto lines = readLines(dir / "missing.txt", enc, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(lines.empty());
    // A folder exists but has no text to read, so it must fail like a missing file and not pass
    // for an empty one.
    lines = readLines(dir.path(), enc, ok);
    EXPECT_FALSE(ok);
}

TEST(TextFile, WritesEachEncodingByteForByte)
{
    TempDir dir;
    const std::vector<std::u16string> lines = {u"hq", u"\u3042\u2460 x", u""};
    // The last argument chooses UTF-8 with a mark (true) or the ANSI code page without one
    // (false). Each line gets CR LF, the last and the empty one too, hence the two line ends in a
    // row at the end.
    ASSERT_TRUE(platform::WriteTextLines(u16(dir / "u.txt"), lines, true));
    EXPECT_EQ(readBytes(dir / "u.txt"), "\xEF\xBB\xBFhq\r\n\xE3\x81\x82\xE2\x91\xA0 x\r\n\r\n");
    ASSERT_TRUE(platform::WriteTextLines(u16(dir / "a.txt"), lines, false));
    EXPECT_EQ(readBytes(dir / "a.txt"), "hq\r\n\x82\xA0\x87\x40 x\r\n\r\n");
    EXPECT_EQ(countEntries(dir.path()), 2); // no temporary file left behind
}

// The encoder hands over the bytes in blocks: no line is lost, doubled or
// cut at a block's end, and the mark comes once.
TEST(TextFile, EncoderBlocksJoinIntoEveryLine)
{
    std::vector<std::u16string> lines;
    // The lines differ in length and in bytes per character, so block ends fall at varying places
    // in them. Together they come to roughly 700,000 bytes, enough for the more than two blocks
    // expected below; far fewer lines would break that check.
    for (int i = 0; i < 60000; ++i)
        lines.push_back(i % 3 ? u"ci " + std::u16string(static_cast<std::size_t>(i % 17), u'7') : u"\u3042\u2460 t");
    for (bool utf8 : {false, true}) {
        std::string expected = utf8 ? "\xEF\xBB\xBF" : "";
        for (const auto& line : lines) {
            if (utf8)
                platform::AppendUtf16AsUtf8(line, expected);
            else
                platform::AppendUtf16AsAnsi(line, expected);
            expected += "\r\n";
        }
        platform::TextLineEncoder encoder(lines, utf8);
        std::string bytes;
        int blocks = 0;
        // next returns whether more blocks follow, and the last block comes together with false.
        // The block is therefore added before the result is tested, or the end of the text would
        // be lost.
        for (bool more = true; more; ++blocks) {
            std::string_view block;
            more = encoder.next(block);
            bytes += block;
        }
        EXPECT_GT(blocks, 2) << utf8;
        // Compared inside EXPECT_TRUE so that a failure does not print both long strings.
        EXPECT_TRUE(bytes == expected) << utf8;
    }

    platform::TextLineEncoder none({}, true);
    std::string_view block;
    // Without any lines the first call is also the last, and it still delivers the mark.
    EXPECT_FALSE(none.next(block));
    EXPECT_EQ(block, "\xEF\xBB\xBF");
}

TEST(TextFile, CharactersOutsideTheCodePageNeverStopTheWriter)
{
    // A character the code page cannot hold becomes "?", never a look-alike.
    std::string ansi;
    platform::AppendUtf16AsAnsi(u"\u00E9x", ansi);
    EXPECT_EQ(ansi, "?x");

    TempDir dir;
    const std::vector<std::u16string> lines = {U("a😀b"), u"c\xD800"
                                                         u"d"};
    ASSERT_TRUE(platform::WriteTextLines(u16(dir / "a.txt"), lines, false));
    std::string bytes = readBytes(dir / "a.txt");
    // For ANSI only the text around the characters that cannot be encoded is checked, not what
    // replaces them.
    EXPECT_EQ(bytes.substr(0, 1), "a");
    EXPECT_NE(bytes.find("b\r\nc"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "d\r\n");
    ASSERT_TRUE(platform::WriteTextLines(u16(dir / "u.txt"), lines, true));
    EXPECT_EQ(readBytes(dir / "u.txt"), "\xEF\xBB\xBF"
                                        "a\xF0\x9F\x98\x80"
                                        "b\r\nc\xEF\xBF\xBD"
                                        "d\r\n");
}

TEST(TextFile, AFailedWriteLeavesNothingBehind)
{
    TempDir dir;
    const std::vector<std::u16string> lines = {u"hq"};
    // Two ways to fail: the folder for the file does not exist, and the target is itself a folder.
    // Afterwards that folder must still be there as the only entry, so neither attempt may leave a
    // file or create the missing folder.
    EXPECT_FALSE(platform::WriteTextLines(u16(dir / "missing" / "a.txt"), lines, false));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(platform::WriteTextLines(u16(dir / "folder"), lines, false));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(countEntries(dir.path()), 1);
}

TEST(Unicode, RoundTripsAndReplacesInvalidInput)
{
    const std::u16string text = U("aé\u3042😀");
    EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
    EXPECT_EQ(platform::FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");   // overlong
    EXPECT_EQ(platform::FromUtf8("\xF4\x90\x80\x80"), u"\uFFFD"); // beyond U+10FFFF
    EXPECT_EQ(platform::FromUtf8("\xE3\x81"), u"\uFFFD");         // cut short
    EXPECT_EQ(platform::ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");

    // The edges of the two- and three-byte sequences, which most Japanese
    // text is made of.
    const struct {
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {"\xC2\x80", u"\u0080"},       {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},   {"\xE3\x81\x82\xE3\x81", u"\u3042\uFFFD"},
        {"\xED\x9F\xBF", u"\uD7FF"},   {"\xED\xA0\x80", u"\uFFFD"}, // a surrogate
        {"\xEE\x80\x80", u"\uE000"},   {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xE0\x80\x80", u"\uFFFD"}, // overlong
        {"\xC1\xBF", u"\uFFFD\uFFFD"}, {"\xC2", u"\uFFFD"},
        {"\xC2\x41", u"\uFFFDA"},      {"\xE3\x41\x82", u"\uFFFDA\uFFFD"},
        {"\xE3\x81\x41", u"\uFFFDA"},  {"a\xE3\x81\x82\x62\xC3\xA9", u"a\u3042b\u00E9"},
    };
    // The rows fix how many U+FFFD bad input gives. C0 and C1 start no sequence, so each byte
    // counts by itself: C1 BF gives two. A three-byte sequence with a forbidden value, such as E0
    // 80 80 or ED A0 80, gives one. A byte that does not continue a sequence is read afresh, so E3
    // 41 82 keeps its "A" between two replacements.
    for (const auto& c : cases) {
        // The "x" shows that the converter appends and leaves what is already there.
        std::u16string out = u"x";
        const bool clean = platform::AppendUtf8AsUtf16(c.bytes, out);
        // Appended, not "x" + text: MinGW's GCC 12 warns falsely of an
        // overlapping copy in operator+ (-Wrestrict).
        std::u16string expected = u"x";
        expected += c.text;
        EXPECT_EQ(out, expected) << testing::PrintToString(std::string(c.bytes));
        // The result is true just when nothing was replaced. The check finds that out from the
        // expected text, so a row whose input properly encodes U+FFFD would not fit in this table.
        EXPECT_EQ(clean, c.text.find(u'\uFFFD') == std::u16string_view::npos);
    }
}

// A reader of bytes may read the byte after a line's last: every run of
// lines ends with a line end, a last line without one with an LF added.
TEST(TextFile, EveryRunOfBytesEndsWithALineEnd)
{
    const struct {
        std::string file;
        std::string runs; // all the runs, one after the other
    } cases[] = {
        {"a\r\nb", "a\r\nb\n"},   {"a\r\nb\r\n", "a\r\nb\r\n"},      {"a\r", "a\r"},
        {"1 2 3 4", "1 2 3 4\n"}, {"\xEF\xBB\xBF\x61\nb", "a\nb\n"},
    };
    for (const auto& c : cases) {
        std::string runs;
        platform::TextReadInfo info;
        // The first callback takes runs of bytes, which may hold several lines with their line
        // ends unchanged; the second takes UTF-16 and must not be called for these inputs. The
        // check for an empty run comes first and leaves the callback, because back() needs at
        // least one character.
        const platform::TextLineSink sink{[&](std::string_view run) {
                                              ASSERT_FALSE(run.empty());
                                              EXPECT_TRUE(run.back() == '\r' || run.back() == '\n');
                                              runs += run;
                                          },
                                          [](std::u16string_view) { FAIL(); }};
        EXPECT_TRUE(platform::ReadTextBytes(c.file, info, sink));
        EXPECT_EQ(runs, c.runs) << testing::PrintToString(c.file);
    }
}

// Text read as input: by its mark, or in the encoding asked for without
// one; each line in UTF-8, and where its first bytes that make no character
// are, read whole from memory and one byte at a time from a source.
TEST(TextFile, InputTellsWhereTheFirstBadBytesAre)
{
    using E = platform::TextEncoding;
    // Both line numbers count from 1, with 0 for none. In the third row the second line is "x" and
    // then a sequence cut short, so it reads "!1", and both numbers are 2. A mark wins over
    // withoutMark, as the fifth row shows: ANSI is asked for, but UTF-8 is found.
    const struct {
        std::string bytes;
        E withoutMark;
        E encoding;
        std::vector<std::string> lines; // "!N": undecodable after N characters
        std::int64_t firstUndecodable, firstNonAscii;
    } cases[] = {
        {"a\r\nb\rc\n", E::Utf8, E::Utf8, {"a", "b", "c"}, 0, 0},
        {"a\n\xE3\x81\x82", E::Utf8, E::Utf8, {"a", "\xE3\x81\x82"}, 0, 2},
        {"a\nx\xE3\x81y\n\xFF\n", E::Utf8, E::Utf8, {"a", "!1", "!0"}, 2, 2},
        {"\x82\xA0\n\x81\x20\n", E::Ansi, E::Ansi, {"\xE3\x81\x82", "!0"}, 2, 1},
        {"\xEF\xBB\xBF\xE3\x81\x82\r\n", E::Ansi, E::Utf8, {"\xE3\x81\x82"}, 0, 1},
        {std::string("\xFF\xFEh\0i\0\r\0\n\0", 10), E::Utf8, E::Utf16LE, {"hi"}, 0, 0},
        {std::string("\xFE\xFF\0h\0\r\0i", 8), E::Ansi, E::Utf16BE, {"h", "i"}, 0, 0},
    };
    for (const auto& c : cases) {
        for (const bool bytewise : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(c.bytes) + (bytewise ? " bytewise" : ""));
            std::vector<std::string> lines;
            const auto onLine = [&](const platform::TextInputLine& line) {
                EXPECT_EQ(line.number(), static_cast<std::int64_t>(lines.size()) + 1);
                // Appended, not "!" + number: MinGW's GCC 12 warns falsely of
                // an overlapping copy in operator+.
                lines.push_back(line.undecodable()
                                    ? std::string(1, '!').append(std::to_string(line.charactersBeforeUndecodable()))
                                    : std::string(line.utf8()));
                if (!line.undecodable()) {
                    EXPECT_EQ(platform::ToUtf8(line.text()), lines.back());
                }
            };
            platform::TextReadInfo info;
            std::size_t at = 0;
            // Returns the number of bytes stored, 0 at the end. One byte a call splits every mark,
            // character and CR LF pair between two reads, and the outcome must equal that of
            // reading from memory.
            const platform::ByteSource oneByte = [&](char* buffer, std::size_t size) {
                if (at == c.bytes.size() || size == 0)
                    return std::ptrdiff_t{0};
                buffer[0] = c.bytes[at++];
                return std::ptrdiff_t{1};
            };
            EXPECT_TRUE(bytewise ? platform::ReadTextInput(oneByte, c.withoutMark, info, onLine)
                                 : platform::ReadTextInput(c.bytes, c.withoutMark, info, onLine));
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(info.encoding, c.encoding);
            EXPECT_EQ(info.firstUndecodableLine, c.firstUndecodable);
            EXPECT_EQ(info.undecodable, c.firstUndecodable != 0);
            EXPECT_EQ(info.firstNonAsciiLine, c.firstNonAscii);
        }
    }
}

// The folder keeps its final slash, so a file name can be added directly, and a bare name has an
// empty folder. Only a dot in the last part starts an extension: in "/a/b.d/k318" the dot belongs
// to the folder, so ".dat" is added and nothing is replaced.
TEST(Paths, FolderAndExtension)
{
    EXPECT_EQ(platform::ExtractFilePath(u"/a/b/k318"), u"/a/b/");
    EXPECT_EQ(platform::ExtractFilePath(u"k318"), u"");
    EXPECT_EQ(platform::ChangeFileExt(u"/a/b/k318.exe", u".dat"), u"/a/b/k318.dat");
    EXPECT_EQ(platform::ChangeFileExt(u"/a/b.d/k318", u".dat"), u"/a/b.d/k318.dat");
    EXPECT_FALSE(platform::ExecutablePath().empty());
    EXPECT_TRUE(FileExistsSafe(platform::ExecutablePath()));
}
