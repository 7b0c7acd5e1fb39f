#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;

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
    d.SendMem(u"lg1");
    d.SendMem(U("ch 0 0 1 0 \""));
    d.SendMem(U("あいう ①"));
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "lg1\r\nch 0 0 1 0 \"\r\n\x82\xA0\x82\xA2\x82\xA4 \x87\x40\r\n");
    d.MojiCode = true;
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "\xEF\xBB\xBFlg1\r\nch 0 0 1 0 \"\r\n\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86 \xE2\x91\xA0\r\n");
    // The buffer is kept: a second save writes the same lines.
    EXPECT_EQ(d.t_MemN, 3);

    d.StopJwwGaibu();
    EXPECT_TRUE(d.SaveTempFile(u16(file)));
    EXPECT_EQ(readBytes(file), "\xEF\xBB\xBFhq\r\n");
    EXPECT_EQ(countEntries(dir.path()), 1);
}

TEST(SaveTempFile, FailedWriteLeavesNoFile)
{
    TempDir dir;
    TJGdata d;
    d.SendMem(u"lg1");
    EXPECT_FALSE(d.SaveTempFile(u16(dir / "missing" / "JWC_TEMP.TXT")));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    fs::create_directory(dir / "JWC_TEMP.TXT");
    EXPECT_FALSE(d.SaveTempFile(u16(dir / "JWC_TEMP.TXT")));
    EXPECT_TRUE(fs::is_directory(dir / "JWC_TEMP.TXT")); // a folder is not deleted
    EXPECT_EQ(countEntries(dir.path()), 1);
    EXPECT_FALSE(d.SaveTempFile(u""));
    EXPECT_EQ(d.t_MemN, 1);
}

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
    EXPECT_FALSE(d.OpenTempFile(u16(dir.path())));
    EXPECT_FALSE(d.MojiCode);
}

TEST(OpenTempFile, EncodingIsWrittenBackAsRead)
{
    struct Case {
        std::string bytes;
        bool mojiCode;
        std::string written;
    };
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
        EXPECT_TRUE(d.SaveTempFile(u16(file)));
        EXPECT_EQ(readBytes(file), c.written) << c.bytes;
    }
}
