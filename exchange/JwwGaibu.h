// JwwGaibu: the exchange data object through which a transformation program
// exchanges a drawing with the CAD host.
//
// The host writes the drawing's settings and the selected entities into the
// exchange file; TJGdata reads them into this model (OpenTempFile), lets the
// program queue commands for the host (the S_ operations) or append entities
// to the model (the A_ operations), and writes the queued commands back into
// the same file (SaveTempFile). The public names are those that
// transformation authors know; texts are UTF-16.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

static_assert(sizeof(int) == 4, "Integer must be 32 bits");

// Common attributes of an entity.
struct TJwwEntAttr {
    int IPNo = 0; // indicated point the entity is tied to, 0 for none
    int LGrp = 0; // layer group 0..15
    int Lay = 0;  // layer 0..15
    int Col = 0;  // colour (texts: the style's colour; points and marks: the point colour)
    int Ltp = 0;  // line type
    int Wid = 0;  // line width
    int Attr = 0; // attribute bits 1, 2, 4, 8, 16
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int CrvNo = 0; // polyline number, 0 when the line belongs to no polyline
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int no = 0; // text kind code 0..9
    int cc = 0; // text code 0..8
    int cn = 0; // text style number
    double mw = 0, mh = 0, md = 0; // the style's W, H and D, mm
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::u16string fo; // font name
    std::u16string st; // the text
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0, bai = 0, ang = 0;
    int cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin; // the dimension line with its own attributes
    TJwwEntText txt; // the dimension text with its own attributes
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int Color = 0; // solid colour value
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
    TJwwEntAttr att;
    int Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    int fl = 0;
};

struct TJwwEntSldD {
    TJwwEntAttr att;
    int Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
};

struct TJwwIndPoint {
    bool flg = false;
    double x = 0, y = 0;
    int sta = 0; // status 0..4
};

// The entity kinds: the kind codes of TJwwEntNo::yn, named after the lists
// that hold them.
enum class TJwwEntKind : int {
    Line = 1, // EntLine, TJwwEntLine
    Circ,     // EntCirc, TJwwEntCircle
    Arc,      // EntArc, TJwwEntArc
    Text,     // EntText, TJwwEntText
    Pnt,      // EntPnt, TJwwEntPnt
    Mark,     // EntMark, TJwwEntMark
    Dim,      // EntDim, TJwwEntDim
    Blk,      // EntBlk, TJwwEntBlk
    Sld2,     // EntSld2, TJwwEntSld2
    Sld3,     // EntSld3, TJwwEntSld3
    Sld4,     // EntSld4, TJwwEntSld4
    SldC,     // EntSldC, TJwwEntSldC
    SldE,     // EntSldE, TJwwEntSldC
    SldO,     // EntSldO, TJwwEntSldD
    SldG,     // EntSldG, TJwwEntSldD
};

// One entry of the drawing-order index: kind code and position in that kind's list.
struct TJwwEntNo {
    int yn = 0;
    int no = 0;
};

struct TJwwPLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TextStyle {
    double W = 0, H = 0, D = 0; // mm
    int C = 0;                  // colour number
};

// Overrides of the bulk re-emission (S_EntAll, S_EntAllp). Each field left at
// Keep writes every entity with its own value.
struct TJwwOverrides {
    static constexpr int Keep = -1;
    int LGrp = Keep;     // layer group 0..15; any other value keeps
    int Lay = Keep;      // layer 0..15; any other value keeps
    int Col = Keep;      // colour of lines, circles, arcs, points, marks, dimensions and solids
    int Ltp = Keep;      // line type
    int Wid = Keep;      // line width
    int TextCol = Keep;  // text colour: texts then keep their sizes as style 0
    int TextCode = Keep; // text code (the "mbs" command)
    int SolidCol = Keep; // RGB value of solids when Col is 10
};

// The encoding in which the exchange file was read.
enum class TJwwEncoding {
    Ansi,    // no byte-order mark: the ANSI code page
    Utf8,    // UTF-8 with its mark
    Utf16LE, // UTF-16, little-endian, with its mark
    Utf16BE, // UTF-16, big-endian, with its mark
};

