/*
 * Checks how the reader turns drawing exchange lines into a TJGdata model, from the splitting of a
 * line into fields up to whole files on disk. Lines mostly go through feed or
 * Access::ParseTempLine, and the tests then look at two places: the model's tables and entity
 * lists, and the working state that Access::working exposes. That working state carries from one
 * line to the next, so the order of the lines in a list is part of what is tested. The tokenizer
 * tests drive a TempReader directly, and the random tests compare the quick paths with a slower
 * reading of the same line. The last tests open fixture and sample files and check the finished
 * model, its drawing order and the state left behind.
 */
#include "AllocationCounter.h"
#include "FieldText.h"
#include "TestSupport.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using K = TJwwEntKind;

// Attributes, open polylines and open dimensions survive from one line to the next, and also from
// one call of feed to the next on the same model. A test can therefore stop, check, and go on from
// where it was.
void feed(TJGdata& d, std::initializer_list<std::u16string_view> lines)
{
    for (auto line : lines)
        Access::ParseTempLine(d, line);
}

// The common attributes of the entity at a drawing-order position.
TJwwEntAttr attOf(const TJGdata& d, int position)
{
    // VisitEntity calls back with the entity's own type, hence the generic lambda; the common
    // attributes are copied out so that the caller need not know the kind. A position that is not
    // visited throws, which ends the test instead of comparing default attributes.
    TJwwEntAttr att;
    if (!d.VisitEntity(position, [&](const auto& e) { att = e.att; }))
        throw std::out_of_range("position");
    return att;
}

// The table is indexed by the kind number itself, so its entry 0 is only a filler. The order of
// the counts has to follow the kind numbers 1 to 15; a number outside them gives -1, which no real
// count can equal.
int countOf(const TJGdata& d, int yn)
{
    const int counts[] = {0,          d.EntLineN, d.EntCircN, d.EntArcN,  d.EntTextN, d.EntPntN,
                          d.EntMarkN, d.EntDimN,  d.EntBlkN,  d.EntSld2N, d.EntSld3N, d.EntSld4N,
                          d.EntSldCN, d.EntSldEN, d.EntSldON, d.EntSldGN};
    return yn >= 1 && yn <= 15 ? counts[yn] : -1;
}

// Every index entry names a stored element, and each element has one entry.
void expectIndexConsistent(const TJGdata& d)
{
    // The equal totals and the running numbers below prove the one-to-one match only together: the
    // totals alone would accept one element named twice and another not at all. The assertions
    // leave this helper only, so a caller goes on after a failure here.
    int sum = 0;
    for (int yn = 1; yn <= 15; ++yn)
        sum += countOf(d, yn);
    ASSERT_EQ(d.EntN, sum);
    // Holds the number expected next for each kind, with slot 0 unused. For the index entries
    // (1,0) (2,0) (1,1), kind 1 must count 0, 1 while kind 2 counts 0. The range checks on yn
    // stand before its use as an index here.
    std::vector<int> next(16, 0);
    for (int k = 0; k < d.EntN; ++k) {
        const TJwwEntNo& e = d.EntNo.at(static_cast<std::size_t>(k));
        ASSERT_GE(e.yn, 1);
        ASSERT_LE(e.yn, 15);
        // Entities of one kind are stored in index order.
        ASSERT_EQ(e.no, next[static_cast<std::size_t>(e.yn)]++);
    }
}

// The arguments follow one fixed order: point number, layer group, layer, colour, line type,
// width, attribute bits. All are plain integers, so two swapped ones would still compile; keep the
// order in mind when reading the calls below.
void expectAttr(const TJwwEntAttr& a, int ipno, int lgrp, int lay, int col, int ltp, int wid, int attr)
{
    EXPECT_EQ(a.IPNo, ipno);
    EXPECT_EQ(a.LGrp, lgrp);
    EXPECT_EQ(a.Lay, lay);
    EXPECT_EQ(a.Col, col);
    EXPECT_EQ(a.Ltp, ltp);
    EXPECT_EQ(a.Wid, wid);
    EXPECT_EQ(a.Attr, attr);
}

} // namespace

// ---- Tokenizer ----

TEST(ReaderTokenizer, SplitsLinesIntoFields)
{
    // The expected fields are views of string literals, which live as long as the program, so the
    // table can hold them without copies.
    struct Case {
        std::u16string_view line;
        std::vector<std::u16string_view> fields;
    };
    const Case cases[] = {
        {u"ci 1 2 3", {u"ci", u"1", u"2", u"3"}},
        // Leading separators and runs of them open no empty field.
        {u"  ci   1\t\t2", {u"ci", u"1", u"2"}},
        // Separators at the end open a new, empty field.
        {u"1 2 3 ", {u"1", u"2", u"3", u""}},
        {u"1 2 3\t", {u"1", u"2", u"3", u""}},
        {u"1 2 3 \t ", {u"1", u"2", u"3", u""}},
        // From the first quotation mark on, the rest is one field; the mark is dropped.
        {u"ch 0 0 1 0 \"a  b \"c\" ", {u"ch", u"0", u"0", u"1", u"0", u"a  b \"c\" "}},
        {u"ab\"cd ef", {u"abcd ef"}},
        {u"cn\"$ＭＳ ゴシック", {u"cn$ＭＳ ゴシック"}},
        {u"\"", {u""}},
        // Without the mark a text is cut at its blanks.
        {u"ch 0 0 1 0 two words", {u"ch", u"0", u"0", u"1", u"0", u"two", u"words"}},
        // From the first equals sign on, the rest is one field, the sign kept.
        {u"file=C:\\My Drawings\\a b.jww", {u"file=C:\\My Drawings\\a b.jww"}},
        {u"ab=c d \"e", {u"ab=c d \"e"}},
        {u"=a b", {u"=a b"}},
        {u"x y=1 2", {u"x", u"y=1 2"}},
        // A full-width blank is an ordinary character.
        {u"あ　い う", {u"あ　い", u"う"}},
        // After the mark a tab is a control code: dropped like the others.
        {u"\"a\tb\x01"
         u"c",
         {u"abc"}},
        {u"a\x01 b\x7F", {u"a", u"b\x7F"}},
        // Surrogate pairs, and lone surrogates, are kept whole.
        {u"𠮷野家 𩸽", {u"𠮷野家", u"𩸽"}},
        {u"\xD842 \xDFB7z", {u"\xD842", u"\xDFB7z"}},
        // Half-width katakana are kept.
        {u"ｱｲｳ ｴｵ", {u"ｱｲｳ", u"ｴｵ"}},
        {u"ch 0 0 1 0 \"ﾃｷｽﾄ ｶﾅ", {u"ch", u"0", u"0", u"1", u"0", u"ﾃｷｽﾄ ｶﾅ"}},
        {u"", {u""}},
        {u"   \t ", {u""}},
    };
    TJGdata d;
    // One reader serves all the cases, so a short line is often split after a longer one. This is
    // what gives the check of the fields past the end its force: a field left over from the line
    // before would show there.
    jww::detail::TempReader r{d};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.line));
        const int n = r.tokenizeLine(c.line);
        // Must stop the test on a mismatch, because the loop below uses n to index the expected
        // fields.
        ASSERT_EQ(n, static_cast<int>(c.fields.size()));
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(r.field(k), c.fields[static_cast<std::size_t>(k)]) << "field " << k;
        // Fields that the line did not reach are empty.
        for (int k = n; k < n + 3; ++k)
            EXPECT_TRUE(r.field(k).empty()) << "field " << k;
    }
}

// The tokenizer looks at several units at once; on random lines it must
// split exactly as the rules do when applied unit by unit.
TEST(ReaderTokenizer, MatchesTheRulesOnRandomLines)
{
    // The rules, unit by unit: half-width units are U+0020..U+007E and
    // U+FF61..U+FF9F; every other unit at or above U+0020 is kept as it is.
    auto reference = [](std::u16string_view line) {
        // Starts with one empty field, so an empty line or a line of blanks counts as one field
        // and not as none.
        std::vector<std::u16string> f(1);
        // Stays true until the first quotation mark or equals sign. After that, blanks and further
        // marks are ordinary characters, while a tab falls through to the last branch and is
        // dropped as a control code.
        bool open = true;
        for (char16_t c : line) {
            const bool halfWidth = (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
            if (!halfWidth && c >= 0x20)
                f.back() += c;
            else if (c == u'"' && open)
                open = false;
            else if (c == u'=' && open)
                f.back() += c, open = false;
            else if ((c == u' ' || c == u'\t') && open) {
                // A separator opens a field only behind one that has content. In "1 2 3 \t " the
                // blank after 3 opens an empty fourth field; the tab and the last blank then find
                // that field empty and add nothing, which leaves four fields.
                if (!f.back().empty())
                    f.emplace_back();
            } else if (c >= 0x20)
                f.back() += c;
        }
        return f;
    };
    // Besides the units with a meaning of their own, the list has units that share a byte with
    // them: U+2022 ends in 0x22 like the quotation mark, U+203D in 0x3D like the equals sign,
    // U+0120 in 0x20 like the blank. A scan of several units at once that compared bytes instead
    // of whole units would split at these. The blank is listed twice so that lines break into more
    // fields.
    const char16_t alphabet[] = {u'a',      u'1',      u'.',      u' ',      u' ',      u'\t',
                                 u'"',      u'=',      u'\x01',   u'\x1F',   u'!',      u'#',
                                 u'~',      u'\x7F',   u'\xFF71', u'\x3042', u'\x8000', u'\xFFFF',
                                 u'\xD842', u'\xDFB7', u'\x2021', u'\x2022', u'\x203D', u'\x0120'};
    // The seed is fixed, so a failing line comes back on the next run; the trace prints it.
    std::mt19937 rng(99);
    TJGdata d;
    jww::detail::TempReader r{d};
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 39, so empty lines are drawn too. The blanks are placeholders,
        // each overwritten in the loop below.
        std::u16string line(rng() % 40, u' ');
        for (char16_t& c : line)
            c = alphabet[rng() % std::size(alphabet)];
        const auto expected = reference(line);
        SCOPED_TRACE(Utf8(line));
        ASSERT_EQ(r.tokenizeLine(line), static_cast<int>(expected.size()));
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(r.field(static_cast<int>(k)), expected[k]) << "field " << k;
    }
}

