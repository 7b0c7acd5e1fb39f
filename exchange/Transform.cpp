// Transforming entities: every point of an entity goes where the matrix
// sends it, in the record that the entity's kind gives.
//
// A matrix that keeps shapes (a rotation or a mirror with one scale, plus
// a move) changes a curve's angles by whole amounts: a circular arc keeps
// its tilt and turns its angles, an ellipse turns its tilt, and a mirror
// makes the angles run the other way. Any other matrix takes the curve's
// axes apart: the ellipse it makes is found from the singular values of
// the curve's own matrix, and its angles follow from the rotations on
// either side.
#include <JwwGaibu/JwwGeometry.h>

#include "exchange/GeometryMath.h"
#include "exchange/ListGrowth.h"
#include "exchange/Records.h"
#include "exchange/Tolerance.h"
#include <JwwGaibu/MyFunc.h>

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

using jww::geometry::atan2Deg;
using jww::geometry::cleanDeg;
using jww::geometry::normalDeg;

constexpr double kEps = std::numeric_limits<double>::epsilon();

// The linear part of a matrix, read as what it does to shapes.
struct Linear {
    enum Kind { Rotation, Reflection, General } kind = General;
    double scale = 1; // the one scale of a rotation or reflection
    double turn = 0;  // degrees: R(turn), or R(turn) after the reflection in the x axis
};

// A factor within rounding of 1 is 1, so that a rotation leaves sizes alone.
double cleanFactor(double s)
{
    return std::fabs(s - 1) <= 4 * kEps ? 1.0 : s;
}

Linear linearOf(const TJwwMatrix& m)
{
    Linear l;
    const double size = std::fmax(std::fmax(std::fabs(m.a), std::fabs(m.b)), std::fmax(std::fabs(m.c), std::fabs(m.d)));
    const double tol = 1e-12 * size;
    if (std::fabs(m.a - m.d) <= tol && std::fabs(m.b + m.c) <= tol)
        l.kind = Linear::Rotation;
    else if (std::fabs(m.a + m.d) <= tol && std::fabs(m.b - m.c) <= tol)
        l.kind = Linear::Reflection;
    else
        return l;
    l.scale = cleanFactor(std::hypot(m.a, m.b));
    l.turn = atan2Deg(m.b, m.a);
    return l;
}

// The angle deg turned by delta, in [0, 360); deg itself when nothing turns.
double turned(double deg, double delta)
{
    return delta == 0 ? deg : normalDeg(cleanDeg(deg + delta));
}

// What a matrix does to a curve centre + R(ka) · (cr cos t, he · cr sin t):
// the new radius, flattening and tilt, and the new angle of each point,
// sign · t + offset.
struct CurveMap {
    double cr = 0, he = 1, ka = 0;
    int sign = 1;
    double offset = 0;
};

