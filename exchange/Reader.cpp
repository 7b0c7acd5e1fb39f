// The reader of the host's records: the tokenizer, the order in which records
// are recognised, and the header, attribute and state records. The entity
// records are in ReaderEntities.h.
#include "exchange/Reader.h"
#include "exchange/ReaderEntities.h"
#include "exchange/Records.h"
#include "platform/Lines.h"
#include "util/Digits.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <cstdint>

namespace {

// Counters that the file can raise without bound wrap instead of overflowing.
void increment(int& counter)
{
    counter = static_cast<int>(static_cast<std::uint32_t>(counter) + 1u);
}

// The hexadecimal digit that follows a two-letter keyword, read as "$" and
// that one unit under the integer grammar: 0 when it is missing or no digit.
template <typename Unit> int digitAfterKeyword(std::basic_string_view<Unit> key)
{
    const int value = key.size() < 3 ? -1 : jww::HexDigitValue(static_cast<char16_t>(jww::UnitValue(key[2])));
    return value < 0 ? 0 : value;
}

// A line of numbers starts with a digit, a sign, a point or a separator.
template <typename Unit> bool mayBeNumbers(std::basic_string_view<Unit> line)
{
    if (line.empty())
        return false;
    const Unit c = line[0];
    return (c >= Unit('0') && c <= Unit('9')) || c == Unit('-') || c == Unit('+') || c == Unit('.') || c == Unit(' ') ||
           c == Unit('\t');
}

} // namespace

