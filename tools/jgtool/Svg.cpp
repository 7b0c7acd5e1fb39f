// The SVG picture: one pass measures every panel's drawing and finds the
// style class of each entity, so that the style sheet can lead; a second
// pass writes the entities in drawing order, block by block.
//
// Angles are degrees, counter-clockwise, as the host's files give them. An
// arc or a circular solid lies on a circle of radius r that is flattened by
// he across its axis and then turned by ka: the point of angle t is the
// centre plus (r cos t, he r sin t) turned by ka, so sa, ea and da are
// angles on the circle before it was flattened. A text's x2, y2 is its
// direction; its size is that of its style on paper, times the scale of
// its layer group unless the coordinates are in paper units.
#include "Svg.h"

#include "SvgStyle.h"
#include "platform/Platform.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace jgtool {

namespace {

// Turns one or more drawings into a single SVG text, side by side at one shared scale, handed out
// in blocks rather than as one string. Constructing a picture runs measure, which fills the fit,
// the style sheet text and a class value per drawing-order entry; next then steps through header,
// panels and footer, relying on all three. Pen and the draw functions append to the picture's
// block buffer, mapping drawing coordinates to panel pixels. Non-finite coordinates widen no
// extent, and shapes that have them are skipped when drawing.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;
constexpr double kMaxWidth = 900, kMaxHeight = 640; // of a panel's drawing
constexpr double kMinWidth = 260, kMinHeight = 160; // of a panel
// In pixels: kMargin surrounds the drawing inside its panel, kBand above the panels holds the
// labels, kGap separates neighbours and kFoot holds the note. A drawing 900 wide thus gets a panel
// of 948.
constexpr double kMargin = 24, kBand = 34, kGap = 16, kFoot = 28;
// A threshold of 262144 bytes, not a limit: the size is tested before a piece is added, so a block
// can run over by its last piece.
constexpr std::size_t kBlock = std::size_t{1} << 18;

// The fixed part of the style sheet.
constexpr std::string_view kFixedCss = "text{white-space:pre}"
                                       ".frame{fill:none;stroke:#d8d8d8}"
                                       ".paper{fill:none;stroke:#a0a0a0;stroke-width:1}"
                                       ".area{fill:none;stroke:#e07000;stroke-width:1.5;stroke-dasharray:6 4}"
                                       ".blk{fill:none;stroke:#505050;stroke-width:1}"
                                       ".blkname{fill:#505050;font:11px sans-serif}"
                                       ".label{fill:#202020;font:bold 14px sans-serif}"
                                       ".note{fill:#707070;font:12px sans-serif}";

// The draw functions ask this before they write. Without it, appendPx would turn a NaN into a
// far-off pixel and the shape would be drawn wrongly instead of being left out.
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
    // The comparisons are negated so that a NaN, which fails both orders, ends up as -1e7. The
    // bounds also keep v * 100 well inside a long long.
    if (!(v > -1e7))
        v = -1e7;
    else if (!(v < 1e7))
        v = 1e7;
    char buf[32];
    char* p = buf;
    // Works in whole hundredths, rounded half away from zero: 3.07 becomes 307. A value such as
    // -0.004 becomes 0 before the sign is tested, so "-0" is not written.
    long long n = static_cast<long long>(v * 100 + (v < 0 ? -0.5 : 0.5));
    if (n < 0) {
        *p++ = '-';
        n = -n;
    }
    p = std::to_chars(p, buf + sizeof buf, n / 100).ptr;
    const int cents = static_cast<int>(n % 100);
    // Trailing zeros are dropped: 400 gives "4", 1250 gives "12.5" and 307 gives "3.07", where the
    // zero of the tenths must stay.
    if (cents != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0)
            *p++ = static_cast<char>('0' + cents % 10);
    }
    out.append(buf, static_cast<std::size_t>(p - buf));
}

// Layer groups out of range, and scales that are no scale, count as 1.
double groupScale(const TJGdata& d, int group)
{
    // The range test must stay ahead of the index into LGrpScale.
    if (d.Zusun || group < 0 || group > 15)
        return 1;
    const double s = d.LGrpScale[static_cast<std::size_t>(group)];
    return std::isfinite(s) && s > 0 ? s : 1;
}

