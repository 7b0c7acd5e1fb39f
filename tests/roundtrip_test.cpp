// Commands written by the writer and read back by the reader: the host's
// record forms and command forms agree on everything but the text of a text,
// which a command carries on the line after its header.
#include "FieldText.h"
#include "TestSupport.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string_view>

using namespace testing_support;

namespace {

// The fields of each kind that commands do not carry (exchange/Fields.h
// names): a text's own text travels on the line after its header, and a
// kind carries only the attributes that its commands set.
bool carried(TJwwEntKind kind, std::string_view field)
{
    using K = TJwwEntKind;
    static constexpr std::string_view kNone[] = {"att.IPNo", "lin.att.IPNo", "lin.CrvNo", "st", "txt.st"};
    static constexpr std::string_view kText[] = {"att.Ltp", "att.Wid"};
    static constexpr std::string_view kPoint[] = {"att.Ltp"};
    static constexpr std::string_view kSolid[] = {"att.Ltp", "att.Wid"};
    static constexpr std::string_view kDim[] = {"att.Col",      "att.Ltp",      "att.Wid",
                                                "txt.att.IPNo", "txt.att.LGrp", "txt.att.Lay",
                                                "txt.att.Ltp",  "txt.att.Wid",  "txt.att.Attr"};
    std::span<const std::string_view> left;
    switch (kind) {
    case K::Text:
        left = kText;
        break;
    case K::Pnt:
    case K::Mark:
    case K::Sld2:
    case K::SldE:
        left = kPoint;
        break;
    case K::Sld3:
    case K::Sld4:
    case K::SldC:
    case K::SldO:
    case K::SldG:
        left = kSolid;
        break;
    case K::Dim:
        left = kDim;
        break;
    default:
        break;
    }
    const auto in = [&](std::span<const std::string_view> list) {
        return std::find(list.begin(), list.end(), field) != list.end();
    };
    return !in(kNone) && !in(left);
}

// One line per stored entity in drawing order (blocks left out): its kind,
// geometry and the attributes that commands carry; polyline numbers when
// asked for, widths when the host sent them.
std::vector<std::string> describe(const TJGdata& d, bool withPolylines)
{
    std::vector<std::string> out;
    d.ForEachEntity([&](TJwwEntKind kind, const auto& e) {
        if (kind == TJwwEntKind::Blk)
            return; // blocks are never written back
        FieldText text([&](std::string_view path) {
            if (path == "CrvNo")
                return withPolylines;
            if (path.ends_with("att.Wid") && !d.WidF)
                return false;
            return carried(kind, path);
        });
        out.push_back("kind" + std::to_string(static_cast<int>(kind)) + text.of(e));
    });
    return out;
}

// Saves the output buffer and reads the file back into a fresh object.
void saveAndRead(TJGdata& written, TJGdata& read, const TempDir& dir)
{
    const auto file = dir / "JWC_TEMP.TXT";
    ASSERT_TRUE(written.SaveTempFile(u16(file)));
    ASSERT_TRUE(read.OpenTempFile(u16(file)));
}

const fs::path kFixture = fs::path(JWW_FIXTURES) / "all_records.txt";

// What the commands refuse to write: the fixture's "se" solid has code 1,
// which the solid command drops.
std::vector<std::string> writable(std::vector<std::string> entities)
{
    std::erase_if(entities, [](const std::string& s) {
        return s.starts_with("kind13 ") && s.find(" cx=350 cy=200 ") != std::string::npos && s.ends_with(" fl=1");
    });
    return entities;
}

// Reads the fixture and re-emits it as a transformation program would: the
// writer first forgets what the reader left in the working attributes.
void reEmitFixture(TJGdata& first, TJGdata& second, bool polylines)
{
    ASSERT_TRUE(first.OpenTempFile(u16(kFixture)));
    ASSERT_GT(first.EntN, 30);
    first.S_Init();
    if (polylines)
        first.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    else
        first.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    // The host keeps its drawing settings: the text styles do not travel
    // with the commands.
    second.Mojisyu = first.Mojisyu;
    TempDir dir;
    saveAndRead(first, second, dir);
}

} // namespace

