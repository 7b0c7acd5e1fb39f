/// @file
/// JwwGaibu: the exchange data object through which a transformation program
/// exchanges a drawing with the CAD host.
///
/// The host writes the drawing's settings and the selected entities into the
/// exchange file `JWC_TEMP.TXT` beside the program and starts the program.
/// TJGdata reads the file into this model (TJGdata::OpenTempFile), lets the
/// program queue commands for the host (the `S_` operations) or append
/// entities to the model (the `A_` operations), and writes the queued commands
/// back into the same file (TJGdata::SaveTempFile), which the host carries out
/// once the program has ended. The public names are those that transformation
/// authors know; texts are UTF-16.
///
/// Units throughout: coordinates, lengths and text sizes in mm (on the paper
/// when TJGdata::Zusun is set, else at real size); angles in degrees, as the
/// host writes them. The library never converts a coordinate or an angle: it
/// carries the numbers as the host or the caller gives them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detail/Private.h"

static_assert(sizeof(int) == 4, "Integer must be 32 bits");

/// Common attributes of an entity: the first field `att` of every entity record.
///
/// The reader fills them from the attribute records that precede the entity
/// in the exchange file; the `A_` appenders from the working attributes that
/// the `A_` setters set.
struct TJwwEntAttr {
    /// Number of the indicated point (TJGdata::IPoints) that the host ties
    /// the entity to, from an "hhp" record just before it; 0 for none.
    int IPNo = 0;
    /// Layer group 0..15 ("lg" record, hexadecimal digit 0..F).
    int LGrp = 0;
    /// Layer 0..15 within the layer group ("ly" record).
    int Lay = 0;
    /// Colour number in the host's numbering: 1..9 basic, 101..116 extended
    /// colours, 10 for a solid drawn in its own RGB value (the solid's
    /// `Color`). Texts hold their text style's colour here; points and marks
    /// the point colour ("pn"), not the line colour.
    int Col = 0;
    /// Line-type number in the host's numbering ("lt" record): 1..9, 11..19,
    /// 31 and above.
    int Ltp = 0;
    /// Line width number ("lw" record); the writer accepts 0..30000.
    int Wid = 0;
    /// Attribute bits 1, 2, 4, 8, 16, one for each of the host's records
    /// "z1" … "z5". Written back by TJGdata::S_Attr.
    int Attr = 0;
};

/// A line (kind TJwwEntKind::Line), read from a line of four numbers.
struct TJwwEntLine {
    TJwwEntAttr att; ///< Common attributes.
    /// Polyline number: lines between the host's "pl" and "#" records share
    /// one number (1 for the first polyline of the file, 2 for the next …);
    /// 0 when the line belongs to no polyline. TJGdata::S_EntAllp writes the
    /// lines of one number back as one polyline.
    int CrvNo = 0;
    /// Start point (x1, y1) and end point (x2, y2), mm.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
};

/// A circle (kind TJwwEntKind::Circ), from the record "ci x y r".
struct TJwwEntCircle {
    TJwwEntAttr att; ///< Common attributes.
    /// Centre (cx, cy) and radius cr, mm.
    ///@{
    double cx = 0, cy = 0, cr = 0;
    ///@}
};

/// An arc, circular or elliptic (kind TJwwEntKind::Arc), from the record
/// "ci x y r sa ea he ka".
struct TJwwEntArc {
    TJwwEntAttr att; ///< Common attributes.
    /// Centre (cx, cy) and radius cr, mm; start angle sa and end angle ea,
    /// degrees; flattening ratio he of the ellipse (1 for a circular arc);
    /// tilt angle ka of the ellipse, degrees. The writer drops an arc whose
    /// he is 0 (at most 1e-10 in magnitude).
    ///@{
    double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
    ///@}
};

/// A text (kind TJwwEntKind::Text), from a text record such as
/// `ch 20 250 1 0 "text`; also the text part of a dimension.
struct TJwwEntText {
    /// Common attributes; `att.Col` is the text colour: the colour of text
    /// style `cn` when that is 1..10, else the free-size colour.
    TJwwEntAttr att;
    /// Text kind code 0..9, from the record's keyword: "ch" 0, "cv" 1, "cs" 2,
    /// "cr" 3, "co" 4, "cp" 5, "ct" 6, "ck" 7, "cz" 8, "c2" 9. Written back
    /// with the same keyword ("ch" for any other value).
    int no = 0;
    /// Text code 0..8 in force when the text was read or appended (the
    /// host's "cc" record; written back by TJGdata::S_Mbs).
    int cc = 0;
    /// Text style number: 1..10 a style of the drawing's table
    /// (TJGdata::Mojisyu), 0 free size with the text's own `mw`, `mh`, `md`
    /// and colour. A text of style 1..10 is written back as "cnN" alone, so
    /// the host draws it with that style's sizes: changing `mw` or `mh` has
    /// an effect only once `cn` is 0.
    int cn = 0;
    /// Character width W, height H and spacing D, mm: those of text style
    /// `cn` when it is 1..10, else the free-size values.
    ///@{
    double mw = 0, mh = 0, md = 0;
    ///@}
    /// Start point (x1, y1), mm, and direction vector (x2, y2): the text runs
    /// from the start point in that direction ((1, 0) along the x axis,
    /// (0, 1) upwards). (x2, y2) is not a second point. The writer drops a
    /// text whose direction is (0, 0).
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
    std::u16string fo; ///< Font name, such as `ＭＳ 明朝` (the host's font record `cn"$name`).
    std::u16string st; ///< The text itself, one line.
};

/// A point (kind TJwwEntKind::Pnt), from the record "pt x y".
struct TJwwEntPnt {
    TJwwEntAttr att; ///< Common attributes; `att.Col` is the point colour ("pn").
    /// Position, mm.
    ///@{
    double px = 0, py = 0;
    ///@}
};

/// A mark: a point drawn as a symbol (kind TJwwEntKind::Mark), from the
/// record "pt x y bai ang cod".
struct TJwwEntMark {
    TJwwEntAttr att; ///< Common attributes; `att.Col` is the point colour ("pn").
    /// Position (px, py), mm; scale factor bai of the symbol (the writer
    /// writes 1 for a factor of 0); angle ang, degrees.
    ///@{
    double px = 0, py = 0, bai = 0, ang = 0;
    ///@}
    /// Mark code -7..11; the writer writes -3 for any other code.
    int cod = 0;
};

/// A dimension (kind TJwwEntKind::Dim): a line and a text, each with its own
/// attributes. The host sends it as "msg", the line, and a "cs" text record.
struct TJwwEntDim {
    /// Attributes at the text record; on writing, the layer group, layer and
    /// attribute bits come from here.
    TJwwEntAttr att;
    /// The dimension line with its own attributes: its colour, line type and
    /// width are written back. `lin.CrvNo` is always 0.
    TJwwEntLine lin;
    /// The dimension text with its own attributes (text kind code 2, "cs").
    /// A blank `txt.st` is written back as the measured length of the line.
    TJwwEntText txt;
};

