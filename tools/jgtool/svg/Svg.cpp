// The SVG picture: one pass measures every panel's drawings and finds the
// style class of each entity, so that the style sheet can lead; a second
// pass writes the entities in drawing order, block by block.
//
// The frame is the selection area and the entities' geometry. A text is as
// large as the host draws it, which on a sheet of 1/100 is a hundred times
// its size on paper, so its extent may add only a little to the frame:
// otherwise a long text would shrink the drawing it stands in to a smudge.
//
// Arcs, solids and text boxes are read as JwwGeometry.h states.
#include "svg/Svg.h"

#include "platform/Platform.h"
#include "svg/SvgStyle.h"
#include <JwwGaibu/JwwGeometry.h>
#include <JwwGaibu/MyFunc.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace jgtool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kMinPicture = 200, kMaxPicture = 100000; // widths, px
constexpr double kMinHeight = 160;                        // of a panel
constexpr double kMargin = 24, kGap = 16;
// The title band: its first baseline and the step to the next line; the
// note's the same, below the panels.
constexpr double kLabelBase = 22, kLabelStep = 18, kLabelSize = 14;
constexpr double kNoteBase = 19, kNoteStep = 16, kNoteSize = 12, kMessageSize = 15;
// What a text's extent may add to the frame on each side, as a part of the
// larger side of everything else.
constexpr double kTextReach = 0.2;
// A block's name is written as a text of this size on paper.
constexpr double kBlockNameSize = 2.5;
constexpr std::uint32_t kBlockColour = 0x505050;
// The drawing under another: light enough that any colour stands out over
// it, dark enough to be seen on white.
constexpr std::uint32_t kGreyInk = 0xb4b4b4, kGreyFill = 0xdcdcdc;
constexpr std::size_t kBlock = platform::kFileBlock;

// The fixed part of the style sheet.
constexpr std::string_view kFixedCss = "text{white-space:pre}"
                                       ".frame{fill:none;stroke:#d8d8d8}"
                                       ".paper{fill:none;stroke:#8fa8c8;stroke-width:1}"
                                       ".area{fill:none;stroke:#e07000;stroke-width:1.5;stroke-dasharray:6 4}"
                                       ".label{fill:#202020;font:bold 14px sans-serif}"
                                       ".message{fill:#404040;font:15px sans-serif;text-anchor:middle}"
                                       ".note{fill:#606060;font:12px sans-serif}";

bool finite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// A pixel number with at most two decimals. Off-canvas values are cut to
// a range that every renderer takes.
void appendPx(std::string& out, double v)
{
    if (!(v > -1e7))
        v = -1e7;
    else if (!(v < 1e7))
        v = 1e7;
    char buf[32];
    char* p = buf;
    long long n = static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5));
    if (n < 0) {
        *p++ = '-';
        n = -n;
    }
    p = std::to_chars(p, buf + sizeof buf, n / 100).ptr;
    const int cents = static_cast<int>(n % 100);
    if (cents != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0)
            *p++ = static_cast<char>('0' + cents % 10);
    }
    out.append(buf, static_cast<std::size_t>(p - buf));
}

// Two pixel numbers with a blank between: a point or a size.
void appendPair(std::string& out, double a, double b)
{
    appendPx(out, a);
    out += ' ';
    appendPx(out, b);
}

// An attribute of pixels, with the blank before it.
void appendAttr(std::string& out, std::string_view name, double v)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendPx(out, v);
    out += '"';
}

struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    void addText(const TJwwTextBox& b)
    {
        if (!finite({b.Width, b.Height}))
            return add(b.Origin.x, b.Origin.y);
        for (const TJwwPoint& p : b.Corners())
            add(p.x, p.y);
    }
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    double larger() const { return empty() ? 0 : std::max(x1 - x0, y1 - y0); }
    // other, as far as it lies within reach of this box.
    void addWithin(const Box& other, double reach)
    {
        if (other.empty())
            return;
        add(std::max(other.x0, x0 - reach), std::max(other.y0, y0 - reach));
        add(std::min(other.x1, x1 + reach), std::min(other.y1, y1 + reach));
    }
};

// The RGB colour of a solid: its own value when its colour is 10.
template <typename Solid> std::uint32_t solidColour(const Solid& s)
{
    return s.att.Col == 10 ? svg::colourOfValue(s.Color) : svg::colourOfNumber(s.att.Col);
}

