// Random scripts of S_ calls, written by SaveTempFile and read back by the
// command reader: the replayed drawing holds exactly the entities that the
// calls asked for, with the attributes they asked for, after the writer's
// documented replacements and drops. Every script starts from a small random
// exchange file of the host, so that the bulk re-emission has read entities
// (polylines, blocks, refused solids) besides those the builder appends.
//
// The model below is what the host holds by the documented behaviour: an
// attribute call sets the value it normalises to; "lc10 N" is colour 10 with
// the solid colour N, also when S_SColRGB wrote it (the writer then keeps its
// own line colour, and a following S_Col of that colour is left out); an Esc
// abort discards the whole buffer, so the host starts over from its writing
// attributes, and the script calls S_Init after it, as a program must.
#include "FieldText.h"
#include "TestSupport.h"
#include "exchange/Tolerance.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/JwwCommands.h>
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <sstream>
#include <type_traits>

using namespace testing_support;

namespace {

using K = TJwwEntKind;
// Mixed in by coord() now and then, so that values that are not finite also go through the writer,
// the reader and the comparison.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Which attributes of an entity the comparison looks at; the attribute
// bits, the geometry and the texts always count.
enum : unsigned {
    kLGrp = 1,
    kLay = 2,
    kCol = 4,
    kLtp = 8,
    kWid = 16,
    kStyle = 32, // a text's style number, sizes and colour
    kMbs = 64,
    kFont = 128,
    kColor = 256, // a solid's RGB value
    // The sum of the nine bits above. A new bit has to be added here too and cannot be 512, or its
    // fields would drop out of the full comparison.
    kAll = 511,
    kNever = 512, // set in no mask: a field the host does not take from the commands
};

// Numbers are compared as text in check(), so a NaN drawn by coord() matches itself, which == on
// doubles would not allow.
std::string num(double x)
{
    return Utf8(DblToText(x));
}

// The fields of each record (exchange/Fields.h) that count only under a
// mask bit, or never; every other field always counts. A text's colour is
// its style's; a dimension takes its layers from its own attributes and its
// colour, line type and width from its line's.
struct FieldRule {
    // The path as FieldText hands it to the filter, with a dot for each nested member, such as
    // lin.att.Col.
    std::string_view field;
    unsigned mask;
};
// For the records that are neither texts nor dimensions. A path without an entry always counts, so
// att.Attr and the coordinates are compared under every mask.
constexpr FieldRule kEntityRules[] = {
    {"att.IPNo", kNever}, {"att.LGrp", kLGrp}, {"att.Lay", kLay}, {"att.Col", kCol},
    {"att.Ltp", kLtp},    {"att.Wid", kWid},   {"Color", kColor},
};
// att.Ltp and att.Wid are left out although hostStyle() fills them by way of hostAtt().
constexpr FieldRule kTextRules[] = {
    {"att.IPNo", kNever}, {"att.LGrp", kLGrp}, {"att.Lay", kLay}, {"att.Col", kStyle},
    {"att.Ltp", kNever},  {"att.Wid", kNever}, {"cn", kStyle},    {"mw", kStyle},
    {"mh", kStyle},       {"md", kStyle},      {"cc", kMbs},      {"fo", kFont},
};
// The nested line and text carry layers and attribute bits of their own; these are ignored, and
// the dimension's att decides.
constexpr FieldRule kDimRules[] = {
    {"att.IPNo", kNever},     {"att.LGrp", kLGrp},     {"att.Lay", kLay},        {"att.Col", kNever},
    {"att.Ltp", kNever},      {"att.Wid", kNever},     {"lin.att.IPNo", kNever}, {"lin.att.LGrp", kNever},
    {"lin.att.Lay", kNever},  {"lin.att.Col", kCol},   {"lin.att.Ltp", kLtp},    {"lin.att.Wid", kWid},
    {"lin.att.Attr", kNever}, {"lin.CrvNo", kNever},   {"txt.att.IPNo", kNever}, {"txt.att.LGrp", kNever},
    {"txt.att.Lay", kNever},  {"txt.att.Col", kStyle}, {"txt.att.Ltp", kNever},  {"txt.att.Wid", kNever},
    {"txt.att.Attr", kNever}, {"txt.cn", kStyle},      {"txt.mw", kStyle},       {"txt.mh", kStyle},
    {"txt.md", kStyle},       {"txt.cc", kMbs},        {"txt.fo", kFont},
};

// One entity as text: the fields that count under mask m, in the order of
// the record.
template <class E> std::string describe(K kind, const E& e, unsigned m)
{
    using T = std::decay_t<E>;
    // The tables differ in length; the span lets the filter below walk whichever one the record's
    // type selects.
    std::span<const FieldRule> rules = kEntityRules;
    if constexpr (std::is_same_v<T, TJwwEntText>)
        rules = kTextRules;
    else if constexpr (std::is_same_v<T, TJwwEntDim>)
        rules = kDimRules;
    // The first entry with the path decides. Under kCol alone a line shows att.Col but not
    // att.Lay, while att.Attr passes because no entry names it.
    FieldText text([&](std::string_view path) {
        for (const FieldRule& r : rules)
            if (r.field == path)
                return (m & r.mask) != 0;
        return true;
    });
    // The kind has to be in the text, since one record type serves two kinds: TJwwEntSldC stands
    // for SldC and SldE, TJwwEntSldD for SldO and SldG.
    return "kind" + std::to_string(static_cast<int>(kind)) + text.of(e);
}

// An entity the host should hold, already described, with the mask used for it. check() describes
// the entity read back at the same index under this mask, so both sides leave out the same fields.
struct Expected {
    unsigned mask;
    std::string text;
};

// Each CR or LF becomes one blank of its own, so the length stays the same and a CR LF pair gives
// two blanks.
std::u16string oneLine(std::u16string s)
{
    for (char16_t& c : s) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return s;
}

// Drives one TJGdata with random calls and keeps a model beside it: host_ has the attributes the
// host should hold after the commands so far, expected_ the entities it should have drawn. Each
// step updates both sides, and check() replays the saved commands and compares. The model has to
// follow the order in which commands are written, because pending bits, colours and the open
// polyline all act on what comes next.
class Script {
  public:
    // The seed fixes the script, so a failing one can be run again by itself. One more or one
    // fewer random draw anywhere shifts the draws after it and makes a different script of the
    // same seed.
    Script(std::uint32_t seed) : rng_(seed) {}

    // Builds and runs one script, writing the commands to file.
    void run(const fs::path& file)
    {
        // Has to be chosen first: readHostFile() writes in this encoding, text() picks its
        // characters by it, and check() expects the saved commands in it.
        utf8_ = chance(0.5);
        readHostFile();
        // Forget the reader's working attributes before writing commands.
        w_.S_Init();
        // Runs scripts with the width setting on and off. With it off the model expects S_Wid to
        // leave the host's width alone.
        if (chance(0.5))
            w_.WidF = !w_.WidF;
        // Taken before the first command. The replay in check() starts from this same copy, so
        // model and reader begin with equal attributes, and reemit() goes back to it after an
        // abort.
        start_ = HostAttrOf(w_);
        host_ = start_;
        const int ops = pick(5, 40);
        for (int i = 0; i < ops; ++i)
            step();
        check(file);
    }