// A line keeps at most 400 fields, numbered 0 to 399. What lies beyond is dropped without an error
// and must not spill into the last field that is kept.
TEST(ReaderTokenizer, DropsFieldsBeyondTheFourHundredth)
{
    std::u16string line;
    // Each number is followed by a blank, so the 450 numbers alone pass the limit and the quoted
    // tail, which would be field 450, is lost as well.
    for (int k = 0; k < 450; ++k) {
        jww::AppendIntText(line, k);
        line += u' ';
    }
    line += u"\"quoted tail";
    TJGdata d;
    jww::detail::TempReader r{d};
    EXPECT_EQ(r.tokenizeLine(line), 400);
    EXPECT_EQ(r.field(0), u"0");
    EXPECT_EQ(r.field(399), u"399");
    // The next line starts from empty fields.
    EXPECT_EQ(r.tokenizeLine(u"a b"), 2);
    // The line before filled these slots. They have to read as empty now, or a record that looks
    // past its own field count would pick up old values.
    EXPECT_TRUE(r.field(2).empty());
    EXPECT_TRUE(r.field(399).empty());

    // Exactly 400 fields, with a separator at the end.
    std::u16string exact = u"hrgb";
    // The keyword and 399 numbers make exactly 400 fields. The blank added after them would open
    // field 400, so the count has to stay at the limit and the last number has to stay in place.
    for (int k = 1; k < 400; ++k) {
        exact += u' ';
        jww::AppendIntText(exact, k);
    }
    // (The fields are views of the line: it must outlive them.)
    exact += u' ';
    EXPECT_EQ(r.tokenizeLine(exact), 400);
    EXPECT_EQ(r.field(399), u"399");
}

TEST(ReaderTokenizer, EmptyAndBlankLinesAreIgnored)
{
    TJGdata d;
    // Each of these lines comes down to a single empty field: the lone quotation mark is dropped
    // as the mark of a text, and the two control codes are dropped as such.
    feed(d, {u"", u"   ", u"\t", u"\"", u"\x01\x02"});
    EXPECT_EQ(d.EntN, 0);
    // A line of one empty field is ignored before recognition: "" contains no keyword.
    auto p = Access::working(d);
    EXPECT_TRUE(p.FlgLGrp);
}

// ---- Recognition order ----

