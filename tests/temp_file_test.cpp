#include "TestSupport.h"
#include "platform/Platform.h"
#include <JwwGaibu/MyFunc.h>

#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

using namespace testing_support;

// With nothing queued the save still writes one line, hq, so the result is not an empty file.
// Between the two saves only MojiCode changes, so the three mark bytes are the whole difference.
TEST(SaveTempFile, EmptyBufferWritesHq)
{
    TempDir dir;
    const auto file = dir / "JWC_TEMP.TXT";
    TJGdata d;
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "hq\r\n");
    d.MojiCode = true;
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "\xEF\xBB\xBFhq\r\n");
}

TEST(SaveTempFile, WritesTheBufferInTheEncodingRead)
{
    TempDir dir;
    const auto file = dir / "JWC_TEMP.TXT";
    TJGdata d;
    // The lines are held as UTF-16 and converted when saved, which is why one buffer can be
    // written in both encodings. The first kana becomes 82 A0 in the code page and E3 81 82 in
    // UTF-8.
    d.SendMem(u"lg1");
    d.SendMem(U("ch 0 0 1 0 \""));
    d.SendMem(U("あいう ①"));
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "lg1\r\nch 0 0 1 0 \"\r\n\x82\xA0\x82\xA2\x82\xA4 \x87\x40\r\n");
    d.MojiCode = true;
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file),
              "\xEF\xBB\xBFlg1\r\nch 0 0 1 0 \"\r\n\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86 \xE2\x91\xA0\r\n");
    // The buffer is kept: a second save writes the same lines.
    EXPECT_EQ(d.t_MemN, 3);

    // Stopping drops the three queued lines, so the next save falls back to hq. MojiCode is kept,
    // as the mark in the expected bytes shows.
    d.StopJwwGaibu();
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "\xEF\xBB\xBFhq\r\n");
    // One entry means that the three saves left no helper file beside the target.
    EXPECT_EQ(countEntries(dir.path()), 1);
}

// SaveTempBytes gives the bytes that SaveTempFile writes, over blocks of the
// encoder too, and writes and reports nothing itself.
TEST(SaveTempFile, BytesAreThoseOfTheFile)
{
    TempDir dir;
    const auto file = dir / "JWC_TEMP.TXT";
    for (const bool utf8 : {false, true}) {
        for (const int lines : {0, 1, 3000}) {
            TJGdata d;
            d.MojiCode = utf8;
            for (int i = 0; i < lines; ++i)
                d.S_Comment(U("あ ①") + std::u16string(100, u'x'));
            const std::string bytes = d.SaveTempBytes();
            EXPECT_FALSE(d.SaveReport().Saved);
            EXPECT_EQ(countEntries(dir.path()), 0);
            ASSERT_TRUE(d.SaveTempFile(u16(file)));
            EXPECT_EQ(bytes, readBytes(file)) << utf8 << " " << lines;
            fs::remove(file);
        }
    }
}

TEST(SaveTempFile, FailedWriteLeavesNoFile)
{
    TempDir dir;
    TJGdata d;
    d.SendMem(u"lg1");
    // A missing parent folder makes the save fail; it must not be created on the way.
    EXPECT_FALSE(d.SaveTempFile(u16(dir / "missing" / "JWC_TEMP.TXT")));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // A folder bearing the target's name blocks the save. The cleanup after a failure must leave
    // it in place.
    fs::create_directory(dir / "JWC_TEMP.TXT");
    EXPECT_FALSE(d.SaveTempFile(u16(dir / "JWC_TEMP.TXT")));
    EXPECT_TRUE(fs::is_directory(dir / "JWC_TEMP.TXT")); // a folder is not deleted
    EXPECT_EQ(countEntries(dir.path()), 1);
    EXPECT_FALSE(d.SaveTempFile(u""));
    EXPECT_EQ(d.t_MemN, 1);
}