  private:
    std::mt19937 rng_;
    bool utf8_ = false;
    TJGdata w_;
    TJwwHostAttr start_;
    TJwwHostAttr host_;
    // The writer's own view of line and solid colour, where it can differ
    // from the host's, and whether it will write them unconditionally.
    int writerCol_ = 1, writerSCol_ = 0;
    // Set at the start as after S_Init, so the first colour call counts as written even when it
    // asks for colour 1, which writerCol_ already holds.
    bool colForced_ = true, sColForced_ = true;
    // Attribute bits whose lines are written but which no entity has taken yet. They gather over
    // several calls and past refused entities until expect() gives them to the next entity and
    // clears them.
    int bits_ = 0;
    // The number of the latest group, raised for each "pl". It keeps its value when the group
    // ends; inPolyline_ tells whether a line still belongs to it.
    int polyline_ = 0;
    bool inPolyline_ = false;
    std::vector<Expected> expected_;
    std::vector<std::string> comments_;
    // What the replayed drawing's Zusun should be: set once a walk is written while w_.Zusun
    // holds, cleared when an abort discards the buffer.
    bool zusun_ = false;
    std::array<double, 4> area_{};

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // The list must not be empty, or pick() would be asked for the range 0 to -1.
    template <class T> T oneOf(std::initializer_list<T> values)
    {
        return values.begin()[pick(0, static_cast<int>(values.size()) - 1)];
    }

    // Of 200 draws about 150 are quarters between -100 and 100, 35 are wide real numbers, 10 lie
    // close to zero and 5 are infinite, NaN or 1e300.
    double coord()
    {
        const int k = pick(0, 199);
        if (k < 150)
            return pick(-400, 400) / 4.0;
        if (k < 185)
            return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
        if (k < 195)
            return pick(-3, 3) * 5e-11; // about the tolerance
        return oneOf({kInf, -kInf, kNan, 1e300});
    }
    // Mostly a quarter step from 0.25 to 10. The rest comes from coord(), so a length may also be
    // zero, negative, tiny or not finite, which gives the size checks something to refuse.
    double length() { return chance(0.85) ? pick(1, 40) / 4.0 : coord(); }

    // Texts of pieces the file's encoding can hold, with what the writer
    // replaces (line breaks) and what it drops (nothing visible).
    std::u16string text(bool forHost = false)
    {
        static const std::u16string_view common[] = {u"a",    u"Z",  u"0",  u" ",  u"\"", u"#",  u"=",  u"$", u"あ",
                                                     u"漢字", u"ｱﾟ", u"　", u"\t", u"-1", u"hq", u"\r", u"\n"};
        static const std::u16string_view wide[] = {u"é", u"€", u"\U0001F600"};
        // No pieces at all is allowed, so empty texts occur, as do texts of blanks only and texts
        // that start with a quotation mark or "#".
        std::u16string s;
        const int n = pick(0, 6);
        for (int i = 0; i < n; ++i) {
            std::u16string_view piece = common[pick(0, static_cast<int>(std::size(common)) - 1)];
            // Code page 932 has none of these characters and would turn them into "?", which the
            // model does not foresee, so only UTF-8 scripts use them.
            if (utf8_ && chance(0.15))
                piece = wide[pick(0, static_cast<int>(std::size(wide)) - 1)];
            // A raw line break would cut a record of the host's file in two. Texts for the S_ and
            // A_ calls keep theirs, and the model turns them into blanks with oneLine().
            if (forHost && (piece == u"\r" || piece == u"\n"))
                continue;
            s += piece;
        }
        return s;
    }

    std::string utf8(std::u16string_view s) { return Utf8(s); }

    // A small exchange file of the host: text styles, attribute records and
    // entities of every kind, polylines, blocks, solids the writer refuses.
    void readHostFile()
    {
        // Collected as UTF-8 and converted once at the end, so the records need not know which
        // encoding was chosen.
        std::ostringstream f;
        // The stream's own output keeps six significant digits and would round the wide
        // coordinates, so numbers go through DblToText.
        const auto n = [](double x) { return Utf8(DblToText(x)); };
        // Ten values on each line, one for each numbered text style; hostStyle() later looks the
        // styles up in w_.Mojisyu.
        for (const char* key : {"hcw", "hch", "hcd"}) {
            f << key;
            for (int i = 0; i < 10; ++i)
                f << " " << n(pick(1, 20) / 2.0);
            f << "\r\n";
        }
        f << "hcc";
        for (int i = 0; i < 10; ++i)
            f << " " << pick(1, 9);
        f << "\r\n";
        if (chance(0.5))
            f << "lw" << pick(0, 5) << "\r\n";
        if (chance(0.2))
            f << "bz\r\n";
        // None is possible too, so a later re-emission may find only what the builder appended, or
        // nothing.
        const int records = pick(0, 30);
        for (int r = 0; r < records; ++r) {
            // Eighteen equally likely values: 0 to 16 have a case of their own and 17 takes the
            // default.
            switch (pick(0, 17)) {
            case 0:
                f << "lg"
                  << "0123456789ABCDEF"[pick(0, 15)] << "\r\n";
                break;
            case 1:
                f << "ly"
                  << "0123456789ABCDEF"[pick(0, 15)] << "\r\n";
                break;
            case 2:
                f << (chance(0.3) ? "lc10 " + std::to_string(pick(0, 0xFFFFFF)) : "lc" + std::to_string(pick(1, 9)))
                  << "\r\n";
                break;
            case 3:
                f << "lt" << pick(1, 9) << "\r\n";
                break;
            case 4:
                // The short form runs from a 0 without sizes to 11, one past the last numbered
                // style; the long form gives style 0 its sizes and a colour.
                f << "cn" << (chance(0.5) ? std::to_string(pick(0, 11)) : "0 2 3 0.5 " + std::to_string(pick(1, 9)))
                  << "\r\n";
                break;
            case 5:
                f << "cc" << pick(0, 8) << "\r\ncn\"$" << utf8(text(true)) << "\r\npn" << pick(1, 9) << "\r\n";
                break;
            case 6:
                f << "z" << pick(1, 5) << "\r\n";
                break;
            case 7: {
                // One to four segments between "pl" and "#". Their ends are drawn independently,
                // so they need not join, and some may be too short to be written back.
                f << "pl\r\n";
                for (int k = pick(1, 4); k > 0; --k)
                    f << n(coord()) << " " << n(coord()) << " " << n(coord()) << " " << n(coord()) << "\r\n";
                f << "#\r\n";
                break;
            }
            case 8:
                f << n(coord()) << " " << n(coord()) << " " << n(length()) << " 0\r\n";
                break;
            case 9:
                f << "ci " << n(coord()) << " " << n(coord()) << " " << n(length()) << "\r\n";
                break;
            case 10:
                // The sixth number is one of -1, -0.5, 0, 0.5 and 1. An arc with 0 there is not
                // expected back from a re-emission.
                f << "ci 0 0 " << n(length()) << " 10 200 " << n(pick(-2, 2) / 2.0) << " 30\r\n";
                break;
            case 11:
                // The two direction numbers can both be 0, and the text may be blank; either one
                // keeps the text out of a re-emission.
                f << 'c' << "hvsroptkz2"[pick(0, 9)] << " 1 2 " << n(pick(-1, 1)) << " " << n(pick(0, 1)) << " \""
                  << utf8(text(true)) << "\r\n";
                break;
            case 12:
                // The longer form ends in a code from -9 to 13, so some lie outside -7 to 11 and
                // have to come back as -3.
                f << "pt " << n(coord()) << " " << n(coord())
                  << (chance(0.5) ? " 0 45 " + std::to_string(pick(-9, 13)) : "") << "\r\n";
                break;
            case 13:
                f << "msg\r\n0 0 " << n(length()) << " " << n(length()) << "\r\ncs 1 1 1 0 \"" << utf8(text(true))
                  << "\r\n";
                break;
            case 14: {
                const int corners = pick(2, 4);
                // Two, three or four corners, that is 4, 6 or 8 numbers. The many zeros make
                // corners coincide, which leads to refused solids and to four corners that come
                // down to triangles.
                f << "sl";
                for (int k = 0; k < corners * 2; ++k)
                    f << " " << (chance(0.3) ? "0" : n(coord()));
                f << "\r\n";
                break;
            }
            case 15:
                f << oneOf({"sc", "se", "so", "sg"}) << " 0 0 " << n(length()) << " 1 0 0 90 " << pick(-1, 5) << "\r\n";
                break;
            case 16:
                f << "BL 1 2 \"block\r\n";
                break;
            default:
                f << "hhp3ci\r\n";
                break;
            }
        }
        const std::string text = f.str();
        std::string bytes;
        // UTF-8 gets a byte order mark in front. The other branch converts to the ANSI code page,
        // for which text() has kept to characters it can hold.
        if (utf8_) {
            bytes = "\xEF\xBB\xBF" + text;
        } else {
            platform::AppendUtf16AsAnsi(U(text), bytes);
        }
        // A failure here leaves only this function; run() still goes on, and the test's loop stops
        // after this seed.
        ASSERT_TRUE(w_.OpenTempBytes(bytes));
        zusun_ = false;
    }