// Style classes by what they draw.
class Classes {
  public:
    explicit Classes(std::string& css) : css_(css) {}

    std::uint32_t stroke(std::uint32_t rgb, int lineType, double width)
    {
        const int dash = svg::dashOf(lineType);
        const auto w8 = static_cast<std::uint64_t>(std::lround(width * 8));
        const std::uint64_t key = 1ull << 60 | std::uint64_t{rgb} << 24 | std::uint64_t(dash) << 16 | w8;
        return find(key, [&](std::string& css) {
            css += "fill:none;stroke:";
            svg::appendHexColour(css, rgb);
            css += ";stroke-width:";
            appendPx(css, width);
            const std::string pattern = svg::dashArray(dash);
            if (!pattern.empty())
                css += ";stroke-dasharray:" + pattern;
        });
    }

    std::uint32_t fill(std::uint32_t rgb)
    {
        return find(2ull << 60 | rgb, [&](std::string& css) {
            css += "fill:";
            svg::appendHexColour(css, rgb);
            css += ";stroke:none";
        });
    }

    std::uint32_t text(std::uint32_t rgb, const std::u16string& font)
    {
        const auto it = fonts_.try_emplace(font, static_cast<std::uint32_t>(fonts_.size())).first;
        const std::uint64_t key = 3ull << 60 | std::uint64_t{rgb} << 24 | it->second;
        return find(key, [&](std::string& css) {
            css += "fill:";
            svg::appendHexColour(css, rgb);
            css += ";font-family:";
            svg::appendEscaped(css, svg::fontFamily(font));
        });
    }

  private:
    std::string& css_;
    std::unordered_map<std::uint64_t, std::uint32_t> classes_;
    std::unordered_map<std::u16string, std::uint32_t> fonts_;

    template <typename Style> std::uint32_t find(std::uint64_t key, Style&& style)
    {
        const auto [it, added] = classes_.try_emplace(key, static_cast<std::uint32_t>(classes_.size()));
        if (added) {
            css_ += ".c" + std::to_string(it->second) + "{";
            style(css_);
            css_ += "}";
        }
        return it->second;
    }
};

// Two classes of an entity in one value: a dimension has a line and a text.
std::uint64_t pack(std::uint32_t first, std::uint32_t second = 0)
{
    return std::uint64_t{second} << 32 | first;
}

} // namespace

SvgPicture::SvgPicture(std::vector<SvgPanel> panels, std::string title, SvgLayout layout)
    : panels_(std::move(panels)), title_(std::move(title)), layout_(std::move(layout))
{
    measure();
    layOut();
}

