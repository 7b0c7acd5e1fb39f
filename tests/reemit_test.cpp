/*
 * Checks the two walks that write a TJGdata model back out as command lines: S_EntAll goes in
 * entity order, while S_EntAllp writes everything outside polylines first and then each polyline
 * between pl and #. The fixed tests build a model with A_ calls, run a walk and compare the output
 * buffer, which keeps growing from walk to walk until StopJwwGaibu empties it. The last test runs
 * S_EntAllp on random models against a plain reference walk, entAllpAsDescribed, which must
 * produce the same lines. Tests that count polls or abort replace the Esc key with EscKey for as
 * long as that object lives.
 */
#include "TestSupport.h"
#include "exchange/ListGrowth.h"
#include "platform/Platform.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <random>

using Lines = std::vector<std::u16string>;

namespace {

// Holds the Esc key down from the n-th poll on (n = 1: the first poll), and
// counts the polls; restores the real key when it goes.
class EscKey {
  public:
    explicit EscKey(int downFromPoll = 0) : downFrom_(downFromPoll)
    {
        // The increment stands first in the condition, so polls are counted even when downFrom_ is
        // 0, which means the key is never down. With downFrom_ = 3 the polls return false, false,
        // true, and true from then on.
        platform::SetEscKeyProbe([this] { return ++polls_ >= downFrom_ && downFrom_ > 0; });
    }
    ~EscKey() { platform::SetEscKeyProbe({}); }
    // The probe points at this one object: a copy would not see the counting, and its destructor
    // would take the probe away while the first object still needs it.
    EscKey(const EscKey&) = delete;
    EscKey& operator=(const EscKey&) = delete;
    int polls() const { return polls_; }

  private:
    int downFrom_;
    int polls_ = 0;
};

// Two lines of polyline 1 with a circle between them, as the host would send them.
void polylineAroundCircle(TJGdata& d)
{
    d.A_Line(0, 0, 1, 0);
    d.A_Circle(5, 5, 1);
    d.A_Line(1, 0, 1, 1);
    d.EntLine[0].CrvNo = 1;
    d.EntLine[1].CrvNo = 1;
}

} // namespace

TEST(Reemit, EmptyModelWritesOnlyTheClosingLayerCommands)
{
    EscKey esc;
    TJGdata d;
    d.Zusun = true;
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(outputLines(d), (Lines{u"bz", u"lg0", u"ly0"}));
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(outputLines(d), (Lines{u"bz", u"lg0", u"ly0", u"bz"})); // the layer commands are suppressed now
    // The walk has no position to visit and no polyline number to write, so neither kind of poll
    // takes place.
    EXPECT_EQ(esc.polls(), 0);
}

TEST(Reemit, DrawingOrderAndPolylineGrouping)
{
    TJGdata all;
    polylineAroundCircle(all);
    all.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(outputLines(all), (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"0 0 1 0", u"ci 5 5 1", u"1 0 1 1"}));

    TJGdata grouped;
    polylineAroundCircle(grouped);
    grouped.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    // The circle now comes ahead of both lines although it stands between them in the model,
    // because numbered lines wait until the other entities are out. The second line follows the
    // first inside one pl and # pair.
    EXPECT_EQ(outputLines(grouped),
              (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"ci 5 5 1", u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}));
}

TEST(Reemit, PolylineNumbersWithGapsAndSingleLines)
{
    TJGdata d;
    d.A_Line(0, 0, 1, 0);
    d.A_Line(0, 0, 2, 0);
    d.A_Line(0, 0, 3, 0);
    d.EntLine[0].CrvNo = 3;
    d.EntLine[1].CrvNo = 1;
    d.EntLine[2].CrvNo = -2; // below 1: an ordinary line
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    // The line numbered -2 is last in the model but written first. Then come numbers 1 and 3 in
    // rising order, not in model order; number 2 has no lines and leaves no empty pl and # pair.
    EXPECT_EQ(outputLines(d),
              (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"0 0 3 0", u"pl", u"0 0 2 0", u"#", u"pl", u"0 0 1 0", u"#"}));
}

