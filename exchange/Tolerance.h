// The geometric tests that the entity commands and the entity builder share,
// so that every entity the builder stores is accepted when written back.
#pragma once

#include "MyFunc.h"

#include <cmath>
#include <string>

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

// The text of a dimension without one: the line's length rounded to a
// multiple of the tolerance. The rounding truncates a double, never through
// an integer type, so that no length can overflow.
inline std::u16string MeasuredLengthText(double x1, double y1, double x2, double y2)
{
    const double d = PointDist(x1, y1, x2, y2);
    const double rounded = std::trunc(d / kTolerance + 0.5) * kTolerance;
    return DblToText(rounded);
}

} // namespace jww
