// Entity commands, with degenerate geometry dropped.
//
// The geometric tests are those of Tolerance.h, shared with the entity
// builder. NaN is never zero and never coincides with anything.
#include "exchange/CommandLine.h"
#include "exchange/Records.h"
#include "exchange/Tolerance.h"
#include "platform/Lines.h"
#include "util/NumberFormat.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using jww::IsTooSmall;
using jww::IsZero;
using jww::PointsCoincide;
using jww::detail::CommandLine;

// True when a line end stands anywhere in the text; FindLineEnd handing back the end pointer is
// read as none found.
bool hasLineBreak(std::u16string_view s)
{
    return platform::FindLineEnd(s.data(), s.data() + s.size()) != s.data() + s.size();
}

// A command of a keyword and reals.
void sendReals(TJGdata& d, std::u16string_view keyword, std::initializer_list<double> reals)
{
    CommandLine(d, keyword).reals(reals).send();
}

// The same with a code after the reals.
void sendReals(TJGdata& d, std::u16string_view keyword, std::initializer_list<double> reals, int code)
{
    // The blank keeps the code apart from the last real: 2.5 and code 3 would otherwise run
    // together as 2.53.
    CommandLine(d, keyword).reals(reals).text(u" ").integer(code).send();
}

} // namespace

// Written as four bare numbers with no keyword. S_PLine sends its segments through here too, so a
// segment whose ends coincide is also dropped inside a polyline.
void TJGdata::S_Line(double x1, double y1, double x2, double y2)
{
    if (PointsCoincide(x1, y1, x2, y2))
        return;
    sendReals(*this, u"", {x1, y1, x2, y2});
}

// Polylines.

void TJGdata::S_PLineStart()
{
    // Opens a run of lines that S_PLineEnd must close; S_PLine sends the pair itself.
    SendMem(u"pl");
}

void TJGdata::S_PLineEnd()
{
    SendMem(u"#");
}

// Buffers one segment and sends nothing; S_PLine writes the buffer later.
void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2)
{
    // The count is held to the elements that exist, so a stale one cannot leave a gap: with a
    // count of 5 and 3 stored segments, the new one goes to index 3 and the count becomes 4.
    const int n = std::clamp(t_PLineN, 0, static_cast<int>(t_PLine.size()));
    // n + 1 below would overflow an int.
    if (n == INT_MAX)
        return;
    // Also cuts off elements past the count, which are no longer part of the polyline.
    t_PLine.resize(static_cast<std::size_t>(n) + 1); // one element per segment
    t_PLine[static_cast<std::size_t>(n)] = TJwwPLine{px1, py1, px2, py2};
    t_PLineN = n + 1;
}

// Writes the buffered segments and leaves them in place, so S_PLineReset has to come before the
// next polyline or the old segments are sent again.
void TJGdata::S_PLine()
{
    // The size is capped before the cast so that it fits an int.
    const int n = std::clamp(t_PLineN, 0, static_cast<int>(std::min<std::size_t>(t_PLine.size(), INT_MAX)));
    if (n == 0)
        return;
    // A single segment goes out as a plain line, without the pl and # around it.
    if (n == 1) {
        const TJwwPLine& s = t_PLine[0];
        S_Line(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    S_PLineStart();
    for (int i = 0; i < n; ++i) {
        const TJwwPLine& s = t_PLine[static_cast<std::size_t>(i)];
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_PLineReset()
{
    t_PLineN = 0;
    t_PLine.clear();
}

// Points, circles and arcs.

void TJGdata::S_Ten(double x, double y)
{
    sendReals(*this, u"pt ", {x, y});
}

// A scale of zero does not drop the mark, unlike a zero radius in S_Circle: it is written with
// scale 1.
void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod)
{
    if (IsZero(bai))
        bai = 1.0;
    sendReals(*this, u"pt ", {x, y, bai, ang}, jww::records::MarkCode(cod));
}

void TJGdata::S_Circle(double x, double y, double r)
{
    if (IsTooSmall(r))
        return;
    sendReals(*this, u"ci ", {x, y, r});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka)
{
    if (IsTooSmall(r) || IsZero(h))
        return;
    sendReals(*this, u"ci ", {x, y, r, sa, ea, h, ka});
}

// Texts and dimensions: a header ending in a quotation mark, then the text
// on a line of its own.

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m)
{
    // x2, y2 is tested against zero and not against x1, y1, so it acts as a direction: 5, 5, 0, 0
    // is dropped while 5, 5, 5, 5 is written.
    if (IsZero(x2) && IsZero(y2))
        return;
    // Both tests come before the header is sent, since a header must be followed by its text line.
    if (jww::IsBlankText(m))
        return;
    CommandLine(*this, jww::records::TextKeyword(no)).text(u" ").reals({x1, y1, x2, y2}).text(u" \"").send();
    // A line end inside the text would split it into two lines, the second read as a command;
    // oneLine writes a blank in its place.
    if (hasLineBreak(m)) {
        CommandLine(*this, u"").oneLine(m).send();
    } else {
        SendMem(m);
    }
}

// Sends four lines in fixed order: msg, the dimension line, the cs header and the text. Both tests
// precede msg, so a refused dimension leaves nothing half written.
void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    std::u16string_view m)
{
    if (PointsCoincide(lx1, ly1, lx2, ly2))
        return;
    if (IsZero(tx2) && IsZero(ty2))
        return;
    SendMem(u"msg");
    sendReals(*this, u"", {lx1, ly1, lx2, ly2});
    CommandLine(*this, u"cs ").reals({tx1, ty1, tx2, ty2}).text(u" \"").send();
    CommandLine text(*this, u"");
    // Blank text does not drop the dimension as it drops a text in S_Text; a number computed from
    // the line's two ends takes its place.
    if (jww::IsBlankText(m))
        text.reals({jww::MeasuredLength(lx1, ly1, lx2, ly2)});
    else
        text.oneLine(m);
    text.send();
}

// Solids.

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2)
{
    if (PointsCoincide(x1, y1, x2, y2))
        return;
    sendReals(*this, u"sl ", {x1, y1, x2, y2});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (jww::TriangleRefused(x1, y1, x2, y2, x3, y3))
        return;
    sendReals(*this, u"sl ", {x1, y1, x2, y2, x3, y3});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    // ResolveFourCorners picks the outcome through the two callbacks: a triangle goes to S_Solid3,
    // which applies its own test again, and four corners are written directly.
    jww::ResolveFourCorners(
        x1, y1, x2, y2, x3, y3, x4, y4,
        [this](double ax, double ay, double bx, double by, double cx, double cy) { S_Solid3(ax, ay, bx, by, cx, cy); },
        [&] {
            // The corners are captured by reference, so they are read as they stand when the
            // callback runs.
            sendReals(*this, u"sl ", {x1, y1, x2, y2, x3, y3, x4, y4});
        });
}

// The code takes part in the refusal test as well as being written after the reals.
void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod)
{
    if (!jww::SolidCRefused(r, h, cod))
        sendReals(*this, u"sc ", {x, y, r, h, ka, sa, da}, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod)
{
    if (!jww::SolidDRefused(r, h, cod))
        sendReals(*this, u"se ", {x, y, r, h, ka, sa, da}, cod);
}

// The inner radius ri goes last among the reals, and no code follows it.
void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (!jww::RingRefused(r, h, ri))
        sendReals(*this, u"so ", {x, y, r, h, ka, sa, da, ri});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri)
{
    if (!jww::RingRefused(r, h, ri))
        sendReals(*this, u"sg ", {x, y, r, h, ka, sa, da, ri});
}