// Windows neither replaces nor deletes a read-only file; no platform does.
TEST(SaveTempFile, ReadOnlyFileIsLeftAsItWas)
{
    TempDir dir;
    const auto file = dir / "JWC_TEMP.TXT";
    writeBytes(file, "hk 0\r\n");
    // On POSIX, removing a file depends on the permissions of its folder, not on its own. The
    // folder stays writable here, so the refusal has to come from a check of the file itself.
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(file, write, fs::perm_options::remove);
    TJGdata d;
    d.SendMem(u"lg1");
    EXPECT_FALSE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "hk 0\r\n");
    EXPECT_FALSE(platform::RemoveFile(u16(file)));
    EXPECT_EQ(countEntries(dir.path()), 1);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); // so that the folder can go
}

// A failed open still resets MojiCode to false, while ZumenFile and the queued lines stay. The
// flag is set to true again before each of the three calls, as otherwise a call that left it alone
// would pass too.
TEST(OpenTempFile, MissingFileChangesNothingButMojiCode)
{
    TempDir dir;
    TJGdata d;
    d.MojiCode = true;
    d.ZumenFile = u"keep";
    d.SendMem(u"keep");
    EXPECT_FALSE(d.OpenTempFile(u16(dir / "JWC_TEMP.TXT")));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.ZumenFile, u"keep");
    EXPECT_EQ(d.t_MemN, 1);
    d.MojiCode = true;
    EXPECT_FALSE(d.OpenTempFile(u""));
    EXPECT_FALSE(d.MojiCode);
    d.MojiCode = true;
    // The path of a folder exists but cannot be read as a file, so it counts as a failed open.
    EXPECT_FALSE(d.OpenTempFile(u16(dir.path())));
    EXPECT_FALSE(d.MojiCode);
}

TEST(OpenTempFile, EncodingIsWrittenBackAsRead)
{
    struct Case {
        // The UTF-16 rows contain zero bytes. Their length of 6 is passed explicitly, because a
        // string built from the bare literal would end at the first zero.
        std::string bytes;
        bool mojiCode;
        std::string written;
    };
    // Only the UTF-8 mark turns MojiCode on. Both UTF-16 byte orders open successfully but leave
    // it false, so such a file is followed by a save in the code page.
    const Case cases[] = {
        {"\xEF\xBB\xBFhk 0\r\n", true, "\xEF\xBB\xBFhq\r\n"},
        {std::string("\xFF\xFEh\0k\0", 6), false, "hq\r\n"},
        {std::string("\xFE\xFF\0h\0k", 6), false, "hq\r\n"},
        {"hk 0\r\n", false, "hq\r\n"},
        {"\xE3\x81\x82\r\n", false, "hq\r\n"}, // UTF-8 without its mark is not UTF-8 here
        {"", false, "hq\r\n"},
    };
    TempDir dir;
    const auto file = dir / "JWC_TEMP.TXT";
    for (const auto& c : cases) {
        writeBytes(file, c.bytes);
        TJGdata d;
        EXPECT_TRUE(d.OpenTempFile(u16(file)));
        EXPECT_EQ(d.MojiCode, c.mojiCode) << c.bytes;
        // Opening queues no output lines, so the save gives hq alone and the mark is the only
        // thing that can differ between rows.
        EXPECT_TRUE(d.SaveTempFile(u16(file)));
        EXPECT_EQ(readBytes(file), c.written) << c.bytes;
    }
}