CurveMap mapCurve(const TJwwMatrix& m, const Linear& l, double cr, double he, double ka)
{
    CurveMap c;
    if (l.kind != Linear::General) {
        const bool mirror = l.kind == Linear::Reflection;
        c.cr = cr * l.scale;
        c.he = he;
        c.sign = mirror ? -1 : 1;
        if (he == 1) {
            // A circle's points: its tilt may stay, its angles turn.
            c.ka = ka;
            c.offset = mirror ? cleanDeg(l.turn - 2 * ka) : l.turn;
        } else if (mirror) {
            c.ka = normalDeg(cleanDeg(l.turn - ka));
        } else {
            c.ka = turned(ka, l.turn);
        }
        return c;
    }
    // K = A · R(ka) · diag(cr, he cr) = R(phi) · diag(s1, s2) · R(theta).
    const jww::geometry::SinCos k = jww::geometry::sinCosDeg(ka);
    const double r00 = k.cos * cr, r01 = -k.sin * cr * he, r10 = k.sin * cr, r11 = k.cos * cr * he;
    const double p = m.a * r00 + m.c * r10, q = m.a * r01 + m.c * r11;
    const double r = m.b * r00 + m.d * r10, s = m.b * r01 + m.d * r11;
    const double E = (p + s) / 2, F = (p - s) / 2, G = (r + q) / 2, H = (r - q) / 2;
    const double Q = std::hypot(E, H), R = std::hypot(F, G);
    const double s1 = Q + R, s2 = Q - R;
    const double a1 = std::atan2(G, F), a2 = std::atan2(H, E);
    constexpr double deg = 180 / jww::geometry::kPi;
    const double theta = cleanDeg((a2 - a1) / 2 * deg), phi = cleanDeg((a2 + a1) / 2 * deg);
    c.cr = s1;
    c.he = s1 > 0 ? std::fabs(s2) / s1 : 0;
    c.ka = normalDeg(phi);
    // A negative second value mirrors the parameter: diag(s1, -|s2|) u(t)
    // is diag(s1, |s2|) u(-t).
    c.sign = s2 < 0 ? -1 : 1;
    c.offset = s2 < 0 ? -theta : theta;
    return c;
}

// Shifts a start angle into [0, 360) and the end with it, when they changed.
void shiftTogether(double& start, double* end)
{
    if (!std::isfinite(start) || (start >= 0 && start < 360))
        return;
    const double shift = start - normalDeg(start);
    start -= shift;
    start += 0.0;
    if (end != nullptr)
        *end -= shift;
}

template <typename Curve> void moveCentre(Curve& e, const TJwwMatrix& m)
{
    const TJwwPoint c = m.Apply({e.cx, e.cy});
    e.cx = c.x;
    e.cy = c.y;
}

void transformArc(TJwwEntArc& e, const TJwwMatrix& m, const Linear& l)
{
    moveCentre(e, m);
    const CurveMap c = mapCurve(m, l, e.cr, e.he, e.ka);
    e.cr = c.cr, e.he = c.he, e.ka = c.ka;
    if (c.sign == 1 && c.offset == 0)
        return;
    if (e.sa != e.ea && ArcSweep(e.sa, e.ea) == 360) {
        // A whole turn has no start to keep. Both ends turned would lie a
        // turn apart only up to rounding, in the model and in the file,
        // and the ellipse would read as an arc of almost nothing.
        e.sa = 0;
        e.ea = 360;
        return;
    }
    const double sa = e.sa, ea = e.ea;
    if (c.sign == 1) {
        e.sa = sa + c.offset;
        e.ea = ea + c.offset;
    } else {
        e.sa = c.offset - ea;
        e.ea = c.offset - sa;
    }
    shiftTogether(e.sa, &e.ea);
}

template <typename Solid> void transformCircularSolid(Solid& e, const TJwwMatrix& m, const Linear& l)
{
    moveCentre(e, m);
    const double cr = e.cr;
    const CurveMap c = mapCurve(m, l, e.cr, e.he, e.ka);
    e.cr = c.cr, e.he = c.he, e.ka = c.ka;
    if constexpr (std::is_same_v<Solid, TJwwEntSldD>) {
        // The inner curve is the outer one at another radius: the same
        // matrix takes both, so the ratio of the radii stays.
        e.ri = cr != 0 ? e.ri * (c.cr / cr) : e.ri * l.scale;
    }
    if (c.sign == 1 && c.offset == 0)
        return;
    // From sa over da: the angles sa .. sa + da, reversed by a mirror.
    e.sa = c.sign == 1 ? e.sa + c.offset : (c.offset - e.sa) - e.da;
    shiftTogether(e.sa, nullptr);
}

void movePoint(double& x, double& y, const TJwwMatrix& m)
{
    const TJwwPoint p = m.Apply({x, y});
    x = p.x;
    y = p.y;
}