// What the last OpenTempFile (or OpenTempBytes) read.
struct TJwwReadReport {
    bool Read = false;                     // the whole file was read
    TJwwEncoding Encoding = TJwwEncoding::Ansi;
    std::int64_t Lines = 0;                // lines read
    std::int64_t BlankLines = 0;           // lines with no field at all
    std::int64_t UnmatchedLines = 0;       // lines that fit no record and were ignored
    std::vector<std::int64_t> Unmatched;   // the first 100 of those, 1-based line numbers
    bool Undecodable = false;              // some bytes made no character, as Windows judges strictly
    static constexpr std::size_t MaxUnmatched = 100;
};

class TJGdata {
    // Lets the tests look at the private working state.
    friend struct TJGdataProbe;

private:
    // Working attributes, shared by the reader, the command writer and the
    // entity builder. A set flag means: no value of this attribute has been
    // seen (reader) or written (writer) yet.
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true;
    bool w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    int w_IPNo = 0;
    int w_LGrp = 0;
    int w_Lay = 0;
    int w_Col = 1;
    int w_Ltp = 1;
    int w_Wid = 0;
    int w_Mjs = 1;
    double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
    int w_MjsC = 1;
    int w_Mbs = 0;
    std::u16string w_Font;
    int w_Attr = 0;
    int w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int w_PtCol = 1;
    int w_SlCol = 0;

public:
    bool MojiCode = false; // the file was read as UTF-8 and is written back so
    double Jikukaku = 0.0; // axis angle, degrees
    std::u16string ZumenFile;
    std::array<double, 16> LGrpScale{};
    double ZumenXsize = 1189.0, ZumenYsize = 841.0;
    std::array<TextStyle, 11> Mojisyu{}; // styles 1..10; entry 0 unused
    std::array<int, 356> RGB{};          // set at creation; DataInit keeps it
    bool Zusun = false;                  // coordinates are in paper-size units
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    // The host's writing attributes.
    int CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    int CurMjsC = 1;
    std::u16string CurFont;
    std::vector<TJwwIndPoint> IPoints; // by point number 1..99; entry 0 unused
    int IPointN = 0;
    bool WidF = false; // a line-width record was read; width commands are written only then
    std::vector<int> LGrpStat;
    std::vector<std::u16string> LGrpName;
    std::vector<int> LayStat; // at group * 16 + layer
    std::vector<std::u16string> LayName;
    // Drawing-order index and the entity lists: only the first count
    // elements are valid; the lists grow in chunks of 1000.
    int EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine; // the dimension line read ahead of a dimension text
    int EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;
    // Output buffer: the command lines for the host, in order.
    int t_MemN = 0;
    std::vector<std::u16string> t_Mem;
    // Polyline segments collected for S_PLine.
    int t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;
    // RGB values of the colour and solid colour last given to the A_ setters.
    int aCol = 0, aSCol = 0;

    // Object and file level.
    TJGdata();
    virtual ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    void DataFree();
    void StopJwwGaibu();
    bool OpenTempFile(std::u16string_view fn);
    bool OpenTempBytes(std::string_view bytes);
    const TJwwReadReport& ReadReport() const { return readReport_; }
    bool SaveTempFile(std::u16string_view fn);
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    void SendMem(std::u16string_view s);

    // Attribute commands.
    void S_Init();
    void S_Comment(std::u16string_view s);
    void S_Area();
    void S_LGrp(int lgrp);
    void S_Lay(int lay);
    void S_Col(int col, int mode);
    void S_Ltp(int ltp, int mode);
    void S_Wid(int wid);
    void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void S_Mbs(int mbs);
    void S_Font(std::u16string_view fnt);
    void S_PCol(int col, int mode);
    void S_SCol(int col);
    void S_SColRGB(int r, int g, int b);
    void S_Attr(int att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int at1, int at2, int at3, int at4, int at5);

    // Entity commands.
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();
    void S_PLineReset();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               std::u16string_view m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // Working-attribute setters of the entity builder.
    void A_LGrp(int lgrp);
    void A_Lay(int lay);
    void A_Col(int col, int mode);
    void A_Ltp(int ltp, int mode);
    void A_Wid(int wid);
    void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void A_Mbs(int mbs);
    void A_Font(std::u16string_view fnt);
    void A_PCol(int col, int mode);
    void A_SCol(int col);
    void A_SColRGB(int r, int g, int b);
    void A_Attr(int att);