/// A block insertion (kind TJwwEntKind::Blk), from the record "BL x y name".
/// Blocks are read only: neither TJGdata::S_EntAll nor any other operation
/// writes them back.
struct TJwwEntBlk {
    TJwwEntAttr att; ///< Common attributes.
    /// Insertion point, mm.
    ///@{
    double px = 0, py = 0;
    ///@}
    std::u16string nam; ///< Block name.
};

/// A two-point solid (kind TJwwEntKind::Sld2): a filled shape given by two
/// points, from "sl x1 y1 x2 y2" or a three- or four-point record whose
/// corners reduce to two.
struct TJwwEntSld2 {
    TJwwEntAttr att; ///< Common attributes; `att.Col` 10 means: drawn in `Color`.
    /// RGB value red + green × 256 + blue × 65536 in force when the solid
    /// was read or appended ("lc10 N" record, TJGdata::A_SCol). Written back
    /// when `att.Col` is 10.
    int Color = 0;
    /// The two points, mm.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
};

/// A three-point solid (kind TJwwEntKind::Sld3): a filled triangle.
struct TJwwEntSld3 {
    TJwwEntAttr att; ///< Common attributes; `att.Col` 10 means: drawn in `Color`.
    int Color = 0;   ///< RGB value, as TJwwEntSld2::Color.
    /// The three corners, mm.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    ///@}
};

/// A four-point solid (kind TJwwEntKind::Sld4): a filled quadrilateral.
struct TJwwEntSld4 {
    TJwwEntAttr att; ///< Common attributes; `att.Col` 10 means: drawn in `Color`.
    int Color = 0;   ///< RGB value, as TJwwEntSld2::Color.
    /// The four corners in order, mm.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    ///@}
};

/// A circular solid of the "sc" or "se" form (kinds TJwwEntKind::SldC and
/// TJwwEntKind::SldE), from "sc x y r he ka sa da fl" or "se …".
struct TJwwEntSldC {
    TJwwEntAttr att; ///< Common attributes; `att.Col` 10 means: drawn in `Color`.
    int Color = 0;   ///< RGB value, as TJwwEntSld2::Color.
    /// Centre (cx, cy) and radius cr, mm; flattening ratio he (1 for a
    /// circle) and tilt angle ka, degrees, as for an arc; start angle sa and
    /// the angle da that the solid spans from it, degrees (0 and 360 for a
    /// full circle).
    ///@{
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    ///@}
    /// Code of the form. The writer accepts -1, 0, 5 and 100 for "sc" and only
    /// 0 and 100 for "se"; a solid with another code is stored when read, but
    /// not written back.
    int fl = 0;
};

/// A ring-shaped circular solid of the "so" or "sg" form (kinds
/// TJwwEntKind::SldO and TJwwEntKind::SldG), from "so x y r he ka sa da ri"
/// or "sg …". Not to be confused with TJGdata::S_SolidD, which writes "se".
struct TJwwEntSldD {
    TJwwEntAttr att; ///< Common attributes; `att.Col` 10 means: drawn in `Color`.
    int Color = 0;   ///< RGB value, as TJwwEntSld2::Color.
    /// Centre, radius, flattening ratio, tilt angle, start angle and angle
    /// spanned as in TJwwEntSldC; ri the inner radius, mm, which the writer
    /// requires above 0 and below cr.
    ///@{
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
    ///@}
};

/// An indicated point that the host gave ("hp" record), at
/// TJGdata::IPoints[number].
struct TJwwIndPoint {
    bool flg = false; ///< True when the host gave this point number.
    /// Position, mm.
    ///@{
    double x = 0, y = 0;
    ///@}
    /// The marker after the point number in the host's record: 0 none, 1 "-",
    /// 2 "ln", 3 "ci", 4 "ch" (for example "hp2ln 150 50" gives point 2 with
    /// status 2).
    int sta = 0;
};

/// The entity kinds: the kind codes 1..15 of TJwwEntNo::yn, named after the
/// lists that hold them. The comment of each value names its list and record
/// type.
enum class TJwwEntKind : int {
    Line = 1, ///< 1: line, TJGdata::EntLine, TJwwEntLine.
    Circ,     ///< 2: circle, TJGdata::EntCirc, TJwwEntCircle.
    Arc,      ///< 3: arc, TJGdata::EntArc, TJwwEntArc.
    Text,     ///< 4: text, TJGdata::EntText, TJwwEntText.
    Pnt,      ///< 5: point, TJGdata::EntPnt, TJwwEntPnt.
    Mark,     ///< 6: mark, TJGdata::EntMark, TJwwEntMark.
    Dim,      ///< 7: dimension, TJGdata::EntDim, TJwwEntDim.
    Blk,      ///< 8: block insertion, TJGdata::EntBlk, TJwwEntBlk (never written back).
    Sld2,     ///< 9: two-point solid, TJGdata::EntSld2, TJwwEntSld2.
    Sld3,     ///< 10: three-point solid, TJGdata::EntSld3, TJwwEntSld3.
    Sld4,     ///< 11: four-point solid, TJGdata::EntSld4, TJwwEntSld4.
    SldC,     ///< 12: "sc" circular solid, TJGdata::EntSldC, TJwwEntSldC.
    SldE,     ///< 13: "se" circular solid, TJGdata::EntSldE, TJwwEntSldC.
    SldO,     ///< 14: "so" ring solid, TJGdata::EntSldO, TJwwEntSldD.
    SldG,     ///< 15: "sg" ring solid, TJGdata::EntSldG, TJwwEntSldD.
};

/// One entry of the drawing-order index TJGdata::EntNo: which list, and
/// where in it.
struct TJwwEntNo {
    int yn = 0; ///< Kind code 1..15 (TJwwEntKind as an integer).
    int no = 0; ///< 0-based position in that kind's list.
};

/// One polyline segment collected by TJGdata::S_PLineSet for TJGdata::S_PLine.
struct TJwwPLine {
    /// Start point (x1, y1) and end point (x2, y2), mm.
    ///@{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
};

/// One text style of the drawing's table TJGdata::Mojisyu.
struct TextStyle {
    /// Character width W, height H and spacing D, mm ("hcw", "hch", "hcd").
    ///@{
    double W = 0, H = 0, D = 0;
    ///@}
    int C = 0; ///< Colour number of the style's texts ("hcc").
};

/// The style of every entry of TJGdata::Mojisyu until the host sends its
/// own: 3 × 3 mm, spacing 0, colour 2.
inline constexpr TextStyle TJwwDefaultTextStyle{3.0, 3.0, 0.0, 2};

/// The font of the working attributes after TJGdata::S_Init, and of the
/// host's attributes in TJwwHostAttr until a font command: `<ＭＳ ゴシック>`.
inline constexpr std::u16string_view TJwwDefaultFont = u"<ＭＳ ゴシック>";

