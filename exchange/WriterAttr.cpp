// Attribute commands, with repeated commands left out.
//
// Each attribute has a working value that mirrors what the host holds and a
// flag that says the value is not to be trusted; a command is written only
// when the flag is set or the value changes.
#include "exchange/CommandLine.h"
#include "exchange/Records.h"
#include "platform/Lines.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

namespace {

using jww::detail::CommandLine;
using jww::records::kFontPrefix;

// The name as CommandLine::oneLine writes it equals the working font.
bool sameOneLine(std::u16string_view name, std::u16string_view font)
{
    if (name.size() != font.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((platform::IsLineEnd(name[i]) ? u' ' : name[i]) != font[i])
            return false;
    return true;
}

// An attribute command that is written only when its flag is set or the
// value differs from the working value: the keyword and the value (in
// hexadecimal when hex), after which the value is the working one and the
// flag is cleared. True when it was written.
bool sendAttribute(TJGdata& d, std::u16string_view keyword, int value, bool hex, int& working, bool& flag)
{
    if (!flag && value == working)
        return false;
    CommandLine line(d, keyword);
    if (hex)
        line.hex(value);
    else
        line.integer(value);
    line.send();
    working = value;
    flag = false;
    return true;
}

} // namespace

// Commands without suppression.

void TJGdata::S_Init()
{
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = TJwwDefaultFont;
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::S_Comment(std::u16string_view s)
{
    CommandLine(*this, u"h#").oneLine(s).send();
}

void TJGdata::S_Area()
{
    CommandLine(*this, u"hn ").reals({AreaX1, AreaY1, AreaX2, AreaY2}).send();
}

// Suppressed commands.

void TJGdata::S_LGrp(int lgrp)
{
    if (sendAttribute(*this, u"lg", lgrp, true, w_LGrp, w_FlgLGrp))
        w_FlgLay = true; // a new layer group leaves the host's layer unknown
}

void TJGdata::S_Lay(int lay)
{
    sendAttribute(*this, u"ly", lay, true, w_Lay, w_FlgLay);
}

void TJGdata::S_Col(int col, int mode)
{
    if (mode == 1)
        col = ConvColNo(col);
    if (sendAttribute(*this, u"lc", col, false, w_Col, w_FlgCol))
        w_FlgSCol = false;
}

void TJGdata::S_Ltp(int ltp, int mode)
{
    if (mode == 1)
        ltp = ConvLtpNo(ltp);
    sendAttribute(*this, u"lt", ltp, false, w_Ltp, w_FlgLtp);
}

void TJGdata::S_Wid(int wid)
{
    // Width commands go only to a host that sent a width record.
    if (WidF)
        sendAttribute(*this, u"lw", jww::records::Width(wid, CurWid), false, w_Wid, w_FlgWid);
}

void TJGdata::resolveTextStyle(int& mjs, double& mw, double& mh, double& md, int& col, int mode)
{
    if (mode == 1)
        col = ConvColNo(col);
    if (mjs < 0 || mjs > jww::records::kMaxTextStyle) {
        mjs = CurMjs;
        if (mjs == 0) {
            mw = CurMjsW;
            mh = CurMjsH;
            md = CurMjsD;
            col = CurMjsC;
        }
    }
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode)
{
    resolveTextStyle(mjs, mw, mh, md, col, mode);
    // Style 0 carries its own sizes and colour; a numbered style only its number.
    const bool free = mjs == 0;
    const bool changed = mjs != w_Mjs || (free && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC));
    if (!w_FlgMjs && !changed)
        return;
    CommandLine line(*this, u"cn");
    line.integer(mjs);
    if (free) {
        line.text(u" ").reals({mw, mh, md, static_cast<double>(col)});
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    line.send();
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int mbs)
{
    sendAttribute(*this, u"cc", jww::records::TextCode(mbs), false, w_Mbs, w_FlgMbs);
}

void TJGdata::S_Font(std::u16string_view fnt)
{
    fnt = jww::records::FontOrCurrent(fnt, CurFont);
    if (!w_FlgFont && sameOneLine(fnt, w_Font))
        return;
    CommandLine line(*this, kFontPrefix);
    line.oneLine(fnt).send();
    w_Font.assign(line.view().substr(kFontPrefix.size()));
    w_FlgFont = false;
}

void TJGdata::S_PCol(int col, int mode)
{
    if (mode == 1)
        col = ConvColNo(col);
    sendAttribute(*this, u"pn", col, false, w_PtCol, w_FlgPCol);
}

void TJGdata::S_SCol(int col)
{
    col = jww::records::RgbValue(col);
    // "lc10" sets line colour 10 with the RGB value it carries: it can be
    // left out only when both are known to be in place.
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol)
        return;
    CommandLine(*this, u"lc10 ").integer(col).send();
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = 10;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int r, int g, int b)
{
    sendAttribute(*this, u"lc10 ", jww::records::RgbOf(r, g, b), false, w_SlCol, w_FlgSCol);
}

// Entity attribute flags: written every time, no state.

void TJGdata::S_Attr(int att)
{
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5)
{
    if (at1)
        SendMem(u"z1");
    if (at2)
        SendMem(u"z2");
    if (at3)
        SendMem(u"z3");
    if (at4 && !at5)
        SendMem(u"z4");
    if (at5)
        SendMem(u"z5");
}

void TJGdata::S_Attr(int at1, int at2, int at3, int at4, int at5)
{
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