void SvgPicture::measure()
{
    // shapes: the geometry, the selection area and the texts' insertion
    // points; texts: the texts' whole extents.
    Box shapes, texts;
    Classes classes(css_);
    for (std::size_t k = 0; k < panels_.size(); ++k) {
        const SvgPanel& p = panels_[k];
        layers_.push_back(Layer{k, p.drawing, p.grey, {}});
        if (p.overlay != nullptr)
            layers_.push_back(Layer{k, p.overlay, false, {}});
        if (p.area && p.drawing != nullptr) {
            shapes.add(p.drawing->AreaX1, p.drawing->AreaY1);
            shapes.add(p.drawing->AreaX2, p.drawing->AreaY2);
        }
    }
    for (Layer& layer : layers_) {
        if (layer.drawing == nullptr)
            continue;
        const TJGdata& d = *layer.drawing;
        // The geometry, texts by their start point; the texts' whole frames
        // are gathered apart, below.
        if (const TJwwExtent extent = d.Extent(); !extent.Empty)
            shapes.add(extent.X1, extent.Y1), shapes.add(extent.X2, extent.Y2);
        const auto ink = [&](std::uint32_t rgb) { return layer.grey ? kGreyInk : rgb; };
        std::vector<std::uint64_t>& cls = layer.classes;
        cls.assign(d.Order().size(), 0);
        std::size_t i = 0;
        d.ForEachEntity([&](TJwwEntKind, const auto& e) {
            using T = std::decay_t<decltype(e)>;
            std::uint64_t c = 0;
            const auto line = [&](const TJwwEntAttr& a) {
                return classes.stroke(ink(svg::colourOfNumber(a.Col)), a.Ltp, svg::strokeWidth(a.Wid));
            };
            const auto text = [&](const TJwwEntText& t) {
                texts.addText(TextBox(d, t));
                return classes.text(ink(svg::colourOfNumber(t.att.Col)), t.fo);
            };
            if constexpr (std::is_same_v<T, TJwwEntLine> || std::is_same_v<T, TJwwEntCircle> ||
                          std::is_same_v<T, TJwwEntArc>) {
                c = line(e.att);
            } else if constexpr (std::is_same_v<T, TJwwEntText>) {
                c = text(e);
            } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
                c = classes.fill(ink(svg::colourOfNumber(e.att.Col)));
            } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
                c = classes.stroke(ink(svg::colourOfNumber(e.att.Col)), 1, std::max(1.5, svg::strokeWidth(e.att.Wid)));
            } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
                // One after the other: the classes are numbered in the order
                // they are first asked for, and the order in which a call's
                // arguments are worked out differs between compilers.
                const std::uint32_t stroke = line(e.lin.att);
                c = pack(stroke, text(e.txt));
            } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
                const std::uint32_t stroke = classes.stroke(ink(kBlockColour), 1, 1);
                c = pack(stroke, classes.text(ink(kBlockColour), u""));
                blocks_ = true;
            } else if constexpr (std::is_same_v<T, TJwwEntSld2>) {
                const std::uint32_t rgb = layer.grey ? kGreyFill : solidColour(e);
                c = classes.stroke(rgb, 1, std::max(3.0, svg::strokeWidth(e.att.Wid)));
            } else {
                // The solids of three and four points and the circular ones.
                c = classes.fill(layer.grey ? kGreyFill : solidColour(e));
            }
            cls[i++] = c;
        });
    }
    // Texts alone, or about one point, make the frame themselves.
    Box box = shapes;
    const double reach = shapes.larger() * kTextReach;
    box.addWithin(texts, reach > 0 ? reach : std::numeric_limits<double>::infinity());
    if (box.empty()) {
        box = Box{};
        box.add(-100, -100), box.add(100, 100);
    }
    // A drawing of one point, or of one straight line, still needs an extent.
    const double dx = box.x1 - box.x0, dy = box.y1 - box.y0;
    const double pad = std::max(dx, dy) > 0 ? std::max(dx, dy) * 0.01 : 10;
    if (dx < pad)
        box.x0 -= pad, box.x1 += pad;
    if (dy < pad)
        box.y0 -= pad, box.y1 += pad;
    fit_.minX = box.x0;
    fit_.maxY = box.y1;
    fit_.spanX = box.x1 - box.x0;
    fit_.spanY = box.y1 - box.y0;
}

namespace {

// What the writing of one panel needs: the fit in local pixels.
struct Pen {
    std::string& out;
    double minX, maxY, s;

    double X(double x) const { return (x - minX) * s; }
    double Y(double y) const { return (maxY - y) * s; }
    void text(std::string_view t) { out += t; }
    void num(double v) { appendPx(out, v); }
    void point(double x, double y) { appendPair(out, X(x), Y(y)); }
    void cls(std::string_view element, std::uint32_t c)
    {
        out += '<';
        out += element;
        out += " class=\"c";
        char buf[12];
        out.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, c).ptr - buf));
        out += '"';
    }
    void attr(std::string_view name, double v) { appendAttr(out, name, v); }

    // The path data of a closed polygon through the points x0 y0 x1 y1 ...
    void polygon(std::initializer_list<double> xy)
    {
        const double* v = xy.begin();
        out += 'M';
        point(v[0], v[1]);
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
            out += 'L';
            point(v[i], v[i + 1]);
        }
        out += 'Z';
    }
    // The path data of a rectangle of the drawing, from its corner (x0, y0)
    // to (x1, y1) along x first.
    void rectangle(double x0, double y0, double x1, double y1) { polygon({x0, y0, x1, y0, x1, y1, x0, y1}); }

    // Path commands along the ellipse from angle t0 through the signed
    // sweep (degrees), starting with a move or a line to its first point.
    void ellipseArc(double cx, double cy, double r, double he, double ka, double t0, double sweep, char start)
    {
        const TJwwPoint first = ArcPoint(cx, cy, r, he, ka, t0);
        out += start;
        point(first.x, first.y);
        // More than a half turn goes in two pieces, so that a whole turn
        // never has the same point at both ends.
        const int pieces = std::fabs(sweep) > 180 ? 2 : 1;
        for (int p = 1; p <= pieces; ++p) {
            const TJwwPoint end = ArcPoint(cx, cy, r, he, ka, t0 + sweep * p / pieces);
            out += 'A';
            appendPair(out, std::fabs(r) * s, std::fabs(r * he) * s);
            out += ' ';
            num(-ka);
            // Counter-clockwise on the drawing is counter-clockwise on the
            // screen too, which SVG calls the negative sweep.
            out += sweep * he > 0 ? " 0 0 " : " 0 1 ";
            point(end.x, end.y);
        }
    }
};