TEST(Reemit, OverridesOfLayersColoursAndTexts)
{
    TJGdata d;
    auto p = Access::working(d);
    d.WidF = true;
    d.A_LGrp(5);
    d.A_Lay(6);
    d.A_Col(2, 0);
    d.A_Wid(3);
    d.A_Line(0, 0, 1, 0);
    d.A_SCol(65280);
    d.A_Solid2(0, 0, 1, 1);
    d.A_Solid3(0, 0, 1, 0, 0, 1);
    d.A_Mjs(4, 1, 1, 1, 1, 0);
    d.A_Mbs(2);
    d.A_Font(u"F");
    d.A_Text(1, 0, 0, 1, 0, u"T");
    d.A_PCol(7, 0);
    d.A_Ten(1, 1);
    d.A_Col(10, 0); // a solid of colour 10 is written in its own RGB colour
    d.A_Solid2(2, 2, 3, 3);

    // A layer group of 16 lies outside 0 to 15 and counts as no override, so the entities keep
    // group 5.
    d.S_EntAll(16, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(outputLines(d), (Lines{u"lg5", u"ly6", u"lc2", u"lt1", u"lw3", u"0 0 1 0", u"sl 0 0 1 1",
                                     u"sl 0 0 1 0 0 1", u"cn4", u"cc2", u"cn\"$F", u"cv 0 0 1 0 \"", u"T", u"pn7",
                                     u"pt 1 1", u"lc10 65280", u"sl 2 2 3 3", u"lg0", u"ly0"}));

    // StopJwwGaibu drops the text but not the memory of what was last sent. Without S_Init the lg0
    // expected below would be suppressed, since the walk above ended on group 0.
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAll(0, 15, 10, 4, 9, 3, 8, 255);
    // Layer 15 is written as the hex digit F. The last solid needs no colour command because lc10
    // 255 still holds, and the closing commands shrink to ly0 because the group is already 0.
    EXPECT_EQ(outputLines(d), (Lines{u"lg0", u"lyF", u"lc10", u"lt4", u"lw9", u"0 0 1 0", u"lc10 255", u"sl 0 0 1 1",
                                     u"sl 0 0 1 0 0 1", u"cn0 3 3 0 3", u"cc8", u"cn\"$F", u"cv 0 0 1 0 \"", u"T",
                                     u"pn10", u"pt 1 1", u"sl 2 2 3 3", u"ly0"}));
    EXPECT_EQ(p.LGrp, 0);
    EXPECT_EQ(p.Lay, 0);
}

TEST(Reemit, BlocksAreNeverWritten)
{
    TJGdata d;
    // The order entry takes EntBlkN as it stands before the append, which is the index the new
    // block will get.
    Access::AddEntNo(d, static_cast<int>(TJwwEntKind::Blk), d.EntBlkN);
    jww::AppendElement(d.EntBlk, d.EntBlkN).px = 1;
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(outputLines(d), (Lines{u"lg0", u"ly0"}));
}

TEST(Reemit, EscAbortDiscardsTheWholeBuffer)
{
    struct Case {
        const char* name;
        bool grouped;
        int downFromPoll;
        Lines expected;
    };
    // 250 lines, the last 50 of polyline 1; polls at positions 0, 100, 200,
    // then once for polyline number 1.
    const Case cases[] = {
        {"first poll", false, 1, {u"lg0", u"ly0"}},
        {"third poll", false, 3, {}},
        {"first poll, grouped", true, 1, {u"lg0", u"ly0"}},
        {"polyline walk", true, 4, {}},
    };
    for (const auto& c : cases) {
        TJGdata d;
        d.SendMem(u"h#before");
        for (int i = 0; i < 250; ++i)
            d.A_Line(0, 0, 1, i);
        for (int i = 200; i < 250; ++i)
            d.EntLine[static_cast<std::size_t>(i)].CrvNo = 1;
        EscKey esc(c.downFromPoll);
        if (c.grouped)
            d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        else
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        EXPECT_EQ(outputLines(d), c.expected) << c.name;
        // An exact match also shows that the walk stops polling once it has seen the key down.
        EXPECT_EQ(esc.polls(), c.downFromPoll) << c.name;
    }
}

namespace {

// A line of the polyline walk written as directly as it is described, from
// the public commands: the attribute commands of a line, the polyline start
// at a new number, the line, and the end unless the entry after pos is a
// line of the same number.
bool sendEntLinePAsDescribed(TJGdata& d, int idx, int pos, int& cur, int lgrp, int lay, int col, int ltp, int wid)
{
    const TJwwEntLine& e = d.EntLine[static_cast<std::size_t>(idx)];
    // Group and layer are overridden only by 0 to 15, whereas for colour, line type and width
    // every value but -1 overrides, 0 included.
    d.S_LGrp(lgrp >= 0 && lgrp <= 15 ? lgrp : e.att.LGrp);
    d.S_Lay(lay >= 0 && lay <= 15 ? lay : e.att.Lay);
    d.S_Col(col != -1 ? col : e.att.Col, 0);
    d.S_Ltp(ltp != -1 ? ltp : e.att.Ltp, 0);
    d.S_Wid(wid != -1 ? wid : e.att.Wid);
    if (e.CrvNo > 0 && e.CrvNo != cur) {
        d.S_PLineStart();
        cur = e.CrvNo;
    }
    d.S_Attr(e.att.Attr);
    d.S_Line(e.x1, e.y1, e.x2, e.y2);
    bool continues = false;
    // The bound is tested before EntNo is indexed, so a pos at or past the last entry simply ends
    // the polyline.
    if (pos + 1 <= d.EntN - 1 && cur > 0) {
        const TJwwEntNo next = d.EntNo[static_cast<std::size_t>(pos) + 1];
        continues =
            next.yn == static_cast<int>(TJwwEntKind::Line) && d.EntLine[static_cast<std::size_t>(next.no)].CrvNo == cur;
    }
    if (!continues) {
        // An ordinary line arrives with cur at 0 and so writes no end command.
        if (cur > 0)
            d.S_PLineEnd();
        cur = 0;
    }
    return continues;
}

// The polyline walk written as directly as it is described: the oracle for
// the one that S_EntAllp runs.
void entAllpAsDescribed(TJGdata& d, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
{
    if (d.Zusun)
        d.SendMem(u"bz");
    int cur = 0;
    int maxCrv = 0;
    bool abort = false;
    for (int i = 0; i <= d.EntN - 1; ++i) {
        if (i % 100 == 0 && IsEscDown()) {
            abort = true;
            break;
        }
        const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
        if (e.yn == static_cast<int>(TJwwEntKind::Line)) {
            const TJwwEntLine& line = d.EntLine[static_cast<std::size_t>(e.no)];
            if (line.CrvNo <= 0)
                sendEntLinePAsDescribed(d, e.no, i, cur, a1, a2, a3, a4, a5);
            else
                maxCrv = std::max(maxCrv, line.CrvNo);
        } else {
            // Other entities go through the library's own SendEntity, so this oracle covers the
            // order of the walk and not how such an entity is written.
            jww::detail::SendEntity(d, i, TJwwOverrides{a1, a2, a3, a4, a5, a6, a7, a8});
        }
    }
    auto isLineOf = [&](int i, int c) {
        const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
        return e.yn == static_cast<int>(TJwwEntKind::Line) && d.EntLine[static_cast<std::size_t>(e.no)].CrvNo == c;
    };
    // Scans the whole model for each number up to maxCrv, which is affordable only because the
    // random models keep their numbers small.
    auto carried = [&](int c) {
        for (int i = 0; i <= d.EntN - 1; ++i) {
            if (isLineOf(i, c))
                return true;
        }
        return false;
    };
    if (!abort && maxCrv > 0) {
        for (int c = 1; c <= maxCrv; ++c) {
            if (!carried(c))
                continue; // the key is polled once per number that lines carry
            if (IsEscDown()) {
                abort = true;
                break;
            }
            cur = 0;
            for (int i = 0; i <= d.EntN - 1; ++i) {
                if (!isLineOf(i, c))
                    continue;
                int j = i + 1;
                while (j <= d.EntN - 1 && !isLineOf(j, c))
                    ++j;
                // Makes the entry after pos the next line of this number, skipping whatever lies
                // between. With lines at 0 and 2 of three entries, the first gets pos 1 and sees
                // entry 2, so the polyline goes on; the second gets pos 4, fails the bound and
                // closes it.
                const int pos = j <= d.EntN - 1 ? j - 1 : d.EntN + 1;
                sendEntLinePAsDescribed(d, d.EntNo[static_cast<std::size_t>(i)].no, pos, cur, a1, a2, a3, a4, a5);
            }
        }
    }
    // The buffer must be dropped before the closing layer commands, or they would be lost with it.
    if (abort)
        d.StopJwwGaibu();
    d.S_LGrp(d.CurLGrp);
    d.S_Lay(d.CurLay);
}

// A random model: mixed kinds and attributes, polyline numbers with gaps and
// lines of one polyline scattered between other entities.
void buildRandomModel(TJGdata& d, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](std::initializer_list<int> values) {
        return *(values.begin() + static_cast<long>(rng() % values.size()));
    };
    // Gives -5 to 5 in steps of 0.5. The cast to int comes before the subtraction because the
    // generator's unsigned result would wrap below 10.
    auto coord = [&] { return static_cast<double>(static_cast<int>(rng() % 21) - 10) / 2; };
    d.Zusun = rng() % 4 == 0;
    d.WidF = rng() % 2 == 0;
    d.CurLGrp = pick({0, 3, 15});
    d.CurLay = pick({0, 7});
    d.CurWid = pick({0, 2});
    const int n = static_cast<int>(rng() % 320);
    const int crvCount = static_cast<int>(rng() % 8);
    for (int k = 0; k < n; ++k) {
        if (rng() % 3 == 0) {
            // 16 and -1 lie outside the 0 to 15 range, so out-of-range groups are fed in as well.
            d.A_LGrp(pick({0, 1, 15, 16, -1}));
            d.A_Lay(pick({0, 2, 15}));
            d.A_Col(pick({1, 2, 10, 103}), 0);
            d.A_Ltp(pick({1, 2, 31}), 0);
            d.A_Wid(pick({0, 1, 5}));
            d.A_Mjs(pick({0, 1, 3, 10}), coord(), coord(), 0, pick({1, 2}), 0);
            d.A_Mbs(pick({0, 1, 8}));
            d.A_Font(pick({0, 1}) ? u"A" : u"B");
            d.A_PCol(pick({1, 2}), 0);
            d.A_SCol(pick({0, 255, 65280}));
            d.A_Attr(pick({0, 1, 8, 24}));
        }
        const double x = coord(), y = coord();
        switch (rng() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            d.A_Line(x, y, x + 1, y + coord());
            // Testing crvCount first avoids a remainder by zero. The numbers are odd, at most 6 *
            // 2 + 1 = 13, so there are always gaps between them.
            if (crvCount > 0 && rng() % 2 == 0)
                d.EntLine[static_cast<std::size_t>(d.EntLineN - 1)].CrvNo =
                    static_cast<int>(rng() % static_cast<unsigned>(crvCount)) * 2 + 1;
            break;
        }
        case 5:
            d.A_Circle(x, y, pick({1, 2}));
            break;
        case 6:
            d.A_Arc(x, y, 1, 0, 90, 1, 0);
            break;
        case 7:
            d.A_Text(pick({0, 2, 9}), x, y, 1, 0, u"t");
            break;
        case 8:
            d.A_Ten(x, y);
            break;
        case 9:
            d.A_Mark(x, y, 1, 0, 2);
            break;
        case 10:
            d.A_Dim(x, y, x + 3, y + 4, x, y, 1, 0, pick({0, 1}) ? u"" : u"d");
            break;
        case 11:
            d.A_Solid2(x, y, x + 1, y + 1);
            break;
        case 12:
            // With 0 the last point falls on the first one.
            d.A_Solid4(x, y, x + 1, y, x + 1, y + 1, x, y + pick({0, 1}));
            break;
        case 13:
            d.A_SolidC(x, y, 1, 1, 0, 0, 360, 0);
            break;
        case 14:
            d.A_SolidO(x, y, 2, 1, 0, 0, 360, 1);
            break;
        default:
            Access::AddEntNo(d, static_cast<int>(TJwwEntKind::Blk), d.EntBlkN);
            jww::AppendElement(d.EntBlk, d.EntBlkN);
            break;
        }
    }
    if (rng() % 2 == 0)
        d.S_Init();
}

} // namespace

