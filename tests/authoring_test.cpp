// What a transformation program builds on besides the model's fields: the
// valid-prefix views, the one dispatch over the entities, the named
// overrides, the read report and the program's arguments.
#include "TestSupport.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

const fs::path kAllRecords = fs::path(JWW_FIXTURES) / "all_records.txt";

// The address of the list element that a drawing-order entry names, found
// without the dispatch.
const void* elementOf(const TJGdata& d, const TJwwEntNo& e)
{
    // The bound is the valid count, not the list's length, because the lists are grown ahead of
    // their use. An index past the count would still lie inside the vector and give the address of
    // an element that holds no entity.
    const auto at = [&](const auto& list, int count) -> const void* {
        return e.no >= 0 && e.no < count ? &list[static_cast<std::size_t>(e.no)] : nullptr;
    };
    // The kind is stored as a plain integer, so the cast can give a value that matches no case.
    // Such an entry falls through to the null pointer below.
    switch (static_cast<TJwwEntKind>(e.yn)) {
    case TJwwEntKind::Line:
        return at(d.EntLine, d.EntLineN);
    case TJwwEntKind::Circ:
        return at(d.EntCirc, d.EntCircN);
    case TJwwEntKind::Arc:
        return at(d.EntArc, d.EntArcN);
    case TJwwEntKind::Text:
        return at(d.EntText, d.EntTextN);
    case TJwwEntKind::Pnt:
        return at(d.EntPnt, d.EntPntN);
    case TJwwEntKind::Mark:
        return at(d.EntMark, d.EntMarkN);
    case TJwwEntKind::Dim:
        return at(d.EntDim, d.EntDimN);
    case TJwwEntKind::Blk:
        return at(d.EntBlk, d.EntBlkN);
    case TJwwEntKind::Sld2:
        return at(d.EntSld2, d.EntSld2N);
    case TJwwEntKind::Sld3:
        return at(d.EntSld3, d.EntSld3N);
    case TJwwEntKind::Sld4:
        return at(d.EntSld4, d.EntSld4N);
    case TJwwEntKind::SldC:
        // SldC and SldE keep separate lists and counts, although both hold TJwwEntSldC records.
        // The kind alone tells which list the index belongs to.
        return at(d.EntSldC, d.EntSldCN);
    case TJwwEntKind::SldE:
        return at(d.EntSldE, d.EntSldEN);
    case TJwwEntKind::SldO:
        return at(d.EntSldO, d.EntSldON);
    case TJwwEntKind::SldG:
        return at(d.EntSldG, d.EntSldGN);
    }
    return nullptr;
}

// An overload set of one-argument calls.
struct KindCounter {
    int lines = 0, solidsC = 0, other = 0;
    void operator()(TJwwEntLine&) { ++lines; }
    void operator()(TJwwEntSldC&) { ++solidsC; }
    // The generic overload takes what the two above don't. For a line or a TJwwEntSldC the exact
    // non-template overload wins, so no entity is counted twice.
    void operator()(auto&) { ++other; }
};

} // namespace

// Reads a file with many kinds of record, compares each view's length with the matching count,
// then sets counts that are plainly wrong to see the views stay inside their lists.
TEST(Authoring, ViewsHoldOnlyTheValidElements)
{
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(u16(kAllRecords)));
    ASSERT_GT(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine.size(), 1000u); // the growth rule's length
    EXPECT_EQ(d.Lines().size(), static_cast<std::size_t>(d.EntLineN));
    // Equal data pointers show that the view looks into the list itself and copies nothing. It
    // therefore follows the usual rule for views: growing the vector may leave it dangling.
    EXPECT_EQ(d.Lines().data(), d.EntLine.data());
    EXPECT_EQ(d.Order().size(), static_cast<std::size_t>(d.EntN));
    EXPECT_EQ(d.Texts().size(), static_cast<std::size_t>(d.EntTextN));
    EXPECT_EQ(d.SolidsG().size(), static_cast<std::size_t>(d.EntSldGN));
    const TJGdata& c = d;
    EXPECT_EQ(c.Circles().size(), static_cast<std::size_t>(d.EntCircN));

    // A count that disagrees with its list never widens the view.
    d.EntCircN = -5;
    // A negative count turned straight into an unsigned length would be enormous, so it has to end
    // as an empty view.
    EXPECT_TRUE(d.Circles().empty());
    d.EntArcN = 5000;
    // The count of 5000 is larger than the list, so the view is cut to the list's real length.
    EXPECT_EQ(d.Arcs().size(), d.EntArc.size());
    d.StopJwwGaibu();
    d.SendMem(u"hq");
    ASSERT_EQ(d.Commands().size(), 1u);
    EXPECT_EQ(d.Commands()[0], u"hq");
}