namespace {

// Fails the n-th block write (1 = the first) for as long as it lives.
class WriteFault {
  public:
    // The probe returns true to make a block fail. Since the test is >=, the later blocks fail as
    // well: with failAtBlock 2 the first call gives 1 >= 2, which is false, and the second gives 2
    // >= 2.
    explicit WriteFault(int failAtBlock)
    {
        platform::SetWriteFaultProbe([this, failAtBlock] { return ++blocks_ >= failAtBlock; });
    }
    // The probe holds a pointer to this object, so it has to be cleared before the counter goes
    // away. Copying is disabled for the same reason: a copy's destructor would clear the probe too
    // early.
    ~WriteFault() { platform::SetWriteFaultProbe({}); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

  private:
    int blocks_ = 0;
};

// More than two write blocks of output.
void fillBuffer(TJGdata& d)
{
    // The text has 32 characters and gets a line end of 2 bytes, so the file comes to 150000 * 34
    // = 5100000 bytes.
    for (int i = 0; i < 150000; ++i)
        d.SendMem(u"12345.678 -9876.5 12345.678 0.25");
}

} // namespace

TEST(SaveTempFile, DiskFailureMidWriteLeavesNoPartialFile)
{
    // Failing at block 1 stops the save before anything is stored; failing at block 2 stops it
    // when part of the output is already written.
    for (int failAt : {1, 2}) {
        TempDir dir;
        const auto file = dir / "JWC_TEMP.TXT";
        // An older file is in place first, so the test also shows that stale commands do not
        // survive a failed save.
        writeBytes(file, "hk 0\r\n");
        TJGdata d;
        fillBuffer(d);
        {
            // The inner braces end the fault before the last save of the loop, which has to
            // succeed.
            WriteFault fault(failAt);
            EXPECT_FALSE(d.SaveTempFile(u16(file))) << failAt;
        }
        // The host must not read half a command list: the file is gone, and
        // so is the temporary file.
        EXPECT_FALSE(fs::exists(file)) << failAt;
        EXPECT_EQ(countEntries(dir.path()), 0) << failAt;
        EXPECT_EQ(d.t_MemN, 150000);
        // The next save works again.
        EXPECT_TRUE(d.SaveTempFile(u16(file)));
        EXPECT_EQ(fs::file_size(file), 150000u * 34u);
    }
}

// Every file but the exchange file is kept as it was when it cannot be
// replaced: the readers of jgtool's outputs keep their last good copy.
TEST(WriteFileAtomically, AFailedWriteKeepsTheOldFile)
{
    const std::string bytes(3 * platform::kFileBlock, 'x');
    for (int failAt : {1, 2, 3}) {
        TempDir dir;
        const auto file = dir / "out.txt";
        writeBytes(file, "old\r\n");
        {
            WriteFault fault(failAt);
            EXPECT_FALSE(platform::WriteFileAtomically(u16(file), bytes)) << failAt;
        }
        EXPECT_EQ(readBytes(file), "old\r\n") << failAt;
        EXPECT_EQ(countEntries(dir.path()), 1) << failAt;
    }
    // A producer that fails part of the way.
    TempDir dir;
    const auto file = dir / "out.txt";
    writeBytes(file, "old\r\n");
    int calls = 0;
    EXPECT_FALSE(platform::WriteFileAtomically(u16(file), [&](std::string_view& next) {
        if (++calls == 2)
            throw std::bad_alloc();
        next = bytes;
        return true;
    }));
    EXPECT_EQ(readBytes(file), "old\r\n");
    EXPECT_EQ(countEntries(dir.path()), 1);
}

// Real file systems that refuse writes, when scripts/test could mount them:
// JWW_FULL_DIR is a small file system, JWW_READONLY_DIR a read-only one.
TEST(SaveTempFile, FullAndReadOnlyFileSystems)
{
    const char* full = std::getenv("JWW_FULL_DIR");
    const char* readOnly = std::getenv("JWW_READONLY_DIR");
    if (!full || !readOnly)
        GTEST_SKIP() << "no small or read-only file system mounted for this run";

    const fs::path fullFile = fs::path(full) / "JWC_TEMP.TXT";
    TJGdata small;
    EXPECT_TRUE(small.SaveTempFile(u16(fullFile)));
    TJGdata big;
    fillBuffer(big);
    EXPECT_FALSE(big.SaveTempFile(u16(fullFile)));
    EXPECT_FALSE(fs::exists(fullFile));
    EXPECT_EQ(countEntries(full), 0);

    const fs::path roFile = fs::path(readOnly) / "JWC_TEMP.TXT";
    EXPECT_FALSE(small.SaveTempFile(u16(roFile)));
    EXPECT_FALSE(fs::exists(roFile));

    // Any other file that does not fit is kept as it was.
    const fs::path other = fs::path(full) / "out.txt";
    writeBytes(other, "old\r\n");
    EXPECT_FALSE(platform::WriteFileAtomically(u16(other), std::string(4 * platform::kFileBlock, 'x')));
    EXPECT_EQ(readBytes(other), "old\r\n");
    EXPECT_EQ(countEntries(full), 1);
    fs::remove(other);
}

// Names that the ANSI code page cannot hold (code page 932 has no é, no
// Hangul and nothing beyond the BMP), in the folder and the file: saved,
// found, read and deleted under the name given.
TEST(SaveTempFile, NamesBeyondTheAnsiCodePage)
{
    TempDir dir;
    const fs::path folder = dir.path() / fs::path(U("😀 한국 café"));
    fs::create_directory(folder);
    const std::u16string name = U("JWC_TEMP 😀한국café.TXT");
    const std::u16string file = u16(folder / fs::path(name));
    TJGdata d;
    d.MojiCode = true;
    d.SendMem(U("file=C:\\😀\\한국café.jww"));
    ASSERT_TRUE(d.SaveTempFile(file));
    ASSERT_EQ(countEntries(folder), 1);
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename().u16string(), name);
    EXPECT_TRUE(FileExistsSafe(file));

