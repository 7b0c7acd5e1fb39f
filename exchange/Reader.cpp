// The reader of the host's records: the tokenizer, the order in which records
// are recognised, and the header, attribute and state records. The entity
// records are in ReaderEntities.cpp.
#include "exchange/Reader.h"
#include "exchange/Records.h"
#include "util/Digits.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/MyFunc.h>

#include <cstdint>

namespace {

using View = std::u16string_view;

bool beginsWith(View s, View prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Counters that the file can raise without bound wrap instead of overflowing.
void increment(int& counter)
{
    counter = static_cast<int>(static_cast<std::uint32_t>(counter) + 1u);
}

// The hexadecimal digit that follows a two-letter keyword, read as "$" and
// that one unit under the integer grammar: 0 when it is missing or no digit.
int digitAfterKeyword(View key)
{
    const int value = key.size() < 3 ? -1 : jww::HexDigitValue(key[2]);
    return value < 0 ? 0 : value;
}

// The first position from j on that holds a unit at or below limit, or len.
std::size_t skipUnitsAbove(const char16_t* data, std::size_t j, std::size_t len, char16_t limit)
{
    while (j < len && data[j] > limit)
        ++j;
    return j;
}

// The first position from j on that holds a blank, a control code, a
// quotation mark or an equals sign, or len: the units that the tokenizer
// looks at before the first quotation mark or equals sign.
std::size_t skipPlainUnits(const char16_t* data, std::size_t j, std::size_t len)
{
    while (j < len && data[j] > u' ' && data[j] != u'"' && data[j] != u'=')
        ++j;
    return j;
}

} // namespace

namespace jww::detail {

TempReader::LineRead TempReader::ParseTempLine(std::u16string_view line)
{
    // A line of numbers starts with a digit, a sign, a point or a separator.
    if (!line.empty()) {
        const char16_t c = line[0];
        if (((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u' ' || c == u'\t') &&
            readCoordinateLine(line))
            return LineRead::Record;
    }
    const int n = tokenizeKeywordAndNumbers(line) ? fieldsUsed_ : tokenizeLine(line);
    const View key = fields_[0];
    if (n == 1 && key.empty())
        return LineRead::Blank;
    // The drawing file name may stand anywhere in the first field and comes
    // before every other record.
    if (key.size() >= 5 && key.find(u"file=") != View::npos) {
        d_.ZumenFile.assign(key.size() > 5 ? key.substr(5) : View());
        return LineRead::Record;
    }
    // The other keywords of header, attribute and state records begin with
    // one of a few letters, each of which only some of the records can
    // start with; most lines of a large file, lines of four coordinates,
    // begin with none of them. The tests keep the order of recognition.
    bool handled = false;
    switch (key.empty() ? u'\0' : key[0]) {
    case u'h':
        handled = readHeaderRecord(n) || readStateRecord(n);
        break;
    case u'b':
        handled = readHeaderRecord(n);
        break;
    case u'l':
    case u'c':
    case u'z':
        handled = readAttributeRecord(n);
        break;
    case u'p':
        handled = readAttributeRecord(n) || readStateRecord(n);
        break;
    case u'm':
    case u'#':
        handled = readStateRecord(n);
        break;
    default:
        break;
    }
    if (!handled)
        handled = readEntityRecord(n);
    return handled ? LineRead::Record : LineRead::Unmatched;
}

// The commonest line of a large file, four numbers and nothing else, read
// where it lies: the same numbers that tokenizing and the real grammar give,
// stored by the line record (no keyword begins with a digit, sign or point,
// and no number holds "file="). A line of any other shape, or with a field
// that is no valid number, is left to the general path, which reads such a
// field as 0.
bool TempReader::readCoordinateLine(std::u16string_view line)
{
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    double v[4];
    for (double& value : v) {
        while (p < end && (*p == u' ' || *p == u'\t'))
            ++p;
        p = ParseRealPrefix(p, end, value);
        if (p == nullptr || (p < end && *p != u' ' && *p != u'\t'))
            return false;
    }
    if (p != end)
        return false; // a fifth field, if only an empty one after a separator
    readLineRecord(v[0], v[1], v[2], v[3]);
    return true;
}

// Splits a line of a keyword followed by numbers ("ci 10 20 5"), the shape
// of most entity records, reading each number as it is found. The fields
// are those that tokenizeLine gives and the values those that the real
// grammar gives for them. Any other shape (no keyword, a field that is no
// valid number, a quotation mark, equals sign or control code, a separator
// at the end) is left to tokenizeLine.
bool TempReader::tokenizeKeywordAndNumbers(std::u16string_view line)
{
    const char16_t* p = line.data();
    const char16_t* const end = p + line.size();
    auto isSeparator = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (p < end && isSeparator(*p))
        ++p;
    const char16_t* const key = p;
    p = key + skipPlainUnits(key, 0, static_cast<std::size_t>(end - key));
    if (p == key || (p < end && !isSeparator(*p)))
        return false;
    // The fields are written as they are found. A line that turns out to
    // have another shape leaves fieldsUsed_ covering every field written, so
    // that tokenizeLine clears them all.
    const int previous = fieldsUsed_;
    fields_[0] = View(key, static_cast<std::size_t>(p - key));
    int n = 1;
    auto otherShape = [&] {
        fieldsUsed_ = previous > n ? previous : n;
        return false;
    };
    bool text = false;
    while (p < end) {
        while (p < end && isSeparator(*p))
            ++p;
        if (p == end || n == kMaxNumbers)
            return otherShape(); // an empty last field, or more fields than kept here
        if (*p == u'"') {
            // A text: the rest of the line after the quotation mark is the
            // last field, unless a control code has to be dropped from it.
            ++p;
            if (skipUnitsAbove(p, 0, static_cast<std::size_t>(end - p), 0x1F) != static_cast<std::size_t>(end - p))
                return otherShape();
            fields_[static_cast<std::size_t>(n++)] = View(p, static_cast<std::size_t>(end - p));
            text = true;
            break;
        }
        const char16_t* const start = p;
        p = ParseRealPrefix(p, end, numbers_[static_cast<std::size_t>(n)]);
        if (p == nullptr || (p < end && !isSeparator(*p)))
            return otherShape();
        fields_[static_cast<std::size_t>(n++)] = View(start, static_cast<std::size_t>(p - start));
    }
    for (int k = n; k < previous; ++k)
        fields_[static_cast<std::size_t>(k)] = View();
    fieldsUsed_ = n;
    numbersRead_ = text ? n - 1 : n;
    return true;
}

double TempReader::fieldNumber(int k) const
{
    return k > 0 && k < numbersRead_ ? numbers_[static_cast<std::size_t>(k)]
                                     : StrToDblSafe(fields_[static_cast<std::size_t>(k)]);
}

// Splits the line into fields_ and returns the field count. Blanks and tabs
// separate fields until the first quotation mark or equals sign; from there
// on the rest of the line, blanks included, stays in the current field, so
// that texts, font names and file names arrive whole. The first quotation
// mark itself is dropped, control codes are dropped everywhere, every other
// unit is kept: surrogate pairs, full-width blanks and half-width katakana
// included (no unit of those is a separator, so they need no look of their
// own). Fields beyond the 400th are dropped.
int TempReader::tokenizeLine(std::u16string_view line)
{
    numbersRead_ = 0;
    for (int k = 0; k < fieldsUsed_; ++k)
        fields_[static_cast<std::size_t>(k)] = View();
    const char16_t* const data = line.data();
    const std::size_t len = line.size();
    // Most keyword lines are one short word ("lc3", "pl"): then the line is
    // the only field.
    if (skipPlainUnits(data, 0, len) == len) {
        fields_[0] = line;
        fieldsUsed_ = 1;
        return 1;
    }
    // A field made of pieces is copied into joined_. Each unit of the line
    // is copied at most once, so with room for the whole line joined_ never
    // moves and the views into it stay valid.
    joined_.clear();
    if (joined_.capacity() < line.size())
        joined_.reserve(line.size());

    std::size_t i = 0;   // the current field
    bool joined = false; // field i lives in joined_
    auto add = [&](std::size_t a, std::size_t b) {
        if (a == b)
            return;
        View& f = fields_[i];
        if (f.empty()) {
            f = View(data + a, b - a);
            joined = false;
            return;
        }
        if (!joined) {
            const std::size_t at = joined_.size();
            joined_.append(f);
            f = View(joined_.data() + at, f.size());
            joined = true;
        }
        joined_.append(data + a, b - a);
        f = View(f.data(), f.size() + (b - a));
    };

    // [runStart, j) is the run of kept units not yet added to field i.
    std::size_t runStart = 0;
    std::size_t j = 0;
    bool open = true;
    for (; open; ++j) {
        j = skipPlainUnits(data, j, len);
        if (j == len)
            break;
        const char16_t c = data[j];
        if (c == u'"') {
            add(runStart, j); // the first quotation mark is dropped
            runStart = j + 1;
            open = false;
        } else if (c == u'=') {
            open = false; // the equals sign is kept
        } else {
            // A separator, or a control code, which is dropped.
            add(runStart, j);
            runStart = j + 1;
            if ((c == u' ' || c == u'\t') && !fields_[i].empty()) {
                if (i + 1 == fields_.size()) {
                    fieldsUsed_ = kMaxFields;
                    return kMaxFields;
                }
                ++i;
            }
        }
    }
    for (; j < len; ++j) {
        j = skipUnitsAbove(data, j, len, 0x1F);
        if (j == len)
            break;
        add(runStart, j); // a control code, which is dropped
        runStart = j + 1;
    }
    add(runStart, len);
    fieldsUsed_ = static_cast<int>(i) + 1;
    return fieldsUsed_;
}

bool TempReader::readHeaderRecord(int n)
{
    const View key = fields_[0];
    auto D = [this](int k) { return StrToDblSafe(fields_[static_cast<std::size_t>(k)]); };
    auto I = [this](int k) { return StrToIntSafe(fields_[static_cast<std::size_t>(k)]); };

    if (key == u"hk" && n >= 2) {
        d_.Jikukaku = D(1);
    } else if (key == u"hs" && n >= 17) {
        for (int k = 1; k <= 16; ++k)
            d_.LGrpScale[static_cast<std::size_t>(k - 1)] = D(k);
    } else if (key == u"hzs" && n >= 3) {
        d_.ZumenXsize = D(1);
        d_.ZumenYsize = D(2);
    } else if ((key == u"hcw" || key == u"hch" || key == u"hcd" || key == u"hcc") && n >= 11) {
        // One value of each of the text styles 1..10.
        for (int k = 1; k <= 10; ++k) {
            TextStyle& style = d_.Mojisyu[static_cast<std::size_t>(k)];
            switch (key[2]) {
            case u'w':
                style.W = D(k);
                break;
            case u'h':
                style.H = D(k);
                break;
            case u'd':
                style.D = D(k);
                break;
            default:
                style.C = I(k);
                break;
            }
        }
    } else if (key == u"bz") {
        d_.Zusun = true;
    } else if (key == u"hn" && n >= 5) {
        d_.AreaX1 = D(1);
        d_.AreaY1 = D(2);
        d_.AreaX2 = D(3);
        d_.AreaY2 = D(4);
    } else if (key == u"hrgb" && n >= 9) {
        // Values beyond the table's slots are dropped.
        const int last = n - 1 < static_cast<int>(d_.RGB.size()) ? n - 1 : static_cast<int>(d_.RGB.size());
        for (int k = 1; k <= last; ++k)
            d_.RGB[static_cast<std::size_t>(k - 1)] = I(k);
    } else {
        return false;
    }
    return true;
}

bool TempReader::readAttributeRecord(int n)
{
    const View key = fields_[0];
    auto rest = [&key](std::size_t keyLength) { return key.substr(keyLength); };
    // A layer-group or layer name: the rest of the first field, then every
    // further field after one blank.
    auto readName = [&](std::vector<std::u16string>& table, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= table.size())
            return;
        std::u16string& name = table[static_cast<std::size_t>(index)];
        name.assign(rest(3));
        for (int k = 1; k < n; ++k) {
            name += u' ';
            name += fields_[static_cast<std::size_t>(k)];
        }
    };
    auto stateAt = [&](std::vector<int>& table, int index) {
        if (n >= 2 && index >= 0 && static_cast<std::size_t>(index) < table.size())
            table[static_cast<std::size_t>(index)] = StrToIntSafe(fields_[1]);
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
    const char16_t k0 = key[0], k1 = key[1];
    const char16_t k2 = key.size() > 2 ? key[2] : u'\0';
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
        const int c = StrToIntSafe(rest(2));
        capture(d_.w_FlgCol, d_.CurCol, c);
        d_.w_Col = c;
        if (c == 10 && n >= 2)
            d_.w_SlCol = StrToIntSafe(fields_[1]);
    } else if (k0 == u'l' && k1 == u't') {
        const int t = StrToIntSafe(rest(2));
        capture(d_.w_FlgLtp, d_.CurLtp, t);
        d_.w_Ltp = t;
    } else if (k0 == u'l' && k1 == u'w') {
        const int w = StrToIntSafe(rest(2));
        capture(d_.w_FlgWid, d_.CurWid, w);
        d_.w_Wid = w;
        d_.WidF = true;
    } else if (k0 == u'c' && k1 == u'n' && k2 == u'$') {
        const View f = rest(3);
        if (d_.CurFont.empty())
            d_.CurFont.assign(f);
        d_.w_Font.assign(f);
    } else if (k0 == u'c' && k1 == u'n') {
        const int s = StrToIntSafe(rest(2));
        // Style 0 with its sizes and colour; any other style its number only.
        const bool withValues = s == 0 && n >= 5;
        auto setStyle = [&](int& mjs, double& w, double& h, double& sp, int& c) {
            mjs = s;
            if (!withValues)
                return;
            w = StrToDblSafe(fields_[1]);
            h = StrToDblSafe(fields_[2]);
            sp = StrToDblSafe(fields_[3]);
            c = StrToIntSafe(fields_[4]);
        };
        if (d_.w_FlgMjs) {
            setStyle(d_.CurMjs, d_.CurMjsW, d_.CurMjsH, d_.CurMjsD, d_.CurMjsC);
            d_.w_FlgMjs = false;
        }
        setStyle(d_.w_Mjs, d_.w_MjsW, d_.w_MjsH, d_.w_MjsD, d_.w_MjsC);
    } else if (k0 == u'c' && k1 == u'c') {
        const int m = StrToIntSafe(key.substr(2, 1));
        d_.w_Mbs = m >= 0 && m <= 8 ? m : 0;
    } else if (key.size() == 2 && k0 == u'z' && k1 >= u'1' && k1 <= u'5') {
        const int bit = 1 << (k1 - u'1');
        if ((d_.w_Attr & bit) == 0)
            d_.w_Attr += bit;
        return true; // an open polyline stays open
    } else if (k0 == u'p' && k1 == u'n') {
        d_.w_PtCol = StrToIntSafe(rest(2));
    } else {
        return false;
    }
    d_.w_CrvFl = false;
    return true;
}

bool TempReader::readStateRecord(int n)
{
    const View key = fields_[0];
    if (key == u"pl") {
        increment(d_.w_CrvNo);
        d_.w_CrvFl = true;
        d_.w_DimFl = false;
    } else if (key == u"msg") {
        d_.w_DimFl = true;
        d_.w_CrvFl = false;
    } else if (key == u"#") {
        d_.w_CrvFl = false;
        d_.w_DimFl = false;
    } else if (beginsWith(key, u"hp") && n >= 3) {
        // "hp", the point number, and a status marker that may follow it.
        // Each marker found cuts the number before its first occurrence; a
        // later marker in this order overrides an earlier one.
        static constexpr struct {
            View marker;
            int status;
        } kMarkers[] = {{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}};
        View number = key.substr(2);
        int status = 0;
        for (const auto& m : kMarkers) {
            const std::size_t p = key.find(m.marker);
            if (p == View::npos)
                continue;
            // The key begins with "hp", so no marker occurs before position 2.
            number = key.substr(2, p - 2);
            status = m.status;
        }
        const int k = StrToIntSafe(number);
        if (k >= 1 && k <= 99 && static_cast<std::size_t>(k) < d_.IPoints.size()) {
            TJwwIndPoint& ip = d_.IPoints[static_cast<std::size_t>(k)];
            ip.flg = true;
            ip.x = StrToDblSafe(fields_[1]);
            ip.y = StrToDblSafe(fields_[2]);
            ip.sta = status;
            increment(d_.IPointN);
        }
    } else if (beginsWith(key, u"hhp")) {
        std::size_t count = key.size();
        for (View marker : {View(u"ln"), View(u"ci"), View(u"ch")}) {
            // The key begins with "hhp", so no marker occurs before position 3.
            const std::size_t p = key.find(marker);
            if (p != View::npos)
                count = p - 3;
        }
        d_.w_IPNo = StrToIntSafe(key.substr(3, count));
    } else {
        return false;
    }
    return true;
}

} // namespace jww::detail