    // Attribute calls.

    int colour(int& mode)
    {
        // The mode belongs to the returned number: 1 means a short number from -1 to 27, 0 a full
        // one. Callers hand both to the same S_ call and use shortColour() for the model only with
        // mode 1.
        mode = chance(0.3) ? 1 : 0;
        return mode == 1 ? pick(-1, 27) : oneOf({1, 2, 5, 9, 10, 101, 116, -3});
    }
    // The model's own conversion: 0 and below give CurCol, 9 stays 9 and 10 becomes 101.
    int shortColour(int n) const { return n <= 0 ? w_.CurCol : n <= 9 ? n : n + 91; }
    // Above 9 there are two steps: 18 becomes 19, but 19 becomes 31.
    int shortLineType(int n) const { return n <= 0 ? w_.CurLtp : n <= 9 ? n : n <= 18 ? n + 1 : n + 12; }

    // S_Col and S_SCol as documented: each writes only when its flags are
    // set or the value differs from what the writer last wrote; S_Col
    // clears the solid colour's flag too, without writing it.
    void setCol(int c)
    {
        // With both values equal and the flag clear nothing is written, and the host keeps what it
        // has. If writerCol_ is 2 and S_SColRGB has put the host at 10, S_Col(2) leaves it at 10.
        if (colForced_ || c != writerCol_)
            host_.Col = c;
        writerCol_ = c;
        colForced_ = sColForced_ = false;
    }

    void setSCol(int v)
    {
        // Done before the comparison with writerSCol_, so -1 and 0x1000000 count as 0 and are left
        // out when 0 was written last.
        if (v < 0 || v > 0xFFFFFF)
            v = 0;
        // Any one of the four reasons writes the whole "lc10 N", so the host's line colour and
        // solid colour change together or not at all.
        if (colForced_ || writerCol_ != 10 || sColForced_ || v != writerSCol_) {
            host_.Col = 10;
            host_.SlCol = v;
        }
        writerCol_ = 10, writerSCol_ = v;
        colForced_ = sColForced_ = false;
    }

    // Hands the writer the raw argument and works out separately what the host should then hold,
    // so the writer's replacements are tested rather than copied.
    void attributeCall()
    {
        int mode = 0;
        switch (pick(0, 14)) {
        case 0: {
            // No range applies to the call itself: 16 and -1 are expected at the host as given,
            // unlike an override in layer(), which is ignored outside 0 to 15.
            const int g = oneOf({0, 1, 3, 15, 16, -1});
            w_.S_LGrp(g);
            host_.LGrp = g;
            break;
        }
        case 1: {
            const int l = oneOf({0, 2, 15, 31});
            w_.S_Lay(l);
            host_.Lay = l;
            break;
        }
        case 2: {
            const int c = colour(mode);
            w_.S_Col(c, mode);
            setCol(mode == 1 ? shortColour(c) : c);
            break;
        }
        case 3: {
            mode = chance(0.3) ? 1 : 0;
            const int lt = mode == 1 ? pick(-1, 20) : pick(1, 12);
            w_.S_Ltp(lt, mode);
            host_.Ltp = mode == 1 ? shortLineType(lt) : lt;
            break;
        }
        case 4: {
            // 30000 is the highest width kept; 30001 and -7 become 0. The -1 is replaced by CurWid
            // before the range is tested, so a CurWid out of range would become 0 as well.
            int wid = oneOf({-1, 0, 1, 3, 30000, 30001, -7});
            w_.S_Wid(wid);
            if (w_.WidF) {
                if (wid == -1)
                    wid = w_.CurWid;
                host_.Wid = wid < 0 || wid > 30000 ? 0 : wid;
            }
            break;
        }
        case 5: {
            int mjs = pick(-1, 11);
            double mw = pick(1, 8) / 2.0, mh = pick(1, 8) / 2.0, md = oneOf({0.0, 0.5});
            int col = colour(mode);
            w_.S_Mjs(mjs, mw, mh, md, col, mode);
            if (mode == 1)
                col = shortColour(col);
            // -1 and 11 ask for the current style. Only when that is style 0 do the current sizes
            // and colour replace the arguments, including a colour just converted from a short
            // number.
            if (mjs < 0 || mjs > 10) {
                mjs = w_.CurMjs;
                if (mjs == 0) {
                    mw = w_.CurMjsW, mh = w_.CurMjsH, md = w_.CurMjsD, col = w_.CurMjsC;
                }
            }
            host_.Mjs = mjs;
            if (mjs == 0) {
                host_.MjsW = mw, host_.MjsH = mh, host_.MjsD = md, host_.MjsC = col;
            }
            break;
        }
        case 6: {
            const int mbs = pick(-1, 9);
            w_.S_Mbs(mbs);
            host_.Mbs = mbs < 0 || mbs > 8 ? 0 : mbs;
            break;
        }
        case 7: {
            // Both special names stand for CurFont. text() can return an empty name too, so the
            // test after the call looks at the value and not at how it was drawn.
            std::u16string font = chance(0.2) ? std::u16string(oneOf<std::u16string_view>({u"", u"<>"})) : text();
            w_.S_Font(font);
            if (font.empty() || font == u"<>")
                font = w_.CurFont;
            host_.Font = oneLine(font);
            break;
        }
        case 8: {
            const int c = colour(mode);
            w_.S_PCol(c, mode);
            host_.PtCol = mode == 1 ? shortColour(c) : c;
            break;
        }
        case 9: {
            const int v = oneOf({0, 255, 0xFFFFFF, 0x1000000, -1, pick(0, 0xFFFFFF)});
            w_.S_SCol(v);
            setSCol(v);
            break;
        }
        case 10: {
            const int r = oneOf({0, 255, 300, -1}), g = pick(0, 255), b = oneOf({0, 128, 256});
            w_.S_SColRGB(r, g, b);
            // Each part is checked by itself, and red is lowest: 300, 1, 128 gives 0 + 1 * 256 +
            // 128 * 65536 = 8388864.
            const auto part = [](int c) { return c < 0 || c > 255 ? 0 : c; };
            const int v = part(r) + part(g) * 256 + part(b) * 65536;
            // Unlike setSCol() this neither looks at nor changes writerCol_ and colForced_, so a
            // line colour still waiting to be written goes on waiting.
            if (sColForced_ || v != writerSCol_) {
                host_.Col = 10; // what the host makes of "lc10 N"
                host_.SlCol = v;
            }
            writerSCol_ = v;
            sColForced_ = false;
            break;
        }
        case 11: {
            // Goes past 31, so bit 32 turns up and writtenBits() has to drop it. The overloads get
            // the same bits as one number, as five booleans, or as five integers in which a set
            // bit has its own value, 4 for example, not 1.
            const int att = pick(0, 40);
            switch (pick(0, 2)) {
            case 0:
                w_.S_Attr(att);
                break;
            case 1:
                w_.S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
                break;
            default:
                w_.S_Attr(att & 1, att & 2, att & 4, att & 8, att & 16);
                break;
            }
            bits_ |= writtenBits(att);
            break;
        }
        case 12:
            w_.S_Init();
            writerCol_ = 1, writerSCol_ = 0;
            colForced_ = sColForced_ = true;
            break;
        case 13: {
            const std::u16string s = text();
            w_.S_Comment(s);
            comments_.push_back(Utf8(oneLine(s)));
            break;
        }
        default:
            // The corners are neither sorted nor checked; they are expected back as drawn,
            // whatever coord() gave.
            w_.AreaX1 = coord(), w_.AreaY1 = coord(), w_.AreaX2 = coord(), w_.AreaY2 = coord();
            w_.S_Area();
            area_ = {w_.AreaX1, w_.AreaY1, w_.AreaX2, w_.AreaY2};
            break;
        }
    }