    // Entity appenders.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               std::u16string_view m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);

    // Bulk re-emission of every stored entity in drawing order.
    void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    void S_EntAll(const TJwwOverrides& o = {});
    void S_EntAllp(const TJwwOverrides& o = {});

    // The valid part of each list.
    std::span<TJwwEntNo> Order() { return valid(EntNo, EntN); }
    std::span<const TJwwEntNo> Order() const { return valid(EntNo, EntN); }
    std::span<TJwwEntLine> Lines() { return valid(EntLine, EntLineN); }
    std::span<const TJwwEntLine> Lines() const { return valid(EntLine, EntLineN); }
    std::span<TJwwEntCircle> Circles() { return valid(EntCirc, EntCircN); }
    std::span<const TJwwEntCircle> Circles() const { return valid(EntCirc, EntCircN); }
    std::span<TJwwEntArc> Arcs() { return valid(EntArc, EntArcN); }
    std::span<const TJwwEntArc> Arcs() const { return valid(EntArc, EntArcN); }
    std::span<TJwwEntText> Texts() { return valid(EntText, EntTextN); }
    std::span<const TJwwEntText> Texts() const { return valid(EntText, EntTextN); }
    std::span<TJwwEntPnt> Points() { return valid(EntPnt, EntPntN); }
    std::span<const TJwwEntPnt> Points() const { return valid(EntPnt, EntPntN); }
    std::span<TJwwEntMark> Marks() { return valid(EntMark, EntMarkN); }
    std::span<const TJwwEntMark> Marks() const { return valid(EntMark, EntMarkN); }
    std::span<TJwwEntDim> Dims() { return valid(EntDim, EntDimN); }
    std::span<const TJwwEntDim> Dims() const { return valid(EntDim, EntDimN); }
    std::span<TJwwEntBlk> Blocks() { return valid(EntBlk, EntBlkN); }
    std::span<const TJwwEntBlk> Blocks() const { return valid(EntBlk, EntBlkN); }
    std::span<TJwwEntSld2> Solids2() { return valid(EntSld2, EntSld2N); }
    std::span<const TJwwEntSld2> Solids2() const { return valid(EntSld2, EntSld2N); }
    std::span<TJwwEntSld3> Solids3() { return valid(EntSld3, EntSld3N); }
    std::span<const TJwwEntSld3> Solids3() const { return valid(EntSld3, EntSld3N); }
    std::span<TJwwEntSld4> Solids4() { return valid(EntSld4, EntSld4N); }
    std::span<const TJwwEntSld4> Solids4() const { return valid(EntSld4, EntSld4N); }
    std::span<TJwwEntSldC> SolidsC() { return valid(EntSldC, EntSldCN); }
    std::span<const TJwwEntSldC> SolidsC() const { return valid(EntSldC, EntSldCN); }
    std::span<TJwwEntSldC> SolidsE() { return valid(EntSldE, EntSldEN); }
    std::span<const TJwwEntSldC> SolidsE() const { return valid(EntSldE, EntSldEN); }
    std::span<TJwwEntSldD> SolidsO() { return valid(EntSldO, EntSldON); }
    std::span<const TJwwEntSldD> SolidsO() const { return valid(EntSldO, EntSldON); }
    std::span<TJwwEntSldD> SolidsG() { return valid(EntSldG, EntSldGN); }
    std::span<const TJwwEntSldD> SolidsG() const { return valid(EntSldG, EntSldGN); }
    std::span<std::u16string> Commands() { return valid(t_Mem, t_MemN); }
    std::span<const std::u16string> Commands() const { return valid(t_Mem, t_MemN); }