// A text's frame in drawing units: origin, unit direction, length, height.
struct TextFrame {
    double x = 0, y = 0, ux = 1, uy = 0, length = 0, height = 0;
    int characters = 0;
};

// Both measure and drawText take their frame from here, so the extent reserved for a text matches
// what is drawn later.
TextFrame frameOf(const TJGdata& d, const TJwwEntText& t)
{
    TextFrame f;
    f.x = t.x1;
    f.y = t.y1;
    const double norm = std::hypot(t.x2, t.y2);
    // A direction of no length, or one that is not finite, leaves the default (1, 0), a horizontal
    // text. Otherwise (3, 4) becomes the unit vector (0.6, 0.8).
    if (norm > 0 && std::isfinite(norm)) {
        f.ux = t.x2 / norm;
        f.uy = t.y2 / norm;
    }
    const double scale = groupScale(d, t.att.LGrp);
    // This call also fills f.characters, so it must come before the length. Width goes by units
    // but spacing by gaps between characters: 4 units and 4 characters with mw 3 and md 0.5 give
    // 12 + 1.5 = 13.5 before scaling. The lower bound of 0 keeps an empty text from getting a
    // negative gap.
    const double units = svg::textUnits(t.st, f.characters);
    f.length = (units * t.mw + std::max(f.characters - 1, 0) * t.md) * scale;
    f.height = t.mh * scale;
    return f;
}

struct Box {
    // The box starts inside out, from plus to minus infinity, so the first point added sets all
    // four sides. The other members are initialised from x0, which therefore has to be declared
    // first.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Adds the square around a circle of radius reach. Callers pass the larger half axis, so the
    // square covers the shape at any turn, and for an arc it covers the whole ellipse rather than
    // the part drawn.
    void addRound(double cx, double cy, double reach)
    {
        if (std::isfinite(reach))
            add(cx - reach, cy - reach), add(cx + reach, cy + reach);
    }
    void addText(const TextFrame& f)
    {
        if (!finite({f.length, f.height}))
            return add(f.x, f.y);
        // The text direction turned a quarter counter-clockwise, which points from the baseline to
        // the top of the letters. A text at the origin with direction (0, 1), length 10 and height
        // 3 spans the corners (0, 0), (0, 10), (-3, 0) and (-3, 10).
        const double nx = -f.uy, ny = f.ux;
        add(f.x, f.y);
        add(f.x + f.ux * f.length, f.y + f.uy * f.length);
        add(f.x + nx * f.height, f.y + ny * f.height);
        add(f.x + f.ux * f.length + nx * f.height, f.y + f.uy * f.length + ny * f.height);
    }
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

// The RGB colour of a solid: its own value when its colour is 10.
template <typename Solid> std::uint32_t solidColour(const Solid& s)
{
    return s.att.Col == 10 ? svg::colourOfValue(s.Color) : svg::colourOfNumber(s.att.Col);
}

// Style classes by what they draw.
class Classes {
  public:
    // The style rules go straight into the caller's string as new classes turn up, so that string
    // must outlive this object.
    explicit Classes(std::string& css) : css_(css) {}

