/// @file
/// JwwCommands: reading back the command file that TJGdata writes, and the
/// drawing that the host adds when it carries the commands out.
///
/// SaveTempFile writes the commands queued by the S_ operations, one line
/// each, in the forms the host reads: attribute commands ("lg3", "lc5",
/// "cn0 2.5 3 0 2", "cn\"$ＭＳ 明朝" ...), entity commands ("0 0 10 5",
/// "ci 5 5 2" ...), a text as a header line and the text on the line after
/// it, a dimension as "msg", its line, a text header and the text. The
/// reader here turns such a file back into typed commands, each with the
/// number of its first line, and reports every line that is no command the
/// library writes, with a short reason; it never guesses at such a line.
///
/// The replay carries the commands out as the host does: each entity is
/// stored with the attributes in force at its command. The drawing it fills
/// is a TJGdata, through its public lists and drawing-order index, because
/// that is the model every other part already reads: a picture, a dump or a
/// comparison draws the host's selection and the replayed result with the
/// same code, and a transformation's author can look at the result with the
/// list views and ForEachEntity they know.
///
/// Nothing here throws or prints.
#pragma once

#include "JwwGaibu.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The kind of a command, named after what it sets or draws. Each comment
/// gives the line form and the S_ operation that writes it.
enum class TJwwCmdKind : int {
    LGrp,       ///< "lg" + layer group in hexadecimal (S_LGrp)
    Lay,        ///< "ly" + layer in hexadecimal (S_Lay)
    Col,        ///< "lc" + colour number (S_Col)
    SCol,       ///< "lc10 " + RGB value: colour 10 with that solid colour (S_SCol, S_SColRGB)
    Ltp,        ///< "lt" + line type (S_Ltp)
    Wid,        ///< "lw" + line width 0..30000 (S_Wid)
    Mjs,        ///< "cn" + text style number, or "cn0 W H D C" for style 0 (S_Mjs)
    Mbs,        ///< "cc" + text code 0..8 (S_Mbs)
    Font,       ///< "cn", a quotation mark, "$" and the font name (S_Font)
    PCol,       ///< "pn" + point colour (S_PCol)
    Attr,       ///< "z1" .. "z5": one attribute bit of the next entity (S_Attr)
    Comment,    ///< "h#" + any text (S_Comment)
    Area,       ///< "hn " + the selection area (S_Area)
    PaperUnits, ///< "bz": the coordinates are in paper units (S_EntAll, S_EntAllp)
    Empty,      ///< "hq": no command at all (SaveTempFile of an empty buffer)
    PLineStart, ///< "pl" (S_PLineStart, S_PLine)
    PLineEnd,   ///< "#" (S_PLineEnd, S_PLine)
    Line,       ///< four reals and no keyword (S_Line)
    Point,      ///< "pt " + x y (S_Ten)
    Mark,       ///< "pt " + x y bai ang cod (S_Mark)
    Circle,     ///< "ci " + x y r (S_Circle)
    Arc,        ///< "ci " + x y r sa ea he ka (S_Arc)
    Text,       ///< a text header ("ch" .. "c2") and the text on the next line (S_Text)
    Dim,        ///< "msg", the dimension line, a "cs" header and the text (S_Dim)
    Solid,      ///< "sl " + two, three or four points (S_Solid2, S_Solid3, S_Solid4)
    SolidC,     ///< "sc " + x y r he ka sa da cod (S_SolidC)
    SolidD,     ///< "se " + x y r he ka sa da cod (S_SolidD)
    SolidO,     ///< "so " + x y r he ka sa da ri (S_SolidO)
    SolidG,     ///< "sg " + x y r he ka sa da ri (S_SolidG)
};

