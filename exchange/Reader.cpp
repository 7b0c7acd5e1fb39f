// The reader of the host's records: the tokenizer, the order in which records
// are recognised, and the header, attribute and state records. The entity
// records are in ReaderEntities.cpp.
#include "JwwGaibu.h"
#include "util/MyFunc.h"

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
    if (key.size() < 3)
        return StrToIntSafe(u"$");
    const char16_t text[2] = {u'$', key[2]};
    return StrToIntSafe(View(text, 2));
}

bool inTableRange(int v)
{
    return v >= 0 && v <= 15;
}

} // namespace

void TJGdata::ParseTempLine(std::u16string_view line)
{
    const int n = tokenizeLine(line);
    if (n == 1 && fields_[0].empty())
        return;
    // Most lines of a large file are lines of four coordinates. Every keyword
    // of a header, attribute or state record begins with one of these
    // letters, except "file=", which may stand anywhere in the first field.
    const View key = fields_[0];
    const bool mayBeKeyword =
        (!key.empty() && View(u"#Bbchlmpsz").find(key[0]) != View::npos) || key.find(u"file=") != View::npos;
    if (mayBeKeyword && (readHeaderRecord(n) || readAttributeRecord(n) || readStateRecord(n)))
        return;
    readEntityRecord(n);
}

// Splits the line into fields_ and returns the field count. Blanks and tabs
// separate fields until the first quotation mark or equals sign; from there
// on the rest of the line, blanks included, stays in the current field, so
// that texts, font names and file names arrive whole. The first quotation
// mark itself is dropped, control codes are dropped everywhere, every other
// unit is kept: surrogate pairs, full-width blanks and half-width katakana
// included. Fields beyond the 400th are dropped.
int TJGdata::tokenizeLine(std::u16string_view line)
{
    for (int k = 0; k < fieldsUsed_; ++k)
        fields_[static_cast<std::size_t>(k)].clear();

    std::size_t i = 0;
    bool open = true;
    const std::size_t len = line.size();
    // Units to keep are appended in runs: [runStart, j) is the run not yet
    // appended to field i.
    std::size_t runStart = 0;
    auto flush = [&](std::size_t end) {
        if (end > runStart)
            fields_[i].append(line.data() + runStart, end - runStart);
    };
    bool full = false;
    for (std::size_t j = 0; j < len; ++j) {
        const char16_t c = line[j];
        const bool separator = open && (c == u' ' || c == u'\t');
        if (c >= 0x20 && !separator) {
            if (open && c == u'"') {
                flush(j); // the first quotation mark is dropped
                runStart = j + 1;
                open = false;
            } else if (open && c == u'=') {
                open = false; // the equals sign is kept
            } else if (c >= 0xD800 && c <= 0xDBFF && j + 1 < len && line[j + 1] >= 0xDC00 && line[j + 1] <= 0xDFFF) {
                ++j; // a surrogate pair is one character, kept whole
            }
            continue;
        }
        // A separator, or a control code, which is dropped.
        flush(j);
        runStart = j + 1;
        if (separator && !fields_[i].empty()) {
            if (i + 1 == fields_.size()) {
                full = true;
                break;
            }
            ++i;
        }
    }
    if (!full)
        flush(len);
    fieldsUsed_ = static_cast<int>(i) + 1;
    return fieldsUsed_;
}

bool TJGdata::readHeaderRecord(int n)
{
    const View key = fields_[0];
    auto D = [this](int k) { return StrToDblSafe(fields_[static_cast<std::size_t>(k)]); };
    auto I = [this](int k) { return StrToIntSafe(fields_[static_cast<std::size_t>(k)]); };

    if (key.find(u"file=") != View::npos) {
        ZumenFile.assign(key.size() > 5 ? key.substr(5) : View());
    } else if (key == u"hk" && n >= 2) {
        Jikukaku = D(1);
    } else if (key == u"hs" && n >= 17) {
        for (int k = 1; k <= 16; ++k)
            LGrpScale[static_cast<std::size_t>(k - 1)] = D(k);
    } else if (key == u"hzs" && n >= 3) {
        ZumenXsize = D(1);
        ZumenYsize = D(2);
    } else if (key == u"hcw" && n >= 11) {
        for (int k = 1; k <= 10; ++k)
            Mojisyu[static_cast<std::size_t>(k)].W = D(k);
    } else if (key == u"hch" && n >= 11) {
        for (int k = 1; k <= 10; ++k)
            Mojisyu[static_cast<std::size_t>(k)].H = D(k);
    } else if (key == u"hcd" && n >= 11) {
        for (int k = 1; k <= 10; ++k)
            Mojisyu[static_cast<std::size_t>(k)].D = D(k);
    } else if (key == u"hcc" && n >= 11) {
        for (int k = 1; k <= 10; ++k)
            Mojisyu[static_cast<std::size_t>(k)].C = I(k);
    } else if (key == u"bz") {
        Zusun = true;
    } else if (key == u"hn" && n >= 5) {
        AreaX1 = D(1);
        AreaY1 = D(2);
        AreaX2 = D(3);
        AreaY2 = D(4);
    } else if (key == u"hrgb" && n >= 9) {
        // Values beyond the table's slots are dropped.
        const int last = n - 1 < static_cast<int>(RGB.size()) ? n - 1 : static_cast<int>(RGB.size());
        for (int k = 1; k <= last; ++k)
            RGB[static_cast<std::size_t>(k - 1)] = I(k);
    } else {
        return false;
    }
    return true;
}