    std::uint32_t stroke(std::uint32_t rgb, int lineType, double width)
    {
        const int dash = svg::dashOf(lineType);
        // The width enters the key in eighths of a pixel: 1.5 and 1.52 both give 12 and share one
        // class, whose rule carries the width that came first.
        const auto w8 = static_cast<std::uint64_t>(std::lround(width * 8));
        // The number at bit 60 keeps strokes (1), fills (2) and texts (3) apart in the one map.
        // Below it sit the colour from bit 24, the dash from bit 16 and the width; a new part of
        // the style needs its own bits here, or different styles would share a class.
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
        // A font name cannot go into a 64-bit key, so each distinct name gets a running number
        // that stands for it.
        auto [it, added] = fonts_.try_emplace(font, static_cast<std::uint32_t>(fonts_.size()));
        (void)added;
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
        // The new number is the map's size before the insertion, so classes run c0, c1, c2 without
        // gaps. The style callback runs only for a key not seen before, which leaves one rule per
        // class in the style sheet.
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
    // The first class takes the low 32 bits and the second the high ones; writeEntity splits the
    // value the same way.
    return std::uint64_t{second} << 32 | first;
}

} // namespace

SvgPicture::SvgPicture(std::vector<SvgPanel> panels, std::string title)
    : panels_(std::move(panels)), title_(std::move(title))
{
    // The drawings are read here and again while writing, so they must stay alive and unchanged
    // until the last block has been taken.
    measure();
}

void SvgPicture::measure()
{
    // One box and one set of classes serve all panels. Equal coordinates therefore fall on the
    // same spot in each panel, which lets drawings be compared side by side, and equal styles
    // share a rule.
    Box box;
    Classes classes(css_);
    classes_.resize(panels_.size());
    for (std::size_t k = 0; k < panels_.size(); ++k) {
        const TJGdata& d = *panels_[k].drawing;
        // The selection area counts towards the extent, so it stays visible even where no entity
        // lies near it. The paper does not count; a large sheet would shrink the drawing.
        if (panels_[k].area) {
            box.add(d.AreaX1, d.AreaY1);
            box.add(d.AreaX2, d.AreaY2);
        }
        std::vector<std::uint64_t>& cls = classes_[k];
        // One value per drawing-order entry. writeEntity is given the value at its own position,
        // so the visit below has to fill them in that same order.
        cls.assign(d.Order().size(), 0);
        std::size_t i = 0;
        d.ForEachEntity([&](TJwwEntKind, const auto& e) {
            using T = std::decay_t<decltype(e)>;
            std::uint64_t c = 0;
            const auto line = [&](const TJwwEntAttr& a) {
                return classes.stroke(svg::colourOfNumber(a.Col), a.Ltp, svg::strokeWidth(a.Wid));
            };
            const auto text = [&](const TJwwEntText& t) {
                box.addText(frameOf(d, t));
                return classes.text(svg::colourOfNumber(t.att.Col), t.fo);
            };
            if constexpr (std::is_same_v<T, TJwwEntLine>) {
                box.add(e.x1, e.y1), box.add(e.x2, e.y2);
                c = line(e.att);
            } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
                box.addRound(e.cx, e.cy, std::fabs(e.cr));
                c = line(e.att);
            } else if constexpr (std::is_same_v<T, TJwwEntArc>) {
                // The half axis across is cr times he, so the reach is the larger of the two: cr
                // 10 with he 0.5 reaches 10, and with he 2 it reaches 20.
                box.addRound(e.cx, e.cy, std::fabs(e.cr) * std::max(1.0, std::fabs(e.he)));
                c = line(e.att);
            } else if constexpr (std::is_same_v<T, TJwwEntText>) {
                c = text(e);
            } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
                box.add(e.px, e.py);
                c = classes.fill(svg::colourOfNumber(e.att.Col));
            } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
                // Only the point counts, since the shape has a pixel size that does not follow the
                // scale. Its radius is at most 24, the same as kMargin, so a mark at the edge of
                // the extent still fits its panel.
                box.add(e.px, e.py);
                c = classes.stroke(svg::colourOfNumber(e.att.Col), 1, std::max(1.5, svg::strokeWidth(e.att.Wid)));
            } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
                box.add(e.lin.x1, e.lin.y1), box.add(e.lin.x2, e.lin.y2);
                c = pack(line(e.lin.att), text(e.txt));
            } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
                box.add(e.px, e.py);
                // Blocks take their look from the fixed style sheet, so c stays 0 and no class is
                // made. The flag makes the footer explain the square.
                blocks_ = true;
            } else if constexpr (std::is_same_v<T, TJwwEntSld2>) {
                box.add(e.x1, e.y1), box.add(e.x2, e.y2);
                // This solid is drawn as a stroke, so it gets a width of at least 3 pixels to
                // stand out from ordinary lines.
                c = classes.stroke(solidColour(e), 1, std::max(3.0, svg::strokeWidth(e.att.Wid)));
            } else if constexpr (std::is_same_v<T, TJwwEntSld3>) {
                box.add(e.x1, e.y1), box.add(e.x2, e.y2), box.add(e.x3, e.y3);
                c = classes.fill(solidColour(e));
            } else if constexpr (std::is_same_v<T, TJwwEntSld4>) {
                box.add(e.x1, e.y1), box.add(e.x2, e.y2), box.add(e.x3, e.y3), box.add(e.x4, e.y4);
                c = classes.fill(solidColour(e));
            } else {
                // The circular solids share this branch. Their reach is that of the full outer
                // ellipse, even for a narrow sector.
                box.addRound(e.cx, e.cy, std::fabs(e.cr) * std::max(1.0, std::fabs(e.he)));
                c = classes.fill(solidColour(e));
            }
            cls[i++] = c;
        });
    }
    // With nothing to measure, a square of 200 by 200 about the origin stands in, so the divisions
    // below have a span to work with.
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
    const double spanX = box.x1 - box.x0, spanY = box.y1 - box.y0;
    // The smaller ratio makes both sides fit while keeping the proportions.
    fit_.scale = std::min(kMaxWidth / spanX, kMaxHeight / spanY);
    // A span that overflows to infinity gives a scale of 0. The smallest normal double replaces
    // it, because paperInView divides by the scale.
    if (!(fit_.scale > 0) || !std::isfinite(fit_.scale))
        fit_.scale = std::numeric_limits<double>::min();
    fit_.minX = box.x0;
    fit_.maxY = box.y1;
    fit_.width = spanX * fit_.scale;
    fit_.height = spanY * fit_.scale;
    // An infinite span times any positive scale is still infinite, so the canvas falls back to its
    // largest size.
    if (!std::isfinite(fit_.width) || !std::isfinite(fit_.height))
        fit_.width = kMaxWidth, fit_.height = kMaxHeight;
}