    TJGdata r;
    ASSERT_TRUE(r.OpenTempFile(file));
    EXPECT_TRUE(r.MojiCode);
    EXPECT_EQ(r.ZumenFile, U("C:\\😀\\한국café.jww"));
    EXPECT_TRUE(DeleteFileSafe(file));
    EXPECT_EQ(countEntries(folder), 0);
}

// The save report counts the characters the ANSI code page cannot hold, as
// Windows writes them: one "?" each, two for a character outside the BMP.
TEST(SaveTempFile, ReportCountsWhatTheCodePageCannotHold)
{
    const struct {
        const char* name;
        std::u16string line;
        bool utf8;
        std::int64_t unencodable;
        std::string bytes;
    } cases[] = {
        {"ASCII and a question mark", u"h#why?", false, 0, "h#why?\r\n"},
        {"Japanese", u"h#日本", false, 0, "h#\x93\xFA\x96\x7B\r\n"},
        {"an accent", u"h#caf\u00E9?", false, 1, "h#caf??\r\n"},
        {"outside the BMP", u"h#\U0001F600!", false, 1,
         "h#??"
         "!\r\n"},
        {"in UTF-8", u"h#caf\u00E9", true, 0, "\xEF\xBB\xBFh#caf\xC3\xA9\r\n"},
    };
    TempDir dir;
    const fs::path file = dir / "JWC_TEMP.TXT";
    for (const auto& c : cases) {
        TJGdata d;
        d.MojiCode = c.utf8;
        d.SendMem(c.line);
        // The checks below read the report and the file, so a failed save ends the test here.
        ASSERT_TRUE(d.SaveTempFile(u16(file))) << c.name;
        const TJwwSaveReport& r = d.SaveReport();
        EXPECT_TRUE(r.Saved) << c.name;
        EXPECT_EQ(r.Encoding, c.utf8 ? TJwwEncoding::Utf8 : TJwwEncoding::Ansi) << c.name;
        EXPECT_EQ(r.Lines, 1) << c.name;
        EXPECT_EQ(r.Unencodable, c.unencodable) << c.name;
        EXPECT_EQ(readBytes(file), c.bytes) << c.name;
    }
    TJGdata d;
    EXPECT_FALSE(d.SaveTempFile(u16(dir / "no" / "such" / "folder" / "JWC_TEMP.TXT")));
    EXPECT_FALSE(d.SaveReport().Saved);
}