void drawText(Pen& pen, const TJGdata& d, const TJwwEntText& t, std::uint32_t cls)
{
    const TJwwTextBox b = TextBox(d, t);
    const double size = b.Height * pen.s;
    if (t.st.empty() || !finite({b.Origin.x, b.Origin.y, size}) || !(size > 0))
        return;
    const double x = pen.X(b.Origin.x), y = pen.Y(b.Origin.y);
    pen.cls("text", cls);
    pen.attr("x", x);
    pen.attr("y", y);
    pen.attr("font-size", size);
    const double length = b.Width * pen.s;
    if (std::isfinite(length) && length > 0) {
        pen.attr("textLength", length);
        pen.text(" lengthAdjust=\"spacingAndGlyphs\"");
    }
    const double angle = std::atan2(b.Dir.y, b.Dir.x) / kDeg;
    if (angle != 0) {
        pen.text(" transform=\"rotate(");
        pen.num(-angle);
        pen.text(" ");
        appendPair(pen.out, x, y);
        pen.text(")\"");
    }
    pen.text(">");
    svg::appendEscaped(pen.out, t.st);
    pen.text("</text>");
}

void drawLine(Pen& pen, std::uint32_t cls, double x1, double y1, double x2, double y2)
{
    if (!finite({x1, y1, x2, y2}))
        return;
    pen.cls("path", cls);
    pen.text(" d=\"M");
    pen.point(x1, y1);
    pen.text("L");
    pen.point(x2, y2);
    pen.text("\"/>");
}

void drawPolygon(Pen& pen, std::uint32_t cls, std::initializer_list<double> xy)
{
    if (!finite(xy))
        return;
    pen.cls("path", cls);
    pen.text(" d=\"");
    pen.polygon(xy);
    pen.text("\"/>");
}

// A circle about the pixel (x, y), r pixels across to its edge.
void drawCircle(Pen& pen, std::uint32_t cls, double x, double y, double r)
{
    pen.cls("circle", cls);
    pen.attr("cx", x);
    pen.attr("cy", y);
    pen.attr("r", r);
    pen.text("/>");
}

// A mark: a small shape of its code about its point, turned by its angle,
// its size following its factor.
void drawMark(Pen& pen, const TJwwEntMark& m, std::uint32_t cls)
{
    if (!finite({m.px, m.py, m.bai, m.ang}))
        return;
    const double x = pen.X(m.px), y = pen.Y(m.py);
    const double r = std::clamp(4 * std::fabs(m.bai), 3.0, 24.0);
    const int shape = ((m.cod % 6) + 6) % 6;
    if (shape == 0)
        return drawCircle(pen, cls, x, y, r);
    const double c = std::cos(-m.ang * kDeg), s = std::sin(-m.ang * kDeg);
    const auto vertex = [&](char command, double vx, double vy) {
        pen.out += command;
        appendPair(pen.out, x + (vx * c - vy * s) * r, y + (vx * s + vy * c) * r);
    };
    pen.cls("path", cls);
    pen.text(" d=\"");
    switch (shape) {
    case 1: // plus
        vertex('M', -1, 0), vertex('L', 1, 0), vertex('M', 0, -1), vertex('L', 0, 1);
        break;
    case 2: // cross
        vertex('M', -0.7, -0.7), vertex('L', 0.7, 0.7), vertex('M', -0.7, 0.7), vertex('L', 0.7, -0.7);
        break;
    case 3: // square
        vertex('M', -0.7, -0.7), vertex('L', 0.7, -0.7), vertex('L', 0.7, 0.7), vertex('L', -0.7, 0.7);
        pen.out += 'Z';
        break;
    case 4: // triangle
        vertex('M', 0, -1), vertex('L', 0.87, 0.5), vertex('L', -0.87, 0.5);
        pen.out += 'Z';
        break;
    default: // diamond
        vertex('M', 0, -1), vertex('L', 1, 0), vertex('L', 0, 1), vertex('L', -1, 0);
        pen.out += 'Z';
        break;
    }
    pen.text("\"/>");
}