TEST(ReaderRecognition, OrderSettlesTheOverlaps)
{
    // Each case is a run of lines read into one model, followed by a check that gets both the
    // model and the working state. The flags named Flg are true until the first record of their
    // type, so a flag that is still true proves that the line was not taken as that record.
    struct Case {
        std::vector<std::u16string_view> lines;
        std::function<void(TJGdata&, Access::Working&)> check;
    };
    const Case cases[] = {
        {{u"lgnName"},
         [](TJGdata& d, Access::Working& p) {
             // "lgnName" begins with "lg" as well. If the shorter keyword were tried first, the
             // name would stay empty, and the flag and the state table would change instead.
             EXPECT_EQ(d.LGrpName[0], u"Name");
             EXPECT_TRUE(p.FlgLGrp); // not an "lg" record
             EXPECT_EQ(d.LGrpStat[0], 0);
         }},
        {{u"lynName 5"},
         [](TJGdata& d, Access::Working& p) {
             // The line splits into "lynName" and "5". The name is put together again from all the
             // fields, so the 5 belongs to it and is not read as a layer state.
             EXPECT_EQ(d.LayName[0], u"Name 5");
             EXPECT_TRUE(p.FlgLay);
             EXPECT_EQ(d.LayStat[0], 0);
         }},
        {{u"cn$Arial"},
         [](TJGdata& d, Access::Working& p) {
             // The name starts behind the dollar sign, and the first font record also gives the
             // host's font. Were "cn" tried before "cn$", this would count as a text style record
             // and clear FlgMjs.
             EXPECT_EQ(p.Font, u"Arial");
             EXPECT_EQ(d.CurFont, u"Arial");
             EXPECT_TRUE(p.FlgMjs); // not a text-style record
             EXPECT_EQ(p.Mjs, 1);
         }},
        {{u"cn5"},
         [](TJGdata& d, Access::Working& p) {
             EXPECT_EQ(p.Mjs, 5);
             EXPECT_EQ(d.CurMjs, 5);
             EXPECT_TRUE(d.CurFont.empty());
         }},
        // Too few fields for the keyword, exactly four: a line whose first
        // coordinate reads as 0.
        {{u"hn 1 2 3"},
         [](TJGdata& d, Access::Working&) {
             // "hn" needs more fields than this line has, so the line goes on to the row for four
             // bare fields. There "hn" is no number and reads as 0, which gives the line from
             // (0,1) to (2,3); the area stays untouched.
             ASSERT_EQ(d.EntLineN, 1);
             EXPECT_EQ(d.EntLine[0].x1, 0.0);
             EXPECT_EQ(d.EntLine[0].y1, 1.0);
             EXPECT_EQ(d.EntLine[0].x2, 2.0);
             EXPECT_EQ(d.EntLine[0].y2, 3.0);
             EXPECT_EQ(d.AreaX1, 0.0);
             EXPECT_EQ(d.AreaY2, 0.0);
         }},
        {{u"hs 2 3 4", u"pt 1 2 3", u"sl 1 2 3", u"ch 1 2 3", u"hk 7 8 9", u"hrgb 1 2 3"},
         [](TJGdata& d, Access::Working&) {
             // Six lines of four fields, but only five entities: "hk" already accepts a line with
             // one value and takes 7 as the angle. The other five keywords want more values and
             // fall through to the line record.
             EXPECT_EQ(d.EntLineN, 5);
             EXPECT_EQ(d.EntN, 5);
             EXPECT_EQ(d.LGrpScale[0], 1.0);
             EXPECT_EQ(d.Jikukaku, 7.0); // "hk" with n >= 2 is the axis angle
             EXPECT_EQ(d.RGB[0], 0);
             EXPECT_EQ(d.EntLine[0].y1, 2.0);
         }},
        // A five-field circle (three values and a trailing blank) fits no row.
        {{u"ci 1 2 3 ", u"ci 1 2 3 4", u"ci 1 2 3 4 5", u"ci 1 2 3 4 5 6", u"sl 1 2 3 4 5 6 7", u"sl 1 2 3 4 5",
          u"pt 1 2 3 4", u"BL 1 2", u"ch 1 2 3 4"},
         [](TJGdata& d, Access::Working&) { EXPECT_EQ(d.EntN, 0); }},
        {{u"ci 1 2 3"}, [](TJGdata& d, Access::Working&) { EXPECT_EQ(d.EntCircN, 1); }},
        {{u"ci 1 2 3 4 5 6 7 8 9"}, [](TJGdata& d, Access::Working&) { EXPECT_EQ(d.EntArcN, 1); }},
        // Keywords are compared exactly and case-sensitively.
        {{u"HK 5", u"Z1", u"z6", u"z1x", u"zz1", u"ci", u"PL", u"hp", u"file"},
         [](TJGdata& d, Access::Working& p) {
             EXPECT_EQ(d.Jikukaku, 0.0);
             EXPECT_EQ(p.Attr, 0);
             EXPECT_EQ(p.CrvNo, 0);
             EXPECT_EQ(d.EntN, 0);
             EXPECT_TRUE(d.ZumenFile.empty());
         }},
        // "file=" anywhere in the first field; the name starts after the first five characters.
        {{u"xfile=abc"}, [](TJGdata& d, Access::Working&) { EXPECT_EQ(d.ZumenFile, u"=abc"); }},
        {{u"file=C:\\a b\\c.jww"}, [](TJGdata& d, Access::Working&) { EXPECT_EQ(d.ZumenFile, u"C:\\a b\\c.jww"); }},
        {{u"file=x", u"file="}, [](TJGdata& d, Access::Working&) { EXPECT_TRUE(d.ZumenFile.empty()); }},
        // "hp" needs three fields; "hhp" is not an "hp" record.
        {{u"hp5 1", u"hhp7 1 2"},
         [](TJGdata& d, Access::Working& p) {
             EXPECT_EQ(d.IPointN, 0);
             EXPECT_EQ(p.IPNo, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.lines.front()));
        TJGdata d;
        // Taken before any line is read and looked at afterwards. It refers to the live state and
        // is no snapshot, which is also why other tests can set values through it before they
        // parse.
        auto p = Access::working(d);
        for (auto line : c.lines)
            Access::ParseTempLine(d, line);
        c.check(d, p);
        // Runs for the cases without entities too; there it shows that the lists and the index are
        // both empty.
        expectIndexConsistent(d);
    }
}

// ---- Header records ----

TEST(ReaderHeader, RecordsSetTheHeaderFields)
{
    TJGdata d;
    // The bare "hk" after "hk 30" has no value and must leave the 30 in place. The fifth number of
    // "hn" is surplus and is ignored.
    feed(d, {u"hk 30", u"hk", u"hzs 420 297.5", u"hn 10 20 400 280 99", u"bz"});
    EXPECT_EQ(d.Jikukaku, 30.0);
    EXPECT_EQ(d.ZumenXsize, 420.0);
    EXPECT_EQ(d.ZumenYsize, 297.5);
    EXPECT_EQ(d.AreaX1, 10.0);
    EXPECT_EQ(d.AreaY1, 20.0);
    EXPECT_EQ(d.AreaX2, 400.0);
    EXPECT_EQ(d.AreaY2, 280.0);
    EXPECT_TRUE(d.Zusun);

    // Fifteen scales are too few and change nothing.
    feed(d, {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"});
    for (double s : d.LGrpScale)
        EXPECT_EQ(s, 1.0);
    // Sixteen values are needed, but they need not all be numbers: "bad" is the sixteenth and
    // fills the last slot with 0, and 99 has no slot left.
    feed(d, {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 bad 99"});
    EXPECT_EQ(d.LGrpScale[0], 1.0);
    EXPECT_EQ(d.LGrpScale[14], 15.0);
    EXPECT_EQ(d.LGrpScale[15], 0.0); // a malformed number reads as 0

    // The ten values go to the slots 1 to 10, not 0 to 9, as the style numbers count from 1. "$A"
    // is hexadecimal and gives 10. The "hch" line has one value too few, so the height of style 1
    // keeps its default of 3.
    feed(d, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hcc 1 2 3 4 5 6 7 8 9 $A", u"hch 9 9 9 9 9 9 9 9 9"});
    EXPECT_EQ(d.Mojisyu[1].W, 1.0);
    EXPECT_EQ(d.Mojisyu[10].W, 10.0);
    EXPECT_EQ(d.Mojisyu[10].C, 10);
    EXPECT_EQ(d.Mojisyu[1].H, 3.0); // nine values are too few
}

TEST(ReaderHeader, ColourValuesFillTheTableFromTheFirstSlot)
{
    TJGdata d;
    feed(d, {u"hrgb 1 2 3 4 5 6 7"}); // seven values are too few
    EXPECT_EQ(d.RGB[0], 0);
    // The number of fields decides whether the record is taken, not their content. The ninth value
    // "x" reads as 0 but keeps its place, so the 10 after it still lands in slot 9.
    feed(d, {u"hrgb 1 2 3 4 5 6 7 8 x 10"});
    EXPECT_EQ(d.RGB[0], 1);
    EXPECT_EQ(d.RGB[7], 8);
    EXPECT_EQ(d.RGB[8], 0);
    EXPECT_EQ(d.RGB[9], 10);
    EXPECT_EQ(d.RGB[10], 0);

    // More values than slots: the surplus is dropped.
    std::u16string line = u"hrgb";
    // Slot k takes value k + 1, so slot 355 ends with 356. The tokenizer already stops at 400
    // fields, so 399 of these 500 values reach the record.
    for (int k = 1; k <= 500; ++k) {
        line += u' ';
        jww::AppendIntText(line, k);
    }
    feed(d, {line});
    EXPECT_EQ(d.RGB[0], 1);
    EXPECT_EQ(d.RGB[355], 356);
}

// ---- Attribute records ----

TEST(ReaderAttributes, LayerGroupsAndLayers)
{
    TJGdata d;
    auto p = Access::working(d);
    // The character behind "lg" is a hexadecimal digit in either case, so "lgA" selects group 10
    // and the "lgb" further on group 11. The second field is the state of that group.
    feed(d, {u"lgA 2"});
    EXPECT_EQ(p.LGrp, 10);
    EXPECT_EQ(d.LGrpStat[10], 2);
    EXPECT_EQ(d.CurLGrp, 10);
    EXPECT_FALSE(p.FlgLGrp);

    // The names go to whatever group and layer are current: "lgnbase" follows "lgb" and names
    // group 11, and "lyn" follows "lyf" and names layer 15 of that group. "lgZ1" has no valid
    // digit and "lg 6" none at all, so both select group 0, whose state becomes 5 and then 6.
    feed(d, {u"lgb 3", u"lgnbase", u"lyf 4", u"lyn east wing", u"lgZ1 5", u"lg 6", u"ly"});
    EXPECT_EQ(d.LGrpStat[11], 3);
    EXPECT_EQ(d.LGrpName[11], u"base");
    // The layer tables are flat with 16 layers to a group, so layer 15 of group 11 sits at 11 * 16
    // + 15 = 191.
    EXPECT_EQ(d.LayStat[11 * 16 + 15], 4);
    // The keyword stands alone in its field here, so the rest of it is empty and the first word is
    // joined to it by a blank. That blank becomes the start of the name.
    EXPECT_EQ(d.LayName[11 * 16 + 15], u" east wing");
    EXPECT_EQ(d.CurLGrp, 10); // only the first record gives the host's value
    EXPECT_EQ(d.CurLay, 15);
    EXPECT_EQ(p.LGrp, 0); // not a hexadecimal digit, and a missing one
    EXPECT_EQ(p.Lay, 0);
    EXPECT_EQ(d.LGrpStat[0], 6);

    // Several blanks between words of a name become one.
    feed(d, {u"lgn  two   words  "});
    // The fields are "lgn", "two", "words" and an empty one opened by the blanks at the end.
    // Joined by single blanks they give a name with one blank at each end.
    EXPECT_EQ(d.LGrpName[0], u" two words ");
    feed(d, {u"lgn\"  quoted  name"});
    EXPECT_EQ(d.LGrpName[0], u"  quoted  name");
}

TEST(ReaderAttributes, FirstRecordsGiveTheHostsWritingAttributes)
{
    // Two sets of values are kept apart. The working values follow each record, while the host's
    // values, whose names start with Cur, are taken from the first record of each type and then
    // left alone; the flags remember whether that has happened.
    TJGdata d;
    auto p = Access::working(d);
    feed(d, {u"lc5 255", u"lc7", u"lt3", u"lt4", u"lw2", u"lw9", u"cn0 3 4 0.5 6", u"cn2", u"cn\"$ＭＳ 明朝",
             u"cn$Other", u"pn3", u"cc7"});
    EXPECT_EQ(d.CurCol, 5);
    EXPECT_EQ(p.Col, 7);
    EXPECT_EQ(p.SlCol, 0); // the second field counts only for colour 10
    EXPECT_EQ(d.CurLtp, 3);
    EXPECT_EQ(p.Ltp, 4);
    EXPECT_EQ(d.CurWid, 2);
    EXPECT_EQ(p.Wid, 9);
    EXPECT_TRUE(d.WidF);
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 3.0);
    EXPECT_EQ(d.CurMjsH, 4.0);
    EXPECT_EQ(d.CurMjsD, 0.5);
    EXPECT_EQ(d.CurMjsC, 6);
    EXPECT_EQ(p.Mjs, 2);
    EXPECT_EQ(p.MjsW, 3.0); // style 0's values stay for later
    EXPECT_EQ(p.MjsC, 6);
    // In the quoted form the tokenizer drops the mark but keeps the blank inside the font name.
    // The recogniser sees "cn$" in both spellings.
    EXPECT_EQ(d.CurFont, u"ＭＳ 明朝");
    EXPECT_EQ(p.Font, u"Other");
    EXPECT_EQ(p.PtCol, 3);
    EXPECT_EQ(p.Mbs, 7);
    // No "lg" or "ly" record was read, so these two flags are still set, while the four types
    // checked below have each had their first record.
    for (bool flag : {p.FlgLGrp, p.FlgLay})
        EXPECT_TRUE(flag);
    for (bool flag : {p.FlgCol, p.FlgLtp, p.FlgWid, p.FlgMjs})
        EXPECT_FALSE(flag);

    feed(d, {u"lc10 255"});
    EXPECT_EQ(p.Col, 10);
    // Colour 10 is the one that takes its second field as the colour value for solids. Without a
    // second field, as in the next feed, the value from before stays.
    EXPECT_EQ(p.SlCol, 255);
    feed(d, {u"lc10"});
    EXPECT_EQ(p.SlCol, 255);
}

TEST(ReaderAttributes, StyleZeroNeedsItsFourValues)
{
    TJGdata d;
    auto p = Access::working(d);
    // One value short: the style number is taken, but the sizes keep their default of 2. The
    // record still counts as the first, so the complete one after it reaches the working values
    // only.
    feed(d, {u"cn0 3 4 0.5"});
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(p.MjsW, 2.0);
    feed(d, {u"cn0 3 4 0.5 6"});
    EXPECT_EQ(d.CurMjsW, 2.0); // the host's value was taken by the first record
    EXPECT_EQ(p.MjsW, 3.0);
    // Only style 0 carries its own sizes. Style 4 changes the number, and its four extra values
    // must not overwrite what style 0 left behind.
    feed(d, {u"cn4 7 7 7 7"});
    EXPECT_EQ(p.MjsW, 3.0);
    EXPECT_EQ(p.Mjs, 4);
}

TEST(ReaderAttributes, TextCodeAndAttributeBits)
{
    struct Case {
        std::u16string_view line;
        int mbs;
    };
    // Only the first character behind the keyword counts, and only 0 to 8 are accepted: "cc37"
    // gives 3, while "cc9", "cc-1" and a missing digit give 0.
    for (const Case& c : {Case{u"cc0", 0}, Case{u"cc8", 8}, Case{u"cc9", 0}, Case{u"cc", 0}, Case{u"cc-1", 0},
                          Case{u"cc37", 3}, Case{u"ccA", 0}}) {
        SCOPED_TRACE(Utf8(c.line));
        TJGdata d;
        auto p = Access::working(d);
        // Starts from a value that no case expects, so a result of 0 must come from the record and
        // cannot be the default.
        p.Mbs = 5;
        Access::ParseTempLine(d, c.line);
        EXPECT_EQ(p.Mbs, c.mbs);
    }

    TJGdata d;
    auto p = Access::working(d);
    feed(d, {u"z1", u"z1", u"z5"});
    // Each "z" record sets one bit: "z1" gives 1 and "z5" gives 16, together 17. The second "z1"
    // sets the same bit again; added up, the sum would be 18. Records 2, 3 and 4 then add 2, 4 and
    // 8 for 31.
    EXPECT_EQ(p.Attr, 17);
    feed(d, {u"z2", u"z3", u"z4", u"z4"});
    EXPECT_EQ(p.Attr, 31);
}

// A working layer group or layer outside the tables (possible after the
// entity builder's setters) writes no table entry.
TEST(ReaderAttributes, WorkingLayerOutsideTheTablesWritesNothing)
{
    // The last two are the ends of the int range, where group * 16 + layer does not fit an int.
    // The group therefore has to be tested before an index is made of it. The smallest int is
    // written as a difference because 0x80000000 would be unsigned.
    for (int lgrp : {-1, 16, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        SCOPED_TRACE(lgrp);
        TJGdata d;
        auto p = Access::working(d);
        p.LGrp = lgrp;
        feed(d, {u"lgnX", u"lynY", u"ly1 5"});
        // The "ly" record still takes effect on the working layer and on the host's value. Only
        // the entry in the state table is left out.
        EXPECT_EQ(p.Lay, 1);
        EXPECT_EQ(d.CurLay, 1);
        for (const auto& name : d.LGrpName)
            EXPECT_TRUE(name.empty());
        for (const auto& name : d.LayName)
            EXPECT_TRUE(name.empty());
        for (int s : d.LayStat)
            EXPECT_EQ(s, 0);
        // The tables must not have grown to make room for the odd index either.
        EXPECT_EQ(d.LGrpName.size(), 16u);
        EXPECT_EQ(d.LayStat.size(), 256u);
    }
    TJGdata d;
    auto p = Access::working(d);
    // Layer 16 of group 0 would be entry 16, which lies inside the table of 256 but belongs to
    // layer 0 of group 1. A check against the table size alone would let this name through, so the
    // layer needs a range of its own.
    p.Lay = 16;
    feed(d, {u"lynY"});
    for (const auto& name : d.LayName)
        EXPECT_TRUE(name.empty());
}

// ---- State records ----

TEST(ReaderState, IndicatedPoints)
{
    struct Case {
        std::u16string_view line;
        int k; // 0: ignored
        double x, y;
        int sta;
    };
    // The marker behind the number sets the state: none gives 0, "-" gives 1, "ln" 2, "ci" 3 and
    // "ch" 4. Only the numbers 1 to 99 have an entry; the others, the overlong one included, leave
    // both the table and the count alone.
    const Case cases[] = {
        {u"hp5ln 10 20", 5, 10, 20, 2},
        {u"hp7 1.5 -2", 7, 1.5, -2, 0},
        {u"hp8- 1 2", 8, 1, 2, 1},
        {u"hp9ci 1 2", 9, 1, 2, 3},
        {u"hp10ch 1 2 3", 10, 1, 2, 4},
        {u"hp99 1 2", 99, 1, 2, 0},
        {u"hp$A 3 4", 10, 3, 4, 0},
        {u"hp100 1 2", 0, 0, 0, 0},
        {u"hp0 1 2", 0, 0, 0, 0},
        {u"hp-1 1 2", 0, 0, 0, 0},
        {u"hp 1 2", 0, 0, 0, 0},
        {u"hp99999999999 1 2", 0, 0, 0, 0},
        // Both markers: the later one cuts the number short, here to "3-".
        {u"hp3-ln 1 2", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.line));
        TJGdata d;
        Access::ParseTempLine(d, c.line);
        if (c.k == 0) {
            EXPECT_EQ(d.IPointN, 0);
            // Looks at the whole table, because a number out of range could also have been written
            // to a wrong entry.
            for (const auto& ip : d.IPoints)
                EXPECT_FALSE(ip.flg);
            continue;
        }
        EXPECT_EQ(d.IPointN, 1);
        const TJwwIndPoint& ip = d.IPoints[static_cast<std::size_t>(c.k)];
        EXPECT_TRUE(ip.flg);
        EXPECT_EQ(ip.x, c.x);
        EXPECT_EQ(ip.y, c.y);
        EXPECT_EQ(ip.sta, c.sta);
    }

    // A number given twice overwrites its entry and counts twice.
    TJGdata d;
    feed(d, {u"hp5 1 2", u"hp5ch 3 4"});
    EXPECT_EQ(d.IPointN, 2);
    EXPECT_EQ(d.IPoints[5].x, 3.0);
    EXPECT_EQ(d.IPoints[5].sta, 4);
}

TEST(ReaderState, IndicatedPointOfTheNextEntity)
{
    struct Case {
        std::u16string_view line;
        int ipno;
    };
    // Here the number is only remembered and indexes no table, so 500 and -3 pass as they are,
    // unlike with "hp". A missing number, or one with something unreadable left behind it, gives
    // 0, as "hhp5x" and "hhp6lnci" show.
    for (const Case& c : {Case{u"hhp12ci", 12}, Case{u"hhp7", 7}, Case{u"hhp3ln", 3}, Case{u"hhp4ch 1 2", 4},
                          Case{u"hhp", 0}, Case{u"hhpci", 0}, Case{u"hhp$1F", 31}, Case{u"hhp500", 500},
                          Case{u"hhp-3", -3}, Case{u"hhp5x", 0}, Case{u"hhp6lnci", 0}}) {
        SCOPED_TRACE(Utf8(c.line));
        TJGdata d;
        auto p = Access::working(d);
        // Set beforehand so that the zeros in the table prove that the record resets the number.
        p.IPNo = 99;
        Access::ParseTempLine(d, c.line);
        EXPECT_EQ(p.IPNo, c.ipno);
    }
}

// ---- Entity records ----

TEST(ReaderEntities, PolylinesNumberTheirLines)
{
    TJGdata d;
    // "pl" opens polyline 1, the three lines after it carry that number, and "#" closes it. The
    // fourth line then gets 0, the number for a line outside any polyline.
    feed(d, {u"pl", u"0 0 1 0", u"1 0 1 1", u"1 1 0 1", u"#", u"0 1 0 0"});
    ASSERT_EQ(d.EntLineN, 4);
    EXPECT_EQ(d.EntN, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d.EntNo[static_cast<std::size_t>(k)].yn, static_cast<int>(TJwwEntKind::Line));
        EXPECT_EQ(d.EntNo[static_cast<std::size_t>(k)].no, k);
    }
    EXPECT_EQ(d.EntLine[0].CrvNo, 1);
    EXPECT_EQ(d.EntLine[2].CrvNo, 1);
    EXPECT_EQ(d.EntLine[3].CrvNo, 0);
    EXPECT_EQ(d.EntLine[1].x1, 1.0);
    EXPECT_EQ(d.EntLine[1].y2, 1.0);

    // The next polyline is number 2, whatever came between.
    feed(d, {u"5 5 6 6", u"pl", u"0 0 1 1", u"lc2", u"1 1 2 2"});
    // Entry 4 is the loose line read before "pl", so entry 5 is the first line of the second
    // polyline.
    EXPECT_EQ(d.EntLine[5].CrvNo, 2);
    EXPECT_EQ(d.EntLine[6].CrvNo, 0); // an attribute record ends it

    // Names, attribute bits, indicated points and header records leave it open;
    // entities, attributes, "msg" and "#" close it.
    auto p = Access::working(d);
    // "pl" is given again before each record, so that each one is shown to close the polyline
    // without help from the one before it.
    for (std::u16string_view closer : {u"lg1", u"ly1", u"lc1", u"lt1", u"lw1", u"cn$F", u"cn1", u"cc1", u"pn1", u"msg",
                                       u"#", u"ci 0 0 1", u"pt 1 1", u"sl 0 0 1 1"}) {
        SCOPED_TRACE(Utf8(closer));
        feed(d, {u"pl"});
        Access::ParseTempLine(d, closer);
        EXPECT_FALSE(p.CrvFl);
    }
    // "pt 1 2 3 4" is here on purpose: with five fields it fits no row and makes no entity, so it
    // must not close anything. The plain line "1 2 3 4" does make an entity, but one that belongs
    // to the polyline.
    for (std::u16string_view keeper :
         {u"lgnA", u"lynB", u"z1", u"z5", u"hp1 1 1", u"hhp2", u"hk 5", u"1 2 3 4", u"unknown", u"pt 1 2 3 4"}) {
        SCOPED_TRACE(Utf8(keeper));
        feed(d, {u"pl"});
        Access::ParseTempLine(d, keeper);
        EXPECT_TRUE(p.CrvFl);
    }
    expectIndexConsistent(d);
}

// Lines of four numbers are read in place, without the tokenizer; whatever
// their shape, the result must be what tokenizing and the real grammar give:
// a line record only for exactly four fields, invalid numbers read as 0.
TEST(ReaderEntities, LinesOfNumbersReadAsTheTokenizerSplitsThem)
{
    // The first five are well-formed numbers and are drawn more often further down. The others are
    // cut short, overlong, out of range, or contain marks and wide characters, so that the quick
    // reading has to give up or agree.
    const char16_t* const tokens[] = {u"1",
                                      u"-2.5",
                                      u"+.5",
                                      u"1e3",
                                      u"2E-2",
                                      u"1e",
                                      u"-",
                                      u".",
                                      u"5.",
                                      u"007",
                                      u"12a",
                                      u"1,5",
                                      u"1\"2",
                                      u"3=4",
                                      u"1.2.3",
                                      u"1e+",
                                      u"-0",
                                      u"1e400",
                                      u"12345678901234567890123",
                                      u"\x01\x37",
                                      u"12.5\x8031",
                                      u"\x8031",
                                      u"3\xFF10",
                                      u"1234567.1234567",
                                      u"12345678.5"};
    const char16_t* const separators[] = {u" ", u"\t", u"  ", u" \t"};
    std::mt19937 rng(5);
    for (int i = 0; i < 5000; ++i) {
        std::u16string line;
        if (rng() % 4 == 0)
            line += separators[rng() % std::size(separators)];
        // Three to five tokens, since a separator at the end counts as well: "1 2 3 " has four
        // fields, the last one empty, and is still a line whose last coordinate is 0.
        const int count = 3 + static_cast<int>(rng() % 3);
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                line += separators[rng() % std::size(separators)];
            line += tokens[rng() % (rng() % 3 == 0 ? std::size(tokens) : 5)];
        }
        if (rng() % 4 == 0)
            line += separators[rng() % std::size(separators)];

        TJGdata expected;
        jww::detail::TempReader e{expected};
        const int n = e.tokenizeLine(line);
        // Repeats the recogniser's choice: exactly four fields, no "file=" in the first, and no
        // first letter that starts a keyword. The count is tested first because a line with more
        // than one field cannot have an empty first field, which makes reading its first character
        // valid.
        const bool isLine = n == 4 && e.field(0).find(u"file=") == std::u16string_view::npos &&
                            std::u16string_view(u"#Bbchlmpsz").find(e.field(0)[0]) == std::u16string_view::npos;
        double v[4] = {};
        for (int k = 0; isLine && k < 4; ++k)
            v[k] = StrToDblSafe(e.field(k));

        TJGdata d;
        feed(d, {line});
        SCOPED_TRACE(Utf8(line));
        ASSERT_EQ(d.EntLineN, isLine ? 1 : 0);
        if (isLine) {
            const TJwwEntLine& got = d.EntLine[0];
            // Compares the bytes and not the values, as == would take -0 and 0 for the same; "-0"
            // is among the tokens.
            EXPECT_EQ(std::memcmp(&got.x1, &v[0], sizeof(double)), 0) << got.x1 << " " << v[0];
            EXPECT_EQ(std::memcmp(&got.y1, &v[1], sizeof(double)), 0) << got.y1 << " " << v[1];
            EXPECT_EQ(std::memcmp(&got.x2, &v[2], sizeof(double)), 0) << got.x2 << " " << v[2];
            EXPECT_EQ(std::memcmp(&got.y2, &v[3], sizeof(double)), 0) << got.y2 << " " << v[3];
        }
    }
}

namespace {

// Every field of every entity, numbers bit for bit, and the numbers of the
// header records.
std::string recordsOf(const TJGdata& d)
{
    FieldText text([](std::string_view) { return true; }, FieldText::Reals::Exact);
    std::string out;
    d.ForEachEntity(
        [&](TJwwEntKind kind, const auto& e) { out += std::to_string(static_cast<int>(kind)) + text.of(e) + '\n'; });
    // "hk", "hzs" and "hn" make no entity, so without these numbers a wrong reading of them would
    // go unseen. They are written as bit patterns, which keeps even -0 apart from 0.
    for (double v : {d.Jikukaku, d.ZumenXsize, d.ZumenYsize, d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2})
        out += std::to_string(std::bit_cast<std::uint64_t>(v)) + ' ';
    return out;
}

} // namespace

// Lines of a keyword and numbers are split and their numbers read in one
// pass; they must read as the general tokenizer reads them. The same line
// with a control code at its end, which the tokenizer drops, takes the
// general path and gives the reference.
TEST(ReaderEntities, KeywordAndNumbersReadAsTheTokenizerSplitsThem)
{
    // Next to real keywords stand near misses such as "ci1" and "zz", and keywords whose lines end
    // in a text, such as "ch" and "BL". The quick path has to leave alone, or read alike, what is
    // not simply a keyword with numbers.
    const char16_t* const keywords[] = {u"ci", u"pt",  u"sl", u"sc", u"se",  u"so", u"sg", u"BL",
                                        u"hk", u"hzs", u"hn", u"zz", u"ci1", u"ch", u"cs", u"c2"};
    const char16_t* const tokens[] = {
        u"1",      u"-2.5", u"+.5", u"1e3", u"0",   u"100",   u"7",    u"-0.25", u"\"a b", u"\"",
        u"\"x\ty", u"1e",   u".",   u"12a", u"$1F", u"1e400", u"1\"2", u"-",     u"3.",    u"12345678901234567890"};
    const char16_t* const separators[] = {u" ", u"\t", u"  "};
    std::mt19937 rng(8);
    for (int i = 0; i < 4000; ++i) {
        std::u16string line;
        if (rng() % 5 == 0)
            line += u' ';
        line += keywords[rng() % std::size(keywords)];
        const int count = static_cast<int>(rng() % 11);
        for (int k = 0; k < count; ++k) {
            line += separators[rng() % std::size(separators)];
            // Three times out of four the draw is limited to the first ten tokens, eight plain
            // numbers and two that open a text. Most lines then have a shape that a record
            // accepts.
            line += tokens[rng() % (rng() % 4 == 0 ? std::size(tokens) : 10)];
        }
        if (rng() % 6 == 0)
            line += u' ';
        TJGdata fast, general;
        feed(fast, {line});
        feed(general, {line + u"\x01"});
        SCOPED_TRACE(Utf8(line));
        ASSERT_EQ(recordsOf(fast), recordsOf(general));
    }
}

TEST(ReaderEntities, DimensionTakesTheLineReadAhead)
{
    TJGdata d;
    auto p = Access::working(d);
    // The order of the records matters here. What stands before the line, such as colour 3 and
    // "z2", goes to the dimension line; what stands between the line and "cs", that is colour 6,
    // "z1" and "hhp9", goes to the dimension and its text.
    feed(d, {u"lg1", u"ly2", u"lc3", u"lt4", u"lw5", u"cn4", u"cc1", u"cn$Font", u"msg", u"z2", u"0 -20 400 -20",
             u"lc6", u"z1", u"hhp9", u"cs 190 -25 1 0 \"400 mm"});
    // After "msg" a line is held back in EntSunLine and does not enter the list of lines. Only the
    // "cs" that follows makes an entity of it, so the index has one entry and not two.
    EXPECT_EQ(d.EntLineN, 0);
    ASSERT_EQ(d.EntDimN, 1);
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0].yn, static_cast<int>(TJwwEntKind::Dim));
    EXPECT_EQ(d.EntNo[0].no, 0);
    const TJwwEntDim& dim = d.EntDim[0];
    expectAttr(dim.att, 9, 1, 2, 6, 4, 5, 1);
    expectAttr(dim.lin.att, 0, 1, 2, 3, 4, 5, 2);
    EXPECT_EQ(dim.lin.CrvNo, 0);
    EXPECT_EQ(dim.lin.x1, 0.0);
    EXPECT_EQ(dim.lin.y1, -20.0);
    EXPECT_EQ(dim.lin.x2, 400.0);
    EXPECT_EQ(dim.lin.y2, -20.0);
    // The text takes its colour from style 4 in the style table and not from the working colour 6,
    // which the dimension itself has. The rest of its attributes agree with the dimension's.
    expectAttr(dim.txt.att, 9, 1, 2, d.Mojisyu[4].C, 4, 5, 1);
    EXPECT_EQ(dim.txt.no, 2);
    EXPECT_EQ(dim.txt.cn, 4);
    EXPECT_EQ(dim.txt.cc, 1);
    EXPECT_EQ(dim.txt.mw, d.Mojisyu[4].W);
    EXPECT_EQ(dim.txt.fo, u"Font");
    EXPECT_EQ(dim.txt.x1, 190.0);
    EXPECT_EQ(dim.txt.y1, -25.0);
    EXPECT_EQ(dim.txt.x2, 1.0);
    EXPECT_EQ(dim.txt.y2, 0.0);
    EXPECT_EQ(dim.txt.st, u"400 mm");
    // The held line is copied into the dimension and stays where it was, so a later dimension
    // without a line of its own can use it again.
    EXPECT_EQ(d.EntSunLine.y1, -20.0);
    EXPECT_FALSE(p.DimFl);
    EXPECT_EQ(p.Attr, 0);
    EXPECT_EQ(p.IPNo, 0);

    // The next "cs" needs its own "msg": without it, it is a text of kind 2.
    feed(d, {u"cs 1 2 3 4 x"});
    EXPECT_EQ(d.EntDimN, 1);
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].no, 2);
}