// Builds the expected sequence from the index with elementOf, which doesn't use the dispatch under
// test, then walks the same model with each form of callable that ForEachEntity accepts.
TEST(Authoring, ForEachEntityVisitsTheDrawingOrderWithKindAndType)
{
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(u16(kAllRecords)));
    // Each pair holds a kind and an element's address. Comparing addresses instead of values
    // proves that the visit reached the very element the entry names, even if two entities have
    // equal fields.
    std::vector<std::pair<int, const void*>> expected;
    for (const TJwwEntNo& e : d.Order())
        expected.emplace_back(e.yn, elementOf(d, e));
    // A kind absent from the fixture would leave its branch of the dispatch untested while the
    // comparisons still passed, so the presence of kinds 1 to 15 is checked first.
    for (int kind = 1; kind <= 15; ++kind)
        ASSERT_NE(std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == kind; }),
                  expected.end())
            << "the fixture holds every kind: " << kind;

    // The two-argument form, through a const object.
    std::vector<std::pair<int, const void*>> seen;
    const TJGdata& c = d;
    // Taking the address of e works only because the visitor gets a reference to the stored
    // element. A copy made on the way would have another address and fail the comparison.
    c.ForEachEntity([&](TJwwEntKind kind, const auto& e) { seen.emplace_back(static_cast<int>(kind), &e); });
    EXPECT_EQ(seen, expected);

    // The one-argument form with an overload set: the record type decides.
    KindCounter counter;
    // The counter is read after the call, so it has to be used by reference. If ForEachEntity
    // worked on a copy, the totals here would stay 0.
    d.ForEachEntity(counter);
    EXPECT_EQ(counter.lines, d.EntLineN);
    // The two kinds share one record type, so a one-argument callable can't tell them apart and
    // gets the sum of both.
    EXPECT_EQ(counter.solidsC, d.EntSldCN + d.EntSldEN);
    // The three totals add up to the number of entries, so no entry was skipped or given to two
    // overloads.
    EXPECT_EQ(counter.lines + counter.solidsC + counter.other, d.EntN);

    // A callable for one record type sees only the entities of that type.
    int circles = 0, circularSolids = 0;
    d.ForEachEntity([&](const TJwwEntCircle&) { ++circles; });
    // With the record type fixed, the kind argument still separates SldC from SldE, which the type
    // alone can't do.
    c.ForEachEntity([&](TJwwEntKind kind, const TJwwEntSldC&) {
        EXPECT_TRUE(kind == TJwwEntKind::SldC || kind == TJwwEntKind::SldE);
        ++circularSolids;
    });
    EXPECT_EQ(circles, d.EntCircN);
    EXPECT_EQ(circularSolids, d.EntSldCN + d.EntSldEN);

    // The non-const form hands out the model's own elements.
    d.ForEachEntity([](TJwwEntKind kind, auto& e) {
        // This is a run-time test inside a generic lambda, so the body is compiled for every
        // record type, and each of them needs an att with a Col.
        if (kind == TJwwEntKind::Circ)
            e.att.Col = 7;
    });
    for (const TJwwEntCircle& e : d.Circles())
        EXPECT_EQ(e.att.Col, 7);
}

// Index entries are public data and can be overwritten, so a visit must check both the kind and
// the number before it touches a list.
TEST(Authoring, EntriesThatPointNowhereAreSkipped)
{
    TJGdata d;
    d.A_Line(0, 0, 1, 1);
    d.A_Circle(0, 0, 1);
    // Entries a program may have written into the index by hand.
    struct Case {
        // yn is the kind and no the position in that kind's list.
        TJwwEntNo entry;
        bool visited;
    };
    // The model has one line and one circle, so {1, 0} and {2, 0} are found. {1, 1} is one past
    // the last line, though the grown list has room there. Kinds 0, 16 and -3 lie outside 1 to 15,
    // and 8 is a proper kind whose list is empty here.
    const Case cases[] = {
        {{1, 0}, true},  {{2, 0}, true},   {{1, 1}, false}, {{1, -1}, false},
        {{0, 0}, false}, {{16, 0}, false}, {{8, 0}, false}, {{-3, 0}, false},
    };
    for (const Case& k : cases) {
        // Only the first entry is replaced. The second keeps naming the circle, which the last
        // check of this test relies on.
        d.EntNo[0] = k.entry;
        int calls = 0;
        // The return value has to agree with whether the callable ran, so both are checked for
        // each entry.
        EXPECT_EQ(d.VisitEntity(0, [&](auto&) { ++calls; }), k.visited) << k.entry.yn << "," << k.entry.no;
        EXPECT_EQ(calls, k.visited ? 1 : 0);
    }
    // The position in the drawing order is checked as well: -1 and EntN are the nearest values
    // outside the valid range 0 to EntN - 1.
    EXPECT_FALSE(d.VisitEntity(-1, [](auto&) {}));
    EXPECT_FALSE(d.VisitEntity(d.EntN, [](auto&) {}));
    d.EntNo[0] = {1, 7};
    int calls = 0;
    // A bad first entry is passed over and does not end the walk, so the circle after it is still
    // reached.
    d.ForEachEntity([&](auto&) { ++calls; });
    EXPECT_EQ(calls, 1); // only the circle
}