// Reads forwards: from left to right, or upwards when it stands upright.
bool forwards(TJwwPoint u)
{
    return u.x > 1e-9 || (std::fabs(u.x) <= 1e-9 && u.y > 0);
}

void transformText(TJwwEntText& t, const TJwwMatrix& m, double scale, bool upright, bool keepSize)
{
    // The box's width, which counts every character, only where the
    // placement needs it: most transforms keep the start corner.
    const jww::geometry::Direction dir = jww::geometry::textDirection(t.x2, t.y2);
    const TJwwPoint start = m.Apply({t.x1, t.y1});
    const double given = std::hypot(t.x2, t.y2);
    const TJwwPoint v = m.ApplyVector({dir.x, dir.y});
    const double along = std::hypot(v.x, v.y);
    if (!(given > 0 && std::isfinite(given)) || !(along > 0 && std::isfinite(along))) {
        // No direction to turn: the start point moves, the rest stays.
        t.x1 = start.x, t.y1 = start.y;
        return;
    }
    const TJwwPoint u{v.x / along, v.y / along};
    const double det = m.Det();
    const double su = cleanFactor(along), sh = cleanFactor(std::fabs(det) / along);
    const auto width = [&] {
        const double w = TextWidth(t) * scale;
        return keepSize ? w : w * su;
    };
    const double height = keepSize ? t.mh * scale : t.mh * scale * sh;
    const TJwwPoint n{-u.y, u.x}; // to the left of u
    TJwwPoint from = start;
    bool back = false; // reads along -u
    if (det < 0) {
        // The box lies to the right of u now: read along u from its far
        // corner, or back along it from the end of the baseline.
        if (forwards(u))
            from = {start.x - n.x * height, start.y - n.y * height};
        else {
            const double w = width();
            from = {start.x + u.x * w, start.y + u.y * w}, back = true;
        }
    } else if (upright && forwards({dir.x, dir.y}) && !forwards(u)) {
        // Half a turn within the same box. A text that read backwards
        // already was written so: a move must not turn it.
        const double w = width();
        from = {start.x + u.x * w + n.x * height, start.y + u.y * w + n.y * height};
        back = true;
    }
    t.x1 = from.x, t.y1 = from.y;
    // The given vector as the matrix sends it, at its own length: a move
    // or a turn by nothing leaves it as it was, to the last bit.
    TJwwPoint w = m.ApplyVector({t.x2, t.y2});
    double k = given / std::hypot(w.x, w.y);
    if (!(k > 0 && std::isfinite(k)))
        w = u, k = given;
    k = cleanFactor(k);
    if (back)
        w = {-w.x, -w.y};
    t.x2 = w.x * k + 0.0, t.y2 = w.y * k + 0.0;
    if (!keepSize && (su != 1 || sh != 1)) {
        t.mw *= su;
        t.md *= su;
        t.mh *= sh;
        // The style table cannot change: the text keeps its style's colour
        // (in att.Col already) at its own new sizes.
        if (jww::records::IsNumberedTextStyle(t.cn))
            t.cn = 0;
    }
}

// The matrix turns the text's box into a parallelogram that is no
// rectangle: its sides do not stay square to each other.
bool sheared(const TJwwEntText& t, const TJwwMatrix& m)
{
    const jww::geometry::Direction u = jww::geometry::textDirection(t.x2, t.y2);
    const TJwwPoint a = m.ApplyVector({u.x, u.y}), b = m.ApplyVector({-u.y, u.x});
    return std::fabs(a.x * b.x + a.y * b.y) > 1e-12 * std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
}

bool keepsShapes(const Linear& l)
{
    return l.kind != Linear::General;
}

void transformMark(TJwwEntMark& e, const TJwwMatrix& m, const Linear& l)
{
    movePoint(e.px, e.py, m);
    if (l.kind == Linear::Rotation) {
        e.ang = turned(e.ang, l.turn);
    } else if (l.kind == Linear::Reflection) {
        e.ang = normalDeg(cleanDeg(l.turn - e.ang));
    } else {
        const jww::geometry::SinCos a = jww::geometry::sinCosDeg(e.ang);
        const TJwwPoint v = m.ApplyVector({a.cos, a.sin});
        e.ang = normalDeg(atan2Deg(v.y, v.x));
    }
}

} // namespace

