// The geometric tests that the entity commands and the entity builder share,
// so that every entity the builder stores is accepted when written back.
#pragma once

#include "MyFunc.h"

#include <cmath>

namespace jww {

inline constexpr double kTolerance = 1e-10;

// Two points coincide when both coordinate differences are strictly below the tolerance.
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