    // Expected entities of the calls: the host's attributes now.

    // The bits whose lines S_Attr writes: z4 only without z5.
    static int writtenBits(int att) { return att & 16 ? att & 23 : att & 15; }

    // The host's attributes at this moment, so it must be called after the model has followed the
    // attribute commands. The leading 0 is IPNo, which is not compared.
    TJwwEntAttr hostAtt() const
    {
        return TJwwEntAttr{0, host_.LGrp, host_.Lay, host_.Col, host_.Ltp, host_.Wid, bits_};
    }

    // An entity the host draws: it takes the bits of the "z" lines before it.
    template <class E> void expect(K kind, E e, unsigned mask = kAll)
    {
        // The bits go in before describe(), since att.Attr counts under every mask, and are
        // cleared after it. A refused entity must not be passed here, or it would use up the bits
        // meant for the next one.
        e.att.Attr |= bits_;
        expected_.push_back({mask, describe(kind, e, mask)});
        bits_ = 0;
    }

    // Builds the text the host makes of its present style. Styles 1 to 10 take sizes and colour
    // from the table, anything else the free values; either way the line colour set by hostAtt()
    // is replaced. x2 and y2 are a direction, not an end point.
    void hostStyle(TJwwEntText& t, int no, double x1, double y1, double x2, double y2, std::u16string st)
    {
        t.att = hostAtt();
        t.no = no;
        t.cn = host_.Mjs;
        t.cc = host_.Mbs;
        t.fo = host_.Font;
        if (host_.Mjs >= 1 && host_.Mjs <= 10) {
            const TextStyle& s = w_.Mojisyu[static_cast<std::size_t>(host_.Mjs)];
            t.mw = s.W, t.mh = s.H, t.md = s.D, t.att.Col = s.C;
        } else {
            t.mw = host_.MjsW, t.mh = host_.MjsH, t.md = host_.MjsD, t.att.Col = host_.MjsC;
        }
        t.x1 = x1, t.y1 = y1, t.x2 = x2, t.y2 = y2;
        t.st = std::move(st);
    }

    // Calls the writer and the model together. A line whose ends coincide is expected to vanish; a
    // line inside a group carries the group's number, any other 0.
    void line(double x1, double y1, double x2, double y2)
    {
        w_.S_Line(x1, y1, x2, y2);
        if (!jww::PointsCoincide(x1, y1, x2, y2))
            expect(K::Line, TJwwEntLine{hostAtt(), inPolyline_ ? polyline_ : 0, x1, y1, x2, y2});
    }

    // Model only, without a call to the writer: S_Solid4 and a re-emission may also end in
    // triangles, and their commands are already written by then.
    void triangle(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        if (!jww::TriangleRefused(x1, y1, x2, y2, x3, y3))
            expect(K::Sld3, TJwwEntSld3{hostAtt(), host_.SlCol, x1, y1, x2, y2, x3, y3});
    }