namespace {

// What the writing of one panel needs: the fit in local pixels.
struct Pen {
    std::string& out;
    double minX, maxY, s;

    // X counts from the left edge and Y down from the top, because SVG's y axis points down. With
    // minX 10, maxY 50 and s 2, the point (15, 40) lands on pixel (10, 20).
    double X(double x) const { return (x - minX) * s; }
    double Y(double y) const { return (maxY - y) * s; }
    void text(std::string_view t) { out += t; }
    void num(double v) { appendPx(out, v); }
    void point(double x, double y)
    {
        num(X(x));
        out += ' ';
        num(Y(y));
    }
    void cls(std::string_view element, std::uint32_t c)
    {
        out += '<';
        out += element;
        out += " class=\"c";
        char buf[12];
        out.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, c).ptr - buf));
        out += '"';
    }
    void attr(std::string_view name, double v)
    {
        out += ' ';
        out += name;
        out += "=\"";
        num(v);
        out += '"';
    }

    // The point of angle t (degrees) on a circle of radius r about (cx,
    // cy), flattened by he and turned by ka.
    void onEllipse(double cx, double cy, double r, double he, double ka, double t, double& x, double& y) const
    {
        const double ct = std::cos(t * kDeg), st = std::sin(t * kDeg);
        const double ck = std::cos(ka * kDeg), sk = std::sin(ka * kDeg);
        // The flattening has to come before the turn, or he would squash along the wrong axis.
        // With r 10, he 0.5, ka 90 and t 0, the local point (10, 0) turns to (0, 10) from the
        // centre.
        const double lx = r * ct, ly = r * he * st;
        x = cx + lx * ck - ly * sk;
        y = cy + lx * sk + ly * ck;
    }

    // Path commands along the ellipse from angle t0 through the signed
    // sweep (degrees), starting with a move or a line to its first point.
    void ellipseArc(double cx, double cy, double r, double he, double ka, double t0, double sweep, char start)
    {
        double x = 0, y = 0;
        onEllipse(cx, cy, r, he, ka, t0, x, y);
        out += start;
        point(x, y);
        // More than a half turn goes in two pieces, so that a whole turn
        // never has the same point at both ends.
        const int pieces = std::fabs(sweep) > 180 ? 2 : 1;
        for (int p = 1; p <= pieces; ++p) {
            const double t = t0 + sweep * p / pieces;
            onEllipse(cx, cy, r, he, ka, t, x, y);
            out += 'A';
            num(std::fabs(r) * s);
            out += ' ';
            num(std::fabs(r * he) * s);
            out += ' ';
            // Angles grow clockwise on the screen in SVG, so the counter-clockwise turn of the
            // drawing changes its sign.
            num(-ka);
            // Counter-clockwise on the drawing is counter-clockwise on the
            // screen too, which SVG calls the negative sweep.
            out += sweep * he > 0 ? " 0 0 " : " 0 1 ";
            point(x, y);
        }
    }
};