void TransformEntity(TJwwEntLine& e, const TJwwMatrix& m)
{
    movePoint(e.x1, e.y1, m);
    movePoint(e.x2, e.y2, m);
}

void TransformEntity(TJwwEntPnt& e, const TJwwMatrix& m)
{
    movePoint(e.px, e.py, m);
}

void TransformEntity(TJwwEntMark& e, const TJwwMatrix& m)
{
    transformMark(e, m, linearOf(m));
}

void TransformEntity(TJwwEntBlk& e, const TJwwMatrix& m)
{
    movePoint(e.px, e.py, m);
}

void TransformEntity(TJwwEntSld2& e, const TJwwMatrix& m)
{
    movePoint(e.x1, e.y1, m);
    movePoint(e.x2, e.y2, m);
}

void TransformEntity(TJwwEntSld3& e, const TJwwMatrix& m)
{
    movePoint(e.x1, e.y1, m);
    movePoint(e.x2, e.y2, m);
    movePoint(e.x3, e.y3, m);
}

void TransformEntity(TJwwEntSld4& e, const TJwwMatrix& m)
{
    movePoint(e.x1, e.y1, m);
    movePoint(e.x2, e.y2, m);
    movePoint(e.x3, e.y3, m);
    movePoint(e.x4, e.y4, m);
}

bool TransformEntity(TJwwEntCircle& e, const TJwwMatrix& m)
{
    const Linear l = linearOf(m);
    if (!keepsShapes(l))
        return false;
    moveCentre(e, m);
    e.cr *= l.scale;
    return true;
}

void TransformEntity(TJwwEntArc& e, const TJwwMatrix& m)
{
    transformArc(e, m, linearOf(m));
}

void TransformEntity(TJwwEntSldC& e, const TJwwMatrix& m)
{
    transformCircularSolid(e, m, linearOf(m));
}

void TransformEntity(TJwwEntSldD& e, const TJwwMatrix& m)
{
    transformCircularSolid(e, m, linearOf(m));
}

void TransformEntity(TJwwEntText& e, const TJwwMatrix& m, double scale, const TJwwTransformOptions& o)
{
    transformText(e, m, scale, o.UprightTexts, o.KeepTextSize);
}