// The circular solids: "sc" a sector from its centre, "se" the segment cut
// off by the chord, "so" and "sg" a ring of inner radius ri; a sweep of a
// whole turn or more is the whole shape.
template <typename Solid>
void drawCircularSolid(Pen& pen, TJwwEntKind kind, const Solid& e, double ri, std::uint32_t cls)
{
    if (!finite({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, ri}))
        return;
    const bool whole = std::fabs(e.da) >= 360;
    const double sweep = whole ? 360 : e.da;
    const bool ring = kind == TJwwEntKind::SldO || kind == TJwwEntKind::SldG;
    pen.cls("path", cls);
    if (ring)
        pen.text(" fill-rule=\"evenodd\"");
    pen.text(" d=\"");
    if (kind == TJwwEntKind::SldC && !whole) {
        pen.text("M");
        pen.point(e.cx, e.cy);
        pen.ellipseArc(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, sweep, 'L');
    } else {
        pen.ellipseArc(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, sweep, 'M');
    }
    if (ring) {
        if (whole) {
            pen.text("Z");
            pen.ellipseArc(e.cx, e.cy, ri, e.he, e.ka, e.sa, sweep, 'M');
        } else {
            pen.ellipseArc(e.cx, e.cy, ri, e.he, e.ka, e.sa + sweep, -sweep, 'L');
        }
    }
    pen.text("Z\"/>");
}

} // namespace

namespace {

// Half the sheet's width and height in drawing units; the sheet's centre is
// the drawing's origin.
void paperHalf(const TJGdata& d, double& w, double& h)
{
    // The sheet is on paper as a text's sizes are.
    const double s = TextScale(d, d.CurLGrp);
    w = d.ZumenXsize * s / 2;
    h = d.ZumenYsize * s / 2;
}

// Where a line of a language written without blanks between words may not
// break: before a closing mark or a small kana, after an opening mark.
bool endsNoLine(char16_t c)
{
    return c == u'(' || c == u'[' || c == u'\uFF08' || c == u'\u300C' || c == u'\u300E' || c == u'\u3010' ||
           c == u'\u3014';
}
bool beginsNoLine(char16_t c)
{
    static constexpr std::u16string_view kMarks = u")],.:;!?\u3001\u3002\uFF09\u300D\u300F\u3011\u3015\uFF0C"
                                                  u"\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\u30FB\u30FC\uFF5E"
                                                  u"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
                                                  u"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE";
    return kMarks.find(c) != std::u16string_view::npos;
}

// UTF-8 text in lines of at most width pixels at a font size, broken at
// blanks, or inside a word longer than a line; unless spaced (the words of
// the text's language stand between blanks), also between two characters
// one of which is full-width, as Japanese breaks. The widths are estimates
// (the renderer's fonts are not known here) on the generous side: a
// capital, a digit or a wide letter as 0.68 of the size, any other
// half-width character as 0.5, a full-width one as 1.05.
std::vector<std::string> wrapLines(std::string_view text, double width, double size, bool spaced)
{
    const std::u16string t = platform::FromUtf8(text);
    const auto isHalf = [](char16_t c) { return IsHankaku(std::u16string_view(&c, 1)); };
    const auto advance = [size, &isHalf](char16_t c) {
        const bool wide =
            (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'm' || c == u'w' || c == u'@' || c == u'%';
        return (wide ? 0.68 : isHalf(c) ? 0.5 : 1.05) * size;
    };
    const auto second = [&t](std::size_t i) { return i > 0 && t[i] >= 0xDC00 && t[i] <= 0xDFFF; };
    // Whether a line may break before t[i] (i > 0) without a blank.
    const auto between = [&](std::size_t i) {
        const char16_t a = t[i - 1], b = t[i];
        const bool full = (a >= 0x80 && !isHalf(a)) || (b >= 0x80 && !isHalf(b));
        return !spaced && full && !second(i) && a != u' ' && b != u' ' && !endsNoLine(a) && !beginsNoLine(b);
    };
    std::vector<std::string> lines;
    std::size_t begin = 0, blank = std::u16string::npos, before = std::u16string::npos;
    double used = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u' ')
            blank = i;
        else if (i > begin && between(i))
            before = i;
        used += second(i) ? 0 : advance(t[i]);
        if (used <= width || i == begin || second(i))
            continue;
        // Past the line: break at the last place to break (a blank, which
        // goes, or between two characters), else before this character.
        constexpr std::size_t kNone = std::u16string::npos;
        const bool atBlank = blank != kNone && blank > begin && (before == kNone || blank > before);
        const bool atBefore = !atBlank && before != kNone;
        const std::size_t cut = atBlank ? blank : atBefore ? before : i;
        lines.push_back(platform::ToUtf8(std::u16string_view(t).substr(begin, cut - begin)));
        begin = atBlank ? cut + 1 : cut;
        blank = before = std::u16string::npos;
        used = 0;
        for (std::size_t j = begin; j <= i; ++j)
            used += second(j) ? 0 : advance(t[j]);
    }
    if (begin < t.size() || lines.empty())
        lines.push_back(platform::ToUtf8(std::u16string_view(t).substr(begin)));
    return lines;
}