    // Makes a random drawing call and adds the entity the host should get from it. A refused call
    // adds nothing, so pending bits wait for the next entity.
    void entityCall()
    {
        const double x = coord(), y = coord(), r = length(), h = oneOf({1.0, 0.5, -0.5, 0.0, 5e-11});
        const double a = pick(-4, 8) * 45.0, b = pick(-4, 8) * 45.0;
        switch (pick(0, 14)) {
        case 0:
            line(x, y, chance(0.2) ? x : coord(), chance(0.2) ? y : coord());
            break;
        case 1:
            line(x, y, x + r, y); // a short one, often
            break;
        case 2:
            w_.S_Ten(x, y);
            // Points and marks take PtCol in place of the line colour, which is why hostAtt() is
            // not used for them.
            expect(K::Pnt, TJwwEntPnt{{0, host_.LGrp, host_.Lay, host_.PtCol, host_.Ltp, host_.Wid, bits_}, x, y});
            break;
        case 3: {
            const double bai = oneOf({0.0, 1e-11, 2.0, -1.5});
            const int cod = pick(-9, 13);
            w_.S_Mark(x, y, bai, a, cod);
            // Nothing is refused here. A bai that counts as zero becomes 1 and a code outside -7
            // to 11 becomes -3, so -8 and 12 both give -3.
            expect(K::Mark, TJwwEntMark{{0, host_.LGrp, host_.Lay, host_.PtCol, host_.Ltp, host_.Wid, bits_},
                                        x,
                                        y,
                                        jww::IsZero(bai) ? 1.0 : bai,
                                        a,
                                        cod < -7 || cod > 11 ? -3 : cod});
            break;
        }
        case 4:
            w_.S_Circle(x, y, r);
            if (!jww::IsTooSmall(r))
                expect(K::Circ, TJwwEntCircle{hostAtt(), x, y, r});
            break;
        case 5:
            w_.S_Arc(x, y, r, a, b, h, a);
            // Only a ratio of about zero is refused; a negative one such as -0.5 is kept as it is.
            if (!jww::IsTooSmall(r) && !jww::IsZero(h))
                expect(K::Arc, TJwwEntArc{hostAtt(), x, y, r, a, b, h, a});
            break;
        case 6: {
            const int no = pick(-1, 10);
            const double dx = oneOf({0.0, 1.0, -0.5, 5e-11}), dy = oneOf({0.0, 1.0, 5e-11});
            const std::u16string m = text();
            w_.S_Text(no, x, y, dx, dy, m);
            // Only a direction with both parts zero is refused: 0 and 1 still make a text. The
            // model's attributes are not touched, so leaving early needs no undoing.
            if ((jww::IsZero(dx) && jww::IsZero(dy)) || jww::IsBlankText(m))
                break;
            TJwwEntText t;
            // Only 1 to 9 survive as the text's number; -1, 0 and 10 give 0.
            hostStyle(t, no >= 1 && no <= 9 ? no : 0, x, y, dx, dy, oneLine(m));
            expect(K::Text, t);
            break;
        }
        case 7: {
            const double x2 = chance(0.2) ? x : coord(), y2 = chance(0.2) ? y : coord();
            const double dx = oneOf({0.0, 1.0, -0.5}), dy = oneOf({0.0, 1.0});
            const std::u16string m = chance(0.3) ? u"" : text();
            w_.S_Dim(x, y, x2, y2, 1, 2, dx, dy, m);
            // A blank text is no reason to refuse a dimension, unlike in S_Text, because the
            // measured length takes its place below.
            if (jww::PointsCoincide(x, y, x2, y2) || (jww::IsZero(dx) && jww::IsZero(dy)))
                break;
            TJwwEntDim d;
            d.att = d.lin.att = hostAtt();
            d.lin.x1 = x, d.lin.y1 = y, d.lin.x2 = x2, d.lin.y2 = y2;
            // The first 2 is the fixed number of a dimension's text; the 1 and 2 after it are the
            // position passed to S_Dim.
            hostStyle(d.txt, 2, 1, 2, dx, dy,
                      jww::IsBlankText(m) ? DblToText(jww::MeasuredLength(x, y, x2, y2)) : oneLine(m));
            expect(K::Dim, d);
            break;
        }
        case 8: {
            const double x2 = chance(0.3) ? x : coord();
            w_.S_Solid2(x, y, x2, y);
            if (!jww::PointsCoincide(x, y, x2, y))
                expect(K::Sld2, TJwwEntSld2{hostAtt(), host_.SlCol, x, y, x2, y});
            break;
        }
        case 9: {
            const double x3 = chance(0.2) ? x : coord(), y3 = coord();
            w_.S_Solid3(x, y, r, r, x3, y3);
            triangle(x, y, r, r, x3, y3);
            break;
        }
        case 10: {
            // Corners that coincide now and then, in every pairing.
            std::array<double, 8> p = {x, y, coord(), coord(), coord(), coord(), coord(), coord()};
            // Copies corner i onto corner j: i = 0 and j = 2 puts p[0] and p[1] into p[4] and
            // p[5]. Equal i and j change nothing.
            if (chance(0.4)) {
                const int i = pick(0, 3), j = pick(0, 3);
                p[static_cast<std::size_t>(2 * j)] = p[static_cast<std::size_t>(2 * i)];
                p[static_cast<std::size_t>(2 * j + 1)] = p[static_cast<std::size_t>(2 * i + 1)];
            }
            w_.S_Solid4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            // The library's own rule decides whether the corners make triangles, passed to the
            // first function, or stay four, reported by the second. A triangle may still be
            // refused in triangle().
            jww::ResolveFourCorners(
                p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
                [&](double ax, double ay, double bx, double by, double cx, double cy) {
                    triangle(ax, ay, bx, by, cx, cy);
                },
                [&] {
                    expect(K::Sld4,
                           TJwwEntSld4{hostAtt(), host_.SlCol, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]});
                });
            break;
        }
        case 11: {
            // Both calls get the same arguments, but each has its own refusal rule. The first one
            // accepted takes the pending bits, so each check has to follow its own call.
            const int cod = oneOf({-2, -1, 0, 1, 5, 100});
            w_.S_SolidC(x, y, r, h, a, b, 90, cod);
            if (!jww::SolidCRefused(r, h, cod))
                expect(K::SldC, TJwwEntSldC{hostAtt(), host_.SlCol, x, y, r, h, a, b, 90, cod});
            w_.S_SolidD(x, y, r, h, a, b, 90, cod);
            if (!jww::SolidDRefused(r, h, cod))
                expect(K::SldE, TJwwEntSldC{hostAtt(), host_.SlCol, x, y, r, h, a, b, 90, cod});
            break;
        }
        case 12: {
            // Half the radius, all of it, none, and a hair below it, to come close to the limits
            // that RingRefused() draws.
            const double ri = oneOf({r / 2, r, 0.0, r - 5e-11});
            w_.S_SolidO(x, y, r, h, a, b, 180, ri);
            if (!jww::RingRefused(r, h, ri))
                expect(K::SldO, TJwwEntSldD{hostAtt(), host_.SlCol, x, y, r, h, a, b, 180, ri});
            w_.S_SolidG(x, y, r, h, a, b, 180, ri);
            if (!jww::RingRefused(r, h, ri))
                expect(K::SldG, TJwwEntSldD{hostAtt(), host_.SlCol, x, y, r, h, a, b, 180, ri});
            break;
        }
        case 13:
            // Raises the number even if no line follows, and also while a group is still open,
            // which then simply gives way to the new one.
            w_.S_PLineStart();
            ++polyline_;
            inPolyline_ = true;
            break;
        default:
            // Without an open group this changes nothing in the model.
            w_.S_PLineEnd();
            inPolyline_ = false;
            break;
        }
    }

    void step()
    {
        // Of 100 steps about 35 set attributes, 45 draw, 8 use the polyline buffer, 7 append and 5
        // write everything out again.
        const int k = pick(0, 99);
        if (k < 35)
            attributeCall();
        else if (k < 80)
            entityCall();
        else if (k < 88)
            polylineBuffer();
        else if (k < 95)
            append();
        else
            reemit();
    }

    // S_PLine: one segment is a bare line, more are a polyline group.
    void polylineBuffer()
    {
        w_.S_PLineReset();
        std::vector<std::array<double, 4>> segments;
        for (int n = pick(0, 4); n > 0; --n) {
            // About one segment in five runs from (1, 1) to itself: it takes a place in the buffer
            // but gives no line.
            segments.push_back(chance(0.2) ? std::array<double, 4>{1, 1, 1, 1}
                                           : std::array<double, 4>{coord(), coord(), coord(), coord()});
            w_.S_PLineSet(segments.back()[0], segments.back()[1], segments.back()[2], segments.back()[3]);
        }
        w_.S_PLine();
        // Segments that coincide count here too. Two of them still open a group and use up a
        // number, although no line is expected.
        if (segments.size() >= 2) {
            ++polyline_;
            inPolyline_ = true;
        }
        for (const auto& s : segments) {
            // A single segment opens no group, but if S_PLineStart has left one open, the line
            // takes that group's number.
            if (!jww::PointsCoincide(s[0], s[1], s[2], s[3]))
                expect(K::Line, TJwwEntLine{hostAtt(), inPolyline_ ? polyline_ : 0, s[0], s[1], s[2], s[3]});
        }
        // Groups do not nest: the end of this one also ends a group that S_PLineStart had opened
        // earlier.
        if (segments.size() >= 2)
            inPolyline_ = false;
    }

