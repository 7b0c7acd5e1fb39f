// The extent of the stored entities.
#include <JwwGaibu/JwwGaibu.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Folds the stored entities, visited in drawing order, into one axis-aligned box that each point
// or enclosing circle can only widen.
struct Bounds {
    TJwwExtent e;
    void add(double x, double y)
    {
        // A NaN taken as the first point would stay, since comparisons with it are false.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (e.Empty) {
            e = {false, x, y, x, y};
            return;
        }
        e.X1 = std::min(e.X1, x), e.Y1 = std::min(e.Y1, y);
        e.X2 = std::max(e.X2, x), e.Y2 = std::max(e.Y2, y);
    }
    // A circle, or an ellipse of flattening he, by the circle that holds it.
    void addRound(double cx, double cy, double r, double he)
    {
        // Radius 10 reaches 20 with he 2 but still 10 with he 0.5, which covers the ellipse at any
        // tilt.
        const double reach = std::fabs(r) * std::max(1.0, std::fabs(he));
        add(cx - reach, cy - reach);
        add(cx + reach, cy + reach);
    }
};

} // namespace

TJwwExtent TJGdata::Extent() const
{
    Bounds b;
    ForEachEntity([&b](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, TJwwEntLine> || std::is_same_v<T, TJwwEntSld2>) {
            b.add(e.x1, e.y1), b.add(e.x2, e.y2);
        } else if constexpr (std::is_same_v<T, TJwwEntSld3>) {
            b.add(e.x1, e.y1), b.add(e.x2, e.y2), b.add(e.x3, e.y3);
        } else if constexpr (std::is_same_v<T, TJwwEntSld4>) {
            b.add(e.x1, e.y1), b.add(e.x2, e.y2), b.add(e.x3, e.y3), b.add(e.x4, e.y4);
        } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
            b.addRound(e.cx, e.cy, e.cr, 1);
        } else if constexpr (std::is_same_v<T, TJwwEntArc> || std::is_same_v<T, TJwwEntSldC> ||
                             std::is_same_v<T, TJwwEntSldD>) {
            // The angles are ignored, so a quarter arc counts as its full circle and the box may
            // exceed what is drawn.
            b.addRound(e.cx, e.cy, e.cr, e.he);
        } else if constexpr (std::is_same_v<T, TJwwEntText>) {
            // Only the origin counts: x2, y2 is a direction, and the text's width and height are
            // left out.
            b.add(e.x1, e.y1);
        } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
            b.add(e.lin.x1, e.lin.y1), b.add(e.lin.x2, e.lin.y2), b.add(e.txt.x1, e.txt.y1);
        } else {
            // A new record type stops compilation here until it is given a branch.
            static_assert(std::is_same_v<T, TJwwEntPnt> || std::is_same_v<T, TJwwEntMark> ||
                          std::is_same_v<T, TJwwEntBlk>);
            b.add(e.px, e.py);
        }
    });
    return b.e;
}