void appendLines(std::string& o, std::string_view cls, const std::vector<std::string>& lines, double x, double y,
                 double step)
{
    for (const std::string& line : lines) {
        o += "<text class=\"";
        o += cls;
        o += '"';
        appendAttr(o, "x", x);
        appendAttr(o, "y", y);
        o += '>';
        svg::appendEscapedUtf8(o, line);
        o += "</text>\n";
        y += step;
    }
}

} // namespace

void SvgPicture::layOut()
{
    const double width = std::clamp(static_cast<double>(layout_.width), kMinPicture, kMaxPicture);
    fit_.pictureWidth = width;
    const double n = static_cast<double>(std::max<std::size_t>(panels_.size(), 1));
    fit_.panelWidth = (width - (n - 1) * kGap) / n;
    // Never wider than the panel, never taller than a screen of this width.
    const double drawWidth = std::max(fit_.panelWidth - 2 * kMargin, 16.0);
    const double drawHeight = std::max(width * 0.55, 120.0);
    fit_.scale = std::min(drawWidth / fit_.spanX, drawHeight / fit_.spanY);
    if (!(fit_.scale > 0) || !std::isfinite(fit_.scale))
        fit_.scale = std::numeric_limits<double>::min();
    fit_.width = fit_.spanX * fit_.scale;
    fit_.height = fit_.spanY * fit_.scale;
    if (!std::isfinite(fit_.width) || !std::isfinite(fit_.height))
        fit_.width = drawWidth, fit_.height = drawHeight;
    fit_.panelHeight = std::max(fit_.height + 2 * kMargin, kMinHeight);

    std::size_t bandLines = 1;
    for (const SvgPanel& p : panels_) {
        labels_.push_back(wrapLines(p.label, fit_.panelWidth - 8, kLabelSize, layout_.spacedWords));
        bandLines = std::max(bandLines, labels_.back().size());
    }
    fit_.band = kLabelBase + 12 + kLabelStep * static_cast<double>(bandLines - 1);

    // The note, then what the marks of the picture mean.
    std::string note = layout_.note;
    const SvgLegend& legend = layout_.legend;
    const auto sentence = [this, &note](std::string_view s) {
        if (s.empty())
            return;
        if (!note.empty() && layout_.spacedWords)
            note += ' ';
        note += s;
    };
    bool paper = false, area = false;
    for (const SvgPanel& p : panels_) {
        if (p.drawing == nullptr)
            continue;
        paper = paper || (p.paper && paperInView(*p.drawing));
        area = area || p.area;
    }
    if (area)
        sentence(legend.area);
    if (paper)
        sentence(legend.paper);
    if (blocks_)
        sentence(legend.block);
    note_ = note.empty() ? std::vector<std::string>{} : wrapLines(note, width - 16, kNoteSize, layout_.spacedWords);
    fit_.foot = note_.empty() ? 8 : kNoteBase + 9 + kNoteStep * static_cast<double>(note_.size() - 1);
}

