// Angles in degrees without needless rounding: the sines and cosines of
// whole quarter turns, of 30°, 45° and 60° exact, angles read back from a
// vector clean when they are whole degrees, and sums that cancel to rounding
// noise made 0. A rotation by 90° then moves (10, 0) to (0, 10), not to
// (6.1e-16, 10), and the host reads the same numbers an author would write.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace jww::geometry {

inline constexpr double kPi = 3.14159265358979323846;

struct SinCos {
    double sin = 0, cos = 1;
};

// sin and cos of deg degrees.
inline SinCos sinCosDeg(double deg)
{
    if (!std::isfinite(deg))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360;
    int quarter = static_cast<int>(r / 90);
    if (quarter > 3)
        quarter = 3;
    const double rest = r - 90.0 * quarter;
    SinCos v;
    if (rest == 0)
        v = {0, 1};
    else if (rest == 30)
        v = {0.5, std::sqrt(3.0) / 2};
    else if (rest == 45)
        v = {std::sqrt(0.5), std::sqrt(0.5)};
    else if (rest == 60)
        v = {std::sqrt(3.0) / 2, 0.5};
    else
        v = {std::sin(rest * (kPi / 180)), std::cos(rest * (kPi / 180))};
    // + 0.0: no negative zero, which would be written "-0".
    switch (quarter) {
    case 1:
        return {v.cos, -v.sin + 0.0};
    case 2:
        return {-v.sin + 0.0, -v.cos + 0.0};
    case 3:
        return {-v.cos + 0.0, v.sin};
    default:
        return v;
    }
}

// A computed angle within rounding noise of a whole degree is that degree.
inline double cleanDeg(double deg)
{
    const double whole = std::nearbyint(deg);
    return std::fabs(deg - whole) <= 1e-11 * std::fmax(1.0, std::fabs(deg)) ? whole + 0.0 : deg;
}

// The angle of the vector (x, y) in degrees, in (-180, 180].
inline double atan2Deg(double y, double x)
{
    if (y == 0)
        return x < 0 ? 180 : 0;
    if (x == 0)
        return y > 0 ? 90 : -90;
    return cleanDeg(std::atan2(y, x) * (180 / kPi));
}

// An angle brought into [0, 360).
inline double normalDeg(double deg)
{
    if (!std::isfinite(deg) || (deg >= 0 && deg < 360))
        return deg;
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360;
    return r >= 360 ? 0 : r + 0.0;
}

// The unit vector of a text's direction (x2, y2); (1, 0) when it has none.
struct Direction {
    double x = 1, y = 0;
};
inline Direction textDirection(double x2, double y2)
{
    const double norm = std::hypot(x2, y2);
    if (norm > 0 && std::isfinite(norm))
        return {x2 / norm, y2 / norm};
    return {};
}

// sum, computed from the terms, or 0 when it is smaller than the rounding
// of the terms can tell apart from 0.
inline double cancelled(double sum, std::initializer_list<double> terms)
{
    double size = 0;
    for (double t : terms)
        size += std::fabs(t);
    return std::fabs(sum) <= 4 * std::numeric_limits<double>::epsilon() * size ? 0.0 : sum;
}
template <class... T> double cancelled(double sum, T... terms)
{
    return cancelled(sum, {terms...});
}

} // namespace jww::geometry