/// Overrides of the bulk re-emission (TJGdata::S_EntAll, TJGdata::S_EntAllp),
/// in the order of the eight-integer forms' arguments. Each field left at
/// Keep writes every entity with its own value; any other value is written
/// as it is (colour and line-type numbers in the host's numbering).
struct TJwwOverrides {
    static constexpr int Keep = -1; ///< Keeps each entity's own value.
    /// Layer group of every entity: 0..15; any other value keeps.
    int LGrp = Keep;
    /// Layer of every entity: 0..15; any other value keeps.
    int Lay = Keep;
    /// Colour number of lines, circles, arcs, dimensions ("lc"), points and
    /// marks ("pn") and solids. For solids 10 means SolidCol's RGB value
    /// ("lc10 N"); any other value gives the solids that colour number.
    int Col = Keep;
    /// Line type of lines, circles, arcs and dimensions ("lt").
    int Ltp = Keep;
    /// Line width ("lw") of lines, circles, arcs, points, marks, dimensions,
    /// two-point solids and "se" solids; nothing is written when the host
    /// sent no width (TJGdata::WidF false).
    int Wid = Keep;
    /// Text colour of texts and dimension texts: the text is then written as
    /// style 0 with its own sizes (`mw`, `mh`, `md`) and this colour.
    int TextCol = Keep;
    /// Text code 0..8 ("cc") of texts and dimension texts; other values
    /// write 0.
    int TextCode = Keep;
    /// RGB value of the solids when Col is 10; else unused.
    int SolidCol = Keep;
};

/// The encoding in which the exchange file was read (TJwwReadReport::Encoding).
enum class TJwwEncoding {
    Ansi,    ///< No byte-order mark: the ANSI code page (the system's on Windows, 932 elsewhere).
    Utf8,    ///< UTF-8 with its mark; TJGdata::SaveTempFile writes UTF-8 with the mark again.
    Utf16LE, ///< UTF-16, little-endian, with its mark; written back in the ANSI code page.
    Utf16BE, ///< UTF-16, big-endian, with its mark; written back in the ANSI code page.
};

/// What the last TJGdata::OpenTempFile (or TJGdata::OpenTempBytes) read.
struct TJwwReadReport {
    /// True when the whole file was read; false when it is missing or could
    /// not be read to its end (what was read before stays in the model).
    bool Read = false;
    TJwwEncoding Encoding = TJwwEncoding::Ansi; ///< The encoding the file was read in.
    std::int64_t Lines = 0;                     ///< Lines read, blank ones included.
    std::int64_t BlankLines = 0;                ///< Lines with no field at all (empty, or blanks and tabs only).
    std::int64_t UnmatchedLines = 0;            ///< Lines that fit no record and were ignored.
    /// 1-based line numbers of the first MaxUnmatched lines that fit no
    /// record.
    std::vector<std::int64_t> Unmatched;
    /// True when some bytes made no character: they were replaced (by U+30FB
    /// in code page 932, U+FFFD in UTF-8 and UTF-16), or, in code page 932,
    /// were one of the bytes 0xA0, 0xFD–0xFF, which Windows maps to private
    /// characters but refuses when it decodes strictly. The same on every
    /// platform.
    bool Undecodable = false;
    /// True when a file without a byte-order mark is valid UTF-8 and holds
    /// at least one multi-byte sequence: most likely UTF-8 saved without its
    /// mark. It was read in the ANSI code page all the same, so its
    /// non-ASCII texts are wrong in the model and would be written back
    /// wrong; add the mark or save the file in the ANSI code page.
    bool Utf8WithoutMark = false;
    static constexpr std::size_t MaxUnmatched = 100; ///< Most line numbers kept in Unmatched.
};

/// What the last TJGdata::SaveTempFile wrote.
struct TJwwSaveReport {
    bool Saved = false; ///< True when the file was written whole.
    /// The encoding written: TJwwEncoding::Utf8 (with the mark) or
    /// TJwwEncoding::Ansi.
    TJwwEncoding Encoding = TJwwEncoding::Ansi;
    std::int64_t Lines = 0; ///< Lines written ("hq" counts as one).
    /// Characters that the ANSI code page cannot hold, written as "?" (as
    /// Windows writes them; a character outside the BMP, such as an emoji,
    /// is written as two "?" and counts once). Always 0 in UTF-8.
    std::int64_t Unencodable = 0;
};

/// The extent of entities (TJGdata::Extent): the smallest rectangle that
/// holds them, mm.
struct TJwwExtent {
    bool Empty = true;                        ///< True when there was no entity to hold.
    double X1 = 0;                            ///< Left edge.
    double Y1 = 0;                            ///< Bottom edge.
    double X2 = 0;                            ///< Right edge.
    double Y2 = 0;                            ///< Top edge.
    double Width() const { return X2 - X1; }  ///< X2 - X1.
    double Height() const { return Y2 - Y1; } ///< Y2 - Y1.
};

/// The exchange data object: the drawing the host sent, the commands for the
/// host, and the operations between them.
///
/// A run: construct; TJGdata::OpenTempFile; read the public fields and the
/// entity lists; call S_Init; queue commands with the `S_` operations (or
/// append entities with the `A_` operations and re-emit them with
/// TJGdata::S_EntAll); TJGdata::SaveTempFile. Nothing throws and nothing is
/// printed: bad input becomes the stated default.
///
/// Working attributes. The reader, the command writer and the entity builder
/// share one set of private working attributes, one for each attribute
/// command (`S_LGrp`, `S_Lay`, `S_Col`, `S_Ltp`, `S_Wid`, `S_Mjs`, `S_Mbs`,
/// `S_Font`, `S_PCol`, `S_SCol`), each with a send flag. The reader leaves in them the last attributes it
/// read; an attribute command (`S_LGrp` …) writes its line only when its flag
/// is set or the value differs from the working value (suppression), then
/// stores the value; the `A_` setters store values for the entities appended
/// next. S_Init sets every flag, so that the next command of each attribute is
/// written: call it after OpenTempFile and after `A_` setters, before writing.
///
/// Lists. Each entity list is a vector beside a count (`EntLine` with
/// `EntLineN`); only the first count elements are valid, since a list grows in
/// chunks of 1000 (`EntLine.size()` is 2000 after the 1001st line). Use the
/// views (Lines() … Commands()) or the counts, never `size()`; change the
/// counts only through the operations.
class TJGdata {
    // The reader, and the library's own sources and tests (exchange/Internal.h).
    friend class jww::detail::TempReader;
    friend struct jww::detail::Access;