    // Entities appended by the builder; they take the writer's last
    // written attributes, and A_Attr's bits.
    void append()
    {
        // Nothing is added to expected_ here. Appended entities only join w_'s lists, and the
        // model counts them when a later reemit() writes them out.
        if (chance(0.3))
            w_.A_Attr(pick(0, 31));
        // Now and then more than a hundred, so that an Esc poll falls inside the walk.
        for (int n = chance(0.1) ? pick(90, 260) : pick(1, 5); n > 0; --n) {
            const double x = coord(), y = coord(), r = length();
            switch (pick(0, 7)) {
            case 0:
                w_.A_Line(x, y, coord(), coord());
                break;
            case 1:
                w_.A_Circle(x, y, r);
                break;
            case 2:
                w_.A_Arc(x, y, r, 0, 90, chance(0.5) ? 0 : 0.5, 10);
                break;
            case 3:
                w_.A_Text(pick(-1, 10), x, y, 1, 0, text());
                break;
            case 4:
                w_.A_Mark(x, y, 0, 30, pick(-9, 12));
                break;
            case 5:
                w_.A_Dim(x, y, coord(), coord(), 1, 1, 0, 1, chance(0.5) ? u"" : text());
                break;
            case 6:
                // The first and the fourth corner are the same point, so the re-emission meets
                // four corners that do not make a plain quadrilateral.
                w_.A_Solid4(x, y, coord(), coord(), coord(), coord(), x, y);
                break;
            default:
                w_.A_SolidO(x, y, r, 1, 0, 0, 360, r / 3);
                break;
            }
        }
    }

    // S_EntAll or S_EntAllp with random overrides, sometimes aborted by Esc.
    void reemit()
    {
        // With S_Init the walk starts with the flags set and has to write its attributes; without
        // it, those the host already has may be left out.
        if (chance(0.3))
            forget();
        const bool polylines = chance(0.5);
        // -1 stands for no override. The 16 and the 20 lie beyond the layers 0 to 15, so layer()
        // treats them the same way.
        TJwwOverrides o{oneOf({-1, 0, 7, 15, 16}), oneOf({-1, 0, 9, 20}), oneOf({-1, 3, 10, 101}), oneOf({-1, 2}),
                        oneOf({-1, 0, 4}),         oneOf({-1, 6}),        oneOf({-1, 0, 8}),       -1};
        // The solid colour is used only together with colour 10 and stays -1 otherwise.
        if (o.Col == 10)
            o.SolidCol = pick(0, 0xFFFFFF);
        // The Esc key is down from the poll number abortAt on.
        const int polls = (w_.EntN + 99) / 100 + 1;
        // For 250 entities polls is (250 + 99) / 100 + 1 = 4. The draw includes polls itself, so
        // the key may go down too late for any poll and the walk then runs to its end.
        const int abortAt = chance(0.3) ? pick(0, polls) : -1;
        int poll = 0;
        // Counts the polls only when an abort is planned, and keeps answering that the key is down
        // from the chosen one on.
        platform::SetEscKeyProbe([&] { return abortAt >= 0 && poll++ >= abortAt; });
        polylines ? w_.S_EntAllp(o) : w_.S_EntAll(o);
        // Taken out at once, since the probe refers to local variables of this function.
        platform::SetEscKeyProbe({});
        // True only if the probe has reported the key as down: with abortAt 0 the first poll
        // already makes poll 1.
        if (abortAt >= 0 && poll > abortAt) {
            // Nothing written before survives; the host starts over.
            expected_.clear();
            comments_.clear();
            zusun_ = false;
            area_ = {};
            host_ = start_;
            bits_ = 0;
            polyline_ = 0;
            inPolyline_ = false;
            // The buffer may hold lines again after the abort. An lg or ly line among them moves
            // the host from start_ to the current layer group or layer.
            for (const std::u16string& line : w_.Commands()) {
                if (line.starts_with(u"lg"))
                    host_.LGrp = w_.CurLGrp;
                if (line.starts_with(u"ly"))
                    host_.Lay = w_.CurLay;
            }
            forget();
            return;
        }
        expectReemitted(o, polylines);
        // What the walk wrote, the host now holds; the rest it held before.
        auto p = Access::working(w_);
        // A clear flag means the writer's value has been written and the host has it; a set flag
        // means it is still to be written, so host_ keeps its own.
        if (!p.FlgLGrp)
            host_.LGrp = p.LGrp;
        if (!p.FlgLay)
            host_.Lay = p.Lay;
        if (!p.FlgLtp)
            host_.Ltp = p.Ltp;
        if (!p.FlgWid)
            host_.Wid = p.Wid;
        if (!p.FlgMjs) {
            host_.Mjs = p.Mjs;
            if (p.Mjs == 0)
                host_.MjsW = p.MjsW, host_.MjsH = p.MjsH, host_.MjsD = p.MjsD, host_.MjsC = p.MjsC;
        }
        if (!p.FlgMbs)
            host_.Mbs = p.Mbs;
        if (!p.FlgFont)
            host_.Font = p.Font;
        if (!p.FlgPCol)
            host_.PtCol = p.PtCol;
        // The colours followed the walk command by command; the model must
        // have the writer's view of them too.
        EXPECT_EQ((std::array<int, 4>{writerCol_, writerSCol_, colForced_, sColForced_}),
                  (std::array<int, 4>{p.Col, p.SlCol, p.FlgCol, p.FlgSCol}));
    }

    // S_Init together with the model's half of it. host_ stays as it is, because forgetting writes
    // nothing. Without the second half the colour check at the end of reemit() would no longer
    // hold.
    void forget()
    {
        w_.S_Init();
        writerCol_ = 1, writerSCol_ = 0;
        colForced_ = sColForced_ = true;
    }

    static int keepOr(int override, int own) { return override != -1 ? override : own; }
    // Only the override has to lie in 0 to 15; the entity's own number goes through unchecked.
    static int layer(int override, int own) { return override >= 0 && override <= 15 ? override : own; }
    int width(int w) const
    {
        // With the setting off no width is written, so the entity gets the host's, whatever it or
        // the override says. Otherwise -1 with a CurWid of 3 gives 3, and 30001 gives 0.
        if (!w_.WidF)
            return host_.Wid;
        if (w == -1)
            w = w_.CurWid;
        return w < 0 || w > 30000 ? 0 : w;
    }