namespace jww::detail {

// The commonest line of a large file, four numbers and nothing else, read
// where it lies and stored by the line record (no keyword begins with a
// digit, sign or point, and no number holds "file="). Any other shape goes
// through the tokenizer, which reads an invalid number as 0.
template <typename Unit> bool TempReader::readFourNumbers(std::basic_string_view<Unit> line)
{
    double v[4];
    if (!mayBeNumbers(line) || !LineFields<Unit>::fourNumbers(line, v))
        return false;
    readLineRecord(v[0], v[1], v[2], v[3]);
    return true;
}

TempReader::LineRead TempReader::ParseTempLine(std::u16string_view line)
{
    if (readFourNumbers(line))
        return LineRead::Record;
    return recognise(units_, units_.split(line).count);
}

// Inlined into ParseTempRun, with its own calls inlined first: the two
// together give the fewest instructions.
#if defined(__GNUC__)
[[gnu::flatten]]
#endif
TempReader::LineRead
TempReader::ParseTempBytes(std::string_view line, bool utf8)
{
    if (readFourNumbers(line))
        return LineRead::Record;
    // Most other lines are one word: an attribute record such as "lc3".
    if (bytes_.oneWord(line))
        return recognise(bytes_, 1);
    using Read = LineFields<char>::Read;
    const LineFields<char>::Split split = bytes_.split(line);
    if (split.read == Read::Fields)
        return recognise(bytes_, split.count);
    if (split.read == Read::FirstFieldDecoded) {
        units_.oneField(bytes_.firstField());
        return recognise(units_, 1);
    }
    // A multi-byte character where a keyword test may look at it.
    decodedLine_.clear();
    if (!platform::AppendDecoded(line, utf8, decodedLine_))
        undecodable_ = true;
    return recognise(units_, units_.split(decodedLine_).count);
}

// Every line of a large file passes here: the line's parse and the
// records' tests are inlined into one loop.
#if defined(__GNUC__)
[[gnu::flatten]]
#endif
void TempReader::ParseTempRun(std::string_view run, bool utf8, TJwwReadReport& report)
{
    bytes_.setUtf8(utf8);
    platform::ForEachLine(run, [&](std::string_view line) {
        advance(line.size() + 2);
        Count(ParseTempBytes(line, utf8), report);
    });
}

void TempReader::Count(LineRead read, TJwwReadReport& report)
{
    ++report.Lines;
    switch (read) {
    case LineRead::Record:
        break;
    case LineRead::Blank:
        ++report.BlankLines;
        break;
    case LineRead::Unmatched:
        if (report.Unmatched.size() < TJwwReadReport::MaxUnmatched)
            report.Unmatched.push_back(report.Lines);
        ++report.UnmatchedLines;
        break;
    }
}

template <typename Unit> TempReader::LineRead TempReader::recognise(const LineFields<Unit>& f, int n)
{
    const auto key = f.field(0);
    if (n == 1 && key.empty())
        return LineRead::Blank;
    // The drawing file name may stand anywhere in the first field and comes
    // before every other record.
    if (key.size() >= 5 && Find(key, "file=") != LineFields<Unit>::View::npos) {
        AssignText(d_.ZumenFile, key.substr(5));
        return LineRead::Record;
    }
    // The other keywords of header, attribute and state records begin with
    // one of a few letters, each of which only some of the records can
    // start with; most lines of a large file, lines of four coordinates,
    // begin with none of them. The tests keep the order of recognition.
    bool handled = false;
    switch (key.empty() ? 0 : UnitValue(key[0])) {
    case 'h':
        handled = readHeaderRecord(f, n) || readStateRecord(f, n);
        break;
    case 'b':
        handled = readHeaderRecord(f, n);
        break;
    case 'l':
    case 'c':
    case 'z':
        handled = readAttributeRecord(f, n);
        break;
    case 'p':
        handled = readAttributeRecord(f, n) || readStateRecord(f, n);
        break;
    case 'm':
    case '#':
        handled = readStateRecord(f, n);
        break;
    default:
        break;
    }
    if (!handled)
        handled = readEntityRecord(f, n);
    return handled ? LineRead::Record : LineRead::Unmatched;
}

template <typename Unit> bool TempReader::readHeaderRecord(const LineFields<Unit>& f, int n)
{
    const auto key = f.field(0);
    auto D = [&f](int k) { return f.number(k); };
    auto I = [&f](int k) { return f.integer(k); };

    if (Is(key, "hk") && n >= 2) {
        d_.Jikukaku = D(1);
    } else if (Is(key, "hs") && n >= 17) {
        for (int k = 1; k <= 16; ++k)
            d_.LGrpScale[static_cast<std::size_t>(k - 1)] = D(k);
    } else if (Is(key, "hzs") && n >= 3) {
        d_.ZumenXsize = D(1);
        d_.ZumenYsize = D(2);
    } else if ((Is(key, "hcw") || Is(key, "hch") || Is(key, "hcd") || Is(key, "hcc")) && n >= 11) {
        // One value of each of the text styles 1..10.
        for (int k = 1; k <= records::kMaxTextStyle; ++k) {
            TextStyle& style = d_.Mojisyu[static_cast<std::size_t>(k)];
            switch (key[2]) {
            case Unit('w'):
                style.W = D(k);
                break;
            case Unit('h'):
                style.H = D(k);
                break;
            case Unit('d'):
                style.D = D(k);
                break;
            default:
                style.C = I(k);
                break;
            }
        }
    } else if (Is(key, "bz")) {
        d_.Zusun = true;
    } else if (Is(key, "hn") && n >= 5) {
        d_.AreaX1 = D(1);
        d_.AreaY1 = D(2);
        d_.AreaX2 = D(3);
        d_.AreaY2 = D(4);
    } else if (Is(key, "hrgb") && n >= 9) {
        // Values beyond the table's slots are dropped.
        const int last = n - 1 < static_cast<int>(d_.RGB.size()) ? n - 1 : static_cast<int>(d_.RGB.size());
        for (int k = 1; k <= last; ++k)
            d_.RGB[static_cast<std::size_t>(k - 1)] = I(k);
    } else {
        return false;
    }
    return true;
}

template <typename Unit> bool TempReader::readAttributeRecord(const LineFields<Unit>& f, int n)
{
    const auto key = f.field(0);
    auto rest = [&key](std::size_t keyLength) { return key.substr(keyLength); };
    // A layer-group or layer name: the rest of the first field, then every
    // further field after one blank.
    auto readName = [&](std::vector<std::u16string>& table, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= table.size())
            return;
        std::u16string& name = table[static_cast<std::size_t>(index)];
        AssignText(name, rest(3));
        for (int k = 1; k < n; ++k) {
            name += u' ';
            f.appendText(k, name);
        }
    };
    auto stateAt = [&](std::vector<int>& table, int index) {
        if (n >= 2 && index >= 0 && static_cast<std::size_t>(index) < table.size())
            table[static_cast<std::size_t>(index)] = f.integer(1);
    };
    // The first record of an attribute also gives the host's writing attribute.
    auto capture = [](bool& flag, int& current, int value) {
        if (flag) {
            current = value;
            flag = false;
        }
    };

    // Every keyword here has two letters at least; the first two pick the
    // record, in the order of recognition ("lgn" before "lg" and so on).
    if (key.size() < 2)
        return false;
    const unsigned k0 = UnitValue(key[0]), k1 = UnitValue(key[1]);
    const unsigned k2 = key.size() > 2 ? UnitValue(key[2]) : 0;
    if (k0 == u'l' && k1 == u'g' && k2 == u'n') {
        // A working layer group outside the table changes no entry.
        if (records::IsLayerNumber(d_.w_LGrp))
            readName(d_.LGrpName, d_.w_LGrp);
        return true;
    }
    if (k0 == u'l' && k1 == u'y' && k2 == u'n') {
        if (records::IsLayerNumber(d_.w_LGrp) && records::IsLayerNumber(d_.w_Lay))
            readName(d_.LayName, d_.w_LGrp * 16 + d_.w_Lay);
        return true;
    }