// A polyline number far out (an entity appended by a program, say) costs the
// walk nothing: only the numbers that lines carry are walked and polled.
TEST(Reemit, GroupedWalkSkipsNumbersNoLineCarries)
{
    TJGdata d;
    d.A_Line(0, 0, 10, 0);
    d.A_Line(10, 0, 10, 10);
    d.A_Line(0, 5, 5, 5);
    // entAllpAsDescribed is not used here, as it would count through every number up to this one.
    d.EntLine[0].CrvNo = 2000000000;
    d.EntLine[1].CrvNo = 2000000000;
    d.EntLine[2].CrvNo = 7;
    d.S_Init();
    EscKey esc;
    d.S_EntAllp();
    EXPECT_EQ(esc.polls(), 3); // position 0, numbers 7 and 2000000000
    EXPECT_EQ(outputLines(d), (Lines{u"lg0", u"ly0", u"lc1", u"lt1", u"pl", u"0 5 5 5", u"#", u"pl", u"0 0 10 0",
                                     u"10 0 10 10", u"#"}));
}

TEST(Reemit, GroupedWalkMatchesTheDescribedWalkOnRandomModels)
{
    for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
        // A separate generator for overrides and key, so changing these draws leaves the models of
        // buildRandomModel as they are.
        std::mt19937 rng(seed * 7919u);
        const int o[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int a[8];
        const int choices[] = {-1, -1, -1, 0, 3, 10, 15, 16};
        for (int& v : a)
            v = rng() % 2 ? choices[rng() % 8] : -1;
        const int* args = rng() % 3 == 0 ? o : a;
        // About a quarter of the seeds press the key, at poll 1 to 8; if the walk polls less often
        // than that, it runs to its end.
        const int escAt = rng() % 4 == 0 ? static_cast<int>(rng() % 8) + 1 : 0;

        TJGdata fast, slow;
        buildRandomModel(fast, seed);
        buildRandomModel(slow, seed);
        {
            // Each walk has its own scope, so the first probe is gone before the second is set and
            // both count from zero.
            EscKey esc(escAt);
            fast.S_EntAllp(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
        }
        {
            EscKey esc(escAt);
            entAllpAsDescribed(slow, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
        }
        ASSERT_EQ(outputLines(fast), outputLines(slow)) << "seed " << seed;
        // The working state after the walk is the same too: the next commands agree.
        fast.S_Col(1, 0);
        slow.S_Col(1, 0);
        fast.S_Mjs(1, 0, 0, 0, 0, 0);
        slow.S_Mjs(1, 0, 0, 0, 0, 0);
        ASSERT_EQ(outputLines(fast), outputLines(slow)) << "seed " << seed;
    }
}
