// The record check behind "jgtool stats".
#include "RecordCheck.h"

#include <array>
#include <string>

namespace jgtool {

namespace {

using View = std::u16string_view;

constexpr int kMaxFields = 400; // the reader keeps no more fields than these

struct Shape {
    std::u16string first; // the first field
    int fields = 1;
};

// Blanks and tabs separate fields until the first quotation mark or equals
// sign; that quotation mark and every control code are dropped.
Shape shapeOf(View line)
{
    Shape shape;
    bool open = true;
    bool fieldEmpty = true;
    for (const char16_t c : line) {
        if (open && (c == u' ' || c == u'\t')) {
            if (!fieldEmpty && shape.fields < kMaxFields) {
                ++shape.fields;
                fieldEmpty = true;
            }
            continue;
        }
        if (open && c == u'"') {
            open = false;
            continue;
        }
        if (c < 0x20)
            continue;
        if (open && c == u'=')
            open = false;
        if (shape.fields == 1)
            shape.first += c;
        fieldEmpty = false;
    }
    return shape;
}

bool beginsWith(View s, View prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool isOneOf(View s, std::initializer_list<View> words)
{
    for (View w : words) {
        if (s == w)
            return true;
    }
    return false;
}

// The reader's keywords with the field counts they need, in the reader's
// order. A keyword whose count does not fit goes on to the later tests.
bool isRecord(View f, int n)
{
    if (f.find(u"file=") != View::npos)
        return true;
    if ((f == u"hk" && n >= 2) || (f == u"hs" && n >= 17) || (f == u"hzs" && n >= 3) ||
        (isOneOf(f, {u"hcw", u"hch", u"hcd", u"hcc"}) && n >= 11) || f == u"bz" || (f == u"hn" && n >= 5) ||
        (f == u"hrgb" && n >= 9))
        return true;
    for (View key : {u"lg", u"ly", u"lc", u"lt", u"lw", u"cn", u"cc", u"pn", u"hhp"}) {
        if (beginsWith(f, key)) // also "lgn", "lyn" and "cn$"
            return true;
    }
    if (isOneOf(f, {u"z1", u"z2", u"z3", u"z4", u"z5", u"pl", u"msg", u"#"}) || (beginsWith(f, u"hp") && n >= 3))
        return true;
    if ((f == u"ci" && (n == 4 || n >= 8)) ||
        (isOneOf(f, {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"}) && n >= 6) ||
        (f == u"pt" && (n == 3 || n >= 6)) || (f == u"BL" && n >= 4) || (f == u"sl" && (n == 5 || n == 7 || n >= 9)) ||
        (isOneOf(f, {u"sc", u"se", u"so", u"sg"}) && n >= 9))
        return true;
    return n == 4; // a line, whatever its first field
}

} // namespace

LineKind classifyLine(std::u16string_view line)
{
    const Shape shape = shapeOf(line);
    if (shape.fields == 1 && shape.first.empty())
        return LineKind::Blank;
    return isRecord(shape.first, shape.fields) ? LineKind::Record : LineKind::Unmatched;
}

} // namespace jgtool