void TransformEntity(TJwwEntDim& e, const TJwwMatrix& m, double scale, const TJwwTransformOptions& o)
{
    const auto measured = [](const TJwwEntLine& l) { return DblToText(jww::MeasuredLength(l.x1, l.y1, l.x2, l.y2)); };
    const TJwwEntLine was = e.lin;
    TransformEntity(e.lin, m);
    transformText(e.txt, m, scale, o.UprightDims, o.KeepTextSize);
    // A turn or a mirror keeps the length but for rounding, which must not
    // tip the last digit of the text; only a length that changed makes the
    // texts of both worth writing.
    const double wasLength = PointDist(was.x1, was.y1, was.x2, was.y2);
    const double now = PointDist(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
    if (!(std::fabs(now - wasLength) > 1e-12 * wasLength) || e.txt.st != measured(was))
        return;
    std::u16string length = measured(e.lin);
    if (length == e.txt.st)
        return;
    // The new length is as wide as its digits: it keeps the middle of the
    // text where the old one had it, so that a text centred on its line
    // stays centred.
    const TJwwTextBox before = TextBox(e.txt, scale);
    e.txt.st = std::move(length);
    const double shift = (before.Width - TextBox(e.txt, scale).Width) / 2;
    e.txt.x1 += before.Dir.x * shift;
    e.txt.y1 += before.Dir.y * shift;
}

TJwwEntArc CircleAsArc(const TJwwEntCircle& c)
{
    TJwwEntArc a;
    a.att = c.att;
    a.cx = c.cx;
    a.cy = c.cy;
    a.cr = c.cr;
    a.sa = 0;
    a.ea = 360;
    a.he = 1;
    a.ka = 0;
    return a;
}

TJwwTransformReport TransformEntities(TJGdata& d, const TJwwMatrix& m, const TJwwTransformOptions& o)
{
    TJwwTransformReport report;
    const Linear l = linearOf(m);
    report.Transformed = static_cast<int>(d.Order().size());
    for (TJwwEntLine& e : d.Lines())
        TransformEntity(e, m);
    for (TJwwEntPnt& e : d.Points())
        TransformEntity(e, m);
    for (TJwwEntMark& e : d.Marks()) {
        transformMark(e, m, l);
        if (!(l.kind == Linear::Rotation && l.scale == 1))
            ++report.MarksKept;
    }
    for (TJwwEntBlk& e : d.Blocks()) {
        TransformEntity(e, m);
        ++report.BlocksLeftOut;
    }
    for (TJwwEntSld2& e : d.Solids2())
        TransformEntity(e, m);
    for (TJwwEntSld3& e : d.Solids3())
        TransformEntity(e, m);
    for (TJwwEntSld4& e : d.Solids4())
        TransformEntity(e, m);
    for (TJwwEntArc& e : d.Arcs())
        transformArc(e, m, l);
    for (auto solids : {d.SolidsC(), d.SolidsE()})
        for (TJwwEntSldC& e : solids)
            transformCircularSolid(e, m, l);
    for (auto solids : {d.SolidsO(), d.SolidsG()})
        for (TJwwEntSldD& e : solids)
            transformCircularSolid(e, m, l);
    for (TJwwEntText& e : d.Texts()) {
        report.TextsFitted += keepsShapes(l) || !sheared(e, m) ? 0 : 1;
        transformText(e, m, TextScale(d, e.att.LGrp), o.UprightTexts, o.KeepTextSize);
    }
    for (TJwwEntDim& e : d.Dims()) {
        report.TextsFitted += keepsShapes(l) || !sheared(e.txt, m) ? 0 : 1;
        TransformEntity(e, m, TextScale(d, e.txt.att.LGrp), o);
    }
    if (keepsShapes(l)) {
        for (TJwwEntCircle& e : d.Circles()) {
            moveCentre(e, m);
            e.cr *= l.scale;
        }
        return report;
    }
    // Two scales make every circle an ellipse: each becomes an arc at the
    // end of the arcs, and its drawing-order entry follows it.
    const auto circles = d.Circles();
    if (circles.empty())
        return report;
    try {
        std::vector<TJwwEntArc> arcs;
        arcs.reserve(circles.size());
        for (const TJwwEntCircle& c : circles) {
            arcs.push_back(CircleAsArc(c));
            transformArc(arcs.back(), m, l);
            arcs.back().sa = 0;
            arcs.back().ea = 360;
        }
        const int first = d.EntArcN;
        d.EntArc.reserve(static_cast<std::size_t>(first) + arcs.size() + 1000);
        for (const TJwwEntArc& a : arcs)
            jww::AppendElement(d.EntArc, d.EntArcN) = a;
        for (TJwwEntNo& entry : d.Order()) {
            if (entry.yn == static_cast<int>(TJwwEntKind::Circ) && entry.no >= 0 &&
                static_cast<std::size_t>(entry.no) < arcs.size())
                entry = TJwwEntNo{static_cast<int>(TJwwEntKind::Arc), first + entry.no};
        }
        d.EntCirc.clear();
        d.EntCircN = 0;
        report.CirclesToArcs = static_cast<int>(arcs.size());
    } catch (const std::bad_alloc&) {
        report.Complete = false;
    }
    return report;
}