  public:
    /// True when the exchange file was read as UTF-8 (it began with the UTF-8
    /// mark): SaveTempFile then writes UTF-8 with the mark; otherwise it
    /// writes the ANSI code page. Set by every read; may be changed by hand.
    bool MojiCode = false;
    double Jikukaku = 0.0; ///< Axis angle of the drawing, degrees ("hk").
    /// The drawing's file name, as the host wrote it after "file=".
    std::u16string ZumenFile;
    /// Scale of each layer group 0..15, as the denominator x of 1/x ("hs";
    /// 100 means 1:100). Default 1.
    std::array<double, 16> LGrpScale{};
    /// Paper size, width and height, mm ("hzs"). Default 1189 × 841.
    ///@{
    double ZumenXsize = 1189.0, ZumenYsize = 841.0;
    ///@}
    /// The drawing's text styles 1..10 ("hcw", "hch", "hcd", "hcc"); entry 0
    /// is unused. Default W 3, H 3, D 0, colour 2. A text of style 1..10 is
    /// drawn with these sizes.
    std::array<TextStyle, 11> Mojisyu{};
    /// The values of the host's "hrgb" record in the order given: slot k - 1
    /// holds the k-th value; values past the 356th are dropped. All 0 at
    /// construction; DataInit keeps them.
    std::array<int, 356> RGB{};
    /// The host sent "bz": coordinates are exchanged in paper-size units (mm
    /// on the paper) rather than at real size. S_EntAll and S_EntAllp then
    /// write "bz" first.
    bool Zusun = false;
    /// Selection area: lower-left corner (AreaX1, AreaY1) and upper-right
    /// corner (AreaX2, AreaY2), mm ("hn"). S_Area writes it back.
    ///@{
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    ///@}
    /// The host's writing attributes, taken from the first record of each
    /// kind in the file ("lg", "ly", "lc", "lt", "lw", "cn"): layer group,
    /// layer, colour, line type, width and text style. Defaults 0, 0, 1, 1,
    /// 0, 1. Fallbacks of the short numbering (colour or line type 0) and of
    /// out-of-range arguments; S_EntAll ends with "lg" and "ly" back to
    /// CurLGrp and CurLay.
    ///@{
    int CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
    ///@}
    /// The host's character width, height and spacing, mm, when its text
    /// style CurMjs is 0 (defaults 2, 2, 0).
    ///@{
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    ///@}
    int CurMjsC = 1;        ///< The host's text colour when CurMjs is 0 (default 1).
    std::u16string CurFont; ///< The host's font: the first non-empty font record; empty by default.
    /// Indicated points by point number 1..99 ("hp" records); entry 0 is never
    /// used. 100 entries after DataInit.
    std::vector<TJwwIndPoint> IPoints;
    /// Number of "hp" records accepted (a point number given twice counts twice).
    int IPointN = 0;
    /// A line-width record ("lw") was read. Width commands are written only
    /// then: while it is false, S_Wid writes nothing.
    bool WidF = false;
    /// State number of each layer group 0..15 (the second field of "lg"); 16 entries.
    std::vector<int> LGrpStat;
    /// Name of each layer group 0..15 ("lgn"); 16 entries.
    std::vector<std::u16string> LGrpName;
    /// State number of each layer ("ly"), at index group × 16 + layer; 256 entries.
    std::vector<int> LayStat;
    /// Name of each layer ("lyn"), at index group × 16 + layer; 256 entries.
    std::vector<std::u16string> LayName;
    // Drawing-order index and the entity lists: only the first count
    // elements are valid; the lists grow in chunks of 1000.
    int EntN = 0; ///< Number of valid entries of EntNo: every entity stored.
    /// Drawing-order index: one entry per stored entity, in the order read or
    /// appended, across all lists. Order() is its valid part.
    std::vector<TJwwEntNo> EntNo;
    int EntLineN = 0;                 ///< Number of valid lines.
    std::vector<TJwwEntLine> EntLine; ///< Lines (kind 1); Lines() is the valid part.
    /// The dimension line read ahead of a dimension text (reader state; a
    /// dimension takes it into TJwwEntDim::lin).
    TJwwEntLine EntSunLine;
    int EntCircN = 0;                   ///< Number of valid circles.
    std::vector<TJwwEntCircle> EntCirc; ///< Circles (kind 2); Circles() is the valid part.
    int EntArcN = 0;                    ///< Number of valid arcs.
    std::vector<TJwwEntArc> EntArc;     ///< Arcs (kind 3); Arcs() is the valid part.
    int EntTextN = 0;                   ///< Number of valid texts.
    std::vector<TJwwEntText> EntText;   ///< Texts (kind 4); Texts() is the valid part.
    int EntPntN = 0;                    ///< Number of valid points.
    std::vector<TJwwEntPnt> EntPnt;     ///< Points (kind 5); Points() is the valid part.
    int EntMarkN = 0;                   ///< Number of valid marks.
    std::vector<TJwwEntMark> EntMark;   ///< Marks (kind 6); Marks() is the valid part.
    int EntDimN = 0;                    ///< Number of valid dimensions.
    std::vector<TJwwEntDim> EntDim;     ///< Dimensions (kind 7); Dims() is the valid part.
    int EntBlkN = 0;                    ///< Number of valid block insertions.
    std::vector<TJwwEntBlk> EntBlk;     ///< Block insertions (kind 8); Blocks() is the valid part.
    int EntSld2N = 0;                   ///< Number of valid two-point solids.
    std::vector<TJwwEntSld2> EntSld2;   ///< Two-point solids (kind 9); Solids2() is the valid part.
    int EntSld3N = 0;                   ///< Number of valid three-point solids.
    std::vector<TJwwEntSld3> EntSld3;   ///< Three-point solids (kind 10); Solids3() is the valid part.
    int EntSld4N = 0;                   ///< Number of valid four-point solids.
    std::vector<TJwwEntSld4> EntSld4;   ///< Four-point solids (kind 11); Solids4() is the valid part.
    int EntSldCN = 0;                   ///< Number of valid "sc" solids.
    std::vector<TJwwEntSldC> EntSldC;   ///< "sc" solids (kind 12); SolidsC() is the valid part.
    int EntSldEN = 0;                   ///< Number of valid "se" solids.
    std::vector<TJwwEntSldC> EntSldE;   ///< "se" solids (kind 13); SolidsE() is the valid part.
    int EntSldON = 0;                   ///< Number of valid "so" solids.
    std::vector<TJwwEntSldD> EntSldO;   ///< "so" solids (kind 14); SolidsO() is the valid part.
    int EntSldGN = 0;                   ///< Number of valid "sg" solids.
    std::vector<TJwwEntSldD> EntSldG;   ///< "sg" solids (kind 15); SolidsG() is the valid part.
    // Output buffer: the command lines for the host, in order.
    int t_MemN = 0; ///< Number of valid command lines in t_Mem.
    /// Output buffer: the command lines for the host, in order, each without
    /// its line end. Commands() is the valid part.
    std::vector<std::u16string> t_Mem;
    // Polyline segments collected for S_PLine.
    int t_PLineN = 0;               ///< Number of segments in t_PLine.
    std::vector<TJwwPLine> t_PLine; ///< Polyline segments collected by S_PLineSet (one element each).
    /// RGB values for display, red + green × 256 + blue × 65536: aCol of the
    /// colour last given to A_Col, A_Mjs or A_PCol (0 for numbers without a
    /// fixed colour: 0, 10..100, above 116), aSCol of the solid colour last
    /// given to A_SCol or A_SColRGB. Nothing in the library reads them.
    ///@{
    int aCol = 0, aSCol = 0;
    ///@}