TEST(RoundTrip, EntityCommandsReadBackAsTheSameEntities)
{
    for (bool utf8 : {false, true}) {
        TJGdata w;
        w.MojiCode = utf8;
        w.S_Line(1.5, -2.25, 3, 4);
        w.S_PLineSet(0, 0, 1, 0);
        w.S_PLineSet(1, 0, 1, 1);
        w.S_PLineSet(1, 1, 0, 1);
        w.S_PLine();
        w.S_Ten(1, 2);
        w.S_Mark(3, 4, 1.5, 45, 2);
        w.S_Circle(5, 6, 7);
        w.S_Arc(5, 6, 7, 10, 20, 0.5, 30);
        w.S_Text(3, 10, 20, 0, 1, U("日本語 テキスト"));
        w.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
        w.S_Solid2(0, 0, 1, 1);
        w.S_Solid3(0, 0, 1, 0, 0, 1);
        w.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
        w.S_SolidC(0, 0, 2, 1, 0, 0, 360, 5);
        w.S_SolidD(0, 0, 2, 1, 0, 0, 360, 100);
        w.S_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
        w.S_SolidG(0, 0, 2, 1, 0, 0, 360, 0.5);

        TempDir dir;
        TJGdata r;
        saveAndRead(w, r, dir);
        EXPECT_EQ(r.MojiCode, utf8);
        const std::vector<int> kinds = {1, 1, 1, 1, 5, 6, 2, 3, 4, 7, 9, 10, 11, 12, 13, 14, 15};
        ASSERT_EQ(r.EntN, static_cast<int>(kinds.size()));
        for (std::size_t i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(r.EntNo[i].yn, kinds[i]) << i;

        EXPECT_EQ(r.EntLine[0].x1, 1.5);
        EXPECT_EQ(r.EntLine[0].y1, -2.25);
        EXPECT_EQ(r.EntLine[0].CrvNo, 0);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(r.EntLine[static_cast<std::size_t>(i)].CrvNo, 1);
        EXPECT_EQ(r.EntLine[3].x2, 0);
        EXPECT_EQ(r.EntLine[3].y2, 1);
        EXPECT_EQ(r.EntMark[0].ang, 45);
        EXPECT_EQ(r.EntMark[0].cod, 2);
        EXPECT_EQ(r.EntArc[0].he, 0.5);
        EXPECT_EQ(r.EntArc[0].ka, 30);
        EXPECT_EQ(r.EntText[0].no, 3);
        EXPECT_EQ(r.EntText[0].y1, 20);
        EXPECT_EQ(r.EntText[0].y2, 1);
        EXPECT_EQ(r.EntDim[0].lin.x2, 3);
        EXPECT_EQ(r.EntDim[0].txt.no, 2);
        EXPECT_EQ(r.EntDim[0].txt.x1, 1);
        EXPECT_EQ(r.EntSld4[0].y3, 1);
        EXPECT_EQ(r.EntSldC[0].fl, 5);
        EXPECT_EQ(r.EntSldE[0].fl, 100);
        EXPECT_EQ(r.EntSldO[0].ri, 1);
        EXPECT_EQ(r.EntSldG[0].ri, 0.5);

        // A command carries its text on the line after its header: the
        // header reads back with an empty text, and the text line is no
        // record of its own.
        EXPECT_TRUE(r.EntText[0].st.empty());
        const std::string bytes = readBytes(dir / "JWC_TEMP.TXT");
        const std::string text = utf8 ? "日本語 テキスト" : "\x93\xfa\x96{\x8c\xea \x83\x65\x83L\x83X\x83g";
        EXPECT_NE(bytes.find("cr 10 20 0 1 \"\r\n" + text + "\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("cs 1 1 1 0 \"\r\n5\r\n"), std::string::npos);
    }
}

TEST(RoundTrip, FixtureReEmittedReadsBackInTheSameOrder)
{
    TJGdata first, second;
    reEmitFixture(first, second, false);
    EXPECT_TRUE(second.Zusun);
    EXPECT_TRUE(second.WidF);
    // S_EntAll writes every line as a plain line.
    EXPECT_EQ(describe(second, false), writable(describe(first, false)));
    EXPECT_EQ(second.EntBlkN, 0);
}

TEST(RoundTrip, FixtureWithPolylinesKeepsEveryGroup)
{
    TJGdata first, second;
    reEmitFixture(first, second, true);

    // The lines of each polyline come last, grouped under their number.
    auto before = writable(describe(first, true));
    auto after = describe(second, true);
    std::stable_partition(before.begin(), before.end(), [](const std::string& s) {
        return s.find(" CrvNo=") == std::string::npos || s.find(" CrvNo=0 ") != std::string::npos;
    });
    EXPECT_EQ(after, before);
}
