// The reading of every kind's geometry, and the affine matrices.
#include <JwwGaibu/JwwGeometry.h>

#include "exchange/GeometryMath.h"
#include "exchange/Records.h"
#include <JwwGaibu/MyFunc.h>

#include <cmath>
#include <limits>

TJwwPoint ArcPoint(double cx, double cy, double cr, double he, double ka, double t)
{
    const jww::geometry::SinCos u = jww::geometry::sinCosDeg(t), k = jww::geometry::sinCosDeg(ka);
    const double lx = cr * u.cos, ly = cr * he * u.sin;
    return {cx + lx * k.cos - ly * k.sin, cy + lx * k.sin + ly * k.cos};
}

TJwwPoint ArcPoint(const TJwwEntArc& a, double t)
{
    return ArcPoint(a.cx, a.cy, a.cr, a.he, a.ka, t);
}

TJwwPoint ArcPoint(const TJwwEntSldC& s, double t)
{
    return ArcPoint(s.cx, s.cy, s.cr, s.he, s.ka, t);
}

TJwwPoint ArcPoint(const TJwwEntSldD& s, double t)
{
    return ArcPoint(s.cx, s.cy, s.cr, s.he, s.ka, t);
}

double ArcSweep(double sa, double ea)
{
    double sweep = std::fmod(ea - sa, 360.0);
    if (sweep <= 0)
        sweep += 360;
    return sweep;
}

double TextScale(const TJGdata& d, int lgrp)
{
    if (d.Zusun || !jww::records::IsLayerNumber(lgrp))
        return 1;
    const double s = d.LGrpScale[static_cast<std::size_t>(lgrp)];
    return std::isfinite(s) && s > 0 ? s : 1;
}

double TextWidth(const TJwwEntText& t)
{
    // Counted in halves of mw, so that the width is one product whatever
    // the number of characters.
    double units = 0;
    int characters = 0;
    const std::u16string_view text = t.st;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
            continue; // the second half of a pair
        ++characters;
        units += IsHankaku(text.substr(i, 1)) ? 0.5 : 1.0;
    }
    return units * t.mw + (characters > 1 ? characters - 1 : 0) * t.md;
}

std::array<TJwwPoint, 4> TJwwTextBox::Corners() const
{
    const double x = Origin.x, y = Origin.y, ux = Dir.x, uy = Dir.y;
    const double nx = -uy, ny = ux;
    return {{{x, y},
             {x + ux * Width, y + uy * Width},
             {x + ux * Width + nx * Height, y + uy * Width + ny * Height},
             {x + nx * Height, y + ny * Height}}};
}

TJwwTextBox TextBox(const TJwwEntText& t, double scale)
{
    TJwwTextBox box;
    box.Origin = {t.x1, t.y1};
    const jww::geometry::Direction u = jww::geometry::textDirection(t.x2, t.y2);
    box.Dir = {u.x, u.y};
    box.Width = TextWidth(t) * scale;
    box.Height = t.mh * scale;
    return box;
}

TJwwTextBox TextBox(const TJGdata& d, const TJwwEntText& t)
{
    return TextBox(t, TextScale(d, t.att.LGrp));
}

TJwwMatrix TJwwMatrix::Identity()
{
    return {};
}

TJwwMatrix TJwwMatrix::Move(double dx, double dy)
{
    return {1, 0, 0, 1, dx, dy};
}

namespace {

// The linear map (a b c d) with its fixed point at p.
TJwwMatrix about(double a, double b, double c, double d, TJwwPoint p)
{
    TJwwMatrix m{a, b, c, d, 0, 0};
    const TJwwPoint q = m.ApplyVector(p);
    m.e = jww::geometry::cancelled(p.x - q.x, p.x, q.x);
    m.f = jww::geometry::cancelled(p.y - q.y, p.y, q.y);
    return m;
}

} // namespace

TJwwMatrix TJwwMatrix::Rotate(double deg, TJwwPoint p)
{
    const jww::geometry::SinCos r = jww::geometry::sinCosDeg(deg);
    return about(r.cos, r.sin, -r.sin + 0.0, r.cos, p);
}

TJwwMatrix TJwwMatrix::Mirror(double deg, TJwwPoint p)
{
    // The reflection in the line at deg: twice its angle.
    const jww::geometry::SinCos r = jww::geometry::sinCosDeg(2 * deg);
    return about(r.cos, r.sin, r.sin, -r.cos + 0.0, p);
}

TJwwMatrix TJwwMatrix::Scale(double s, TJwwPoint p)
{
    return about(s, 0, 0, s, p);
}

TJwwMatrix TJwwMatrix::Scale(double sx, double sy, TJwwPoint p)
{
    return about(sx, 0, 0, sy, p);
}

namespace {

// An entry of a product of two linear parts: a sum of two products, made 0
// when it cancels, and made the nearest multiple of 1/2 when it is only
// rounding away from it, so that two turns of 45° are one of exactly 90°.
double entry(double p, double q)
{
    const double sum = jww::geometry::cancelled(p + q, p, q);
    const double half = std::nearbyint(sum * 2) / 2;
    return std::fabs(sum - half) <= 4 * std::numeric_limits<double>::epsilon() * (std::fabs(p) + std::fabs(q))
               ? half + 0.0
               : sum;
}

} // namespace

TJwwMatrix TJwwMatrix::Then(const TJwwMatrix& n) const
{
    // n after this: n.A · A, and n applied to this translation.
    const TJwwPoint t = n.Apply({e, f});
    return {
        entry(n.a * a, n.c * b), entry(n.b * a, n.d * b), entry(n.a * c, n.c * d), entry(n.b * c, n.d * d), t.x, t.y};
}

std::optional<TJwwMatrix> TJwwMatrix::Inverse() const
{
    const double det = Det();
    if (!(std::isfinite(det) && det != 0))
        return std::nullopt;
    // + 0.0: no negative zero, which would be written "-0".
    TJwwMatrix m{d / det + 0.0, -b / det + 0.0, -c / det + 0.0, a / det + 0.0, 0, 0};
    const TJwwPoint t = m.ApplyVector({e, f});
    m.e = -t.x + 0.0;
    m.f = -t.y + 0.0;
    if (!(std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.e) &&
          std::isfinite(m.f)))
        return std::nullopt;
    return m;
}

TJwwPoint TJwwMatrix::Apply(TJwwPoint p) const
{
    const double ax = a * p.x, cy = c * p.y, bx = b * p.x, dy = d * p.y;
    return {jww::geometry::cancelled(ax + cy + e, ax, cy, e), jww::geometry::cancelled(bx + dy + f, bx, dy, f)};
}

TJwwPoint TJwwMatrix::ApplyVector(TJwwPoint v) const
{
    const double ax = a * v.x, cy = c * v.y, bx = b * v.x, dy = d * v.y;
    return {jww::geometry::cancelled(ax + cy, ax, cy), jww::geometry::cancelled(bx + dy, bx, dy)};
}