bool TJGdata::readAttributeRecord(int n)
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

    if (beginsWith(key, u"lgn")) {
        // A working layer group outside the table changes no entry.
        if (inTableRange(w_LGrp))
            readName(LGrpName, w_LGrp);
        return true;
    }
    if (beginsWith(key, u"lyn")) {
        if (inTableRange(w_LGrp) && inTableRange(w_Lay))
            readName(LayName, w_LGrp * 16 + w_Lay);
        return true;
    }

    if (beginsWith(key, u"lg")) {
        const int g = digitAfterKeyword(key);
        capture(w_FlgLGrp, CurLGrp, g);
        w_LGrp = g;
        stateAt(LGrpStat, g);
    } else if (beginsWith(key, u"ly")) {
        const int l = digitAfterKeyword(key);
        capture(w_FlgLay, CurLay, l);
        w_Lay = l;
        if (inTableRange(w_LGrp))
            stateAt(LayStat, w_LGrp * 16 + l);
    } else if (beginsWith(key, u"lc")) {
        const int c = StrToIntSafe(rest(2));
        capture(w_FlgCol, CurCol, c);
        w_Col = c;
        if (c == 10 && n >= 2)
            w_SlCol = StrToIntSafe(fields_[1]);
    } else if (beginsWith(key, u"lt")) {
        const int t = StrToIntSafe(rest(2));
        capture(w_FlgLtp, CurLtp, t);
        w_Ltp = t;
    } else if (beginsWith(key, u"lw")) {
        const int w = StrToIntSafe(rest(2));
        capture(w_FlgWid, CurWid, w);
        w_Wid = w;
        WidF = true;
    } else if (beginsWith(key, u"cn$")) {
        const View f = rest(3);
        if (CurFont.empty())
            CurFont.assign(f);
        w_Font.assign(f);
    } else if (beginsWith(key, u"cn")) {
        const int s = StrToIntSafe(rest(2));
        const bool withValues = s == 0 && n >= 5;
        if (w_FlgMjs) {
            CurMjs = s;
            if (withValues) {
                CurMjsW = StrToDblSafe(fields_[1]);
                CurMjsH = StrToDblSafe(fields_[2]);
                CurMjsD = StrToDblSafe(fields_[3]);
                CurMjsC = StrToIntSafe(fields_[4]);
            }
            w_FlgMjs = false;
        }
        w_Mjs = s;
        if (withValues) {
            w_MjsW = StrToDblSafe(fields_[1]);
            w_MjsH = StrToDblSafe(fields_[2]);
            w_MjsD = StrToDblSafe(fields_[3]);
            w_MjsC = StrToIntSafe(fields_[4]);
        }
    } else if (beginsWith(key, u"cc")) {
        const int m = StrToIntSafe(key.substr(2, 1));
        w_Mbs = m >= 0 && m <= 8 ? m : 0;
    } else if (key.size() == 2 && key[0] == u'z' && key[1] >= u'1' && key[1] <= u'5') {
        const int bit = 1 << (key[1] - u'1');
        if ((w_Attr & bit) == 0)
            w_Attr += bit;
        return true; // an open polyline stays open
    } else if (beginsWith(key, u"pn")) {
        w_PtCol = StrToIntSafe(rest(2));
    } else {
        return false;
    }
    w_CrvFl = false;
    return true;
}

bool TJGdata::readStateRecord(int n)
{
    const View key = fields_[0];
    if (key == u"pl") {
        increment(w_CrvNo);
        w_CrvFl = true;
        w_DimFl = false;
    } else if (key == u"msg") {
        w_DimFl = true;
        w_CrvFl = false;
    } else if (key == u"#") {
        w_CrvFl = false;
        w_DimFl = false;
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
            number = key.substr(2, p >= 2 ? p - 2 : 0);
            status = m.status;
        }
        const int k = StrToIntSafe(number);
        if (k >= 1 && k <= 99 && static_cast<std::size_t>(k) < IPoints.size()) {
            TJwwIndPoint& ip = IPoints[static_cast<std::size_t>(k)];
            ip.flg = true;
            ip.x = StrToDblSafe(fields_[1]);
            ip.y = StrToDblSafe(fields_[2]);
            ip.sta = status;
            increment(IPointN);
        }
    } else if (beginsWith(key, u"hhp")) {
        std::size_t count = key.size();
        for (View marker : {View(u"ln"), View(u"ci"), View(u"ch")}) {
            const std::size_t p = key.find(marker);
            if (p != View::npos && p >= 3)
                count = p - 3;
        }
        w_IPNo = StrToIntSafe(key.substr(3, count));
    } else {
        return false;
    }
    return true;
}