/// One command as the file holds it.
struct TJwwCommand {
    /// What the command sets or draws.
    TJwwCmdKind Kind = TJwwCmdKind::Empty;
    /// The 1-based number of its first line (the header of a text, the
    /// "msg" of a dimension).
    std::int64_t Line = 0;
    /// Its integer: the value of LGrp, Lay, Col, Ltp, Wid, Mbs and PCol; the
    /// RGB value of SCol; the style number of Mjs; the bit value (1, 2, 4, 8
    /// or 16) of Attr; the code of Mark, SolidC and SolidD; the text kind
    /// code 0..9 of Text ("ch" 0, "cv" 1 .. "c2" 9); the number of points of
    /// Solid (2, 3 or 4). 0 for the others.
    int Value = 0;
    /// How many of Num hold a value.
    int Count = 0;
    /// Its reals in the order written: Area x1 y1 x2 y2; Mjs of style 0 W H
    /// D and the colour; Line x1 y1 x2 y2; Point x y; Mark x y bai ang;
    /// Circle x y r; Arc x y r sa ea he ka; Text x1 y1 x2 y2 (position and
    /// direction); Dim the line's x1 y1 x2 y2, then the text's x1 y1 x2 y2;
    /// Solid the points in order; SolidC and SolidD x y r he ka sa da;
    /// SolidO and SolidG x y r he ka sa da ri. A real may be infinite or not
    /// a number, as the writer writes such values ("INF", "NAN").
    std::array<double, 8> Num{};
    /// The text of Comment, Font, Text and Dim; empty for the others.
    std::u16string Text;
};

/// Why a line, or the file, is not what the library writes.
enum class TJwwCmdIssue : int {
    NotACommand,      ///< the line is no command
    Spacing,          ///< an extra or a missing blank
    WrongCount,       ///< a keyword with the wrong number of values
    BadNumber,        ///< a number not written as the library writes numbers
    OutOfRange,       ///< a value outside the range that the library writes
    MissingQuote,     ///< a text header that does not end in a blank and a quotation mark
    EmptyLine,        ///< an empty line
    BlankText,        ///< a text line without a visible character
    MissingText,      ///< a text header on the last line: its text is missing
    IncompleteDim,    ///< "msg" not followed by its line, text header and text
    AfterEnd,         ///< a line after "hq"
    NoFinalLineBreak, ///< the last line does not end in a line break
    EmptyFile,        ///< no line at all ("hq" stands for no command)
    Utf16,            ///< a UTF-16 file, which the library never writes
    BadUtf8,          ///< bytes after the UTF-8 mark that are not UTF-8
    Utf8WithoutMark,  ///< UTF-8 text without the mark, read as the ANSI code page
    BadAnsi,          ///< bytes that the ANSI code page cannot decode
};

/// A short fixed English text for an issue, such as "not a command".
const char* CommandIssueText(TJwwCmdIssue issue);

/// One finding: where and why.
struct TJwwCmdProblem {
    /// The 1-based line, or 0 for the file as a whole.
    std::int64_t Line = 0;
    /// What is wrong there.
    TJwwCmdIssue Issue = TJwwCmdIssue::NotACommand;
};

/// What reading a command file found besides its commands.
struct TJwwCommandScan {
    /// The whole file was read (false: it could not be opened or read).
    bool Read = false;
    /// The encoding it was read in, by its byte-order mark.
    TJwwEncoding Encoding = TJwwEncoding::Ansi;
    /// The lines in the file.
    std::int64_t Lines = 0;
    /// The commands read.
    std::int64_t Commands = 0;
    /// All findings, counted.
    std::int64_t ProblemCount = 0;
    /// The first MaxProblems findings, in the order of their lines (the
    /// file's own findings, line 0, first).
    std::vector<TJwwCmdProblem> Problems;
    /// How many findings Problems keeps.
    static constexpr std::size_t MaxProblems = 1000;
};

/// Receives each command as it is read; the command is valid during the call.
using TJwwCommandSink = std::function<void(const TJwwCommand&)>;

