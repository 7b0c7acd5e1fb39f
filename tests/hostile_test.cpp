// Files that the host never writes, or writes damaged: the reader keeps what
// it can, ignores the rest, and never crashes, hangs or writes outside a table.
#include "ModelText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace testing_support;

namespace {

// Reads bytes as an exchange file, re-emits the result and saves it.
struct Loaded {
    TJGdata d;
    bool opened = false;
    bool saved = false;
};

void load(Loaded& l, const std::string& bytes)
{
    TempDir dir;
    const auto file = dir / "JWC_TEMP.TXT";
    writeBytes(file, bytes);
    l.opened = l.d.OpenTempFile(u16(file));
    // The bytes parsed in place give the model of every line decoded first.
    EXPECT_EQ(ModelText(l.d), ModelTextOfDecodedRead(bytes));
    l.d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    l.saved = l.d.SaveTempFile(u16(dir / "out.txt"));
}

std::string repeat(const std::string& line, int times)
{
    std::string out;
    out.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

} // namespace

TEST(HostileFile, EmptyFilesAndLoneMarks)
{
    for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF"), std::string("\xFF\xFE"),
                                     std::string("\xFE\xFF"), std::string("\r\n\r\n\n\r"), std::string(" \t\r\n")}) {
        Loaded l;
        load(l, bytes);
        EXPECT_TRUE(l.opened);
        EXPECT_TRUE(l.saved);
        EXPECT_EQ(l.d.EntN, 0);
        EXPECT_EQ(l.d.ZumenXsize, 1189.0);
    }
}

TEST(HostileFile, DamagedEncodings)
{
    {
        // Invalid UTF-8 after the mark: the bad bytes become U+FFFD and the
        // records around them still read.
        Loaded l;
        load(l, "\xEF\xBB\xBF"
                "ci 1 2 3\r\nch 0 0 1 0 \"a\xC3\x28\xFF\xED\xA0\x80z\r\nci 4 5 6\r\n");
        EXPECT_TRUE(l.d.MojiCode);
        ASSERT_EQ(l.d.EntCircN, 2);
        EXPECT_EQ(l.d.EntCirc[1].cr, 6);
        ASSERT_EQ(l.d.EntTextN, 1);
        EXPECT_EQ(l.d.EntText[0].st.front(), u'a');
        EXPECT_EQ(l.d.EntText[0].st.back(), u'z');
    }
    {
        // An odd number of bytes after a UTF-16 mark, and lone surrogates.
        std::u16string text = u"ci 1 2 3\r\nch 0 0 1 0 \"\xD800x\xDC00\xD83D\r\nci 7 8 9";
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        bytes.push_back('\x01');
        Loaded l;
        load(l, bytes);
        EXPECT_FALSE(l.d.MojiCode);
        ASSERT_EQ(l.d.EntCircN, 2);
        EXPECT_EQ(l.d.EntCirc[0].cr, 3);
        ASSERT_EQ(l.d.EntTextN, 1);
        EXPECT_EQ(l.d.EntText[0].st.substr(0, 3), (std::u16string{0xD800, u'x', 0xDC00}));
        EXPECT_TRUE(l.saved); // lone surrogates are written as "?" in the code page
    }
    {
        // NUL bytes are control codes: dropped from every field.
        Loaded l;
        load(l, std::string("ci\0 1 2 3\0\r\nc\0i 4 5 6", 22));
        ASSERT_EQ(l.d.EntCircN, 2);
        EXPECT_EQ(l.d.EntCirc[0].cr, 3);
        EXPECT_EQ(l.d.EntCirc[1].cx, 4);
    }
    {
        // CR alone ends lines too.
        Loaded l;
        load(l, "ci 1 2 3\rpl\r0 0 1 1\r1 1 2 2\r#\r");
        EXPECT_EQ(l.d.EntCircN, 1);
        ASSERT_EQ(l.d.EntLineN, 2);
        EXPECT_EQ(l.d.EntLine[1].CrvNo, 1);
    }
}

TEST(HostileFile, HugeLinesAndFieldCounts)
{
    {
        // One line of 64 MB.
        Loaded l;
        load(l, "ci 1 2 3\r\n" + std::string(64 << 20, 'x') + "\r\nci 4 5 6\r\n");
        EXPECT_EQ(l.d.EntCircN, 2);
    }
    {
        // 100,000 fields: the fields beyond the 400th are dropped.
        Loaded l;
        load(l, repeat("1 ", 100000) + "\r\nhrgb" + repeat(" 7", 1000) + "\r\nci 1 2 3\r\n");
        EXPECT_EQ(l.d.EntN, 1);
        EXPECT_EQ(l.d.RGB[0], 7);
        EXPECT_EQ(l.d.RGB[355], 7);
    }
}

TEST(HostileFile, NumbersOutOfRange)
{
    Loaded l;
    load(l, "ci 1e400 -1e400 1e-400\r\n"
            "lc-$80000000\r\n"
            "pt 99999999999 0x 1 2 99999999999\r\n"
            "hp99999999999 1 2\r\n"
            "hp5 1e999 2\r\n"
            "hhp99999999999ci\r\n"
            "sc 0 0 1 1 0 0 360 $100000000\r\n");
    ASSERT_EQ(l.d.EntCircN, 1);
    EXPECT_EQ(l.d.EntCirc[0].cx, 0);
    EXPECT_EQ(l.d.EntCirc[0].cy, 0);
    EXPECT_EQ(l.d.EntCirc[0].cr, 0);
    ASSERT_EQ(l.d.EntMarkN, 1);
    EXPECT_EQ(l.d.EntMark[0].px, 99999999999.0);
    EXPECT_EQ(l.d.EntMark[0].py, 0);
    EXPECT_EQ(l.d.EntMark[0].cod, 0);
    EXPECT_EQ(l.d.EntMark[0].att.Col, 1); // a point takes the point colour, not the "lc" colour
    EXPECT_EQ(l.d.CurCol, INT_MIN);
    EXPECT_EQ(l.d.IPointN, 1);
    EXPECT_EQ(l.d.IPoints[5].x, 0);
    EXPECT_EQ(l.d.IPoints[5].y, 2);
    ASSERT_EQ(l.d.EntSldCN, 1);
    EXPECT_EQ(l.d.EntSldC[0].att.IPNo, 0);
    EXPECT_EQ(l.d.EntSldC[0].fl, 0);
}

TEST(HostileFile, AMillionPolylinesAndAMillionCircles)
{
    {
        // A million polyline starts, then lines of the last one.
        Loaded l;
        load(l, repeat("pl\r\n", 1000000) + "0 0 1 1\r\n1 1 2 2\r\n#\r\n");
        ASSERT_EQ(l.d.EntLineN, 2);
        EXPECT_EQ(l.d.EntLine[0].CrvNo, 1000000);
        EXPECT_EQ(l.d.t_Mem[static_cast<std::size_t>(l.d.t_MemN) - 4], u"pl");
    }
    {
        Loaded l;
        load(l, repeat("ci 0 0 1\r\n", 1000000));
        EXPECT_EQ(l.d.EntCircN, 1000000);
        EXPECT_EQ(l.d.EntN, 1000000);
        EXPECT_EQ(l.d.EntCirc.size(), 1000000u);
        EXPECT_TRUE(l.saved);
    }
}