TEST(ReaderEntities, DimensionEdgeCases)
{
    {
        // Another text ends the dimension; its line is not stored.
        TJGdata d;
        auto p = Access::working(d);
        feed(d, {u"msg", u"0 0 5 0", u"ch 1 2 3 4 t"});
        EXPECT_EQ(d.EntLineN, 0);
        EXPECT_EQ(d.EntDimN, 0);
        ASSERT_EQ(d.EntTextN, 1);
        EXPECT_EQ(d.EntText[0].no, 0);
        EXPECT_FALSE(p.DimFl);
    }
    {
        // No line between "msg" and "cs": the default dimension line.
        TJGdata d;
        feed(d, {u"msg", u"cs 1 2 3 4 t"});
        ASSERT_EQ(d.EntDimN, 1);
        // Nothing has been read into the held line yet, so its initial values show through: colour
        // 1, line type 1, and an end point at x = 1.
        expectAttr(d.EntDim[0].lin.att, 0, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(d.EntDim[0].lin.x2, 1.0);
        // ... or the last one read.
        feed(d, {u"msg", u"7 8 9 10", u"#", u"msg", u"cs 1 2 3 4 t"});
        // The "#" closes the second "msg" before any text came, but it does not clear the held
        // line. The third "msg" therefore finds 7 8 9 10 there.
        ASSERT_EQ(d.EntDimN, 2);
        EXPECT_EQ(d.EntDim[1].lin.x1, 7.0);
        EXPECT_EQ(d.EntDim[1].lin.y2, 10.0);
    }
    {
        // Of two lines the later is the dimension line; "pl" ends the dimension.
        TJGdata d;
        feed(d, {u"msg", u"1 1 1 1", u"2 2 2 2", u"cs 1 2 3 4 t", u"msg", u"pl", u"3 3 3 3", u"cs 1 2 3 4 t"});
        ASSERT_EQ(d.EntDimN, 1);
        EXPECT_EQ(d.EntDim[0].lin.x1, 2.0);
        // "pl" closes the second dimension, so 3 3 3 3 is stored as a line of polyline 1 instead
        // of being held back, and the last "cs" becomes an ordinary text.
        ASSERT_EQ(d.EntLineN, 1);
        EXPECT_EQ(d.EntLine[0].CrvNo, 1);
        EXPECT_EQ(d.EntTextN, 1);
    }
}

TEST(ReaderEntities, SolidsReduceCoincidentCorners)
{
    struct Case {
        std::u16string_view line;
        TJwwEntKind kind;
        std::vector<double> xy;
    };
    // Corners that coincide are dropped and the kind follows from what is left. In "sl 0 0 1 0 1 1
    // 0 0" the fourth corner equals the first, so three remain. The three-point form is reduced
    // less: "sl 0 0 3 3 0 0" returns to its first corner and still stays a three-corner solid.
    const Case cases[] = {
        {u"sl 1 2 3 4", K::Sld2, {1, 2, 3, 4}},
        {u"sl 1 1 1 1", K::Sld2, {1, 1, 1, 1}}, // stored as read
        // Three points.
        {u"sl 0 0 0 0 3 3", K::Sld2, {0, 0, 3, 3}},
        {u"sl 0 0 3 3 3 3", K::Sld2, {0, 0, 3, 3}},
        {u"sl 0 0 3 3 0 0", K::Sld3, {0, 0, 3, 3, 0, 0}},
        {u"sl 0 0 3 0 3 3", K::Sld3, {0, 0, 3, 0, 3, 3}},
        // Four points, rule by rule.
        {u"sl 1 1 1 1 1 1 1 1", K::Sld2, {1, 1, 1, 1}},
        {u"sl 0 0 0 0 0 0 5 6", K::Sld2, {0, 0, 5, 6}},
        {u"sl 0 0 5 6 5 6 5 6", K::Sld2, {0, 0, 5, 6}},
        {u"sl 1 1 1 1 6 7 6 7", K::Sld2, {1, 1, 6, 7}},
        {u"sl 0 0 1 0 1 1 0 0", K::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1 1 0", K::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1 1 1", K::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 0 0 2 2", K::Sld3, {0, 0, 1, 0, 2, 2}},
        {u"sl 0 0 1 0 1 0 2 2", K::Sld3, {0, 0, 1, 0, 2, 2}},
        {u"sl 0 0 0 0 1 0 1 1", K::Sld3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1 0 1", K::Sld4, {0, 0, 1, 0, 1, 1, 0, 1}},
        {u"sl 0 0 1 0 1 1 0 1 extra", K::Sld4, {0, 0, 1, 0, 1, 1, 0, 1}},
        // The tolerance is 1e-12 in each coordinate, inclusive.
        {u"sl 0 0 5e-13 5e-13 3 3", K::Sld2, {0, 0, 3, 3}},
        {u"sl 0 0 1e-12 -1e-12 3 3", K::Sld2, {0, 0, 3, 3}},
        {u"sl 0 0 2e-12 0 3 3", K::Sld3, {0, 0, 2e-12, 0, 3, 3}},
        {u"sl 0 0 0 2e-12 3 3", K::Sld3, {0, 0, 0, 2e-12, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.line));
        TJGdata d;
        auto p = Access::working(d);
        // Set directly, without an "lc10" record. The value has to reach the stored solid
        // whichever of the three lists it ends up in.
        p.SlCol = 0xFF00;
        Access::ParseTempLine(d, c.line);
        ASSERT_EQ(d.EntN, 1);
        EXPECT_EQ(d.EntNo[0].yn, static_cast<int>(c.kind));
        EXPECT_EQ(d.EntNo[0].no, 0);
        std::vector<double> got;
        int color = -1;
        if (c.kind == TJwwEntKind::Sld2) {
            const auto& s = d.EntSld2.at(0);
            got = {s.x1, s.y1, s.x2, s.y2};
            color = s.Color;
        } else if (c.kind == TJwwEntKind::Sld3) {
            const auto& s = d.EntSld3.at(0);
            got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
            color = s.Color;
        } else {
            const auto& s = d.EntSld4.at(0);
            got = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
            color = s.Color;
        }
        // An exact comparison, which also fixes which of two coincident corners survives: the
        // first one. From "sl 0 0 5e-13 5e-13 3 3" the corner 0 0 must remain and not 5e-13 5e-13.
        EXPECT_EQ(got, c.xy);
        EXPECT_EQ(color, 0xFF00);
        EXPECT_EQ(countOf(d, static_cast<int>(c.kind)), 1);
    }
}

TEST(ReaderEntities, EveryEntityClearsTheStateAndTheLineOnlyTwoOfIt)
{
    struct Case {
        std::u16string_view line;
        TJwwEntKind kind;
    };
    // "cs" is listed as a dimension because the loop opens one before it parses the line. With no
    // dimension open, the same line would be a text.
    const Case cases[] = {
        {u"ci 1 2 3", K::Circ},
        {u"ci 1 2 3 4 5 6 7", K::Arc},
        {u"ch 1 2 3 4 x", K::Text},
        {u"cs 1 2 3 4 x", K::Dim},
        {u"pt 1 2", K::Pnt},
        {u"pt 1 2 3 4 5", K::Mark},
        {u"BL 1 2 b", K::Blk},
        {u"sl 1 2 3 4", K::Sld2},
        {u"sl 1 2 3 4 5 6", K::Sld3},
        {u"sl 0 0 1 0 1 1 0 1", K::Sld4},
        {u"sc 1 2 3 4 5 6 7 8", K::SldC},
        {u"se 1 2 3 4 5 6 7 8", K::SldE},
        {u"so 1 2 3 4 5 6 7 8", K::SldO},
        {u"sg 1 2 3 4 5 6 7 8", K::SldG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.line));
        TJGdata d;
        auto p = Access::working(d);
        feed(d, {u"z1", u"z3", u"hhp7ci"});
        // Both flags are set by hand, as no sequence of lines can do it: "msg" closes an open
        // polyline and "pl" closes an open dimension. One entity then has to clear both at once.
        p.CrvFl = true;
        p.DimFl = true;
        Access::ParseTempLine(d, c.line);
        ASSERT_EQ(d.EntN, 1);
        EXPECT_EQ(d.EntNo[0].yn, static_cast<int>(c.kind));
        // "z1" and "z3" set the bits 1 and 4, hence 5. Entity and state are checked together: the
        // values must have moved into the entity before they were cleared.
        EXPECT_EQ(attOf(d, 0).Attr, 5);
        EXPECT_EQ(attOf(d, 0).IPNo, 7);
        EXPECT_EQ(p.Attr, 0);
        EXPECT_EQ(p.IPNo, 0);
        EXPECT_FALSE(p.CrvFl);
        EXPECT_FALSE(p.DimFl);
        // The next entity has neither.
        Access::ParseTempLine(d, u"ci 0 0 1");
        EXPECT_EQ(attOf(d, 1).Attr, 0);
        EXPECT_EQ(attOf(d, 1).IPNo, 0);
    }

    // A line, and a dimension line, clear the bits and the point but leave
    // the polyline or dimension open.
    TJGdata d;
    auto p = Access::working(d);
    feed(d, {u"pl", u"z1", u"hhp7", u"1 2 3 4"});
    ASSERT_EQ(d.EntLineN, 1);
    expectAttr(d.EntLine[0].att, 7, 0, 0, 1, 1, 0, 1);
    EXPECT_EQ(p.Attr, 0);
    EXPECT_EQ(p.IPNo, 0);
    EXPECT_TRUE(p.CrvFl);
    feed(d, {u"msg", u"z2", u"hhp8", u"5 6 7 8"});
    // "msg" has closed the polyline, so this line goes to the held dimension line. It uses up the
    // bits and the point number like a stored one, while EntN stays at 1.
    expectAttr(d.EntSunLine.att, 8, 0, 0, 1, 1, 0, 2);
    EXPECT_EQ(p.Attr, 0);
    EXPECT_EQ(p.IPNo, 0);
    EXPECT_TRUE(p.DimFl);
    EXPECT_EQ(d.EntN, 1);
}

TEST(ReaderEntities, TextsTakeTheWorkingTextStyle)
{
    TJGdata d;
    auto p = Access::working(d);
    // The four header records fill the style table column by column; style 3 gets width 3, height
    // 13, spacing 0.5 and colour 6. The three texts then use style 0 with its own values, style 3
    // from the table, and style 11, which the table does not have.
    feed(d, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20", u"hcd 0 0 0.5 0 0 0 0 0 0 0",
             u"hcc 1 2 6 4 5 6 7 8 9 2", u"lc7", u"cn0 2.5 3.5 0.25 4", u"cc3", u"ct 1 2 3 4 \"style 0", u"cn3",
             u"c2 5 6 7 8 \"style 3", u"cn11", u"cz 0 0 0 0 \"style 11"});
    ASSERT_EQ(d.EntTextN, 3);
    const TJwwEntText& t0 = d.EntText[0];
    EXPECT_EQ(t0.no, 6);
    EXPECT_EQ(t0.cn, 0);
    EXPECT_EQ(t0.cc, 3);
    EXPECT_EQ(t0.mw, 2.5);
    EXPECT_EQ(t0.mh, 3.5);
    EXPECT_EQ(t0.md, 0.25);
    EXPECT_EQ(t0.att.Col, 4);
    // No font record was read, so this is the initial font name, angle brackets included.
    EXPECT_EQ(t0.fo, u"<ＭＳ ゴシック>");
    EXPECT_EQ(t0.st, u"style 0");
    EXPECT_EQ(t0.x1, 1.0);
    EXPECT_EQ(t0.y2, 4.0);
    const TJwwEntText& t1 = d.EntText[1];
    EXPECT_EQ(t1.no, 9);
    EXPECT_EQ(t1.cn, 3);
    EXPECT_EQ(t1.mw, 3.0);
    EXPECT_EQ(t1.mh, 13.0);
    EXPECT_EQ(t1.md, 0.5);
    EXPECT_EQ(t1.att.Col, 6);
    const TJwwEntText& t2 = d.EntText[2];
    EXPECT_EQ(t2.no, 8);
    // The number 11 is kept as read, but the sizes and the colour come from the values of style 0,
    // since only 1 to 10 are looked up in the table.
    EXPECT_EQ(t2.cn, 11);
    EXPECT_EQ(t2.mw, 2.5);
    EXPECT_EQ(t2.att.Col, 4);
    // The texts were given colours 4 and 6 from their styles; the working colour from "lc7" must
    // not have changed on the way.
    EXPECT_EQ(p.Col, 7);
}

TEST(ReaderEntities, PointsAndMarksTakeThePointColour)
{
    TJGdata d;
    // "pn6" colours the point and the mark, while the block keeps the line colour 3. The "lc10" at
    // the end comes after all three and must not reach back into them. The word "extra" is a
    // surplus field that the mark ignores.
    feed(d, {u"lc3", u"pn6", u"pt 1 2", u"pt 3 4 1.5 45 7 extra", u"BL 5 6 \"部品 A", u"lc10 99"});
    ASSERT_EQ(d.EntPntN, 1);
    EXPECT_EQ(d.EntPnt[0].att.Col, 6);
    EXPECT_EQ(d.EntPnt[0].px, 1.0);
    EXPECT_EQ(d.EntPnt[0].py, 2.0);
    ASSERT_EQ(d.EntMarkN, 1);
    EXPECT_EQ(d.EntMark[0].att.Col, 6);
    EXPECT_EQ(d.EntMark[0].bai, 1.5);
    EXPECT_EQ(d.EntMark[0].ang, 45.0);
    EXPECT_EQ(d.EntMark[0].cod, 7);
    ASSERT_EQ(d.EntBlkN, 1);
    EXPECT_EQ(d.EntBlk[0].att.Col, 3);
    EXPECT_EQ(d.EntBlk[0].nam, u"部品 A");
}

// ---- Robustness and allocation ----

TEST(ReaderRobustness, ReleasedTablesAreNotWritten)
{
    TJGdata d;
    // Empties the tables for groups, layers and indicated points. Records that would write into
    // them have to notice this, while the entity lists still accept new entries, as the counts
    // below show.
    d.DataFree();
    feed(d, {u"lgnA", u"lynB", u"lg1 2", u"ly1 2", u"hp1 1 2", u"1 2 3 4", u"ci 1 2 3"});
    EXPECT_TRUE(d.LGrpStat.empty());
    EXPECT_TRUE(d.IPoints.empty());
    EXPECT_EQ(d.EntN, 2);
    EXPECT_EQ(d.EntLineN, 1);
}

TEST(ReaderRobustness, RandomLinesKeepTheModelConsistent)
{
    const std::u16string_view words[] = {
        u"file=", u"hk",     u"hs",     u"hzs",  u"hcw",         u"hch", u"hcd",      u"hcc", u"bz",  u"hn",
        u"hrgb",  u"lgn",    u"lyn",    u"lg",   u"ly",          u"lc",  u"lt",       u"lw",  u"cn$", u"cn",
        u"cc",    u"z1",     u"z5",     u"pn",   u"pl",          u"msg", u"#",        u"hp",  u"hhp", u"ci",
        u"ch",    u"cs",     u"pt",     u"BL",   u"sl",          u"sc",  u"se",       u"so",  u"sg",  u"1",
        u"-2.5",  u"$F",     u"1e400",  u"ln",   u"-",           u" ",   u"\t",       u"\"",  u"=",   u"　",
        u"ｱ",     u"\xD800", u"\xDC00", u"\x01", u"99999999999", u"A",   u"0.0000001"};
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    // One model takes all 20000 lines, so each line also meets whatever state the earlier ones
    // left open.
    TJGdata d;
    std::u16string line;
    for (int k = 0; k < 20000; ++k) {
        line.clear();
        const int parts = length(rng);
        for (int j = 0; j < parts; ++j) {
            line += words[pick(rng)];
            // Every third word gets no blank after it, so words also run together, such as "lg"
            // with "$F" or "hp" with "ln".
            if (j % 3 != 2)
                line += u' ';
        }
        Access::ParseTempLine(d, line);
    }
    expectIndexConsistent(d);
    EXPECT_GT(d.EntN, 0);
    EXPECT_EQ(d.LGrpName.size(), 16u);
    EXPECT_EQ(d.LayName.size(), 256u);
    EXPECT_EQ(d.IPoints.size(), 100u);
}

TEST(ReaderPerformance, ReadingLinesAllocatesNothing)
{
    // Covers attributes, header, points and most entity kinds, but has no texts, names, fonts or
    // blocks. Those records store strings, which may need memory of their own.
    const std::u16string_view lines[] = {u"lg1 2",
                                         u"ly2 3",
                                         u"lc3",
                                         u"lt2",
                                         u"lw1",
                                         u"cn0 2 2 0 1",
                                         u"cc1",
                                         u"pn2",
                                         u"z1",
                                         u"hhp5ci",
                                         u"hp3ln 1 2",
                                         u"hk 30",
                                         u"pl",
                                         u"0 0 100 100",
                                         u"-1.5 2e3 3. .5",
                                         u"#",
                                         u"ci 1 2 3",
                                         u"ci 1 2 3 4 5 6 7",
                                         u"pt 1 2",
                                         u"pt 1 2 3 4 5",
                                         u"sl 0 0 1 0 1 1 0 1",
                                         u"sl 0 0 1 0 1 1",
                                         u"sc 1 2 3 4 5 6 7 8",
                                         u"so 1 2 3 4 5 6 7 8",
                                         u"msg",
                                         u"1 2 3 4",
                                         u"ignored line with several fields",
                                         u""};
    TJGdata d;
    jww::detail::TempReader reader(d); // one reader for the whole file, as OpenTempFile has
    // The first lines size the field buffers and the lists' first chunk.
    for (auto line : lines)
        reader.ParseTempLine(line);
    // Must come after the first pass. That pass is allowed to allocate, and a counter started
    // before it would report the one-time costs.
    AllocationCounter allocations;
    for (int round = 0; round < 20; ++round)
        for (auto line : lines)
            reader.ParseTempLine(line);
    EXPECT_EQ(allocations.count(), 0);

    // The count is live: a field put together from pieces of a line longer
    // than any before needs a larger buffer.
    std::u16string longField(200, u'x');
    longField[100] = u'\x01';
    // The string above is longer than a small string can hold and has allocated by now. Without
    // the reset the check below would pass on that allocation alone.
    allocations.reset();
    reader.ParseTempLine(longField);
    EXPECT_GT(allocations.count(), 0);
    // Guards the zero count above. One pass stores ten entities, as the line after "msg" is only
    // held back, so 21 passes make 210. If many more were stored, the lists would need a new chunk
    // and the test would fail for a reason other than the reading.
    EXPECT_LT(d.EntN, 1000); // all inside the lists' first chunk
}

// ---- The whole file ----

TEST(ReaderFile, ReadsEveryRecordOfAHostFile)
{
    // Code page 932, CR LF, as the host writes it.
    const auto file = fs::path(JWW_FIXTURES) / "all_records.txt";
    TJGdata d;
    auto p = Access::working(d);
    ASSERT_TRUE(d.OpenTempFile(u16(file)));
    EXPECT_FALSE(d.MojiCode);

    // Header.
    EXPECT_EQ(d.ZumenFile, u"C:\\jww\\図面 サンプル.jww");
    EXPECT_EQ(d.Jikukaku, 30.0);
    const double scales[16] = {100, 100, 50, 50, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.5};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(d.LGrpScale[static_cast<std::size_t>(k)], scales[k]);
    EXPECT_EQ(d.ZumenXsize, 420.0);
    EXPECT_EQ(d.ZumenYsize, 297.0);
    // Entry 0 is a filler in these arrays, so that the style number can index them directly. The
    // loop starts at 1 for the same reason.
    const double w[11] = {0, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 10};
    const double h[11] = {0, 2.1, 2.6, 3.1, 3.6, 4.1, 5.1, 6.1, 7.1, 8.1, 10.1};
    const double dd[11] = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1};
    const int c[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2};
    for (std::size_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.Mojisyu[k].W, w[k]);
        EXPECT_EQ(d.Mojisyu[k].H, h[k]);
        EXPECT_EQ(d.Mojisyu[k].D, dd[k]);
        EXPECT_EQ(d.Mojisyu[k].C, c[k]);
    }
    EXPECT_TRUE(d.Zusun);
    const int rgb[10] = {0, 65280, 16711680, 255, 65535, 16711935, 16776960, 8421504, 255, 0};
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(d.RGB[k], rgb[k]);
    EXPECT_EQ(d.AreaX1, 10.0);
    EXPECT_EQ(d.AreaY1, 20.0);
    EXPECT_EQ(d.AreaX2, 400.0);
    EXPECT_EQ(d.AreaY2, 280.0);

    // Indicated points.
    EXPECT_EQ(d.IPointN, 5);
    struct Ip {
        int k;
        double x, y;
        int sta;
    };
    for (const Ip& ip : {Ip{1, 100, 50, 0}, Ip{2, 150, 50, 2}, Ip{3, 1.5, -2, 3}, Ip{12, 7, 8, 4}, Ip{4, 9, 10, 1}}) {
        const TJwwIndPoint& got = d.IPoints[static_cast<std::size_t>(ip.k)];
        EXPECT_TRUE(got.flg) << ip.k;
        EXPECT_EQ(got.x, ip.x) << ip.k;
        EXPECT_EQ(got.y, ip.y) << ip.k;
        EXPECT_EQ(got.sta, ip.sta) << ip.k;
    }
    // IPointN counts records, and a number given twice would count twice. Five records together
    // with five marked entries show that each record had its own number and that no other entry
    // was touched.
    int given = 0;
    for (const auto& ip : d.IPoints)
        given += ip.flg ? 1 : 0;
    EXPECT_EQ(given, 5);

    // Layer tables.
    EXPECT_EQ(d.LGrpStat[2], 1);
    EXPECT_EQ(d.LGrpStat[0], 3);
    EXPECT_EQ(d.LGrpName[2], u"基本図");
    EXPECT_EQ(d.LayStat[2 * 16 + 3], 2);
    EXPECT_EQ(d.LayStat[0], 2);
    EXPECT_EQ(d.LayName[2 * 16 + 3], u"通り芯 A");
    int named = 0;
    for (const auto& name : d.LayName)
        named += name.empty() ? 0 : 1;
    // A single named layer in the whole table shows that the name was not written to a second
    // entry as well.
    EXPECT_EQ(named, 1);

    // The host's writing attributes: the first record of each.
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_EQ(d.CurLay, 3);
    EXPECT_EQ(d.CurCol, 2);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurWid, 3);
    EXPECT_EQ(d.CurMjs, 3);
    // The first "cn" record names style 3, which brings no sizes of its own, so the host's width
    // is still the default.
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurFont, u"ＭＳ 明朝");
    EXPECT_TRUE(d.WidF);

    // The drawing order across all lists.
    const TJwwEntNo order[] = {
        {1, 0}, {1, 1},  {1, 2},  {1, 3},  {2, 0},  {3, 0},  {4, 0}, {4, 1}, {4, 2}, {4, 3},  {4, 4}, {4, 5},
        {4, 6}, {4, 7},  {4, 8},  {4, 9},  {7, 0},  {5, 0},  {6, 0}, {8, 0}, {9, 0}, {10, 0}, {9, 1}, {11, 0},
        {9, 2}, {10, 1}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {2, 1}, {1, 4}, {1, 5}, {1, 6},
    };
    // Pairs of kind and number, with the kinds numbered as in countOf. Each kind counts by itself:
    // solids of kind 9 go on from 0 to 1 although one of kind 10 stands between them. The size is
    // asserted first because the loop uses it to index EntNo.
    ASSERT_EQ(d.EntN, static_cast<int>(std::size(order)));
    for (std::size_t k = 0; k < std::size(order); ++k) {
        EXPECT_EQ(d.EntNo[k].yn, order[k].yn) << k;
        EXPECT_EQ(d.EntNo[k].no, order[k].no) << k;
    }
    expectIndexConsistent(d);

    // Lines and polylines.
    ASSERT_EQ(d.EntLineN, 7);
    const int crv[7] = {0, 1, 1, 0, 2, 2, 0};
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(d.EntLine[k].CrvNo, crv[k]) << k;
    expectAttr(d.EntLine[0].att, 0, 0, 0, 2, 1, 3, 0);
    EXPECT_EQ(d.EntLine[0].x2, 400.0);
    EXPECT_EQ(d.EntLine[3].x1, 100.0);
    EXPECT_EQ(d.EntLine[3].y2, 60.0);
    EXPECT_EQ(d.EntLine[6].att.Col, 1);

    // Circles and arcs.
    ASSERT_EQ(d.EntCircN, 2);
    expectAttr(d.EntCirc[0].att, 0, 0, 0, 3, 1, 3, 0);
    EXPECT_EQ(d.EntCirc[0].cr, 25.0);
    // Point number 3 and attribute bits 5 belong to this circle only. The circle before it has
    // neither, and the working state at the end of the file is back at 0 for both.
    expectAttr(d.EntCirc[1].att, 3, 0, 0, 10, 1, 3, 5);
    EXPECT_EQ(d.EntCirc[1].cx, 50.0);
    ASSERT_EQ(d.EntArcN, 1);
    EXPECT_EQ(d.EntArc[0].cr, 40.0);
    EXPECT_EQ(d.EntArc[0].ea, 90.0);
    EXPECT_EQ(d.EntArc[0].he, 1.0);

    // Texts: one of each kind.
    ASSERT_EQ(d.EntTextN, 10);
    const std::u16string_view texts[10] = {
        u"日本語の文字列 ABC", u"縦", u"寸法なし", u"r", u"ｶﾀｶﾅ", u"p", u"t", u"k", u"z", u"２"};
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const TJwwEntText& t = d.EntText[k];
        // The file gives the ten kinds of text in the order of their numbers, so the position in
        // the list is also the kind expected.
        EXPECT_EQ(t.no, static_cast<int>(k));
        EXPECT_EQ(t.st, texts[k]);
        EXPECT_EQ(t.fo, u"ＭＳ 明朝");
        EXPECT_EQ(t.cc, k == 9 ? 2 : 0);
        EXPECT_EQ(t.cn, k == 0 ? 0 : 2);
        EXPECT_EQ(t.mw, 2.5); // style 0's W and style 2's happen to agree
        EXPECT_EQ(t.mh, k == 0 ? 2.5 : 2.6);
        EXPECT_EQ(t.att.Col, k == 0 ? 4 : 2);
    }
    EXPECT_EQ(d.EntText[0].x1, 20.0);
    EXPECT_EQ(d.EntText[0].y1, 250.0);

    // The dimension.
    ASSERT_EQ(d.EntDimN, 1);
    const TJwwEntDim& dim = d.EntDim[0];
    // Three colours in one dimension: its own comes from the record before "cs", the line's from
    // the record before the line, and the text's from its style.
    EXPECT_EQ(dim.att.Col, 4);
    EXPECT_EQ(dim.lin.att.Col, 3);
    EXPECT_EQ(dim.lin.y1, -20.0);
    EXPECT_EQ(dim.lin.x2, 400.0);
    EXPECT_EQ(dim.txt.no, 2);
    EXPECT_EQ(dim.txt.st, u"400");
    EXPECT_EQ(dim.txt.x1, 190.0);
    EXPECT_EQ(dim.txt.cc, 2);
    EXPECT_EQ(dim.txt.att.Col, 2);

    // Points, marks, blocks.
    ASSERT_EQ(d.EntPntN, 1);
    EXPECT_EQ(d.EntPnt[0].att.Col, 5);
    EXPECT_EQ(d.EntPnt[0].px, 50.0);
    ASSERT_EQ(d.EntMarkN, 1);
    EXPECT_EQ(d.EntMark[0].att.Col, 5);
    EXPECT_EQ(d.EntMark[0].bai, 1.5);
    EXPECT_EQ(d.EntMark[0].cod, 2);
    ASSERT_EQ(d.EntBlkN, 1);
    EXPECT_EQ(d.EntBlk[0].nam, u"部品Ａ");
    EXPECT_EQ(d.EntBlk[0].px, 300.0);

    // Solids.
    ASSERT_EQ(d.EntSld2N, 3);
    EXPECT_EQ(d.EntSld2[0].Color, 16711680);
    EXPECT_EQ(d.EntSld2[0].att.Col, 10);
    EXPECT_EQ(d.EntSld2[1].x2, 340.0);
    EXPECT_EQ(d.EntSld2[1].y2, 40.0);
    EXPECT_EQ(d.EntSld2[2].x1, 350.0);
    EXPECT_EQ(d.EntSld2[2].x2, 380.0);
    ASSERT_EQ(d.EntSld3N, 2);
    EXPECT_EQ(d.EntSld3[0].y3, 40.0);
    EXPECT_EQ(d.EntSld3[1].x3, 1.0);
    EXPECT_EQ(d.EntSld3[1].y3, 1.0);
    ASSERT_EQ(d.EntSld4N, 1);
    EXPECT_EQ(d.EntSld4[0].x4, 300.0);
    EXPECT_EQ(d.EntSld4[0].y4, 90.0);
    ASSERT_EQ(d.EntSldCN, 1);
    EXPECT_EQ(d.EntSldC[0].cr, 20.0);
    EXPECT_EQ(d.EntSldC[0].da, 360.0);
    EXPECT_EQ(d.EntSldC[0].fl, 0);
    ASSERT_EQ(d.EntSldEN, 1);
    EXPECT_EQ(d.EntSldE[0].cy, 200.0);
    EXPECT_EQ(d.EntSldE[0].fl, 1);
    ASSERT_EQ(d.EntSldON, 1);
    EXPECT_EQ(d.EntSldO[0].ri, 10.0);
    ASSERT_EQ(d.EntSldGN, 1);
    EXPECT_EQ(d.EntSldG[0].cx, 390.0);
    EXPECT_EQ(d.EntSldG[0].ri, 12.0);
    EXPECT_EQ(d.EntSldG[0].Color, 16711680);

    // What the reader leaves for the writer and the builder.
    EXPECT_EQ(p.LGrp, 0);
    EXPECT_EQ(p.Lay, 0);
    EXPECT_EQ(p.Col, 1);
    EXPECT_EQ(p.Mjs, 2);
    EXPECT_EQ(p.Mbs, 2);
    EXPECT_EQ(p.PtCol, 5);
    EXPECT_EQ(p.SlCol, 16711680);
    EXPECT_EQ(p.CrvNo, 2);
    EXPECT_FALSE(p.CrvFl);
    EXPECT_EQ(p.Attr, 0);
    EXPECT_EQ(p.IPNo, 0);
}