    // The entity at a drawing-order position, handed to f as f(kind, entity)
    // or, when f takes one argument, f(entity). False, without calling f,
    // when the position or its entry points outside the valid lists.
    template <class F>
    bool VisitEntity(int position, F&& f) { return visitAt(*this, position, f); }
    template <class F>
    bool VisitEntity(int position, F&& f) const { return visitAt(*this, position, f); }
    // Every entity in drawing order, as VisitEntity hands it over; entries
    // that point outside their list are skipped.
    template <class F>
    void ForEachEntity(F&& f)
    {
        for (int i = 0, n = static_cast<int>(Order().size()); i < n; ++i)
            visitAt(*this, i, f);
    }
    template <class F>
    void ForEachEntity(F&& f) const
    {
        for (int i = 0, n = static_cast<int>(Order().size()); i < n; ++i)
            visitAt(*this, i, f);
    }

private:
    template <typename T>
    static std::span<T> valid(std::vector<T>& list, int count)
    {
        return std::span<T>(list.data(), count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), list.size()));
    }
    template <typename T>
    static std::span<const T> valid(const std::vector<T>& list, int count)
    {
        return std::span<const T>(list.data(),
                                  count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), list.size()));
    }
    template <class F, class E>
    static void call(F& f, TJwwEntKind kind, E& e)
    {
        if constexpr (std::invocable<F&, TJwwEntKind, E&>)
            f(kind, e);
        else
            f(e);
    }
    template <class F, class List>
    static bool visitIn(F& f, TJwwEntKind kind, List list, int no)
    {
        if (no < 0 || static_cast<std::size_t>(no) >= list.size())
            return false;
        call(f, kind, list[static_cast<std::size_t>(no)]);
        return true;
    }
    template <class Self, class F>
    static bool visitAt(Self& jg, int position, F& f)
    {
        const auto order = jg.Order();
        if (position < 0 || static_cast<std::size_t>(position) >= order.size())
            return false;
        const TJwwEntNo entry = order[static_cast<std::size_t>(position)];
        const int no = entry.no;
        switch (static_cast<TJwwEntKind>(entry.yn)) {
        case TJwwEntKind::Line:
            return visitIn(f, TJwwEntKind::Line, jg.Lines(), no);
        case TJwwEntKind::Circ:
            return visitIn(f, TJwwEntKind::Circ, jg.Circles(), no);
        case TJwwEntKind::Arc:
            return visitIn(f, TJwwEntKind::Arc, jg.Arcs(), no);
        case TJwwEntKind::Text:
            return visitIn(f, TJwwEntKind::Text, jg.Texts(), no);
        case TJwwEntKind::Pnt:
            return visitIn(f, TJwwEntKind::Pnt, jg.Points(), no);
        case TJwwEntKind::Mark:
            return visitIn(f, TJwwEntKind::Mark, jg.Marks(), no);
        case TJwwEntKind::Dim:
            return visitIn(f, TJwwEntKind::Dim, jg.Dims(), no);
        case TJwwEntKind::Blk:
            return visitIn(f, TJwwEntKind::Blk, jg.Blocks(), no);
        case TJwwEntKind::Sld2:
            return visitIn(f, TJwwEntKind::Sld2, jg.Solids2(), no);
        case TJwwEntKind::Sld3:
            return visitIn(f, TJwwEntKind::Sld3, jg.Solids3(), no);
        case TJwwEntKind::Sld4:
            return visitIn(f, TJwwEntKind::Sld4, jg.Solids4(), no);
        case TJwwEntKind::SldC:
            return visitIn(f, TJwwEntKind::SldC, jg.SolidsC(), no);
        case TJwwEntKind::SldE:
            return visitIn(f, TJwwEntKind::SldE, jg.SolidsE(), no);
        case TJwwEntKind::SldO:
            return visitIn(f, TJwwEntKind::SldO, jg.SolidsO(), no);
        case TJwwEntKind::SldG:
            return visitIn(f, TJwwEntKind::SldG, jg.SolidsG(), no);
        }
        return false;
    }

    TJwwReadReport readReport_;