// Whether an edge of the sheet crosses the view: a sheet far around the
// drawing shows nothing of itself.
bool SvgPicture::paperInView(const TJGdata& d) const
{
    double w = 0, h = 0;
    paperHalf(d, w, h);
    const double left = fit_.minX, right = fit_.minX + fit_.width / fit_.scale;
    const double top = fit_.maxY, bottom = fit_.maxY - fit_.height / fit_.scale;
    const bool meets = -w <= right && w >= left && -h <= top && h >= bottom;
    const bool around = -w <= left && w >= right && -h <= bottom && h >= top;
    return finite({w, h}) && meets && !around;
}

void SvgPicture::writeHeader()
{
    const double width = std::ceil(fit_.pictureWidth);
    const double height = std::ceil(panelRect(0).bottom() + fit_.foot);
    std::string& o = block_;
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    appendAttr(o, "width", width);
    appendAttr(o, "height", height);
    o += " viewBox=\"0 0 ";
    appendPair(o, width, height);
    o += "\">\n<title>";
    svg::appendEscapedUtf8(o, title_);
    o += "</title>\n<style>";
    o += kFixedCss;
    o += css_;
    o += "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// Side by side from the left, a gap between, under the title band.
SvgPicture::Rect SvgPicture::panelRect(std::size_t k) const
{
    return Rect{static_cast<double>(k) * (fit_.panelWidth + kGap), fit_.band, fit_.panelWidth, fit_.panelHeight};
}

void SvgPicture::beginPanel(std::size_t k)
{
    const Rect r = panelRect(k);
    const double originX = r.left + (r.width - fit_.width) / 2;
    const double originY = r.top + (r.height - fit_.height) / 2;
    std::string& o = block_;
    appendLines(o, "label", labels_[k], r.left + 4, kLabelBase, kLabelStep);
    // The panel's rectangle clips its drawing and is its frame.
    std::string rect;
    appendAttr(rect, "x", r.left);
    appendAttr(rect, "y", r.top);
    appendAttr(rect, "width", r.width);
    appendAttr(rect, "height", r.height);
    const std::string id = "panel" + std::to_string(k);
    o += "<clipPath id=\"" + id + "\"><rect" + rect + "/></clipPath>\n<rect class=\"frame\"" + rect + "/>\n";
    o += "<g clip-path=\"url(#" + id + ")\"><g transform=\"translate(";
    appendPair(o, originX, originY);
    // How to find a drawing's point in the picture: originX, originY,
    // scale, the drawing's left and top.
    o += ")\" data-map=\"";
    for (double v : {originX, originY, fit_.scale, fit_.minX, fit_.maxY}) {
        char buf[32];
        o.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
        o += ' ';
    }
    o.back() = '"';
    o += ">\n";
    if (panels_[k].drawing == nullptr)
        return;
    const TJGdata& d = *panels_[k].drawing;
    Pen pen{o, fit_.minX, fit_.maxY, fit_.scale};
    if (panels_[k].paper) {
        double w = 0, h = 0;
        paperHalf(d, w, h);
        o += "<path class=\"paper\" d=\"";
        if (finite({w, h}))
            pen.rectangle(-w, -h, w, h);
        o += "\"/>\n";
    }
    if (panels_[k].area && finite({d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2})) {
        o += "<path class=\"area\" d=\"";
        pen.rectangle(d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2);
        o += "\"/>\n";
    }
}

void SvgPicture::writeEntity(const TJGdata& d, int position, std::uint64_t cls)
{
    Pen pen{block_, fit_.minX, fit_.maxY, fit_.scale};
    const auto first = static_cast<std::uint32_t>(cls), second = static_cast<std::uint32_t>(cls >> 32);
    d.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, TJwwEntLine> || std::is_same_v<T, TJwwEntSld2>) {
            // Two points of a solid hold no area: it is a band between them.
            drawLine(pen, first, e.x1, e.y1, e.x2, e.y2);
        } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
            if (!finite({e.cx, e.cy, e.cr}))
                return;
            drawCircle(pen, first, pen.X(e.cx), pen.Y(e.cy), std::fabs(e.cr) * pen.s);
        } else if constexpr (std::is_same_v<T, TJwwEntArc>) {
            if (!finite({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}))
                return;
            pen.cls("path", first);
            pen.text(" d=\"");
            pen.ellipseArc(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, ArcSweep(e.sa, e.ea), 'M');
            pen.text("\"/>");
        } else if constexpr (std::is_same_v<T, TJwwEntText>) {
            drawText(pen, d, e, first);
        } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
            if (!finite({e.px, e.py}))
                return;
            drawCircle(pen, first, pen.X(e.px), pen.Y(e.py), 2);
        } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
            drawMark(pen, e, first);
        } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
            drawLine(pen, first, e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
            drawText(pen, d, e.txt, second);
        } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
            // A block is a marker with its name; its content is not in the
            // file. The marker is a place, the name is as large as a text
            // of the drawing.
            if (!finite({e.px, e.py}))
                return;
            const double x = pen.X(e.px), y = pen.Y(e.py);
            const double size = kBlockNameSize * TextScale(d, e.att.LGrp) * pen.s;
            pen.cls("rect", first);
            pen.attr("x", x - 5);
            pen.attr("y", y - 5);
            pen.text(" width=\"10\" height=\"10\"/>");
            if (!e.nam.empty() && std::isfinite(size) && size > 0) {
                pen.cls("text", second);
                pen.attr("x", x + 8);
                pen.attr("y", y + size * 0.35);
                pen.attr("font-size", size);
                pen.text(">");
                svg::appendEscaped(pen.out, e.nam);
                pen.text("</text>");
            }
        } else if constexpr (std::is_same_v<T, TJwwEntSld3>) {
            drawPolygon(pen, first, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
        } else if constexpr (std::is_same_v<T, TJwwEntSld4>) {
            drawPolygon(pen, first, {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
        } else if constexpr (std::is_same_v<T, TJwwEntSldC>) {
            drawCircularSolid(pen, kind, e, 0, first);
        } else {
            drawCircularSolid(pen, kind, e, e.ri, first);
        }
        pen.out += '\n';
    });
}