// Writes the same drawing twice, once with named overrides and once with eight positional
// integers, and compares the output line by line.
TEST(Authoring, NamedOverridesWriteWhatTheEightIntegersWrite)
{
    struct Case {
        TJwwOverrides named;
        // The order is LGrp, Lay, Col, Ltp, Wid, TextCol, TextCode, SolidCol, and -1 stands for a
        // field that isn't named.
        int a[8];
    };
    // In the second row LGrp 5, Col 3 and TextCol 3 land at positions 0, 2 and 5, and the other
    // five stay -1. The last row gives each field its own value, so two swapped fields would show.
    const Case cases[] = {
        {{}, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {{.LGrp = 5, .Col = 3, .TextCol = 3}, {5, -1, 3, -1, -1, 3, -1, -1}},
        {{.LGrp = 1, .Lay = 2, .Col = 10, .Ltp = 3, .Wid = 4, .TextCol = 5, .TextCode = 6, .SolidCol = 255},
         {1, 2, 10, 3, 4, 5, 6, 255}},
    };
    for (const Case& c : cases) {
        for (const bool grouped : {false, true}) {
            // Each form gets its own freshly read model, so the way the overrides are passed is
            // the only difference between the two outputs.
            TJGdata byName, byNumber;
            ASSERT_TRUE(byName.OpenTempFile(u16(kAllRecords)));
            ASSERT_TRUE(byNumber.OpenTempFile(u16(kAllRecords)));
            byName.S_Init();
            byNumber.S_Init();
            const int* a = c.a;
            if (grouped) {
                byName.S_EntAllp(c.named);
                byNumber.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            } else {
                byName.S_EntAll(c.named);
                byNumber.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            }
            // Two empty outputs would also be equal. Asking for more than 20 lines makes sure the
            // comparison below has something to compare.
            EXPECT_GT(byName.t_MemN, 20);
            EXPECT_EQ(outputLines(byName), outputLines(byNumber)) << grouped << " " << a[0];
        }
    }
    TJGdata plain, keep;
    plain.A_Line(0, 0, 1, 0);
    keep.A_Line(0, 0, 1, 0);
    // Calling without arguments must mean the same as eight times -1.
    plain.S_EntAll();
    keep.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(outputLines(plain), outputLines(keep));
}

TEST(Authoring, ReadReportSaysWhatWasRead)
{
    std::string manyUnmatched;
    for (int i = 0; i < 150; ++i)
        manyUnmatched += "what is this\n";
    struct Case {
        const char* name;
        std::string bytes;
        TJwwEncoding encoding;
        // Blank and unmatched lines are counted apart, and both are part of the total in lines.
        std::int64_t lines, blank, unmatched;
        // Line numbers start at 1 and count the matched and blank lines too.
        std::vector<std::int64_t> numbers;
        bool undecodable;
    };
    const std::vector<Case> cases = {
        {"empty file", "", TJwwEncoding::Ansi, 0, 0, 0, {}, false},
        {"records and blanks", "hk 30\r\n\r\n  \r\nci 0 0 5\r\n1 2 3 4", TJwwEncoding::Ansi, 5, 2, 0, {}, false},
        {"another program's file",
         "<html>\r\n<body>\r\nhk 30\r\nTitle: none\r\n",
         TJwwEncoding::Ansi,
         4,
         0,
         3,
         {1, 2, 4},
         false},
        {"record with too few fields", "ci 1 2\nhk\n", TJwwEncoding::Ansi, 2, 0, 2, {1, 2}, false},
        {"code page 932 text", "ch 0 0 1 0 \x82\xA0\n", TJwwEncoding::Ansi, 1, 0, 0, {}, false},
        {"a lead byte at the end", "ch 0 0 1 0 \x82\n", TJwwEncoding::Ansi, 1, 0, 0, {}, true},
        {"UTF-8",
         "\xEF\xBB\xBF"
         "ch 0 0 1 0 \xE3\x81\x82\n",
         TJwwEncoding::Utf8,
         1,
         0,
         0,
         {},
         false},
        {"damaged UTF-8",
         "\xEF\xBB\xBF"
         "ch 0 0 1 0 \xE3\x81\n",
         TJwwEncoding::Utf8,
         1,
         0,
         0,
         {},
         true},
        {"UTF-16 LE",
         std::string("\xFF\xFE"
                     "h\0k\0 \0"
                     "3\0",
                     10),
         TJwwEncoding::Utf16LE,
         1,
         0,
         0,
         {},
         false},
        {"UTF-16 BE, odd byte",
         std::string("\xFE\xFF\0h\0k\0 \0"
                     "3\0",
                     11),
         TJwwEncoding::Utf16BE,
         1,
         0,
         0,
         {},
         true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        writeBytes(dir / "JWC_TEMP.TXT", c.bytes);
        TJGdata fromFile, fromMemory;
        ASSERT_TRUE(fromFile.OpenTempFile(u16(dir / "JWC_TEMP.TXT"))) << c.name;
        ASSERT_TRUE(fromMemory.OpenTempBytes(c.bytes)) << c.name;
        // Both ways of loading must give the same report, so one set of checks runs over the two
        // models.
        for (const TJGdata* d : {&fromFile, &fromMemory}) {
            const TJwwReadReport& r = d->ReadReport();
            // An empty file still counts as read; only a failed open leaves Read false.
            EXPECT_TRUE(r.Read) << c.name;
            EXPECT_EQ(r.Encoding, c.encoding) << c.name;
            EXPECT_EQ(r.Lines, c.lines) << c.name;
            EXPECT_EQ(r.BlankLines, c.blank) << c.name;
            EXPECT_EQ(r.UnmatchedLines, c.unmatched) << c.name;
            EXPECT_EQ(r.Unmatched, c.numbers) << c.name;
            EXPECT_EQ(r.Undecodable, c.undecodable) << c.name;
            // MojiCode is true for UTF-8 alone. UTF-16 input leaves it false, just as code page
            // 932 does.
            EXPECT_EQ(d->MojiCode, c.encoding == TJwwEncoding::Utf8) << c.name;
        }
    }

    // The first hundred line numbers are kept; the count goes on.
    TJGdata d;
    ASSERT_TRUE(d.OpenTempBytes("hk 30\n" + manyUnmatched));
    EXPECT_EQ(d.ReadReport().UnmatchedLines, 150);
    ASSERT_EQ(d.ReadReport().Unmatched.size(), TJwwReadReport::MaxUnmatched);
    EXPECT_EQ(d.ReadReport().Unmatched.front(), 2);
    EXPECT_EQ(d.ReadReport().Unmatched.back(), 101);

    // A missing file reads nothing, and says so; the last report is gone.
    EXPECT_FALSE(d.OpenTempFile(u16(dir / "missing.txt")));
    EXPECT_FALSE(d.ReadReport().Read);
    EXPECT_EQ(d.ReadReport().Lines, 0);
    EXPECT_TRUE(d.ReadReport().Unmatched.empty());
}

// UTF-8 saved without its mark is read as code page 932 and its texts come
// out garbled: the report says so, while code page 932 text, ASCII alone,
// marked UTF-8 and one bad sequence among UTF-8 lines do not count.
TEST(Authoring, ReadReportTellsUtf8WithoutItsMark)
{
    // 0x95, the first text byte of the code page 932 row, can't begin a UTF-8 sequence. The last
    // row has one valid UTF-8 line and one such line, and the invalid one is enough to keep the
    // flag off.
    const struct {
        const char* name;
        std::string bytes;
        bool utf8WithoutMark;
    } cases[] = {
        {"UTF-8 without the mark", "ci 0 0 5\r\nch 0 0 1 0 \"\xE6\x96\x87\xE5\xAD\x97\r\n", true},
        {"on a later line", "ci 0 0 5\r\nch 0 0 1 0 \"abc\r\nch 0 0 1 0 \"\xC3\xA9\r\n", true},
        {"code page 932", "ch 0 0 1 0 \"\x95\xB6\x8E\x9A\r\n", false},
        {"ASCII only", "ci 0 0 5\r\n", false},
        {"with the mark",
         "\xEF\xBB\xBF"
         "ch 0 0 1 0 \"\xE6\x96\x87\r\n",
         false},
        {"one line not UTF-8", "ch 0 0 1 0 \"\xE6\x96\x87\r\nch 0 0 1 0 \"\x95\xB6\r\n", false},
    };
    for (const auto& c : cases) {
        TJGdata d;
        // The open succeeds in all these cases: the flag is only a notice in the report and does
        // not stop the read.
        ASSERT_TRUE(d.OpenTempBytes(c.bytes)) << c.name;
        EXPECT_EQ(d.ReadReport().Utf8WithoutMark, c.utf8WithoutMark) << c.name;
    }
}

// Comparing the written output after the read covers the entities' fields without listing them one
// by one.
TEST(Authoring, BytesInMemoryReadAsTheFileReads)
{
    const std::string bytes = readBytes(kAllRecords);
    TJGdata fromFile, fromMemory;
    ASSERT_TRUE(fromFile.OpenTempFile(u16(kAllRecords)));
    ASSERT_TRUE(fromMemory.OpenTempBytes(bytes));
    EXPECT_EQ(fromMemory.EntN, fromFile.EntN);
    EXPECT_EQ(fromMemory.ZumenFile, fromFile.ZumenFile);
    fromFile.S_Init();
    fromMemory.S_Init();
    fromFile.S_EntAllp();
    fromMemory.S_EntAllp();
    EXPECT_EQ(outputLines(fromMemory), outputLines(fromFile));
}

TEST(Authoring, ProgramArgumentsAndTheExchangeFileBesideTheProgram)
{
    const std::u16string self = ParamStr(0);
    EXPECT_TRUE(FileExistsSafe(self)) << Utf8(self);
    EXPECT_TRUE(fs::path(self).is_absolute());
    // The arguments the test runner was given, read back by the library.
    const std::vector<std::string> argv = ::testing::internal::GetArgvs();
    // ParamCount leaves out the program itself, while argv includes it, hence the added 1.
    ASSERT_EQ(ParamCount() + 1, static_cast<int>(argv.size()));
    for (int i = 1; i <= ParamCount(); ++i)
        EXPECT_EQ(Utf8(ParamStr(i)), argv[static_cast<std::size_t>(i)]);
    // Indexes on either side of the range, and one far beyond it, give an empty string instead of
    // an error.
    for (const int outside : {-1, ParamCount() + 1, 1 << 30})
        EXPECT_EQ(ParamStr(outside), u"") << outside;
    // The file name is appended directly, so ExtractFilePath has to keep the separator at the end
    // of the folder.
    EXPECT_EQ(ExchangeFilePath(), platform::ExtractFilePath(self) + u"JWC_TEMP.TXT");
}

// The extent holds every kind by its points, round ones by the circle that
// holds them, texts by their start point; an empty model has none.
TEST(Authoring, ExtentOfTheEntities)
{
    TJGdata empty;
    EXPECT_TRUE(empty.Extent().Empty);

    TJGdata d;
    // The text comes first and lies far out on two sides. The ci record reaches only from 180 to
    // 220 in x and from -20 to 20 in y, so it sets none of the four edges.
    ASSERT_TRUE(d.OpenTempBytes("ch 500 -300 1 0 \"a long text that runs far to the right\r\n"
                                "0 0 100 50\r\n"
                                "ci 200 0 10 0 90 2 0\r\n"
                                "pt -40 7\r\n"
                                "sl 0 0 10 0 10 400\r\n"));
    const TJwwExtent e = d.Extent();
    EXPECT_FALSE(e.Empty);
    EXPECT_EQ(e.X1, -40);  // the point
    EXPECT_EQ(e.Y1, -300); // the text's start point
    EXPECT_EQ(e.X2, 500);  // the text's start point, not its end
    EXPECT_EQ(e.Y2, 400);  // the solid's corner
    EXPECT_EQ(e.Width(), 540);

    TJGdata arc; // an ellipse of flattening 2 reaches twice the radius
    ASSERT_TRUE(arc.OpenTempBytes("ci 200 0 10 0 90 2 0\r\n"));
    // The centre is at 200 and the reach is 10 times 2, which gives 220. Y1 is -20 although the
    // arc runs only from 0 to 90 degrees, since the whole enclosing circle counts and not the part
    // that is drawn.
    EXPECT_EQ(arc.Extent().X2, 220);
    EXPECT_EQ(arc.Extent().Y1, -20);
}