private:
    // Object level.
    void AddEntNo(int yn, int no);
    void GetWorkAttr(TJwwEntAttr& att);
    // Stores a new entity of the kind: its drawing-order entry, one more list
    // element, and the working attributes in its att (ListGrowth.h).
    template <typename T>
    T& AppendEntity(int kind, std::vector<T>& list, int& count);
    // While OpenTempFile reads a file: its size in bytes and how much of it
    // has been read (in units, about as many). From them a list about to
    // outgrow its storage estimates its final length and reserves that much
    // at once, so that a large file's lists are moved once or twice instead
    // of at every doubling, and the old and new storage of a large list are
    // seldom held at the same time (ListGrowth.h).
    std::uint64_t readTotal_ = 0;
    std::uint64_t readDone_ = 0;
    template <typename T>
    void reserveAhead(std::vector<T>& list, int count);

    // Reader.
    enum class LineRead { Blank, Record, Unmatched };
    LineRead ParseTempLine(std::u16string_view line);
    // Reads every line through ParseTempLine and fills the read report.
    template <typename ReadLines>
    bool readExchange(std::uint64_t size, ReadLines&& readLines);
    // The fields of the line being read: views into the line itself, or into
    // joined_ for a field that the tokenizer put together from pieces of the
    // line (around a dropped quotation mark or control code). Nothing is
    // allocated per line or per field.
    static constexpr int kMaxFields = 400;
    std::array<std::u16string_view, kMaxFields> fields_;
    std::u16string joined_;
    int fieldsUsed_ = 0; // fields that may still hold text of the last line
    // A line of a keyword and numbers is split and its numbers read in one
    // pass: fields 1 to numbersRead_ - 1 then have their values here.
    static constexpr int kMaxNumbers = 16;
    std::array<double, kMaxNumbers> numbers_{};
    int numbersRead_ = 0;
    bool tokenizeKeywordAndNumbers(std::u16string_view line);
    double fieldNumber(int k) const;
    int tokenizeLine(std::u16string_view line);
    bool readHeaderRecord(int n);
    bool readAttributeRecord(int n);
    bool readStateRecord(int n);
    bool readEntityRecord(int n);
    void readLineRecord(double x1, double y1, double x2, double y2);
    bool readCoordinateLine(std::u16string_view line);
    void setTextStyle(TJwwEntText& txt);
    void storeSolid2(double x1, double y1, double x2, double y2);
    void storeSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void storeSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void endEntity();

    // Colour and line-type numbers.
    int ConvColNo(int col);
    int ConvLtpNo(int ltp);
    int ColNoToRGB(int col);

private:
    // Command writer.
    // The command line being built. It is reused for every command, so that
    // writing a command allocates nothing but the line stored by SendMem.
    std::u16string cmdLine_;
    // Starts cmdLine_ with the given keyword.
    void beginLine(std::u16string_view keyword);
    // Append numbers to cmdLine_ in the decimal, hexadecimal and real forms;
    // reals are separated by single blanks.
    void appendInt(int n);
    void appendHex(int n);
    void appendReals(std::initializer_list<double> values);
    // Appends a caller's text to cmdLine_ with every CR and LF as a blank: a
    // line break inside it would split the command, and the host would take
    // the rest for commands of their own.
    void appendOneLine(std::u16string_view text);

    // Per-kind emitters of the bulk re-emission.
    void SendEntLine(int idx, int lgrp, int lay, int col, int ltp, int wid);
    bool SendEntLineP(int idx, int pos, int& cur, int lgrp, int lay, int col, int ltp, int wid);
    void SendEntCirc(int idx, int lgrp, int lay, int col, int ltp, int wid);
    void SendEntArc(int idx, int lgrp, int lay, int col, int ltp, int wid);
    void SendEntText(int idx, int lgrp, int lay, int col, int mbs);
    void SendEntPnt(int idx, int lgrp, int lay, int col, int wid);
    void SendEntMark(int idx, int lgrp, int lay, int col, int wid);
    void SendEntDim(int idx, int lgrp, int lay, int col, int ltp, int wid, int tcol, int mbs);
    void SendEntSld2(int idx, int lgrp, int lay, int col, int scol, int wid);
    void SendEntSld3(int idx, int lgrp, int lay, int col, int scol);
    void SendEntSld4(int idx, int lgrp, int lay, int col, int scol);
    void SendEntSldC(int idx, int lgrp, int lay, int col, int scol);
    void SendEntSldE(int idx, int lgrp, int lay, int col, int scol, int wid);
    void SendEntSldO(int idx, int lgrp, int lay, int col, int scol);
    void SendEntSldG(int idx, int lgrp, int lay, int col, int scol);
    void sendEntity(int position, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    int walkCount() const;
    void reserveOutput(int linesBefore, int done, int total);

    // Entity builder: a text's kind, style values, position, font and text.
    void fillBuiltText(TJwwEntText& text, int no, double x1, double y1, double x2, double y2, std::u16string_view st);
};