    if (k0 == u'l' && k1 == u'g') {
        const int g = digitAfterKeyword(key);
        capture(d_.w_FlgLGrp, d_.CurLGrp, g);
        d_.w_LGrp = g;
        stateAt(d_.LGrpStat, g);
    } else if (k0 == u'l' && k1 == u'y') {
        const int l = digitAfterKeyword(key);
        capture(d_.w_FlgLay, d_.CurLay, l);
        d_.w_Lay = l;
        if (records::IsLayerNumber(d_.w_LGrp))
            stateAt(d_.LayStat, d_.w_LGrp * 16 + l);
    } else if (k0 == u'l' && k1 == u'c') {
        const int c = IntegerOf(rest(2));
        capture(d_.w_FlgCol, d_.CurCol, c);
        d_.w_Col = c;
        if (c == 10 && n >= 2)
            d_.w_SlCol = f.integer(1);
    } else if (k0 == u'l' && k1 == u't') {
        const int t = IntegerOf(rest(2));
        capture(d_.w_FlgLtp, d_.CurLtp, t);
        d_.w_Ltp = t;
    } else if (k0 == u'l' && k1 == u'w') {
        const int w = IntegerOf(rest(2));
        capture(d_.w_FlgWid, d_.CurWid, w);
        d_.w_Wid = w;
        d_.WidF = true;
    } else if (k0 == u'c' && k1 == u'n' && k2 == u'$') {
        const auto font = rest(3);
        if (d_.CurFont.empty())
            AssignText(d_.CurFont, font);
        AssignText(d_.w_Font, font);
    } else if (k0 == u'c' && k1 == u'n') {
        const int s = IntegerOf(rest(2));
        // Style 0 with its sizes and colour; any other style its number only.
        const bool withValues = s == 0 && n >= 5;
        auto setStyle = [&](int& mjs, double& w, double& h, double& sp, int& c) {
            mjs = s;
            if (!withValues)
                return;
            w = f.number(1);
            h = f.number(2);
            sp = f.number(3);
            c = f.integer(4);
        };
        if (d_.w_FlgMjs) {
            setStyle(d_.CurMjs, d_.CurMjsW, d_.CurMjsH, d_.CurMjsD, d_.CurMjsC);
            d_.w_FlgMjs = false;
        }
        setStyle(d_.w_Mjs, d_.w_MjsW, d_.w_MjsH, d_.w_MjsD, d_.w_MjsC);
    } else if (k0 == u'c' && k1 == u'c') {
        const int m = IntegerOf(key.substr(2, 1));
        d_.w_Mbs = records::TextCode(m);
    } else if (key.size() == 2 && k0 == u'z' && k1 >= u'1' && k1 <= u'5') {
        const int bit = 1 << (k1 - u'1');
        if ((d_.w_Attr & bit) == 0)
            d_.w_Attr += bit;
        return true; // an open polyline stays open
    } else if (k0 == u'p' && k1 == u'n') {
        d_.w_PtCol = IntegerOf(rest(2));
    } else {
        return false;
    }
    d_.w_CrvFl = false;
    return true;
}

template <typename Unit> bool TempReader::readStateRecord(const LineFields<Unit>& f, int n)
{
    const auto key = f.field(0);
    using View = typename LineFields<Unit>::View;
    if (Is(key, "pl")) {
        increment(d_.w_CrvNo);
        d_.w_CrvFl = true;
        d_.w_DimFl = false;
    } else if (Is(key, "msg")) {
        d_.w_DimFl = true;
        d_.w_CrvFl = false;
    } else if (Is(key, "#")) {
        d_.w_CrvFl = false;
        d_.w_DimFl = false;
    } else if (BeginsWith(key, "hp") && n >= 3) {
        // "hp", the point number, and a status marker that may follow it.
        // Each marker found cuts the number before its first occurrence; a
        // later marker in this order overrides an earlier one.
        static constexpr struct {
            std::string_view marker;
            int status;
        } kMarkers[] = {{"-", 1}, {"ln", 2}, {"ci", 3}, {"ch", 4}};
        View number = key.substr(2);
        int status = 0;
        for (const auto& m : kMarkers) {
            const std::size_t p = Find(key, m.marker);
            if (p == View::npos)
                continue;
            // The key begins with "hp", so no marker occurs before position 2.
            number = key.substr(2, p - 2);
            status = m.status;
        }
        const int k = IntegerOf(number);
        if (k >= 1 && k <= 99 && static_cast<std::size_t>(k) < d_.IPoints.size()) {
            TJwwIndPoint& ip = d_.IPoints[static_cast<std::size_t>(k)];
            ip.flg = true;
            ip.x = f.number(1);
            ip.y = f.number(2);
            ip.sta = status;
            increment(d_.IPointN);
        }
    } else if (BeginsWith(key, "hhp")) {
        std::size_t count = key.size();
        for (std::string_view marker : {"ln", "ci", "ch"}) {
            // The key begins with "hhp", so no marker occurs before position 3.
            const std::size_t p = Find(key, marker);
            if (p != View::npos)
                count = p - 3;
        }
        d_.w_IPNo = IntegerOf(key.substr(3, count));
    } else {
        return false;
    }
    return true;
}

} // namespace jww::detail
