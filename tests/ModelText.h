// The whole model that reading a file leaves, as text that two reads can be
// compared by, and the reference read that parses every line as UTF-16
// units after decoding it whole: the bytes that the reader parses in place
// must give the same model to the last bit.
#pragma once

#include "exchange/Encoding.h"
#include "exchange/Internal.h"
#include "exchange/Reader.h"
#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace testing_support {

class ModelWriter {
  public:
    std::string text() const { return out_.str(); }

    ModelWriter& operator()(const char* name, double v)
    {
        out_ << name << '=' << std::hex << std::bit_cast<std::uint64_t>(v) << std::dec << ' ';
        return *this;
    }
    ModelWriter& operator()(const char* name, int v)
    {
        out_ << name << '=' << v << ' ';
        return *this;
    }
    ModelWriter& operator()(const char* name, std::int64_t v)
    {
        out_ << name << '=' << v << ' ';
        return *this;
    }
    ModelWriter& operator()(const char* name, bool v)
    {
        out_ << name << '=' << (v ? 1 : 0) << ' ';
        return *this;
    }
    ModelWriter& operator()(const char* name, std::size_t v)
    {
        out_ << name << '=' << v << ' ';
        return *this;
    }
    ModelWriter& operator()(const char* name, const std::u16string& s)
    {
        out_ << name << "=[";
        for (char16_t c : s)
            out_ << std::hex << static_cast<unsigned>(c) << std::dec << ',';
        out_ << "] ";
        return *this;
    }
    void line() { out_ << '\n'; }

    void attr(const TJwwEntAttr& a)
    {
        (*this)("IPNo", a.IPNo)("LGrp", a.LGrp)("Lay", a.Lay)("Col", a.Col)("Ltp", a.Ltp)("Wid", a.Wid)("Attr", a.Attr);
    }
    void entity(const TJwwEntLine& e)
    {
        attr(e.att);
        (*this)("CrvNo", e.CrvNo)("x1", e.x1)("y1", e.y1)("x2", e.x2)("y2", e.y2);
    }
    void entity(const TJwwEntCircle& e)
    {
        attr(e.att);
        (*this)("cx", e.cx)("cy", e.cy)("cr", e.cr);
    }
    void entity(const TJwwEntArc& e)
    {
        attr(e.att);
        (*this)("cx", e.cx)("cy", e.cy)("cr", e.cr)("sa", e.sa)("ea", e.ea)("he", e.he)("ka", e.ka);
    }
    void entity(const TJwwEntText& e)
    {
        attr(e.att);
        (*this)("no", e.no)("cc", e.cc)("cn", e.cn)("mw", e.mw)("mh", e.mh)("md", e.md)("x1", e.x1)("y1", e.y1)(
            "x2", e.x2)("y2", e.y2)("fo", e.fo)("st", e.st);
    }
    void entity(const TJwwEntPnt& e)
    {
        attr(e.att);
        (*this)("px", e.px)("py", e.py);
    }
    void entity(const TJwwEntMark& e)
    {
        attr(e.att);
        (*this)("px", e.px)("py", e.py)("bai", e.bai)("ang", e.ang)("cod", e.cod);
    }
    void entity(const TJwwEntDim& e)
    {
        attr(e.att);
        entity(e.lin);
        entity(e.txt);
    }
    void entity(const TJwwEntBlk& e)
    {
        attr(e.att);
        (*this)("px", e.px)("py", e.py)("nam", e.nam);
    }
    void entity(const TJwwEntSld2& e)
    {
        attr(e.att);
        (*this)("Color", e.Color)("x1", e.x1)("y1", e.y1)("x2", e.x2)("y2", e.y2);
    }
    void entity(const TJwwEntSld3& e)
    {
        attr(e.att);
        (*this)("Color", e.Color)("x1", e.x1)("y1", e.y1)("x2", e.x2)("y2", e.y2)("x3", e.x3)("y3", e.y3);
    }
    void entity(const TJwwEntSld4& e)
    {
        attr(e.att);
        (*this)("Color", e.Color)("x1", e.x1)("y1", e.y1)("x2", e.x2)("y2", e.y2)("x3", e.x3)("y3", e.y3)("x4", e.x4)(
            "y4", e.y4);
    }
    void entity(const TJwwEntSldC& e)
    {
        attr(e.att);
        (*this)("Color", e.Color)("cx", e.cx)("cy", e.cy)("cr", e.cr)("he", e.he)("ka", e.ka)("sa", e.sa)("da", e.da)(
            "fl", e.fl);
    }
    void entity(const TJwwEntSldD& e)
    {
        attr(e.att);
        (*this)("Color", e.Color)("cx", e.cx)("cy", e.cy)("cr", e.cr)("he", e.he)("ka", e.ka)("sa", e.sa)("da", e.da)(
            "ri", e.ri);
    }
    // A list: its count, its length, and every valid element on a line.
    template <typename T> void list(const char* name, int count, const std::vector<T>& v)
    {
        (*this)(name, count)("size", v.size());
        line();
        for (int i = 0; i < count && static_cast<std::size_t>(i) < v.size(); ++i) {
            entity(v[static_cast<std::size_t>(i)]);
            line();
        }
    }

  private:
    std::ostringstream out_;
};

