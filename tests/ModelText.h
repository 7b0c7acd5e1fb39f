// The whole model that reading a file leaves, as text that two reads can be
// compared by, and the reference read that parses every line as UTF-16
// units after decoding it whole: the bytes that the reader parses in place
// must give the same model to the last bit.
#pragma once

#include "exchange/Encoding.h"
#include "exchange/Fields.h"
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

    // The record visitor of the entities' field list (exchange/Fields.h).
    template <typename T> void field(const char* name, const T& value) { (*this)(name, value); }
    template <typename R, typename Describe> void nested(const char* name, const R& record, Describe describe)
    {
        out_ << name << "{ ";
        describe(*this, record);
        out_ << "} ";
    }
    template <typename R> void entity(const R& record) { jww::fields::describe(*this, record); }

    // A list: its count, its length, and every valid element on a line.
    template <typename T> void list(std::string_view name, int count, const std::vector<T>& v)
    {
        out_ << name << ' ';
        (*this)("count", count)("size", v.size());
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
    jww::detail::ForEachKind([&](auto kind) {
        constexpr TJwwEntKind K = decltype(kind)::value;
        w.list(jww::fields::kKindNames[static_cast<int>(K) - 1], jww::detail::CountOfKind<K>(d),
               jww::detail::ListOfKind<K>(d));
    });
    w.entity(d.EntSunLine);
    w.line();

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