double arcSweep(double sa, double ea)
{
    // Brings the sweep into the range above 0 up to 360, counter-clockwise from sa. From 350 to
    // 10, fmod gives -340 and the sweep is 20; equal angles give 0 and so a full turn.
    double sweep = std::fmod(ea - sa, 360.0);
    if (sweep <= 0)
        sweep += 360;
    return sweep;
}

void drawText(Pen& pen, const TJGdata& d, const TJwwEntText& t, std::uint32_t cls)
{
    const TextFrame f = frameOf(d, t);
    const double size = f.height * pen.s;
    // A text without characters or without a positive, finite height is left out. The size test is
    // negated so that it would also catch a NaN.
    if (t.st.empty() || !finite({f.x, f.y, size}) || !(size > 0))
        return;
    const double x = pen.X(f.x), y = pen.Y(f.y);
    pen.cls("text", cls);
    pen.attr("x", x);
    pen.attr("y", y);
    pen.attr("font-size", size);
    const double length = f.length * pen.s;
    // The renderer's font will rarely have the widths of the original, so the glyphs are stretched
    // or squeezed to the measured length. A length that is zero, negative or not finite leaves the
    // natural width.
    if (std::isfinite(length) && length > 0) {
        pen.attr("textLength", length);
        pen.text(" lengthAdjust=\"spacingAndGlyphs\"");
    }
    // The angle is in drawing degrees and is negated for the screen. The rotation is about the
    // text's own origin in pixels, so the start point stays where it is; a horizontal text needs
    // no transform.
    const double angle = std::atan2(f.uy, f.ux) / kDeg;
    if (angle != 0) {
        pen.text(" transform=\"rotate(");
        pen.num(-angle);
        pen.text(" ");
        pen.num(x);
        pen.text(" ");
        pen.num(y);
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
    // One bad coordinate drops the whole polygon; leaving out just that corner would draw a
    // different shape.
    for (double v : xy) {
        if (!std::isfinite(v))
            return;
    }
    pen.cls("path", cls);
    pen.text(" d=\"M");
    const double* v = xy.begin();
    pen.point(v[0], v[1]);
    // The list holds x and y in turn. Six values give a move to the first corner and lines at i =
    // 2 and 4; the closing Z draws the last side.
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        pen.text("L");
        pen.point(v[i], v[i + 1]);
    }
    pen.text("Z\"/>");
}

// A mark: a small shape of its code about its point, turned by its angle,
// its size following its factor.
void drawMark(Pen& pen, const TJwwEntMark& m, std::uint32_t cls)
{
    if (!finite({m.px, m.py, m.bai, m.ang}))
        return;
    const double x = pen.X(m.px), y = pen.Y(m.py);
    // The radius is in pixels and does not follow the scale, so marks stay readable in a large
    // drawing. A factor of 1 gives 4, while 0.5 is raised to 3 and 10 is cut to 24.
    const double r = std::clamp(4 * std::fabs(m.bai), 3.0, 24.0);
    // The remainder of a negative code is negative in C++, so 6 is added and the remainder taken
    // again: -1 gives 5, the diamond.
    const int shape = ((m.cod % 6) + 6) % 6;
    if (shape == 0) {
        pen.cls("circle", cls);
        pen.attr("cx", x);
        pen.attr("cy", y);
        pen.attr("r", r);
        pen.text("/>");
        return;
    }
    // The vertices below are in screen terms, with y down and in units of r, so the angle is
    // negated to turn them counter-clockwise.
    const double c = std::cos(-m.ang * kDeg), s = std::sin(-m.ang * kDeg);
    const auto vertex = [&](char command, double vx, double vy) {
        pen.out += command;
        pen.num(x + (vx * c - vy * s) * r);
        pen.out += ' ';
        pen.num(y + (vx * s + vy * c) * r);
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
    // The sign of da gives the direction of the sweep, so its size decides on a whole shape. Any
    // larger sweep is cut to 360, as going round more than once adds no area.
    const bool whole = std::fabs(e.da) >= 360;
    const double sweep = whole ? 360 : e.da;
    const bool ring = kind == TJwwEntKind::SldO || kind == TJwwEntKind::SldG;
    pen.cls("path", cls);
    // A whole ring is two closed outlines running the same way. The default nonzero rule would
    // fill the hole; even-odd leaves it open.
    if (ring)
        pen.text(" fill-rule=\"evenodd\"");
    pen.text(" d=\"");
    // A partial sector starts at the centre and runs out to the arc. A whole one skips the centre
    // and is a plain ellipse; a segment takes the other branch too, and the final Z becomes its
    // chord.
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
            // The inner edge is traced backwards from where the outer one ended, which makes a
            // single outline. For sa 0 and da 90, the outer arc goes from 0 to 90, a line leads
            // inwards and the inner arc returns from 90 to 0.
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
    // The sheet is sized on paper and the drawing in real units, so the scale of the current layer
    // group converts it: a width of 420 at scale 100 gives a half width of 21000.
    const double s = groupScale(d, d.CurLGrp);
    w = d.ZumenXsize * s / 2;
    h = d.ZumenYsize * s / 2;
}

} // namespace