// Every public field of the model, the working state and the read report.
inline std::string ModelText(TJGdata& d)
{
    ModelWriter w;
    w("MojiCode", d.MojiCode)("Jikukaku", d.Jikukaku)("ZumenFile", d.ZumenFile)("ZumenXsize", d.ZumenXsize)(
        "ZumenYsize",
        d.ZumenYsize)("Zusun", d.Zusun)("AreaX1", d.AreaX1)("AreaY1", d.AreaY1)("AreaX2", d.AreaX2)("AreaY2", d.AreaY2);
    w.line();
    for (double s : d.LGrpScale)
        w("LGrpScale", s);
    w.line();
    for (const TextStyle& s : d.Mojisyu)
        w("W", s.W)("H", s.H)("D", s.D)("C", s.C);
    w.line();
    for (int v : d.RGB)
        w("RGB", v);
    w.line();
    w("CurLGrp", d.CurLGrp)("CurLay", d.CurLay)("CurCol", d.CurCol)("CurLtp", d.CurLtp)("CurWid", d.CurWid)(
        "CurMjs", d.CurMjs)("CurMjsW", d.CurMjsW)("CurMjsH", d.CurMjsH)("CurMjsD", d.CurMjsD)("CurMjsC", d.CurMjsC)(
        "CurFont", d.CurFont)("IPointN", d.IPointN)("WidF", d.WidF);
    w.line();
    for (const TJwwIndPoint& p : d.IPoints)
        w("flg", p.flg)("x", p.x)("y", p.y)("sta", p.sta);
    w.line();
    for (int v : d.LGrpStat)
        w("LGrpStat", v);
    for (const auto& s : d.LGrpName)
        w("LGrpName", s);
    w.line();
    for (int v : d.LayStat)
        w("LayStat", v);
    for (const auto& s : d.LayName)
        w("LayName", s);
    w.line();
    w("EntN", d.EntN)("EntNo.size", d.EntNo.size());
    for (int i = 0; i < d.EntN && static_cast<std::size_t>(i) < d.EntNo.size(); ++i)
        w("yn", d.EntNo[static_cast<std::size_t>(i)].yn)("no", d.EntNo[static_cast<std::size_t>(i)].no);
    w.line();
    w.list("EntLine", d.EntLineN, d.EntLine);
    w.entity(d.EntSunLine);
    w.line();
    w.list("EntCirc", d.EntCircN, d.EntCirc);
    w.list("EntArc", d.EntArcN, d.EntArc);
    w.list("EntText", d.EntTextN, d.EntText);
    w.list("EntPnt", d.EntPntN, d.EntPnt);
    w.list("EntMark", d.EntMarkN, d.EntMark);
    w.list("EntDim", d.EntDimN, d.EntDim);
    w.list("EntBlk", d.EntBlkN, d.EntBlk);
    w.list("EntSld2", d.EntSld2N, d.EntSld2);
    w.list("EntSld3", d.EntSld3N, d.EntSld3);
    w.list("EntSld4", d.EntSld4N, d.EntSld4);
    w.list("EntSldC", d.EntSldCN, d.EntSldC);
    w.list("EntSldE", d.EntSldEN, d.EntSldE);
    w.list("EntSldO", d.EntSldON, d.EntSldO);
    w.list("EntSldG", d.EntSldGN, d.EntSldG);

    const auto k = jww::detail::Access::working(d);
    w("FlgLGrp", k.FlgLGrp)("FlgLay", k.FlgLay)("FlgCol", k.FlgCol)("FlgLtp", k.FlgLtp)("FlgWid", k.FlgWid)(
        "FlgMjs", k.FlgMjs)("FlgMbs", k.FlgMbs)("FlgFont", k.FlgFont)("FlgPCol", k.FlgPCol)("FlgSCol", k.FlgSCol)(
        "IPNo", k.IPNo)("LGrp", k.LGrp)("Lay", k.Lay)("Col", k.Col)("Ltp", k.Ltp)("Wid", k.Wid)("Mjs", k.Mjs)(
        "MjsW", k.MjsW)("MjsH", k.MjsH)("MjsD", k.MjsD)("MjsC", k.MjsC)("Mbs", k.Mbs)("Font", k.Font)("Attr", k.Attr)(
        "CrvNo", k.CrvNo)("CrvFl", k.CrvFl)("DimFl", k.DimFl)("PtCol", k.PtCol)("SlCol", k.SlCol);
    w.line();

    const TJwwReadReport& r = d.ReadReport();
    w("Read", r.Read)("Encoding", static_cast<int>(r.Encoding))("Lines", r.Lines)("BlankLines", r.BlankLines)(
        "UnmatchedLines", r.UnmatchedLines)("Undecodable", r.Undecodable)("Utf8WithoutMark", r.Utf8WithoutMark);
    for (std::int64_t line : r.Unmatched)
        w("Unmatched", line);
    w.line();
    return w.text();
}

// The reference read of a whole file's bytes: every line decoded to UTF-16,
// then parsed as units, the read report counted as OpenTempBytes counts it.
// Returns the model's text (ModelText), d's own report left as it was.
inline std::string ModelTextOfDecodedRead(std::string_view bytes)
{
    TJGdata d;
    TJwwReadReport report;
    platform::TextReadInfo info;
    jww::detail::TempReader reader(d, bytes.size());
    report.Read = platform::ReadTextBytes(bytes, info, [&](std::u16string_view line) {
        jww::detail::TempReader::Count(reader.ParseTempLine(line), report);
    });
    report.Encoding = jww::EncodingOf(info.encoding);
    report.Undecodable = info.undecodable;
    report.Utf8WithoutMark = info.utf8WithoutMark;
    d.MojiCode = info.encoding == platform::TextEncoding::Utf8;
    jww::detail::Access::SetReadReport(d, report);
    return ModelText(d);
}

// The model that OpenTempBytes reads from the bytes.
inline std::string ModelTextOfRead(std::string_view bytes)
{
    TJGdata d;
    d.OpenTempBytes(bytes);
    return ModelText(d);
}

} // namespace testing_support