void SvgPicture::endPanel(std::size_t k)
{
    block_ += "</g></g>\n";
    const std::string& message = panels_[k].message;
    if (message.empty())
        return;
    const Rect r = panelRect(k);
    const std::vector<std::string> lines = wrapLines(message, r.width - 2 * kMargin, kMessageSize, layout_.spacedWords);
    const double step = kMessageSize * 1.4;
    const double top = r.top + r.height / 2 - step * static_cast<double>(lines.size() - 1) / 2;
    appendLines(block_, "message", lines, r.left + r.width / 2, top + kMessageSize / 3, step);
}

void SvgPicture::writeFooter()
{
    appendLines(block_, "note", note_, 8, panelRect(0).bottom() + kNoteBase, kNoteStep);
    block_ += "</svg>\n";
}

bool SvgPicture::next(std::string_view& block)
{
    block_.clear();
    while (block_.size() < kBlock && phase_ != Phase::Done) {
        switch (phase_) {
        case Phase::Header:
            writeHeader();
            phase_ = layers_.empty() ? Phase::Footer : Phase::Panel;
            layer_ = 0;
            position_ = -1;
            break;
        case Phase::Panel: {
            const Layer& layer = layers_[layer_];
            // The layers of a panel follow each other, the first opens it.
            if (position_ < 0) {
                if (layer_ == 0 || layers_[layer_ - 1].panel != layer.panel)
                    beginPanel(layer.panel);
                position_ = 0;
            }
            const int n = static_cast<int>(layer.classes.size());
            while (position_ < n && block_.size() < kBlock) {
                writeEntity(*layer.drawing, position_, layer.classes[static_cast<std::size_t>(position_)]);
                ++position_;
            }
            if (position_ < n)
                break;
            position_ = -1;
            if (layer_ + 1 == layers_.size() || layers_[layer_ + 1].panel != layer.panel)
                endPanel(layer.panel);
            if (++layer_ == layers_.size())
                phase_ = Phase::Footer;
            break;
        }
        case Phase::Footer:
            writeFooter();
            phase_ = Phase::Done;
            break;
        case Phase::Done:
            break;
        }
    }
    block = block_;
    return !block_.empty();
}

bool WriteSvgFile(SvgPicture& picture, std::u16string_view fileName)
{
    return platform::WriteFileAtomically(fileName, [&picture](std::string_view& next) {
        return picture.next(next); // the empty block after the last ends it
    });
}

} // namespace jgtool