TEST(ReaderFile, TheBuiltInSampleIsOneDrawingInBothEncodings)
{
    // samples/ holds the same floor plan in code page 932 and in UTF-8 with
    // the mark; an edit to one file alone shows here.
    const fs::path samples = fs::path(JWW_FIXTURES) / ".." / ".." / "samples";
    TJGdata ansi, utf8;
    ASSERT_TRUE(ansi.OpenTempFile(u16(samples / "JWC_TEMP.TXT")));
    ASSERT_TRUE(utf8.OpenTempFile(u16(samples / "JWC_TEMP_UTF8.TXT")));
    EXPECT_EQ(ansi.ReadReport().Encoding, TJwwEncoding::Ansi);
    EXPECT_EQ(utf8.ReadReport().Encoding, TJwwEncoding::Utf8);
    // Both reports must be free of unmatched lines. Two files that failed to read in the same way
    // would otherwise still agree in the comparisons that follow.
    for (const TJGdata* d : {&ansi, &utf8}) {
        EXPECT_EQ(d->ReadReport().UnmatchedLines, 0);
        EXPECT_FALSE(d->ReadReport().Undecodable);
        EXPECT_EQ(d->ReadReport().Lines, ansi.ReadReport().Lines);
    }
    EXPECT_EQ(utf8.ZumenFile, ansi.ZumenFile);
    EXPECT_EQ(utf8.LGrpName, ansi.LGrpName);
    EXPECT_EQ(utf8.LayName, ansi.LayName);
    EXPECT_EQ(utf8.CurFont, ansi.CurFont);

    // Every entity, texts included, as the commands that write it back.
    const auto commands = [](TJGdata& d) {
        // Runs the writer on the model: S_Init comes first, then S_EntAllp puts out the entities,
        // and Commands hands over the lines. They are copied into strings of their own, so the
        // first result does not depend on what is done with either model later.
        d.S_Init();
        d.S_EntAllp();
        const auto lines = d.Commands();
        return std::vector<std::u16string>(lines.begin(), lines.end());
    };
    const auto expected = commands(ansi);
    // Without an entity in the first drawing, two empty outputs would compare equal and prove
    // nothing.
    ASSERT_GT(ansi.EntN, 0);
    EXPECT_EQ(commands(utf8), expected);
}