    // A re-emitted text's style, code and font, as S_Mjs, S_Mbs and S_Font
    // make them, with the layer of lgrp and lay.
    TJwwEntText reemittedText(const TJwwEntText& t, const TJwwOverrides& o, int lgrp, int lay, std::u16string st)
    {
        // Only style 0 carries a colour of its own, so a text colour override turns a numbered
        // style into style 0 with the text's own sizes: style 3 and TextCol 6 give cn 0, the sizes
        // of t and colour 6.
        int cn = o.TextCol == -1 ? t.cn : 0, col = o.TextCol == -1 ? t.att.Col : o.TextCol;
        double mw = t.mw, mh = t.mh, md = t.md;
        // Reached only by a text's own style, since an override has already made cn 0.
        if (cn < 0 || cn > 10) {
            cn = w_.CurMjs;
            if (cn == 0)
                mw = w_.CurMjsW, mh = w_.CurMjsH, md = w_.CurMjsD, col = w_.CurMjsC;
        }
        // The host keeps these; a numbered style leaves the free sizes as
        // they were, since "cn" and a number carries none.
        host_.LGrp = lgrp, host_.Lay = lay;
        host_.Mjs = cn;
        if (cn == 0)
            host_.MjsW = mw, host_.MjsH = mh, host_.MjsD = md, host_.MjsC = col;
        const int code = keepOr(o.TextCode, t.cc);
        host_.Mbs = code < 0 || code > 8 ? 0 : code;
        host_.Font = oneLine(t.fo.empty() || t.fo == u"<>" ? w_.CurFont : t.fo);
        TJwwEntText out;
        // Has to come last, as it reads the layer, style, code and font just stored in host_.
        hostStyle(out, t.no, t.x1, t.y1, t.x2, t.y2, std::move(st));
        // hostStyle() put the pending bits in by way of hostAtt(); expect() adds them itself if
        // the text is not refused.
        out.att.Attr = 0;
        return out;
    }