// Whether an edge of the sheet crosses the view: a sheet far around the
// drawing shows nothing of itself.
bool SvgPicture::paperInView(const TJGdata& d) const
{
    double w = 0, h = 0;
    paperHalf(d, w, h);
    // Dividing the pixel size by the scale gives back the measured span in drawing units.
    const double left = fit_.minX, right = fit_.minX + fit_.width / fit_.scale;
    const double top = fit_.maxY, bottom = fit_.maxY - fit_.height / fit_.scale;
    // The sheet and the view must overlap on both axes, and the view must not lie wholly inside
    // the sheet, where no edge would show. The answer only decides whether the footer mentions the
    // paper; beginPanel does not ask it.
    const bool meets = -w <= right && w >= left && -h <= top && h >= bottom;
    const bool around = -w <= left && w >= right && -h <= bottom && h >= top;
    return finite({w, h}) && meets && !around;
}

void SvgPicture::writeHeader()
{
    const double n = static_cast<double>(panels_.size());
    // beginPanel and the footer repeat this panel size and must agree with it, or the panels would
    // not fit the canvas. Two panels of 948 by 688 make a picture of 2 * 948 + 16 = 1912 by 34 +
    // 688 + 28 = 750.
    const double panelWidth = std::max(fit_.width + 2 * kMargin, kMinWidth);
    const double panelHeight = std::max(fit_.height + 2 * kMargin, kMinHeight);
    const double width = n * panelWidth + (n - 1) * kGap;
    const double height = kBand + panelHeight + kFoot;
    std::string& o = block_;
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}}) {
        o += ' ';
        o += name;
        o += "=\"";
        appendPx(o, std::ceil(value));
        o += '"';
    }
    o += " viewBox=\"0 0 ";
    appendPx(o, std::ceil(width));
    o += ' ';
    appendPx(o, std::ceil(height));
    o += "\">\n<title>";
    svg::appendEscapedUtf8(o, title_);
    o += "</title>\n<style>";
    o += kFixedCss;
    // The classes found by measure follow the fixed rules. Renderers need them before the entities
    // that use them, and this is their one place in the output.
    o += css_;
    o += "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