    // Object and file level.
    /// Constructs the object with every default (DataInit); RGB all 0.
    TJGdata();
    /// Releases everything (DataFree).
    virtual ~TJGdata();
    /// Not copyable: the object owns a whole drawing.
    TJGdata(const TJGdata&) = delete;
    /// Not copyable.
    TJGdata& operator=(const TJGdata&) = delete;

    /// Returns every field but RGB to its default: empty lists and output
    /// buffer, the header defaults, the host's writing attributes as
    /// documented, tables sized (16 layer groups, 256 layers, 100 indicated
    /// points) and cleared, the working attributes as after S_Init. Call it
    /// before reading a second file into a fresh model.
    void DataInit();
    /// Releases the storage of the tables and lists; the counts stay as they
    /// are. The destructor calls it; call DataInit before using the object
    /// again.
    void DataFree();
    /// Discards the output buffer (t_MemN 0): SaveTempFile then writes "hq".
    /// The working attributes keep the values last written.
    void StopJwwGaibu();
    /// Reads the exchange file `fn` into the model. The encoding follows the
    /// byte-order mark (UTF-8, UTF-16 LE or BE; none: the ANSI code page);
    /// lines end at CR LF, CR or LF. What is read is added to the model, which
    /// is not cleared first. Sets MojiCode and ReadReport(). False when `fn`
    /// is empty, missing or cannot be read to its end; the model then keeps
    /// its other data (and what was read). Throws nothing.
    bool OpenTempFile(std::u16string_view fn);
    /// Reads an exchange file held in memory, `bytes` being the file's bytes
    /// as they would lie on disk (byte-order mark included): as OpenTempFile
    /// does, for tests and for programs that receive the file another way.
    bool OpenTempBytes(std::string_view bytes);
    /// What the last OpenTempFile or OpenTempBytes read: encoding, line
    /// counts and the lines that fit no record.
    const TJwwReadReport& ReadReport() const { return readReport_; }
    /// The extent of every stored entity, read or appended: the end points
    /// of lines and dimension lines; circles, arcs and round solids by the
    /// circle that holds them (radius `cr`, times `he` when that is larger
    /// than 1); the corners of solids; points, marks and blocks by their
    /// position; texts, dimension texts included, by their start point only,
    /// since how far a text runs depends on its font. Place a new text
    /// relative to it, say below the selection at (X1, Y1 - 2 × height).
    TJwwExtent Extent() const;
    /// What the last SaveTempFile wrote: whether it succeeded, the encoding,
    /// the lines, and how many characters the ANSI code page could not hold.
    const TJwwSaveReport& SaveReport() const { return saveReport_; }
    /// Writes the output buffer to `fn`: every command line followed by CR LF,
    /// or the single line "hq" when the buffer is empty; UTF-8 with the mark
    /// when MojiCode is true, else the ANSI code page. The file is written
    /// beside `fn` and renamed over it, so it is never half written. True when
    /// written; on failure false, and the file `fn` is deleted if it exists,
    /// so the host reads no stale or partial commands. The buffer is kept.
    bool SaveTempFile(std::u16string_view fn);
    /// The bytes that SaveTempFile would write to the file, as they would
    /// lie on disk (OpenTempBytes reads them back): every command line
    /// followed by CR LF, or "hq" when the buffer is empty; UTF-8 with the
    /// mark when MojiCode is true, else the ANSI code page. Writes nothing
    /// and leaves SaveReport() as it was; empty when memory runs out.
    std::string SaveTempBytes() const;
    /// Copies all seven fields of `a2` into `a1`.
    void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
    /// Appends `s` as one command line, exactly as given. Unlike the `S_`
    /// operations it does not turn line breaks into blanks: the caller keeps
    /// `s` to one line.
    void SendMem(std::u16string_view s);

    // Attribute commands.
    /// Sets every send flag and resets the working attributes (layer group 0,
    /// layer 0, colour 1, line type 1, width 0, text style 1 with 2, 2, 0 and
    /// colour 1, text code 0, font `<ＭＳ ゴシック>`, point colour 1, solid
    /// colour 0), so that the next command of each attribute is written
    /// whatever its value. Writes nothing.
    void S_Init();
    /// Writes a comment line: "h#" followed by `s`, as in `h#move_selection`.
    /// Never suppressed; line breaks in `s` become blanks.
    void S_Comment(std::u16string_view s);
    /// Writes the selection area AreaX1 … AreaY2 as the line
    /// `hn 10 20 400 280`. Never suppressed.
    void S_Area();
    /// Layer-group command: "lg" and the number in hexadecimal (`lgA` for
    /// 10). Suppressed when `lgrp` is the working layer group; written, it
    /// also makes the next S_Lay write its line. No range check: pass 0..15.
    void S_LGrp(int lgrp);
    /// Layer command: "ly" and the number in hexadecimal (`lyF` for 15).
    /// Suppressed when `lay` is the working layer. No range check: pass 0..15.
    void S_Lay(int lay);
    /// Line-colour command "lc", as `lc5`. `mode` 1: `col` is in the short
    /// numbering (0 or below: CurCol; 1..9; 10 and above: host colours 101
    /// and above); any other `mode`: `col` is a host colour number already.
    /// Suppressed when the colour is the working colour.
    void S_Col(int col, int mode);
    /// Line-type command "lt", as `lt2`. `mode` 1: `ltp` is in the short
    /// numbering (0 or below: CurLtp; 1..9; 10..18: host line types 11..19;
    /// 19 and above: 31 and above); any other `mode`: host numbering.
    /// Suppressed when the line type is the working line type.
    void S_Ltp(int ltp, int mode);
    /// Line-width command "lw", as `lw3`. Does nothing at all while WidF is
    /// false (the host sent no width). -1 stands for CurWid; values outside
    /// 0..30000 write 0. Suppressed when the width is the working width.
    void S_Wid(int wid);
    /// Text-style command. `mjs` 1..10 writes `cn3` (the drawing's style;
    /// `mw`, `mh`, `md` and `col` are ignored); `mjs` 0 writes the free size
    /// `cn0 2.5 2.5 0 4`: character width `mw`, height `mh`, spacing `md`, mm,
    /// and colour `col`. `mode` 1 converts `col` from the short numbering, as
    /// S_Col. Any other `mjs` stands for CurMjs (with CurMjsW … CurMjsC when
    /// that is 0). Suppressed when style, and for style 0 sizes and colour,
    /// equal the working ones.
    void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    /// Text-code command "cc", as `cc2`; values outside 0..8 write 0.
    /// Suppressed when the code is the working code.
    void S_Mbs(int mbs);
    /// Font command: "cn", a quotation mark, "$" and the name, as
    /// `cn"$ＭＳ 明朝`. An empty `fnt` or `<>` stands for CurFont; line breaks
    /// become blanks. Suppressed when the name equals the working font
    /// exactly.
    void S_Font(std::u16string_view fnt);
    /// Point-colour command "pn" (points and marks), as `pn5`; `mode` as in
    /// S_Col. Suppressed when the colour is the working point colour.
    void S_PCol(int col, int mode);
    /// Solid colour as an RGB value, red + green × 256 + blue × 65536: writes
    /// `lc10 16711680` (colour 10 with that value) and makes 10 the working
    /// colour. Values outside 0..16777215 write 0. Suppressed only when the
    /// working colour is 10 and the value is the working solid colour.
    void S_SCol(int col);
    /// Solid colour from its components 0..255 (others count as 0): writes
    /// `lc10 N` with N = r + g × 256 + b × 65536, as S_SCol, but leaves the
    /// working colour as it is. Suppressed when N is the working solid colour.
    void S_SColRGB(int r, int g, int b);
    /// Attribute bits of the next entity: one line each, "z1" for bit 1, "z2"
    /// for 2, "z3" for 4, "z4" for 8 (only when 16 is clear), "z5" for 16;
    /// other bits are ignored. Never suppressed.
    void S_Attr(int att);
    /// As S_Attr(int), one flag per bit: `at1` … `at5` for "z1" … "z5".
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    /// As S_Attr(int), any non-zero `at1` … `at5` counting as set.
    void S_Attr(int at1, int at2, int at3, int at4, int at5);