    // The entities of a re-emission in the order the host gets them: the
    // others in drawing order, then (S_EntAllp) each polyline number's lines
    // as one group. Every entity's attribute lines are written, so its bits
    // reach the host even when its own command is refused.
    void expectReemitted(const TJwwOverrides& o, bool polylines)
    {
        // Texts leave out kCol, kLtp and kWid, because their colour is their style's and their
        // line type and width are not compared.
        const unsigned lineMask = kLGrp | kLay | kCol | kLtp | kWid;
        const unsigned textMask = kLGrp | kLay | kStyle | kMbs | kFont;
        // Applies the overrides for layers and line type. Colour and width come from the caller,
        // since points and the other kinds get theirs differently, and the bits are 0 because
        // expect() adds them.
        const auto att = [&](const TJwwEntAttr& a, int col, int wid) {
            return TJwwEntAttr{0, layer(o.LGrp, a.LGrp), layer(o.Lay, a.Lay), col, keepOr(o.Ltp, a.Ltp), width(wid), 0};
        };
        // Takes the host's colour and not the entity's, so colour() must have run for this entity
        // first. The two differ when the writer left the colour command out.
        const auto own = [&](const TJwwEntAttr& a) { return att(a, host_.Col, keepOr(o.Wid, a.Wid)); };
        // The colour command each kind writes before its entity command.
        const auto colour = [&](K kind, const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // A dimension takes its line's colour, and a record with a Color member is a solid.
            // Texts, points and marks match no branch: their colours come from the style or from
            // PtCol.
            if constexpr (std::is_same_v<T, TJwwEntDim>) {
                setCol(keepOr(o.Col, e.lin.att.Col));
            } else if constexpr (requires { e.Color; }) {
                // With no override a solid of colour 10 keeps its own RGB value; an override of 10
                // brings SolidCol instead. Any other colour goes through setCol(), which leaves
                // the host's solid colour as it was.
                if (o.Col == -1 && e.att.Col == 10)
                    setSCol(e.Color);
                else if (o.Col == 10)
                    setSCol(o.SolidCol);
                else
                    setCol(keepOr(o.Col, e.att.Col));
            } else if (kind == K::Line || kind == K::Circ || kind == K::Arc) {
                setCol(keepOr(o.Col, e.att.Col));
            }
        };
        // Takes a copy, since the attributes and the colour are replaced by what the host holds
        // before the solid is described.
        const auto solid = [&](auto s, K kind, unsigned mask) {
            s.att = att(s.att, host_.Col, keepOr(o.Wid, s.att.Wid));
            s.Color = host_.SlCol;
            // The RGB value is compared only while the host is at colour 10.
            mask |= host_.Col == 10 ? kColor : 0u;
            if constexpr (std::is_same_v<decltype(s), TJwwEntSld4>) {
                // A solid read with four corners may go out as triangles, just as in entityCall().
                // The first one accepted takes the pending bits.
                jww::ResolveFourCorners(
                    s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4,
                    [&](double ax, double ay, double bx, double by, double cx, double cy) {
                        if (!jww::TriangleRefused(ax, ay, bx, by, cx, cy))
                            expect(K::Sld3, TJwwEntSld3{s.att, s.Color, ax, ay, bx, by, cx, cy}, mask);
                    },
                    [&] { expect(kind, s, mask); });
            } else {
                expect(kind, s, mask);
            }
        };
        // crv is the number the line should get in the replay. The CrvNo it was read with is not
        // kept, since the replay counts its own groups.
        const auto line = [&](const TJwwEntLine& e, int crv) {
            if (jww::PointsCoincide(e.x1, e.y1, e.x2, e.y2))
                return;
            TJwwEntLine l = e;
            l.att = own(e.att);
            l.CrvNo = crv;
            expect(K::Line, l, lineMask);
        };
        const auto one = [&](K kind, const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // Colour and bits come first, because own(), solid() and expect() read what they leave
            // in host_ and bits_. They count even when the entity itself is refused below.
            if constexpr (!std::is_same_v<T, TJwwEntBlk>) { // blocks are never written back
                colour(kind, e);
                bits_ |= writtenBits(e.att.Attr);
            }
            if constexpr (std::is_same_v<T, TJwwEntLine>) {
                line(e, inPolyline_ ? polyline_ : 0);
            } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
                if (!jww::IsTooSmall(e.cr))
                    expect(kind, T{own(e.att), e.cx, e.cy, e.cr}, lineMask);
            } else if constexpr (std::is_same_v<T, TJwwEntArc>) {
                if (!jww::IsTooSmall(e.cr) && !jww::IsZero(e.he))
                    expect(kind, T{own(e.att), e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}, lineMask);
            } else if constexpr (std::is_same_v<T, TJwwEntText>) {
                const TJwwEntAttr a = own(e.att);
                // Done before the refusal test: the style lines go out even for a text that is
                // then refused, and host_ has to follow them for the entities after it.
                const TJwwEntText t = reemittedText(e, o, a.LGrp, a.Lay, oneLine(e.st));
                if (!(jww::IsZero(e.x2) && jww::IsZero(e.y2)) && !jww::IsBlankText(e.st))
                    expect(kind, t, textMask);
            } else if constexpr (std::is_same_v<T, TJwwEntPnt> || std::is_same_v<T, TJwwEntMark>) {
                T p = e;
                // Uses the entity's colour or the override directly, since points have a colour
                // command of their own and host_.Col says nothing about them.
                p.att = att(e.att, keepOr(o.Col, e.att.Col), keepOr(o.Wid, e.att.Wid));
                if constexpr (std::is_same_v<T, TJwwEntMark>) {
                    p.bai = jww::IsZero(e.bai) ? 1.0 : e.bai;
                    p.cod = e.cod < -7 || e.cod > 11 ? -3 : e.cod;
                }
                expect(kind, p, kLGrp | kLay | kCol | kWid);
            } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
                // The copy keeps the coordinates. Of its own att the layers and bits are compared,
                // of lin.att the colour, line type and width.
                TJwwEntDim d = e;
                d.att = own(e.att);
                d.lin.att = own(e.lin.att);
                // A blank text is replaced by the length measured between the line's ends, as for
                // a direct S_Dim call.
                const std::u16string st = jww::IsBlankText(e.txt.st)
                                              ? DblToText(jww::MeasuredLength(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2))
                                              : oneLine(e.txt.st);
                d.txt = reemittedText(e.txt, o, d.att.LGrp, d.att.Lay, st);
                // reemittedText() keeps the number the text was read with, but a dimension's text
                // always goes out with 2.
                d.txt.no = 2;
                if (!jww::PointsCoincide(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2) &&
                    !(jww::IsZero(e.txt.x2) && jww::IsZero(e.txt.y2)))
                    expect(kind, d, textMask | kCol | kLtp | kWid);
            } else if constexpr (std::is_same_v<T, TJwwEntSld2>) {
                if (!jww::PointsCoincide(e.x1, e.y1, e.x2, e.y2))
                    solid(e, kind, kLGrp | kLay | kCol | kWid);
            } else if constexpr (std::is_same_v<T, TJwwEntSld3>) {
                if (!jww::TriangleRefused(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3))
                    solid(e, kind, kLGrp | kLay | kCol);
            } else if constexpr (std::is_same_v<T, TJwwEntSld4>) {
                solid(e, kind, kLGrp | kLay | kCol);
            } else if constexpr (std::is_same_v<T, TJwwEntSldC>) {
                const bool refused =
                    kind == K::SldC ? jww::SolidCRefused(e.cr, e.he, e.fl) : jww::SolidDRefused(e.cr, e.he, e.fl);
                // Both kinds share one record, yet the width is compared for SldE and not for
                // SldC.
                if (!refused)
                    solid(e, kind, kLGrp | kLay | kCol | (kind == K::SldE ? kWid : 0u));
            } else if constexpr (std::is_same_v<T, TJwwEntSldD>) {
                if (!jww::RingRefused(e.cr, e.he, e.ri))
                    solid(e, kind, kLGrp | kLay | kCol);
            }
        };
        if (w_.Zusun)
            zusun_ = true;
        // An entry with yn 1 is a line, and no is its index in Lines(). Other entries give a null
        // pointer, so both passes can test CrvNo at once.
        const auto lineAt = [&](int i) -> const TJwwEntLine* {
            const TJwwEntNo n = w_.Order()[static_cast<std::size_t>(i)];
            return n.yn == 1 ? &w_.Lines()[static_cast<std::size_t>(n.no)] : nullptr;
        };
        // Lines of a polyline are held back in the first pass, which only notes their highest
        // number. Without polylines this stays 0, every entity is visited in drawing order and the
        // second pass does not run.
        int maxCrv = 0;
        for (int i = 0; i < w_.EntN; ++i) {
            const TJwwEntLine* l = lineAt(i);
            if (polylines && l && l->CrvNo > 0)
                maxCrv = std::max(maxCrv, l->CrvNo);
            else
                w_.VisitEntity(i, one);
        }
        // Goes through the whole order once for each number, so groups come by number and the
        // lines in them in drawing order. Unused numbers open no group: lines of 1 and 3 make two
        // groups in the replay, not three.
        for (int c = 1; c <= maxCrv; ++c) {
            bool open = false;
            for (int i = 0; i < w_.EntN; ++i) {
                const TJwwEntLine* l = lineAt(i);
                if (!l || l->CrvNo != c)
                    continue;
                // The group counts from the first line found, even if all of its lines then turn
                // out too short to be drawn.
                if (!open) {
                    ++polyline_; // "pl", written before the first line's own command
                    open = true;
                }
                colour(K::Line, *l);
                bits_ |= writtenBits(l->att.Attr);
                line(*l, polyline_);
            }
            // A group that S_PLineStart had left open before the walk ends here as well.
            if (open)
                inPolyline_ = false; // "#"
        }
    }

    // Saves the buffer, replays it into an empty drawing that starts from start_, and compares the
    // result with the model: first the reader's problems and the encoding, then entities,
    // comments, Zusun and the area.
    void check(const fs::path& file)
    {
        ASSERT_TRUE(w_.SaveTempFile(u16(file)));
        TJGdata got;
        TJwwCommandScan scan;
        std::vector<std::string> comments;
        TJwwReplay replay(got, start_);
        // An assertion that fails inside the function passed here leaves only that call, so the
        // commands after it are still handed over.
        ASSERT_TRUE(ReadCommandFile(u16(file), scan, [&](const TJwwCommand& c) {
            if (c.Kind == TJwwCmdKind::Comment)
                comments.push_back(Utf8(c.Text));
            ASSERT_TRUE(replay.Apply(c));
        }));
        for (const TJwwCmdProblem& p : scan.Problems)
            ADD_FAILURE() << "line " << p.Line << ": " << CommandIssueText(p.Issue) << ": "
                          << Utf8(w_.Commands()[static_cast<std::size_t>(p.Line - 1)]);
        EXPECT_EQ(scan.Encoding, utf8_ ? TJwwEncoding::Utf8 : TJwwEncoding::Ansi);
        std::vector<std::string> want, have;
        for (const Expected& e : expected_)
            want.push_back(e.text);
        got.ForEachEntity([&](K kind, const auto& e) {
            // The size before the push is this entity's index. Past the end of expected_ there is
            // no mask to use, so a surplus entity is described in full.
            const std::size_t i = have.size();
            have.push_back(describe(kind, e, i < expected_.size() ? expected_[i].mask : kAll));
        });
        // The first difference says more than the whole lists.
        const std::size_t same = static_cast<std::size_t>(
            std::mismatch(have.begin(), have.end(), want.begin(), want.end()).first - have.begin());
        // If 3 entities came back, 5 were expected and the first 3 agree, same is 3: the message
        // shows "none" against want[3]. Equal lists give a same equal to both sizes and no
        // message.
        if (have.size() != want.size() || same < have.size())
            ADD_FAILURE() << have.size() << " entities, expected " << want.size() << "; entity " << same << ":\n  "
                          << (same < have.size() ? have[same] : "none") << "\nexpected\n  "
                          << (same < want.size() ? want[same] : "none");
        EXPECT_EQ(comments, comments_);
        EXPECT_EQ(got.Zusun, zusun_);
        EXPECT_EQ(num(got.AreaX1) + " " + num(got.AreaY1) + " " + num(got.AreaX2) + " " + num(got.AreaY2),
                  num(area_[0]) + " " + num(area_[1]) + " " + num(area_[2]) + " " + num(area_[3]));
    }
};

} // namespace

TEST(CommandProperty, ScriptsReadBackAsTheCallsAskedFor)
{
    // Thousands of small files: in memory where the system has such a
    // folder, since each atomic write waits for the disk.
    std::error_code ec;
    // With an error code the question is answered with false instead of an exception where the
    // folder cannot be looked up, and the temporary folder is used.
    const bool shm = fs::is_directory("/dev/shm", ec);
    // The random number keeps test runs at the same time out of each other's folder; the scripts
    // themselves depend on their seed alone.
    const fs::path dir = (shm ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                         ("jww-commands-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Script(seed).run(dir / "JWC_TEMP.TXT");
        // Stops at the first failing seed, which the trace above names, since each script
        // overwrites the file of the one before.
        if (HasFailure())
            break;
    }
    fs::remove_all(dir, ec);
}
