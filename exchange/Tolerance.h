// The geometric tests that the entity commands and the entity builder share,
// so that every entity the builder stores is accepted when written back.
#pragma once

#include "exchange/Records.h"
#include <JwwGaibu/MyFunc.h>

#include <cmath>

namespace jww {

inline constexpr double kTolerance = 1e-10;

// Two points coincide when both coordinate differences are strictly below the
// tolerance (the reader has a finer rule of its own: ReaderEntities.h).
inline bool PointsCoincide(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < kTolerance && std::fabs(y1 - y2) < kTolerance;
}

// A radius or inner value is too small at or below the tolerance, negative values included.
inline bool IsTooSmall(double length)
{
    return length <= kTolerance;
}

// A factor or vector component counts as zero when its magnitude is at most the tolerance.
inline bool IsZero(double value)
{
    return std::fabs(value) <= kTolerance;
}

// A triangle with two corners in one place has no area.
inline bool TriangleRefused(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return PointsCoincide(x1, y1, x2, y2) || PointsCoincide(x2, y2, x3, y3) || PointsCoincide(x3, y3, x1, y1);
}

// A quadrilateral with two neighbouring corners in one place is the triangle
// of the other three; with its diagonal corners in one place it has no area.
// Calls triangle(x, y, x, y, x, y) for the triangle, quad() when no corners
// coincide, and nothing when the solid has no area.
template <typename Triangle, typename Quad>
void ResolveFourCorners(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        Triangle triangle, Quad quad)
{
    if (PointsCoincide(x1, y1, x2, y2))
        triangle(x1, y1, x3, y3, x4, y4);
    else if (PointsCoincide(x1, y1, x3, y3))
        return;
    else if (PointsCoincide(x1, y1, x4, y4))
        triangle(x1, y1, x2, y2, x3, y3);
    else if (PointsCoincide(x2, y2, x3, y3))
        triangle(x1, y1, x2, y2, x4, y4);
    else if (PointsCoincide(x2, y2, x4, y4))
        return;
    else if (PointsCoincide(x3, y3, x4, y4))
        triangle(x1, y1, x2, y2, x3, y3);
    else
        quad();
}

// The circular solids of kinds 12 and 13 need a radius, a height and one of
// their form codes.
inline bool SolidCRefused(double r, double h, int cod)
{
    return IsTooSmall(r) || IsZero(h) || !records::IsSolidCForm(cod);
}

inline bool SolidDRefused(double r, double h, int cod)
{
    return IsTooSmall(r) || IsZero(h) || !records::IsSolidDForm(cod);
}

// A ring (the solids of kinds 14 and 15) needs an outer radius, an inner
// radius clearly inside it and a height; a NaN value fails the test.
inline bool RingRefused(double r, double h, double ri)
{
    return IsTooSmall(r) || IsTooSmall(ri) || !(ri < r - kTolerance) || IsZero(h);
}

// The length of a dimension line as its text shows it: rounded to a multiple
// of the tolerance in floating point, never through an integer type, so that
// no length overflows; a length too large for the division keeps its value.
inline double MeasuredLength(double x1, double y1, double x2, double y2)
{
    const double d = PointDist(x1, y1, x2, y2);
    const double steps = d / kTolerance;
    return std::isfinite(steps) ? std::trunc(steps + 0.5) * kTolerance : d;
}

} // namespace jww