    // Entity commands.
    /// Writes a line as four numbers and no keyword, as `0 0 400 0`. Dropped
    /// when the points coincide (both differences below 1e-10). The entity
    /// commands write no attributes: the entity takes what the host holds.
    void S_Line(double x1, double y1, double x2, double y2);
    /// Writes "pl", the start of a polyline: the lines up to "#" form one.
    void S_PLineStart();
    /// Writes "#", the end of a polyline.
    void S_PLineEnd();
    /// Adds the segment (px1, py1)–(px2, py2) to the polyline buffer t_PLine.
    /// Writes nothing.
    void S_PLineSet(double px1, double py1, double px2, double py2);
    /// Writes the polyline buffer: nothing for no segment, a plain line for
    /// one, and "pl", the lines (as S_Line) and "#" for two or more. The
    /// buffer is kept: call S_PLineReset before collecting the next polyline.
    void S_PLine();
    /// Empties the polyline buffer.
    void S_PLineReset();
    /// Writes a point, as `pt 50 100`.
    void S_Ten(double x, double y);
    /// Writes a mark, as `pt 60 100 1.5 0 2`: position, scale factor `bai`
    /// (0 writes 1), angle `ang` in degrees and mark code `cod` (-7..11;
    /// others write -3).
    void S_Mark(double x, double y, double bai, double ang, int cod);
    /// Writes a circle, as `ci 200 150 25`. Dropped when `r` is at most 1e-10.
    void S_Circle(double x, double y, double r);
    /// Writes an arc, as `ci 200 150 40 0 90 1 0`: centre, radius `r`, start
    /// and end angles `sa`, `ea` in degrees, flattening ratio `h` (1 for a
    /// circular arc) and tilt angle `ka` in degrees. Dropped when `r` is at
    /// most 1e-10 or `h` is 0 (at most 1e-10 in magnitude).
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    /// Writes a text in two lines: the keyword of text kind `no` ("ch" for 0
    /// and any value outside 1..9, "cv" 1, "cs" 2, "cr" 3, "co" 4, "cp" 5,
    /// "ct" 6, "ck" 7, "cz" 8, "c2" 9), start point (`x1`, `y1`), direction
    /// vector (`x2`, `y2`) and a quotation mark, as `ch 20 250 1 0 "`; then
    /// the text `m` on a line of its own, line breaks made blanks. Dropped
    /// when the direction is (0, 0) or `m` is blank (blanks, U+3000 and
    /// control codes only). Size, colour and font are those of the host's
    /// attributes (S_Mjs, S_Font).
    void S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m);
    /// Writes a dimension in four lines: "msg"; the line `lx1 ly1 lx2 ly2`;
    /// the text header `cs tx1 ty1 tx2 ty2 "` (start point and direction
    /// vector); the text `m`, or, when `m` is blank, the line's length
    /// rounded to 1e-10 (`5` for (0, 0)–(3, 4)). Dropped when the line's
    /// points coincide or the text direction is (0, 0).
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               std::u16string_view m);
    /// Writes a two-point solid, as `sl 300 10 340 10`. Dropped when the
    /// points coincide.
    void S_Solid2(double x1, double y1, double x2, double y2);
    /// Writes a three-point solid, as `sl 300 10 340 10 340 40`. Dropped when
    /// any two corners coincide.
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    /// Writes a four-point solid, as `sl 300 50 340 50 340 90 300 90`.
    /// Coincident corners: P1 = P2 writes the triangle P1 P3 P4; P1 = P3
    /// nothing; P1 = P4 the triangle P1 P2 P3; P2 = P3 the triangle P1 P2 P4;
    /// P2 = P4 nothing; P3 = P4 the triangle P1 P2 P3 (first rule that holds;
    /// each triangle as S_Solid3).
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    /// Writes an "sc" circular solid, as `sc 350 150 20 1 0 0 360 0`: centre,
    /// radius `r`, flattening ratio `h`, tilt angle `ka`, start angle `sa`,
    /// angle spanned `da` (degrees) and code `cod`. Dropped when `r` is at
    /// most 1e-10, `h` is 0, or `cod` is not -1, 0, 5 or 100.
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    /// Writes an "se" circular solid (kind 13, stored in EntSldE), as
    /// `se 350 200 20 1 0 0 360 0`; arguments as S_SolidC. Dropped when `r` is
    /// at most 1e-10, `h` is 0, or `cod` is not 0 or 100.
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    /// Writes an "so" ring solid, as `so 350 250 20 1 0 0 360 10`: as
    /// S_SolidC with the inner radius `ri` in place of the code. Dropped when
    /// `r` or `ri` is at most 1e-10, `ri` is not below `r` - 1e-10, or `h` is 0.
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
    /// Writes an "sg" ring solid, as `sg 390 250 20 1 0 0 360 10`; arguments
    /// and dropping as S_SolidO.
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

    // Working-attribute setters of the entity builder.
    /// Layer group of the entities appended next (any value, unchecked).
    /// Writes nothing. Like every `A_` setter it changes the working
    /// attribute that the writer's suppression compares with.
    void A_LGrp(int lgrp);
    /// Layer of the entities appended next (any value, unchecked).
    void A_Lay(int lay);
    /// Colour of the lines, circles, arcs, dimension lines and solids appended
    /// next; `mode` as in S_Col. Sets aCol.
    void A_Col(int col, int mode);
    /// Line type of the entities appended next; `mode` as in S_Ltp.
    void A_Ltp(int ltp, int mode);
    /// Width of the entities appended next: -1 stands for CurWid; values
    /// outside 0..30000 store 0.
    void A_Wid(int wid);
    /// Text style of the texts and dimension texts appended next, arguments
    /// as in S_Mjs: style 1..10 takes sizes and colour from Mojisyu, style 0
    /// these `mw`, `mh`, `md` and `col`. Another `mjs` stands for CurMjs
    /// (with CurMjsW … CurMjsC when that is 0). Sets aCol.
    void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    /// Text code 0..8 of the texts appended next; other values store 0.
    void A_Mbs(int mbs);
    /// Font of the texts appended next; empty or exactly `<>` stands for
    /// CurFont.
    void A_Font(std::u16string_view fnt);
    /// Colour of the points and marks appended next; `mode` as in S_Col.
    /// Sets aCol.
    void A_PCol(int col, int mode);
    /// RGB value (`Color`) of the solids appended next; values outside
    /// 0..16777215 store 0. Sets aSCol. The working colour is not changed: a
    /// solid is written in its RGB value only when appended while the colour
    /// is 10 (A_Col(10, 0)).
    void A_SCol(int col);
    /// As A_SCol from components 0..255 (others count as 0).
    void A_SColRGB(int r, int g, int b);
    /// Attribute bits of the entities appended next: 1, 2, 4 and 16 kept, 8
    /// only when 16 is clear, other bits dropped. They stay in force for every
    /// later entity until changed.
    void A_Attr(int att);

    // Entity appenders.
    /// Appends a line (kind 1, `CrvNo` 0) with the working attributes. Nothing
    /// is appended when the points coincide. The appenders refuse what the
    /// matching `S_` command would drop, so every appended entity is written
    /// back by S_EntAll.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    /// Appends a point (kind 5) in the working point colour.
    void A_Ten(double ax, double ay);
    /// Appends a mark (kind 6) in the working point colour; as S_Mark, a scale
    /// factor 0 stores 1 and a code outside -7..11 stores -3.
    void A_Mark(double ax, double ay, double abai, double aang, int acod);
    /// Appends a circle (kind 2); nothing when `ar` is at most 1e-10.
    void A_Circle(double ax, double ay, double ar);
    /// Appends an arc (kind 3), arguments as S_Arc; nothing when `ar` is at
    /// most 1e-10; a flattening ratio `ah` of 0 stores 1.
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    /// Appends a text (kind 4) of kind code `ano` (outside 0..9: 0), start
    /// point, direction vector and text `am`, with the working text style
    /// (sizes and colour as A_Mjs says), text code and font. Nothing when the
    /// direction is (0, 0) or `am` is blank.
    void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
    /// Appends a dimension (kind 7): line and text as S_Dim, both with the
    /// working attributes, the text of kind code 2 in the working text style.
    /// A blank `m` stores the measured length as text. Nothing when the line's
    /// points coincide or the text direction is (0, 0).
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
               std::u16string_view m);
    /// Appends a two-point solid (kind 9) with the working solid colour;
    /// nothing when the points coincide.
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    /// Appends a three-point solid (kind 10); nothing when two corners coincide.
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    /// Appends a four-point solid (kind 11), or the triangle or nothing that
    /// S_Solid4's rules for coincident corners give.
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4);
    /// Appends an "sc" solid (kind 12), arguments as S_SolidC; nothing when
    /// S_SolidC would drop it.
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod);
    /// Appends an "se" solid (kind 13, EntSldE), arguments as S_SolidD;
    /// nothing when S_SolidD would drop it.
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod);
    /// Appends an "so" solid (kind 14), arguments as S_SolidO; nothing when
    /// S_SolidO would drop it.
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);
    /// Appends an "sg" solid (kind 15), arguments as S_SolidG; nothing when
    /// S_SolidG would drop it.
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari);

    // Bulk re-emission of every stored entity in drawing order.
    /// Writes every stored entity, read or appended, back as commands in
    /// drawing order: "bz" first when Zusun is set; for each entity its
    /// attribute commands (suppressed as usual) and its entity command;
    /// finally S_LGrp(CurLGrp) and S_Lay(CurLay). The arguments are the
    /// overrides in the order of TJwwOverrides: layer group, layer, colour,
    /// line type, width, text colour, text code, solid RGB value (-1 keeps).
    /// Blocks are never written, nor entities that their command drops. The
    /// Esc key, polled every 100 entities, aborts and empties the whole
    /// output buffer. Call S_Init first.
    void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    /// As S_EntAll, but lines with a polyline number are written after all
    /// other entities, the lines of each number gathered between "pl" and "#",
    /// numbers in ascending order.
    void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    /// S_EntAll with named overrides; `S_EntAll()` keeps every value.
    void S_EntAll(const TJwwOverrides& o = {});
    /// S_EntAllp with named overrides; `S_EntAllp()` keeps every value.
    void S_EntAllp(const TJwwOverrides& o = {});

    // The valid part of each list.
    /// The drawing-order index: the valid part of EntNo (EntN entries).
    ///@{
    std::span<TJwwEntNo> Order() { return jww::detail::Valid(EntNo, EntN); }
    std::span<const TJwwEntNo> Order() const { return jww::detail::Valid(EntNo, EntN); }
    ///@}
    /// The lines: the valid part of EntLine (EntLineN elements).
    ///@{
    std::span<TJwwEntLine> Lines() { return jww::detail::Valid(EntLine, EntLineN); }
    std::span<const TJwwEntLine> Lines() const { return jww::detail::Valid(EntLine, EntLineN); }
    ///@}
    /// The circles: the valid part of EntCirc.
    ///@{
    std::span<TJwwEntCircle> Circles() { return jww::detail::Valid(EntCirc, EntCircN); }
    std::span<const TJwwEntCircle> Circles() const { return jww::detail::Valid(EntCirc, EntCircN); }
    ///@}
    /// The arcs: the valid part of EntArc.
    ///@{
    std::span<TJwwEntArc> Arcs() { return jww::detail::Valid(EntArc, EntArcN); }
    std::span<const TJwwEntArc> Arcs() const { return jww::detail::Valid(EntArc, EntArcN); }
    ///@}
    /// The texts: the valid part of EntText (dimension texts are in Dims()).
    ///@{
    std::span<TJwwEntText> Texts() { return jww::detail::Valid(EntText, EntTextN); }
    std::span<const TJwwEntText> Texts() const { return jww::detail::Valid(EntText, EntTextN); }
    ///@}
    /// The points: the valid part of EntPnt.
    ///@{
    std::span<TJwwEntPnt> Points() { return jww::detail::Valid(EntPnt, EntPntN); }
    std::span<const TJwwEntPnt> Points() const { return jww::detail::Valid(EntPnt, EntPntN); }
    ///@}
    /// The marks: the valid part of EntMark.
    ///@{
    std::span<TJwwEntMark> Marks() { return jww::detail::Valid(EntMark, EntMarkN); }
    std::span<const TJwwEntMark> Marks() const { return jww::detail::Valid(EntMark, EntMarkN); }
    ///@}
    /// The dimensions: the valid part of EntDim.
    ///@{
    std::span<TJwwEntDim> Dims() { return jww::detail::Valid(EntDim, EntDimN); }
    std::span<const TJwwEntDim> Dims() const { return jww::detail::Valid(EntDim, EntDimN); }
    ///@}
    /// The block insertions: the valid part of EntBlk.
    ///@{
    std::span<TJwwEntBlk> Blocks() { return jww::detail::Valid(EntBlk, EntBlkN); }
    std::span<const TJwwEntBlk> Blocks() const { return jww::detail::Valid(EntBlk, EntBlkN); }
    ///@}
    /// The two-point solids: the valid part of EntSld2.
    ///@{
    std::span<TJwwEntSld2> Solids2() { return jww::detail::Valid(EntSld2, EntSld2N); }
    std::span<const TJwwEntSld2> Solids2() const { return jww::detail::Valid(EntSld2, EntSld2N); }
    ///@}
    /// The three-point solids: the valid part of EntSld3.
    ///@{
    std::span<TJwwEntSld3> Solids3() { return jww::detail::Valid(EntSld3, EntSld3N); }
    std::span<const TJwwEntSld3> Solids3() const { return jww::detail::Valid(EntSld3, EntSld3N); }
    ///@}
    /// The four-point solids: the valid part of EntSld4.
    ///@{
    std::span<TJwwEntSld4> Solids4() { return jww::detail::Valid(EntSld4, EntSld4N); }
    std::span<const TJwwEntSld4> Solids4() const { return jww::detail::Valid(EntSld4, EntSld4N); }
    ///@}
    /// The "sc" solids: the valid part of EntSldC.
    ///@{
    std::span<TJwwEntSldC> SolidsC() { return jww::detail::Valid(EntSldC, EntSldCN); }
    std::span<const TJwwEntSldC> SolidsC() const { return jww::detail::Valid(EntSldC, EntSldCN); }
    ///@}
    /// The "se" solids: the valid part of EntSldE.
    ///@{
    std::span<TJwwEntSldC> SolidsE() { return jww::detail::Valid(EntSldE, EntSldEN); }
    std::span<const TJwwEntSldC> SolidsE() const { return jww::detail::Valid(EntSldE, EntSldEN); }
    ///@}
    /// The "so" solids: the valid part of EntSldO.
    ///@{
    std::span<TJwwEntSldD> SolidsO() { return jww::detail::Valid(EntSldO, EntSldON); }
    std::span<const TJwwEntSldD> SolidsO() const { return jww::detail::Valid(EntSldO, EntSldON); }
    ///@}
    /// The "sg" solids: the valid part of EntSldG.
    ///@{
    std::span<TJwwEntSldD> SolidsG() { return jww::detail::Valid(EntSldG, EntSldGN); }
    std::span<const TJwwEntSldD> SolidsG() const { return jww::detail::Valid(EntSldG, EntSldGN); }
    ///@}
    /// The queued command lines: the valid part of t_Mem (t_MemN lines).
    ///@{
    std::span<std::u16string> Commands() { return jww::detail::Valid(t_Mem, t_MemN); }
    std::span<const std::u16string> Commands() const { return jww::detail::Valid(t_Mem, t_MemN); }
    ///@}

    /// Hands the entity at drawing-order `position` (0 .. EntN - 1) to `f`:
    /// as `f(kind, entity)` when `f` takes a TJwwEntKind and the entity, else
    /// as `f(entity)`. The entity is the list's record (TJwwEntLine&,
    /// TJwwEntSldC& for kinds SldC and SldE, …), const in the const form.
    /// An entity whose record type `f` does not take is passed over, so
    /// `[](const TJwwEntCircle& c) { … }` sees circles only; a generic lambda
    /// `[](auto& e)` takes every type, and its body must then compile for
    /// each (branch with `if constexpr`). Appending entities inside `f` may
    /// move the lists: the entity handed in is then no longer valid.
    /// Returns false, without calling `f`, when the position or its entry
    /// points outside the valid lists.
    ///@{
    template <class F> bool VisitEntity(int position, F&& f) { return jww::detail::VisitAt(*this, position, f); }
    template <class F> bool VisitEntity(int position, F&& f) const { return jww::detail::VisitAt(*this, position, f); }
    ///@}
    /// Hands every entity to `f` in drawing order, as VisitEntity does;
    /// entries that point outside their list are skipped.
    ///@{
    template <class F> void ForEachEntity(F&& f)
    {
        for (int i = 0, n = static_cast<int>(Order().size()); i < n; ++i)
            jww::detail::VisitAt(*this, i, f);
    }
    template <class F> void ForEachEntity(F&& f) const
    {
        for (int i = 0, n = static_cast<int>(Order().size()); i < n; ++i)
            jww::detail::VisitAt(*this, i, f);
    }
    ///@}

  private:
    // Working attributes, shared by the reader, the command writer and the
    // entity builder. A set flag means that the working value is not known to
    // be the host's: to the reader, that no record of the attribute has come
    // yet (the first gives the Cur… value); to the writer, that the next
    // command of the attribute is written whatever its value. S_Init sets
    // every flag, and a layer-group command written sets the layer's again.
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

    TJwwReadReport readReport_;
    TJwwSaveReport saveReport_;

    // Object level.
    void AddEntNo(int yn, int no);
    void GetWorkAttr(TJwwEntAttr& att);
    // Stores a new entity of kind K: its drawing-order entry, one more list
    // element, and the working attributes in its att (EntityStore.h).
    template <TJwwEntKind K> auto& AppendEntity();
    // The text style of a new text: style, sizes and colour (the working
    // ones, or the drawing's style table for styles 1..10).
    void setTextStyle(TJwwEntText& txt);

    // Colour and line-type numbers from the short numbering (mode 1).
    int ConvColNo(int col);
    int ConvLtpNo(int ltp);

    // The text style that S_Mjs and A_Mjs take: the colour from the short
    // numbering when mode is 1; a style outside 0..10 stands for CurMjs,
    // with CurMjsW … CurMjsC when that is 0.
    void resolveTextStyle(int& mjs, double& mw, double& mh, double& md, int& col, int mode);

    // The line that the command writer builds each command in
    // (exchange/CommandLine.h). It keeps its storage from command to
    // command, so that writing a command allocates nothing but the line
    // stored.
    std::u16string line_;
};

#include "detail/Visit.h"