void SvgPicture::beginPanel(std::size_t k)
{
    const double panelWidth = std::max(fit_.width + 2 * kMargin, kMinWidth);
    const double panelHeight = std::max(fit_.height + 2 * kMargin, kMinHeight);
    const double left = static_cast<double>(k) * (panelWidth + kGap);
    // Centres the drawing where the minimum size has widened the panel: a drawing 100 wide sits in
    // a panel of 260, with 80 pixels on each side.
    const double originX = left + (panelWidth - fit_.width) / 2;
    const double originY = kBand + (panelHeight - fit_.height) / 2;
    const TJGdata& d = *panels_[k].drawing;
    std::string& o = block_;
    // This pen only writes attributes, which are already picture pixels, so its fit is a dummy.
    Pen frame{o, 0, 0, 1};
    o += "<text class=\"label\"";
    frame.attr("x", left + 4);
    frame.attr("y", kBand - 12);
    o += '>';
    svg::appendEscapedUtf8(o, panels_[k].label);
    // The paper frame can reach far beyond its panel, and the clip keeps it out of the neighbours.
    // The panel's number makes the id unique within the picture.
    o += "</text>\n<clipPath id=\"panel" + std::to_string(k) + "\"><rect";
    frame.attr("x", left);
    frame.attr("y", kBand);
    frame.attr("width", panelWidth);
    frame.attr("height", panelHeight);
    o += "/></clipPath>\n<rect class=\"frame\"";
    frame.attr("x", left);
    frame.attr("y", kBand);
    frame.attr("width", panelWidth);
    frame.attr("height", panelHeight);
    o += "/>\n<g clip-path=\"url(#panel" + std::to_string(k) + ")\"><g transform=\"translate(";
    appendPx(o, originX);
    o += ' ';
    appendPx(o, originY);
    // How to find a drawing's point in the picture: originX, originY,
    // scale, the drawing's left and top.
    o += ")\" data-map=\"";
    // These go out in full precision, not through appendPx, since two decimals could round a small
    // scale to 0. A drawing point (x, y) lies at originX + (x - left) * scale and originY + (top -
    // y) * scale.
    for (double v : {originX, originY, fit_.scale, fit_.minX, fit_.maxY}) {
        char buf[32];
        o.append(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
        o += ' ';
    }
    // The space after the last number is overwritten by the closing quote.
    o.back() = '"';
    o += ">\n";
    // The group is already shifted to the drawing's corner, so from here on the coordinates are
    // local to it.
    Pen pen{o, fit_.minX, fit_.maxY, fit_.scale};
    if (panels_[k].paper) {
        double w = 0, h = 0;
        paperHalf(d, w, h);
        o += "<path class=\"paper\" d=\"";
        if (finite({w, h})) {
            o += 'M';
            pen.point(-w, -h);
            o += 'L';
            pen.point(w, -h);
            o += 'L';
            pen.point(w, h);
            o += 'L';
            pen.point(-w, h);
            o += 'Z';
        }
        o += "\"/>\n";
    }
    // The measuring took each corner by itself, but the rectangle mixes the values of both, so all
    // four must be finite.
    if (panels_[k].area && finite({d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2})) {
        o += "<path class=\"area\" d=\"M";
        pen.point(d.AreaX1, d.AreaY1);
        o += 'L';
        pen.point(d.AreaX2, d.AreaY1);
        o += 'L';
        pen.point(d.AreaX2, d.AreaY2);
        o += 'L';
        pen.point(d.AreaX1, d.AreaY2);
        o += "Z\"/>\n";
    }
}

void SvgPicture::writeEntity(const TJGdata& d, int position, std::uint64_t cls)
{
    Pen pen{block_, fit_.minX, fit_.maxY, fit_.scale};
    // Undoes pack. Only a dimension uses the second class, for its text.
    const auto first = static_cast<std::uint32_t>(cls), second = static_cast<std::uint32_t>(cls >> 32);
    d.VisitEntity(position, [&](TJwwEntKind kind, const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, TJwwEntLine>) {
            drawLine(pen, first, e.x1, e.y1, e.x2, e.y2);
        } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
            // This return leaves the visitor, not the writer: the entity adds nothing to the block
            // and the caller moves on to the next position.
            if (!finite({e.cx, e.cy, e.cr}))
                return;
            pen.cls("circle", first);
            pen.attr("cx", pen.X(e.cx));
            pen.attr("cy", pen.Y(e.cy));
            pen.attr("r", std::fabs(e.cr) * pen.s);
            pen.text("/>");
        } else if constexpr (std::is_same_v<T, TJwwEntArc>) {
            if (!finite({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}))
                return;
            pen.cls("path", first);
            pen.text(" d=\"");
            pen.ellipseArc(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, arcSweep(e.sa, e.ea), 'M');
            pen.text("\"/>");
        } else if constexpr (std::is_same_v<T, TJwwEntText>) {
            drawText(pen, d, e, first);
        } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
            if (!finite({e.px, e.py}))
                return;
            pen.cls("circle", first);
            pen.attr("cx", pen.X(e.px));
            pen.attr("cy", pen.Y(e.py));
            // A point has no size of its own, so it gets a fixed radius of 2 pixels at any scale.
            pen.text(" r=\"2\"/>");
        } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
            drawMark(pen, e, first);
        } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
            drawLine(pen, first, e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
            drawText(pen, d, e.txt, second);
        } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
            // A block is a marker with its name; its content is not in the file.
            if (!finite({e.px, e.py}))
                return;
            const double x = pen.X(e.px), y = pen.Y(e.py);
            // The square and the name have fixed pixel sizes and offsets, so they look the same at
            // any scale; the name sits to the right of the square.
            pen.text("<rect class=\"blk\"");
            pen.attr("x", x - 5);
            pen.attr("y", y - 5);
            pen.text(" width=\"10\" height=\"10\"/><text class=\"blkname\"");
            pen.attr("x", x + 8);
            pen.attr("y", y + 4);
            pen.text(">");
            svg::appendEscaped(pen.out, e.nam);
            pen.text("</text>");
        } else if constexpr (std::is_same_v<T, TJwwEntSld2>) {
            // Two points hold no area: the solid is a band between them.
            drawLine(pen, first, e.x1, e.y1, e.x2, e.y2);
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

void SvgPicture::endPanel(std::size_t)
{
    // Closes the two groups that beginPanel opened, the clip and the shift.
    block_ += "</g></g>\n";
}

bool SvgPicture::next(std::string_view& next)
{
    // The buffer is reused, so the view given out by the previous call is no longer valid from
    // here on.
    block_.clear();
    while (block_.size() < kBlock && phase_ != Phase::Done) {
        switch (phase_) {
        case Phase::Header:
            writeHeader();
            // Without panels the picture goes straight to the footer, so the panel phase can index
            // panels_ without a test.
            phase_ = panels_.empty() ? Phase::Footer : Phase::Panel;
            panel_ = 0;
            position_ = -1;
            break;
        case Phase::Panel: {
            // A position of -1 means that the panel's frame is still to be written. It keeps the
            // frame from being repeated when a large panel is spread over several calls.
            if (position_ < 0) {
                beginPanel(panel_);
                position_ = 0;
            }
            const TJGdata& d = *panels_[panel_].drawing;
            const std::vector<std::uint64_t>& cls = classes_[panel_];
            const int n = static_cast<int>(cls.size());
            while (position_ < n && block_.size() < kBlock) {
                writeEntity(d, position_, cls[static_cast<std::size_t>(position_)]);
                ++position_;
            }
            // The block is full but the panel is not finished. position_ keeps the place, and the
            // next call carries on with that entity without a new frame.
            if (position_ < n)
                break;
            endPanel(panel_);
            position_ = -1;
            // Ends the panel phase after the last panel; otherwise the position of -1 set above
            // makes the next round open a new one.
            if (++panel_ == panels_.size())
                phase_ = Phase::Footer;
            break;
        }
        case Phase::Footer: {
            const double panelHeight = std::max(fit_.height + 2 * kMargin, kMinHeight);
            block_ += "<text class=\"note\" x=\"8\"";
            Pen frame{block_, 0, 0, 1};
            frame.attr("y", kBand + panelHeight + kFoot - 9);
            block_ += ">y up.";
            // The legend explains only what the picture can show, so each sentence depends on what
            // at least one panel has.
            bool paper = false, area = false;
            for (const SvgPanel& p : panels_)
                paper = paper || (p.paper && paperInView(*p.drawing)), area = area || p.area;
            if (paper)
                block_ += " Grey frame: the paper.";
            if (area)
                block_ += " Orange dashes: the selection area.";
            if (blocks_)
                block_ += " Square: a block, with its name.";
            block_ += "</text>\n</svg>\n";
            phase_ = Phase::Done;
            break;
        }
        case Phase::Done:
            break;
        }
    }
    next = block_;
    // False comes only once the footer has gone out in an earlier call, as the phase is then Done
    // and the loop adds nothing.
    return !block_.empty();
}

bool WriteSvgFile(SvgPicture& picture, std::u16string_view fileName)
{
    // The picture is used up by this: a second call with the same object would find it Done and
    // get no blocks.
    return platform::WriteFileAtomically(fileName, [&picture](std::string_view& next) {
        return picture.next(next); // the empty block after the last ends it
    });
}

} // namespace jgtool