/// Reads a command file, decoding it by its byte-order mark as OpenTempFile
/// does (none: the ANSI code page), and hands every command to onCommand in
/// file order. False when the file cannot be read; scan then says how far it
/// got. Lines that are no command are reported in scan, never handed on.
bool ReadCommandFile(std::u16string_view fileName, TJwwCommandScan& scan, const TJwwCommandSink& onCommand);

/// The same over the bytes of a whole file held in memory.
bool ReadCommandBytes(std::string_view bytes, TJwwCommandScan& scan, const TJwwCommandSink& onCommand);

/// The host's attributes: what the attribute commands set and each entity
/// takes. The defaults are those of a fresh TJGdata.
struct TJwwHostAttr {
    int LGrp = 0;                         ///< layer group
    int Lay = 0;                          ///< layer
    int Col = 1;                          ///< line colour
    int Ltp = 1;                          ///< line type
    int Wid = 0;                          ///< line width
    int Mjs = 1;                          ///< text style number
    double MjsW = 2.0;                    ///< W of text style 0, mm
    double MjsH = 2.0;                    ///< H of text style 0, mm
    double MjsD = 0.0;                    ///< D of text style 0, mm
    int MjsC = 1;                         ///< colour of text style 0
    int Mbs = 0;                          ///< text code
    std::u16string Font{TJwwDefaultFont}; ///< font name
    int PtCol = 1;                        ///< point colour
    int SlCol = 0;                        ///< solid colour, an RGB value
    /// The drawing's text styles 1..10 (entry 0 unused), which texts of
    /// styles 1..10 take their sizes and colour from.
    std::array<TextStyle, 11> Mojisyu = defaultStyles();

  private:
    static std::array<TextStyle, 11> defaultStyles()
    {
        std::array<TextStyle, 11> styles{};
        for (std::size_t i = 1; i < styles.size(); ++i)
            styles[i] = TJwwDefaultTextStyle;
        return styles;
    }
};

/// What the host holds when it starts on the commands: the writing
/// attributes (CurLGrp .. CurFont) and text styles of an exchange file that
/// jg has read. An empty CurFont keeps the default font.
TJwwHostAttr HostAttrOf(const TJGdata& jg);

/// Carries commands out as the host does, storing each entity in a TJGdata.
///
/// Attribute commands change Attr(); each entity command appends one entity
/// to its list and to the drawing-order index, with the attributes in force:
/// layer group, layer, colour, line type and width for every kind; the
/// point colour for points and marks; the text style's sizes and colour
/// (Mojisyu for styles 1..10, else the style 0 values), text code and font
/// for texts and dimensions; the solid colour as Color for solids. The
/// attribute bits of "z1" .. "z5" go to the next entity only. Lines between
/// "pl" and "#" share a polyline number (1 for the first "pl", and so on),
/// whatever other commands stand between them. "hn" sets AreaX1 .. AreaY2,
/// "bz" sets Zusun; comments and "hq" change nothing.
class TJwwReplay {
  public:
    /// Entities go into drawing, after those it holds; the host starts with
    /// the attributes of start.
    TJwwReplay(TJGdata& drawing, const TJwwHostAttr& start);
    /// Carries out one command. False when memory runs out; the entity of
    /// the command is then missing, or stored without its text.
    bool Apply(const TJwwCommand& command);
    /// The host's attributes after the commands so far.
    const TJwwHostAttr& Attr() const { return attr_; }

  private:
    TJGdata& drawing_;
    TJwwHostAttr attr_;
    int attrBits_ = 0;
    int polyline_ = 0;
    bool inPolyline_ = false;
};

/// Reads a command file and replays it into drawing: ReadCommandFile and
/// TJwwReplay in one pass. False when the file cannot be read or memory ran
/// out; what was read by then is replayed.
bool ReplayCommandFile(std::u16string_view fileName, TJGdata& drawing, const TJwwHostAttr& start,
                       TJwwCommandScan& scan);

/// The same over the bytes of a whole file held in memory.
bool ReplayCommandBytes(std::string_view bytes, TJGdata& drawing, const TJwwHostAttr& start, TJwwCommandScan& scan);
