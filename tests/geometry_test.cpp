// The geometry's reading (JwwGeometry.h) and the transforms of every entity
// kind. The properties run on random models that hold every kind: points
// sampled along each entity by the reading, sent by the matrix, lie on the
// transformed entity and run along it as they ran along the original; what
// a record cannot hold is reported; S_EntAll writes every entity it wrote
// before; a transform followed by its inverse gives each entity back.
#include "ModelText.h"
#include "TestSupport.h"
#include "exchange/Tolerance.h"
#include <JwwGaibu/JwwCommands.h>
#include <JwwGaibu/JwwGeometry.h>
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using K = TJwwEntKind;
using P = TJwwPoint;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

constexpr double kPi = 3.14159265358979323846;
// These stand in for unusable scales, directions and matrix entries in the tests of the reading
// and of the inverse.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Random models per property, each with kPerKind entities of every kind
// under its own transform: a few thousand cases of each kind.
constexpr std::uint32_t kSeeds = 1500;
// With 15 kinds this makes 60 entities in a model. The 1500 seeds go round six families of
// transform, 250 seeds each, so each kind meets each family 1000 times.
constexpr int kPerKind = 4;

// ---------------------------------------------------------------------------
// Points, tolerances, text

double dist(P a, P b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
double magnitude(P p)
{
    // The larger coordinate gives the size that rounding errors grow with; callers scale their
    // tolerances by it.
    return std::max(std::fabs(p.x), std::fabs(p.y));
}
// What a thing of this size may be off by: 1e-9 of it, but at least 1e-9
// mm, since near the origin rounding is relative to the coordinates.
double tolerance(double size)
{
    // A size of 0.5 still gets 1e-9, a size of 2000 gets 2e-6.
    return 1e-9 * std::max(1.0, size);
}
P unit(double deg)
{
    return {std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)};
}
P normalised(P v)
{
    // The vector must not be zero: 0 / 0 gives NaN components, and a comparison with a distance
    // made from them is false, so a test built on it fails instead of passing by accident.
    const double n = std::hypot(v.x, v.y);
    return {v.x / n, v.y / n};
}
// Twice the signed area of the triangle o a b: positive counter-clockwise.
double cross(P o, P a, P b)
{
    // With o at the origin, a = (1, 0) and b = (0, 1) this is 1; swapping a and b gives -1. The
    // callers use its sign to tell which side of a line a point lies on and whether a triangle was
    // turned over.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
bool sameBits(double a, double b)
{
    // Stricter than ==: it tells 0.0 from -0.0 and a value from its neighbour in the last digit,
    // and it finds a NaN equal to itself when the bits agree.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool near(double a, double b, double relative)
{
    // Relative to the larger of the two. Two zeros pass, but zero against anything else fails for
    // a relative bound below 1, so this suits sizes and radii, not coordinates that may cancel to
    // zero.
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

std::string show(P p)
{
    char buf[80];
    // Seventeen digits give back the exact double, so a value copied from a failure message
    // reproduces the case. A number takes at most 24 characters here, so the buffer holds both.
    std::snprintf(buf, sizeof buf, "(%.17g, %.17g)", p.x, p.y);
    return buf;
}
std::string show(const TJwwMatrix& m)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "matrix(%.17g %.17g %.17g %.17g %.17g %.17g)", m.a, m.b, m.c, m.d, m.e, m.f);
    return buf;
}

// Every field of a record, bit for bit.
template <class E> std::string bits(const E& e)
{
    testing_support::ModelWriter w;
    w.entity(e);
    return w.text();
}

// The reading computed here on its own, in radians.
P referenceArcPoint(double cx, double cy, double cr, double he, double ka, double t)
{
    // The order matters: a point of the circle is flattened across the x axis first, then turned
    // by ka, then moved to the centre. For centre (10, 20), radius 4, he 0.5, ka 90 and t 90 the
    // local point is (0, 2), which the turn sends to (-2, 0), giving (8, 20).
    const double lx = cr * std::cos(t * kPi / 180), ly = he * cr * std::sin(t * kPi / 180);
    const double k = ka * kPi / 180;
    return {cx + lx * std::cos(k) - ly * std::sin(k), cy + lx * std::sin(k) + ly * std::cos(k)};
}

bool readsForwards(P dir)
{
    // Rightward directions read forwards, and so does straight up, but straight down does not. The
    // band of 1e-9 treats a vertical that rounding has tilted slightly to the left as vertical
    // still; without it such a text would count as reading backwards.
    const P u = normalised(dir);
    return u.x > 1e-9 || (std::fabs(u.x) <= 1e-9 && u.y > 0);
}
P directionOf(const TJwwEntText& t)
{
    // The second pair of a text record is a direction vector, not an end point, so it is
    // transformed without the move and its length has no meaning for the position.
    return {t.x2, t.y2};
}

TJwwEntText text(std::u16string st, double mw, double mh, double md, P at = {}, P dir = {1, 0})
{
    TJwwEntText t;
    t.st = std::move(st);
    t.mw = mw;
    t.mh = mh;
    t.md = md;
    t.x1 = at.x;
    t.y1 = at.y;
    t.x2 = dir.x;
    t.y2 = dir.y;
    return t;
}

std::array<P, 4> imageOf(const std::array<P, 4>& corners, const TJwwMatrix& m)
{
    // The order of the corners is kept: 0 to 1 is the image of the baseline and 3 the image of the
    // corner above the start. Under a shear the four make a parallelogram, not a rectangle.
    return {m.Apply(corners[0]), m.Apply(corners[1]), m.Apply(corners[2]), m.Apply(corners[3])};
}

// The corners of a are those of b, one to one; in the same order when
// inOrder.
AssertionResult sameCorners(const std::array<P, 4>& a, const std::array<P, 4>& b, double tol, bool inOrder)
{
    // A corner of b that has been matched is used up, so two corners of a cannot both match the
    // same one and a collapsed box is not taken for a whole one.
    std::array<bool, 4> used{};
    for (std::size_t i = 0; i < 4; ++i) {
        bool found = false;
        for (std::size_t j = 0; j < 4 && !found; ++j) {
            if (!used[j] && (!inOrder || i == j) && dist(a[i], b[j]) <= tol)
                used[j] = found = true;
        }
        if (!found)
            return AssertionFailure() << "corner " << i << " " << show(a[i]) << " is none of " << show(b[0])
                                      << show(b[1]) << show(b[2]) << show(b[3]) << (inOrder ? " in order" : "");
    }
    return AssertionSuccess();
}

bool samePair(P a, P b, P x, P y, double tol)
{
    // An edge has no direction here, so its ends may match in either order.
    return (dist(a, x) <= tol && dist(b, y) <= tol) || (dist(a, y) <= tol && dist(b, x) <= tol);
}

// ---------------------------------------------------------------------------
// Curves: an arc, a circular solid, a ring's outer or inner curve

// From `start` over `span` degrees (clockwise when negative).
struct Curve {
    // Angles are in degrees. start and span are the parameter that ArcPoint takes, counted on the
    // circle before it is flattened and turned, so on an ellipse they are not the angles seen from
    // the centre.
    double cx = 0, cy = 0, cr = 0, he = 1, ka = 0, start = 0, span = 360;
};
Curve curveOf(const TJwwEntCircle& c)
{
    return {c.cx, c.cy, c.cr, 1, 0, 0, 360};
}
Curve curveOf(const TJwwEntArc& a)
{
    // An arc record holds its end angle, not its span. ArcSweep makes the span, and gives 360
    // rather than 0 when both angles are equal, so an arc from 10 to 10 is a whole turn.
    return {a.cx, a.cy, a.cr, a.he, a.ka, a.sa, ArcSweep(a.sa, a.ea)};
}
Curve curveOf(const TJwwEntSldC& s)
{
    // The solids hold the span itself, which may be negative for a clockwise one, so nothing is
    // converted.
    return {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da};
}
Curve curveOf(const TJwwEntSldD& s, bool inner)
{
    // Both curves of a ring share centre, flattening, turn and angles; the radius alone differs.
    return {s.cx, s.cy, inner ? s.ri : s.cr, s.he, s.ka, s.sa, s.da};
}
P curvePoint(const Curve& c, double t)
{
    return ArcPoint(c.cx, c.cy, c.cr, c.he, c.ka, t);
}
P pointAt(const Curve& c, double fraction)
{
    return curvePoint(c, c.start + fraction * c.span);
}
double sizeOf(const Curve& c)
{
    // The longer half-axis: he stretches the curve across its own x axis when it is above 1, and a
    // radius of 10 with he 3 reaches 30 from the centre.
    return std::fabs(c.cr) * std::max(1.0, std::fabs(c.he));
}
bool wholeTurn(const Curve& c)
{
    return std::fabs(c.span) == 360;
}

// The angle at which q lies on the curve of c, when it lies on it.
std::optional<double> angleOnCurve(const Curve& c, P q, double tol)
{
    // Undoes what ArcPoint does, in reverse: take away the centre, turn back by ka, then divide by
    // the two half-axes so that the curve becomes the unit circle, where atan2 reads the
    // parameter. The radius and the flattening must not be zero.
    const P k = unit(c.ka);
    const double dx = q.x - c.cx, dy = q.y - c.cy;
    const double lx = dx * k.x + dy * k.y, ly = dy * k.x - dx * k.y;
    const double t = std::atan2(ly / (c.he * c.cr), lx / c.cr) * 180 / kPi;
    // atan2 gives an angle for points off the curve too, so the point at that angle is worked out
    // again and compared with q. Written with a negation so that a NaN distance is refused as
    // well.
    if (!(dist(curvePoint(c, t), q) <= tol))
        return std::nullopt;
    return t;
}

// q lies on the curve of c, within its range of angles.
AssertionResult liesOn(const Curve& c, P q, double tol)
{
    const std::optional<double> t = angleOnCurve(c, q, tol);
    if (!t)
        return AssertionFailure() << show(q) << " is off the curve";
    // How far q lies from the start in the direction the curve runs, brought into 0 to 360. For a
    // start of 350, a span of 20 and q at 5 the difference is -345, so 15, which is within the
    // span. A start of 90 with a span of -90 and q at 30 gives 60, also within.
    double along = std::fmod((*t - c.start) * (c.span < 0 ? -1 : 1), 360.0);
    if (along < 0)
        along += 360;
    // Rounding can put a point at the start just before it, where it measures nearly 360 instead
    // of 0, so points close to either end pass by their distance.
    if (along <= std::fabs(c.span) || dist(q, pointAt(c, 0)) <= tol || dist(q, pointAt(c, 1)) <= tol)
        return AssertionSuccess();
    return AssertionFailure() << show(q) << " lies " << along << "° from the start of a curve of " << c.span << "°";
}

// Points sampled along `was` from its start, sent by m, lie on `now` and
// run along it as along `was`: the same angle apart, in the other direction
// when m mirrors, from its start (its end under a mirror) to its end.
void expectCurveMaps(const Curve& was, const Curve& now, const TJwwMatrix& m)
{
    // A negative determinant means that the matrix mirrors, which reverses the sense in which the
    // curve is run.
    const double direction = m.Det() < 0 ? -1 : 1;
    const double tol = tolerance(sizeOf(now));
    constexpr int kSteps = 12;
    const P first = m.Apply(pointAt(was, 0));
    // The record may describe the image with other axes than before, so its parameter need not
    // start at the same number. For circles and ellipses an affine map shifts the parameter by a
    // constant, reversed under a mirror, so this one offset, taken at the first sample, serves for
    // the rest. The assertion below leaves just this function; the caller goes on with the next
    // entity.
    const std::optional<double> t0 = angleOnCurve(now, first, tol);
    ASSERT_TRUE(t0) << "the start " << show(first) << " is off the curve";
    for (int k = 0; k <= kSteps; ++k) {
        const double f = static_cast<double>(k) / kSteps;
        const P q = m.Apply(pointAt(was, f));
        EXPECT_TRUE(liesOn(now, q, tol)) << "sample " << k;
        // Lying on the curve is not enough: equal steps along the old curve must be equal steps
        // along the new one, or an image with the right outline but a wrong start or sense would
        // pass.
        EXPECT_LE(dist(q, curvePoint(now, *t0 + direction * f * was.span)), tol) << "sample " << k;
    }
    // A whole turn has no ends to compare, and its record may begin at another point of the same
    // curve.
    if (!wholeTurn(was)) {
        EXPECT_LE(dist(first, pointAt(now, direction < 0 ? 1 : 0)), tol) << "the start is no end";
        EXPECT_LE(dist(m.Apply(pointAt(was, 1)), pointAt(now, direction < 0 ? 0 : 1)), tol) << "the end is no end";
    }
}

// ---------------------------------------------------------------------------
// Random models and transforms

class Random {
  public:
    // The same seed gives the same sequence within one build, which the tests rely on when they
    // build a model twice to have it before and after a transform. The standard leaves the method
    // of the distributions to the library, so another library may make other models of the same
    // seed.
    explicit Random(std::uint32_t seed) : rng_(seed) {}
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    // Both bounds can come up, unlike the upper bound of real.
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool percent(int p) { return integer(0, 99) < p; }
    template <class T> T pick(std::initializer_list<T> values)
    {
        // The list must not be empty. Its values are worked out before one is chosen, so a draw
        // inside the list advances the generator whether or not its value is taken.
        return *(values.begin() + integer(0, static_cast<int>(values.size()) - 1));
    }
    P point(double range = 1000) { return {real(-range, range), real(-range, range)}; }
    // Whole degrees half the time, as drawings mostly hold them.
    double angle(int range = 720) { return percent(50) ? integer(-range, range) : real(-range, range); }
    // A circle, an ellipse flattened across its axis or one stretched along it.
    double he()
    {
        const int k = integer(0, 2);
        return k == 0 ? 1.0 : k == 1 ? real(0.05, 1) : real(1, 4);
    }
    // The angle a circular solid spans, either way, whole turns among them.
    double span() { return (percent(50) ? -1 : 1) * (percent(20) ? 360 : real(1, 360)); }
    // A text's direction: along an axis, or any, of any length.
    P direction()
    {
        if (percent(30))
            return pick<P>({{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {2.5, 0}, {0, -0.5}});
        const P u = unit(real(-180, 180));
        const double n = pick({1.0, real(0.5, 3)});
        return {u.x * n, u.y * n};
    }
    std::mt19937& engine() { return rng_; }

  private:
    std::mt19937 rng_;
};

// The first four keep shapes similar, the last two do not, and the expectations part along that
// line: Transform::similar names the last two, so a new family has to be placed on the right side
// there.
enum class Family { Move, Rotate, Mirror, Scale, Scales, General };
constexpr std::array kFamilies{Family::Move,  Family::Rotate, Family::Mirror,
                               Family::Scale, Family::Scales, Family::General};
const char* nameOf(Family f)
{
    switch (f) {
    case Family::Move:
        return "move";
    case Family::Rotate:
        return "rotation";
    case Family::Mirror:
        return "mirror";
    case Family::Scale:
        return "scale";
    case Family::Scales:
        return "two scales";
    case Family::General:
        return "general";
    }
    return "";
}

struct Transform {
    Family family = Family::Move;
    TJwwMatrix m;
    double turn = 0;   // a rotation's angle
    // The size of the scale without its sign; it stays 1 for moves, turns and mirrors, where the
    // checks then demand unchanged sizes bit for bit.
    double factor = 1; // a similarity's one scale
    // A similarity keeps a circle a circle and a text's box a rectangle. The others turn circles
    // into elliptic arcs and make texts be fitted, so most checks branch on this.
    bool similar() const { return family != Family::Scales && family != Family::General; }
};

Transform randomTransform(Random& r, Family family)
{
    Transform t;
    t.family = family;
    switch (family) {
    case Family::Move: {
        const P d = r.point();
        t.m = TJwwMatrix::Move(d.x, d.y);
        break;
    }
    case Family::Rotate:
        t.turn = r.angle();
        t.m = TJwwMatrix::Rotate(t.turn, r.point());
        break;
    case Family::Mirror:
        t.m = TJwwMatrix::Mirror(r.angle(), r.point());
        break;
    case Family::Scale: {
        // A negative factor is a half turn as well.
        t.factor = r.real(0.2, 5);
        // The factor keeps its positive value even when the matrix gets the negative one: a scale
        // of -2 doubles the sizes and turns by 180 degrees, and the determinant stays positive, so
        // it is no mirror.
        t.m = TJwwMatrix::Scale(r.percent(20) ? -t.factor : t.factor, r.point());
        break;
    }
    case Family::Scales: {
        double sx = 0, sy = 0;
        // Factors of nearly the same magnitude are drawn again. 2 and -2, for instance, make a
        // mirror with one scale, which keeps circles, and the expectations for two scales would
        // then be wrong.
        do {
            sx = r.real(0.2, 5) * (r.percent(25) ? -1 : 1);
            sy = r.real(0.2, 5) * (r.percent(25) ? -1 : 1);
        } while (std::fabs(std::fabs(sx) - std::fabs(sy)) < 0.1);
        t.m = TJwwMatrix::Scale(sx, sy, r.point());
        break;
    }
    case Family::General:
        // Drawn again while the area would shrink below a quarter, so that the matrix has an
        // inverse and dividing by the determinant does not magnify rounding beyond the tolerances.
        do {
            t.m = {r.real(-3, 3), r.real(-3, 3),       r.real(-3, 3),
                   r.real(-3, 3), r.real(-1000, 1000), r.real(-1000, 1000)};
        } while (std::fabs(t.m.Det()) < 0.25);
        break;
    }
    return t;
}

// Half-width and full-width characters, half-width katakana and a surrogate pair, since the width
// of a text depends on each of these. The index drawn in buildModel runs from 0 to 5 and must
// follow the length of this list.
constexpr std::array<std::u16string_view, 6> kStrings{u"abc", u"寸法", u"ｱｲｳ", u"a𠮷b", u"Ｗ1", u"x"};

void randomTextStyle(TJGdata& d, Random& r)
{
    // A number from 1 to 10 takes the sizes from the table of styles, and the text keeps that
    // number in cn. With 0 the sizes given here are used, and cn records no style. Transforms
    // treat the two differently once a size changes.
    if (r.percent(50))
        d.A_Mjs(r.integer(1, 10), 0, 0, 0, 0, 0);
    else
        d.A_Mjs(0, r.real(1, 10), r.real(1, 10), r.real(0, 2), r.integer(1, 9), 0);
}

// kPerKind entities of every kind in random order, in layer groups of random
// scales (or in paper units), texts of every kind code in free sizes and in
// the styles of a random table.
void buildModel(TJGdata& d, std::uint32_t seed)
{
    // All randomness comes from this one generator, so adding or removing a draw changes
    // everything after it in the model of a seed. Calls with several draws among their arguments
    // may be evaluated in another order by another compiler, so a seed names a model for one
    // build.
    Random r(seed);
    // In paper units the scales of the groups do not count for the text boxes, so a quarter of the
    // models exercise TextScale's other answer.
    d.Zusun = r.percent(25);
    for (double& s : d.LGrpScale)
        s = r.pick({1.0, 2.0, 50.0, 100.0, 0.25});
    // The styles are numbered from 1; slot 0 is left as it is.
    for (std::size_t i = 1; i < d.Mojisyu.size(); ++i)
        d.Mojisyu[i] = TextStyle{r.real(1, 10), r.real(1, 10), r.real(0, 2), r.integer(1, 9)};
    std::vector<K> kinds;
    // Relies on the kinds being numbered from 1 to 15 without gaps. Shuffling them mixes the kinds
    // in the drawing order, so a transform that confused an entity's position with its index in
    // the list of its kind would show.
    for (int k = 1; k <= 15; ++k)
        kinds.insert(kinds.end(), kPerKind, static_cast<K>(k));
    std::shuffle(kinds.begin(), kinds.end(), r.engine());
    for (const K kind : kinds) {
        d.A_LGrp(r.integer(0, 15));
        // Drawn for each entity whether or not its kind uses all three, so that the shared draws
        // do not depend on the kind.
        const P p = r.point(), q = r.point(), s = r.point();
        const double cr = r.real(0.5, 300);
        switch (kind) {
        case K::Line:
            d.A_Line(p.x, p.y, q.x, q.y);
            break;
        case K::Circ:
            d.A_Circle(p.x, p.y, cr);
            break;
        case K::Arc: {
            const double sa = r.angle(400);
            // An ordinary sweep, two ways to write a whole turn, and an unrelated end angle that
            // may lie below the start or several turns away.
            const double ea = r.pick({sa + r.real(1, 359), sa, sa + 360, r.angle(400)});
            d.A_Arc(p.x, p.y, cr, sa, ea, r.he(), r.angle(400));
            break;
        }
        case K::Text: {
            randomTextStyle(d, r);
            const P dir = r.direction();
            d.A_Text(r.integer(0, 9), p.x, p.y, dir.x, dir.y, kStrings[static_cast<std::size_t>(r.integer(0, 5))]);
            break;
        }
        case K::Pnt:
            d.A_Ten(p.x, p.y);
            break;
        case K::Mark:
            d.A_Mark(p.x, p.y, r.real(0.5, 3), r.angle(400), r.integer(-7, 11));
            break;
        case K::Dim: {
            randomTextStyle(d, r);
            const P dir = r.direction();
            // Half of the dimensions get an empty text, for which A_Dim writes the measured
            // length; these must be measured again after a transform, while the written ones keep
            // their text.
            d.A_Dim(p.x, p.y, q.x, q.y, s.x, s.y, dir.x, dir.y,
                    r.pick<std::u16string_view>({u"", u"", u"寸法", u"12.5"}));
            break;
        }
        case K::Blk: {
            // The order entry comes first, while EntBlkN is still the index of the record that
            // AppendElement is about to add. After the append the count is one higher, and the
            // entry would point past the record.
            Access::AddEntNo(d, static_cast<int>(K::Blk), d.EntBlkN);
            TJwwEntBlk& b = jww::AppendElement(d.EntBlk, d.EntBlkN);
            b.px = p.x;
            b.py = p.y;
            b.nam.assign(1, u'B'); // not = u"B": MinGW's GCC 12 warns falsely of an overlapping copy there
            break;
        }
        case K::Sld2:
            d.A_Solid2(p.x, p.y, q.x, q.y);
            break;
        case K::Sld3:
            d.A_Solid3(p.x, p.y, q.x, q.y, s.x, s.y);
            break;
        case K::Sld4: {
            const P u = r.point();
            d.A_Solid4(p.x, p.y, q.x, q.y, s.x, s.y, u.x, u.y);
            break;
        }
        case K::SldC:
            d.A_SolidC(p.x, p.y, cr, r.he(), r.angle(400), r.angle(400), r.span(), r.pick({-1, 0, 5, 100}));
            break;
        case K::SldE:
            d.A_SolidD(p.x, p.y, cr, r.he(), r.angle(400), r.angle(400), r.span(), r.pick({0, 100}));
            break;
        case K::SldO:
            // The inner radius stays between 5 and 95 percent of the outer one, so the ring
            // neither closes up nor loses its width.
            d.A_SolidO(p.x, p.y, cr, r.he(), r.angle(400), r.angle(400), r.span(), cr * r.real(0.05, 0.95));
            break;
        case K::SldG:
            d.A_SolidG(p.x, p.y, cr, r.he(), r.angle(400), r.angle(400), r.span(), cr * r.real(0.05, 0.95));
            break;
        }
    }
    // A refused entity would shift the positions that the tests compare. The assertion returns
    // from this builder and marks the test as failed.
    ASSERT_EQ(d.EntN, 15 * kPerKind) << "the builder refused an entity";
}

TJwwTransformOptions randomOptions(Random& r)
{
    TJwwTransformOptions o;
    o.KeepTextSize = r.percent(20);
    o.UprightTexts = r.percent(50);
    o.UprightDims = r.percent(80);
    return o;
}

// The record at a position of the drawing order.
template <class E> const E& entityAt(const TJGdata& d, int position)
{
    const E* found = nullptr;
    // The record is found through the drawing order, and found stays null when the position holds
    // another kind. The reference points into d, so it is good until the lists of d change.
    d.VisitEntity(position, [&](const E& e) { found = &e; });
    if (found == nullptr) {
        ADD_FAILURE() << "no record of the expected type at " << position;
        // An empty record lets the caller finish its comparisons after the failure has been noted,
        // instead of reading through a null pointer.
        static const E none{};
        return none;
    }
    return *found;
}

// The entity commands that S_EntAll writes for d, by kind, read back by the
// command reader (which must find nothing amiss).
std::map<TJwwCmdKind, int> writtenEntities(TJGdata& d)
{
    // The buffer is emptied before, so that the commands of this call alone are counted, and again
    // after, so that a later call starts clean. S_Init has to come before S_EntAll.
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAll();
    // The byte order mark tells the reader that the lines are UTF-8. The ANSI code page 932 could
    // not hold the surrogate pair among the test strings.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::u16string& line : d.Commands())
        bytes += testing_support::Utf8(line) + "\r\n";
    d.StopJwwGaibu();
    std::map<TJwwCmdKind, int> counts;
    TJwwCommandScan scan;
    EXPECT_TRUE(ReadCommandBytes(bytes, scan, [&](const TJwwCommand& c) {
        // Entity commands start at Line in the enumeration; the kinds before it are not counted.
        // Kinds that do not occur get no entry in the map, which matters when two maps are
        // compared.
        if (c.Kind >= TJwwCmdKind::Line)
            ++counts[c.Kind];
    }));
    EXPECT_EQ(scan.ProblemCount, 0);
    return counts;
}

// ---------------------------------------------------------------------------
// What each kind must look like after a transform

void expectPointMaps(double x, double y, double nx, double ny, const TJwwMatrix& m)
{
    // Compared exactly: the record must hold the very result of Apply for these coordinates, not
    // merely one close to it.
    EXPECT_EQ((P{nx, ny}), m.Apply({x, y})) << show(P{x, y});
}

// A text, or a dimension's text, whose sizes count `scale` times; upright:
// whether the options turn it to read forwards.
void expectTextMaps(const TJwwEntText& was, const TJwwEntText& now, double scale, const Transform& t, bool keepSize,
                    bool upright)
{
    const TJwwMatrix& m = t.m;
    // The box of the text as it was: a dimension's measured text may have
    // another number of digits now.
    TJwwEntText asWas = now;
    asWas.st = was.st;
    if (now.st != was.st) {
        // The new length keeps the middle of the old one's baseline.
        const TJwwTextBox longer = TextBox(asWas, scale), shorter = TextBox(now, scale);
        // The shift is negative when the new text is the longer one. With half-width digits 1 wide
        // and no spacing, "50" becoming "100" gives (2 - 3) / 2 = -0.5, so the old string starts
        // half a unit further along and keeps its middle at 1.5 from the new start.
        const double shift = (longer.Width - shorter.Width) / 2;
        asWas.x1 -= longer.Dir.x * shift;
        asWas.y1 -= longer.Dir.y * shift;
    }
    const TJwwTextBox before = TextBox(was, scale), after = TextBox(asWas, scale);
    const std::array<P, 4> image = imageOf(before.Corners(), m);
    const double tol = tolerance(after.Width + after.Height + before.Width + before.Height);
    // Where the matrix sends the reading direction, without the move. Its length is dropped, since
    // a stretch along the text does not change which way it reads.
    const P u = normalised(m.ApplyVector(before.Dir));
    const bool mirrored = m.Det() < 0;
    // Turned within its box: by a mirror, or upright when the transform
    // made a text that read forwards read backwards.
    const bool turned = mirrored || (upright && readsForwards(before.Dir) && !readsForwards(u));
    EXPECT_EQ(now.no, was.no);
    EXPECT_EQ(now.att.Col, was.att.Col);
    EXPECT_EQ(now.fo, was.fo);
    // A mirror makes the text read forwards whatever the options say, since a record cannot hold
    // mirrored letters. Without a mirror this is asked just of texts that read forwards before;
    // one that was written backwards may stay so.
    if (mirrored || (upright && readsForwards(before.Dir))) {
        EXPECT_TRUE(readsForwards(directionOf(now))) << show(directionOf(now));
    }

    if (keepSize) {
        EXPECT_TRUE(sameBits(now.mw, was.mw) && sameBits(now.mh, was.mh) && sameBits(now.md, was.md));
        EXPECT_EQ(now.cn, was.cn);
        // For a scale of 2 about (1, 1), a box 9 by 5 starting at the origin has an image 18 by 10
        // starting at (-1, -1). Shrunk back about that corner it is 9 by 5 again, and that is
        // where the text must lie.
        if (t.similar()) {
            // The image box shrunk back to the text's size about the image
            // of its start point.
            std::array<P, 4> kept = image;
            for (P& c : kept)
                c = {image[0].x + (c.x - image[0].x) / t.factor, image[0].y + (c.y - image[0].y) / t.factor};
            // A text turned within its box starts at another corner, so the corners then match as
            // a set and not one by one.
            EXPECT_TRUE(sameCorners(kept, after.Corners(), tol, !turned));
        } else if (!turned) {
            // With no single scale there is no box to shrink back, so the start point and the
            // direction are what can be checked.
            EXPECT_LE(dist(after.Origin, image[0]), tol);
            EXPECT_LE(dist(after.Dir, u), 1e-12);
        }
        return;
    }
    // A style's number stands for the sizes in the table. Once the sizes change the number would
    // be wrong, so the text goes over to free sizes with cn 0; other values of cn stay.
    const bool styled = was.cn >= 1 && was.cn <= 10;
    if (t.similar()) {
        EXPECT_TRUE(sameCorners(image, after.Corners(), tol, !turned));
        // The factor is exactly 1 for moves, turns and mirrors. A scale worked out from a turn's
        // sine and cosine can miss 1 in the last digit, and that must not leak into the sizes or
        // cost the text its style.
        if (t.factor == 1) {
            EXPECT_TRUE(sameBits(now.mw, was.mw) && sameBits(now.mh, was.mh) && sameBits(now.md, was.md))
                << "sizes changed by a transform of scale 1";
            EXPECT_EQ(now.cn, was.cn);
        } else {
            EXPECT_TRUE(near(now.mw, was.mw * t.factor, 1e-12) && near(now.mh, was.mh * t.factor, 1e-12) &&
                        near(now.md, was.md * t.factor, 1e-12));
            EXPECT_EQ(now.cn, styled ? 0 : was.cn);
        }
        return;
    }
    // Fitted: the rectangle on the image of the baseline, on the side the
    // image lies, of the image's area.
    const std::array<P, 4> c = after.Corners();
    // The image of the baseline is the lower edge of the new box, or its upper edge when the text
    // was turned within the box.
    const bool onNear = samePair(image[0], image[1], c[0], c[1], tol);
    EXPECT_TRUE(onNear || samePair(image[0], image[1], c[2], c[3], tol))
        << show(image[0]) << show(image[1]) << " is no edge of " << show(c[0]) << show(c[1]) << show(c[2])
        << show(c[3]);
    // The middle of the edge opposite the baseline's image, used to see on which side of it the
    // new box stands. It must be the side of image[3], where the transform sent the top of the
    // text.
    const P far =
        onNear ? P{(c[2].x + c[3].x) / 2, (c[2].y + c[3].y) / 2} : P{(c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2};
    EXPECT_EQ(cross(image[0], image[1], far) > 0, cross(image[0], image[1], image[3]) > 0);
    // The matrix multiplies areas by its determinant. A box 9 by 5 under scales 2 and 3 becomes 18
    // by 15, and 270 is 6 times 45.
    EXPECT_TRUE(near(after.Width * after.Height, std::fabs(m.Det()) * before.Width * before.Height, 1e-9));
    EXPECT_EQ(now.cn, styled ? 0 : was.cn);
}

void expectMarkMaps(const TJwwEntMark& was, const TJwwEntMark& now, const Transform& t)
{
    expectPointMaps(was.px, was.py, now.px, now.py, t.m);
    EXPECT_TRUE(sameBits(now.bai, was.bai));
    EXPECT_EQ(now.cod, was.cod);
    // Compared as directions, not as numbers, since -30 and 330 are the same angle.
    EXPECT_LE(dist(unit(now.ang), normalised(t.m.ApplyVector(unit(was.ang)))), 1e-9) << was.ang << " " << now.ang;
    if (t.family == Family::Rotate) {
        // The difference in angle beyond the turn itself, folded to at most 180 so that whole
        // turns do not count. From 350 turned by 20 to 10 the difference is -360, which leaves 0;
        // 359.9 left over would count as 0.1.
        double turn = std::fmod(now.ang - was.ang - t.turn, 360.0);
        turn = std::fabs(turn) > 180 ? 360 - std::fabs(turn) : turn;
        EXPECT_LE(std::fabs(turn), 1e-9) << was.ang << " + " << t.turn << " = " << now.ang;
        // Whole degrees are added exactly in a double, so here nothing but whole turns may be left
        // over, with no tolerance.
        if (std::nearbyint(was.ang) == was.ang && std::nearbyint(t.turn) == t.turn) {
            EXPECT_EQ(std::fmod(now.ang - was.ang - t.turn, 360.0), 0)
                << was.ang << " + " << t.turn << " = " << now.ang;
        }
    }
}

bool isMeasured(const TJwwEntDim& e)
{
    // A dimension record does not say whether its text was measured, so the text is compared with
    // the length as it would be written. A hand-written text that happens to equal the length
    // counts as measured too.
    return e.txt.st == DblToText(jww::MeasuredLength(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2));
}

void expectDimMaps(const TJwwEntDim& was, const TJwwEntDim& now, double scale, const Transform& t,
                   const TJwwTransformOptions& o)
{
    expectPointMaps(was.lin.x1, was.lin.y1, now.lin.x1, now.lin.y1, t.m);
    expectPointMaps(was.lin.x2, was.lin.y2, now.lin.x2, now.lin.y2, t.m);
    expectTextMaps(was.txt, now.txt, scale, t, o.KeepTextSize, o.UprightDims);
    const double wasLength = PointDist(was.lin.x1, was.lin.y1, was.lin.x2, was.lin.y2);
    const double length = PointDist(now.lin.x1, now.lin.y1, now.lin.x2, now.lin.y2);
    // A turn can change the computed length in its last digit. The bound keeps such a change from
    // counting as a new length, for which the text would have to be measured again.
    if (isMeasured(was) && std::fabs(length - wasLength) > 1e-12 * wasLength) {
        EXPECT_TRUE(isMeasured(now)) << testing_support::Utf8(now.txt.st);
        EXPECT_NEAR(StrToDblSafe(now.txt.st), length, tolerance(length));
    } else {
        // A length kept but for rounding keeps its text to the last digit.
        EXPECT_EQ(now.txt.st, was.txt.st);
    }
}

// The entity at `position` of `was` and `now`, before and after t.
void expectEntityMaps(const TJGdata& was, const TJGdata& now, int position, const Transform& t,
                      const TJwwTransformOptions& o)
{
    const TJwwMatrix& m = t.m;
    // The kind is taken from the model before the transform, because a circle may have become an
    // arc since. The case for circles therefore looks for either record.
    const K kind = static_cast<K>(was.Order()[static_cast<std::size_t>(position)].yn);
    switch (kind) {
    case K::Line: {
        const auto &a = entityAt<TJwwEntLine>(was, position), &b = entityAt<TJwwEntLine>(now, position);
        expectPointMaps(a.x1, a.y1, b.x1, b.y1, m);
        expectPointMaps(a.x2, a.y2, b.x2, b.y2, m);
        break;
    }
    case K::Pnt: {
        const auto &a = entityAt<TJwwEntPnt>(was, position), &b = entityAt<TJwwEntPnt>(now, position);
        expectPointMaps(a.px, a.py, b.px, b.py, m);
        break;
    }
    case K::Blk: {
        const auto &a = entityAt<TJwwEntBlk>(was, position), &b = entityAt<TJwwEntBlk>(now, position);
        expectPointMaps(a.px, a.py, b.px, b.py, m);
        break;
    }
    case K::Mark:
        expectMarkMaps(entityAt<TJwwEntMark>(was, position), entityAt<TJwwEntMark>(now, position), t);
        break;
    case K::Sld2: {
        const auto &a = entityAt<TJwwEntSld2>(was, position), &b = entityAt<TJwwEntSld2>(now, position);
        expectPointMaps(a.x1, a.y1, b.x1, b.y1, m);
        expectPointMaps(a.x2, a.y2, b.x2, b.y2, m);
        break;
    }
    case K::Sld3: {
        const auto &a = entityAt<TJwwEntSld3>(was, position), &b = entityAt<TJwwEntSld3>(now, position);
        expectPointMaps(a.x1, a.y1, b.x1, b.y1, m);
        expectPointMaps(a.x2, a.y2, b.x2, b.y2, m);
        expectPointMaps(a.x3, a.y3, b.x3, b.y3, m);
        const double before = cross({a.x1, a.y1}, {a.x2, a.y2}, {a.x3, a.y3});
        const double after = cross({b.x1, b.y1}, {b.x2, b.y2}, {b.x3, b.y3});
        // The signed area changes its sign exactly when the matrix mirrors. The three points alone
        // would not show corners that were reordered along the way.
        EXPECT_EQ(after > 0, (before > 0) == (m.Det() > 0)) << "the orientation";
        break;
    }
    case K::Sld4: {
        const auto &a = entityAt<TJwwEntSld4>(was, position), &b = entityAt<TJwwEntSld4>(now, position);
        expectPointMaps(a.x1, a.y1, b.x1, b.y1, m);
        expectPointMaps(a.x2, a.y2, b.x2, b.y2, m);
        expectPointMaps(a.x3, a.y3, b.x3, b.y3, m);
        expectPointMaps(a.x4, a.y4, b.x4, b.y4, m);
        break;
    }
    case K::Circ: {
        const auto& a = entityAt<TJwwEntCircle>(was, position);
        if (t.similar()) {
            const auto& b = entityAt<TJwwEntCircle>(now, position);
            expectPointMaps(a.cx, a.cy, b.cx, b.cy, m);
            EXPECT_TRUE(t.factor == 1 ? sameBits(b.cr, a.cr) : near(b.cr, a.cr * t.factor, 1e-12));
            expectCurveMaps(curveOf(a), curveOf(b), m);
        } else {
            const auto& b = entityAt<TJwwEntArc>(now, position);
            // The flattening is at most 1 when the radius is the longer half-axis, the form in
            // which an image that is no similarity is recorded. An arc under a similarity may keep
            // a flattening above 1, so the case below asks this just for the other transforms.
            EXPECT_LE(b.he, 1);
            expectCurveMaps(curveOf(a), curveOf(b), m);
        }
        break;
    }
    case K::Arc: {
        const auto &a = entityAt<TJwwEntArc>(was, position), &b = entityAt<TJwwEntArc>(now, position);
        expectCurveMaps(curveOf(a), curveOf(b), m);
        if (!t.similar()) {
            EXPECT_LE(b.he, 1);
        }
        break;
    }
    case K::SldC:
    case K::SldE: {
        const auto &a = entityAt<TJwwEntSldC>(was, position), &b = entityAt<TJwwEntSldC>(now, position);
        expectCurveMaps(curveOf(a), curveOf(b), m);
        EXPECT_EQ(b.fl, a.fl);
        EXPECT_EQ(b.Color, a.Color);
        break;
    }
    case K::SldO:
    case K::SldG: {
        const auto &a = entityAt<TJwwEntSldD>(was, position), &b = entityAt<TJwwEntSldD>(now, position);
        expectCurveMaps(curveOf(a, false), curveOf(b, false), m);
        expectCurveMaps(curveOf(a, true), curveOf(b, true), m);
        // The record has one flattening and one turn for both curves, so a transform must scale
        // both radii alike.
        EXPECT_TRUE(near(b.ri / b.cr, a.ri / a.cr, 1e-12)) << "the inner curve is no longer similar";
        break;
    }
    case K::Text: {
        const auto &a = entityAt<TJwwEntText>(was, position), &b = entityAt<TJwwEntText>(now, position);
        expectTextMaps(a, b, TextScale(was, a.att.LGrp), t, o.KeepTextSize, o.UprightTexts);
        EXPECT_EQ(b.st, a.st);
        break;
    }
    case K::Dim: {
        const auto& a = entityAt<TJwwEntDim>(was, position);
        expectDimMaps(a, entityAt<TJwwEntDim>(now, position), TextScale(was, a.txt.att.LGrp), t, o);
        break;
    }
    }
}

// What TransformEntity makes of the record at `position` on its own; a
// circle that stays no circle as CircleAsArc.
std::string transformedAlone(const TJGdata& d, int position, const TJwwMatrix& m, const TJwwTransformOptions& o)
{
    std::string out;
    d.VisitEntity(position, [&](const auto& e) {
        using E = std::remove_cvref_t<decltype(e)>;
        // Works on a copy, so d can still be compared afterwards. Texts and dimensions need the
        // scale of their layer group as well, because the extent of their box, and with it the
        // place of a turned text, depends on it.
        E copy = e;
        if constexpr (std::is_same_v<E, TJwwEntText>) {
            TransformEntity(copy, m, TextScale(d, e.att.LGrp), o);
        } else if constexpr (std::is_same_v<E, TJwwEntDim>) {
            TransformEntity(copy, m, TextScale(d, e.txt.att.LGrp), o);
        } else if constexpr (std::is_same_v<E, TJwwEntCircle>) {
            // A refused circle is left as it was and reported by the result. It then goes through
            // CircleAsArc, the same way that TransformEntities is expected to take, so both
            // results can be compared bit for bit.
            if (!TransformEntity(copy, m)) {
                TJwwEntArc arc = CircleAsArc(e);
                TransformEntity(arc, m);
                out = bits(arc);
                return;
            }
        } else {
            TransformEntity(copy, m);
        }
        out = bits(copy);
    });
    return out;
}

std::string bitsAt(const TJGdata& d, int position)
{
    std::string out;
    d.VisitEntity(position, [&](const auto& e) { out = bits(e); });
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// The reading

TEST(GeometryReading, ArcPointIsTheTurnedFlattenedCircle)
{
    // Exact quarter points of a tilted ellipse.
    struct Case {
        double cx, cy, cr, he, ka, t;
        P expected;
    };
    for (const Case& c : {Case{10, 20, 4, 0.5, 90, 0, {10, 24}}, Case{10, 20, 4, 0.5, 90, 90, {8, 20}},
                          Case{0, 0, 2, 3, 0, 270, {0, -6}}, Case{1, 1, 2, 0.25, 180, 180, {3, 1}},
                          Case{0, 0, 10, 1, 0, -90, {0, -10}}, Case{5, 5, 10, 2, 270, 450, {25, 5}}}) {
        // Compared exactly, as the angles are quarter turns and must not bring in the rounding of
        // sine and cosine. In the last case 450 counts as 90, giving the local point (0, 20),
        // which a turn by 270 sends to (20, 0), so (25, 5).
        EXPECT_EQ(ArcPoint(c.cx, c.cy, c.cr, c.he, c.ka, c.t), c.expected) << c.ka << " " << c.t;
    }
    Random r(1);
    for (int i = 0; i < 3000; ++i) {
        const P c = r.point();
        const double cr = r.real(0.5, 300), he = r.he(), ka = r.angle(), t = r.angle();
        const P want = referenceArcPoint(c.x, c.y, cr, he, ka, t);
        EXPECT_LE(dist(ArcPoint(c.x, c.y, cr, he, ka, t), want), 1e-12 * (magnitude(c) + cr * std::max(1.0, he)));
        TJwwEntArc arc;
        arc.cx = c.x, arc.cy = c.y, arc.cr = cr, arc.he = he, arc.ka = ka;
        TJwwEntSldC solid;
        solid.cx = c.x, solid.cy = c.y, solid.cr = cr, solid.he = he, solid.ka = ka;
        TJwwEntSldD ring;
        ring.cx = c.x, ring.cy = c.y, ring.cr = cr, ring.he = he, ring.ka = ka, ring.ri = cr / 2;
        const P expected = ArcPoint(c.x, c.y, cr, he, ka, t);
        // The forms that take a record must agree to the last bit with the one that takes numbers.
        // The ring's answers for its outer curve; its inner radius is set to half so that a mix-up
        // would show.
        EXPECT_EQ(ArcPoint(arc, t), expected);
        EXPECT_EQ(ArcPoint(solid, t), expected);
        EXPECT_EQ(ArcPoint(ring, t), expected);
        // One failing case is enough to go by; the thousands after it would bury it.
        if (HasFailure())
            break;
    }
}

TEST(GeometryReading, ArcSweepRunsCounterClockwiseWithinAWholeTurn)
{
    struct Case {
        double sa, ea, sweep;
    };
    for (const Case& c : {Case{0, 90, 90}, Case{90, 0, 270}, Case{10, 10, 360}, Case{0, 360, 360}, Case{0, 720, 360},
                          Case{-90, 90, 180}, Case{350, 10, 20}, Case{0, 360.5, 0.5}, Case{0, -360, 360},
                          Case{45, -45, 270}, Case{-0.0, 0, 360}, Case{400, 30, 350}}) {
        // The sweep is above 0 and at most 360. From 350 to 10 the difference is -340, so 20; from
        // 0 to 360.5 it is 0.5, the whole turn dropped; equal angles, or angles whole turns apart,
        // give 360 and not 0.
        EXPECT_EQ(ArcSweep(c.sa, c.ea), c.sweep) << c.sa << " " << c.ea;
    }
}

TEST(GeometryReading, TextWidthCountsHalfAndFullWidthCharacters)
{
    struct Case {
        std::u16string st;
        double mw, md, width;
    };
    for (const Case& c : {
             Case{u"abc", 3, 1, 3 * 1.5 + 2},     // half-width: mw / 2 each
             Case{u"寸法", 3, 0.5, 6.5},          // full-width: mw each
             Case{u"ｱｲｳ", 4, 0, 6},               // half-width katakana
             Case{u"a𠮷b", 2, 1, 1 + 2 + 1 + 2},  // a surrogate pair is one character
             Case{u"𠮷", 2, 5, 2},                // one character: no spacing
             Case{u"Ｗ1", 2, 0.25, 2 + 1 + 0.25}, // full-width letter, half-width digit
             Case{u"", 3, 1, 0},
             Case{u" ", 3, 1, 1.5},
         }) {
        // The width is the sum of the characters' widths plus md between neighbours, so n
        // characters have n - 1 gaps and an empty text has no width at all. The height of 9 must
        // not enter into it.
        EXPECT_EQ(TextWidth(text(c.st, c.mw, 9, c.md)), c.width) << testing_support::Utf8(c.st);
    }
}

TEST(GeometryReading, TextBoxIsLaidAlongTheDirectionAtTheGroupsScale)
{
    TJGdata d;
    // Groups 4 to 6 get scales that cannot be used, and the cases below also ask for groups 16 and
    // -1, which do not exist. These are all expected to count as scale 1, so that a box stays
    // finite.
    d.LGrpScale[3] = 50;
    d.LGrpScale[4] = 0;
    d.LGrpScale[5] = kNan;
    d.LGrpScale[6] = kInf;
    struct ScaleCase {
        bool zusun;
        int lgrp;
        double scale;
    };
    for (const ScaleCase& c :
         {ScaleCase{false, 3, 50}, ScaleCase{true, 3, 1}, ScaleCase{false, 0, 1}, ScaleCase{false, 4, 1},
          ScaleCase{false, 5, 1}, ScaleCase{false, 6, 1}, ScaleCase{false, 16, 1}, ScaleCase{false, -1, 1}}) {
        d.Zusun = c.zusun;
        EXPECT_EQ(TextScale(d, c.lgrp), c.scale) << c.zusun << " " << c.lgrp;
        TJwwEntText t = text(u"ab", 2, 3, 1, {5, 6});
        t.att.LGrp = c.lgrp;
        const TJwwTextBox box = TextBox(d, t);
        // "ab" is two half-width characters of 1 each with one gap of 1, so 3 wide; group 3 at
        // scale 50 makes that 150. The position is not scaled.
        EXPECT_EQ(box.Width, 3 * c.scale);
        EXPECT_EQ(box.Height, 3 * c.scale);
        EXPECT_EQ(box.Origin, (P{5, 6}));
    }

    // The corners counter-clockwise from the start point, the height to the
    // left of the direction; no direction reads along x.
    struct BoxCase {
        P dir;
        P unit;
        std::array<P, 4> corners;
    };
    for (const BoxCase& c : {
             BoxCase{{1, 0}, {1, 0}, {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}},
             BoxCase{{0, 5}, {0, 1}, {{{1, 1}, {1, 4}, {-1, 4}, {-1, 1}}}},
             BoxCase{{-2, 0}, {-1, 0}, {{{1, 1}, {-2, 1}, {-2, -1}, {1, -1}}}},
             BoxCase{{0, 0}, {1, 0}, {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}},
             BoxCase{{kInf, 0}, {1, 0}, {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}},
             BoxCase{{kNan, 1}, {1, 0}, {{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}},
             BoxCase{{3, 4}, {0.6, 0.8}, {{{1, 1}, {2.8, 3.4}, {1.2, 4.6}, {-0.6, 2.2}}}},
         }) {
        // "寸": one full-width character, 3 wide and 2 high.
        const TJwwTextBox box = TextBox(text(u"寸", 3, 2, 0, {1, 1}, c.dir), 1);
        // The direction comes back with length 1, and as (1, 0) when it was zero or not finite.
        // For (3, 4) the unit is (0.6, 0.8): 3 along it leads from (1, 1) to (2.8, 3.4), and 2 to
        // its left from there to (1.2, 4.6).
        EXPECT_EQ(box.Dir, c.unit) << show(c.dir);
        EXPECT_TRUE(sameCorners(box.Corners(), c.corners, 1e-14, true)) << show(c.dir);
    }
}

// ---------------------------------------------------------------------------
// The matrix

TEST(GeometryMatrix, NamedConstructorsAreExact)
{
    // The entries are in the order a b c d e f, and a point (x, y) goes to (a x + c y + e, b x + d
    // y + f). A quarter turn about (5, 5) is {0, 1, -1, 0, 10, 0}, which sends (5, 5) to (-5 + 10,
    // 5 + 0), the pivot itself.
    struct Case {
        TJwwMatrix m, expected;
    };
    for (const Case& c : {
             Case{TJwwMatrix::Identity(), {1, 0, 0, 1, 0, 0}},
             Case{TJwwMatrix::Move(3, -4), {1, 0, 0, 1, 3, -4}},
             Case{TJwwMatrix::Rotate(0), {1, 0, 0, 1, 0, 0}},
             Case{TJwwMatrix::Rotate(90), {0, 1, -1, 0, 0, 0}},
             Case{TJwwMatrix::Rotate(180), {-1, 0, 0, -1, 0, 0}},
             Case{TJwwMatrix::Rotate(270), {0, -1, 1, 0, 0, 0}},
             Case{TJwwMatrix::Rotate(-90), {0, -1, 1, 0, 0, 0}},
             Case{TJwwMatrix::Rotate(450), {0, 1, -1, 0, 0, 0}},
             Case{TJwwMatrix::Rotate(360, {7, 8}), {1, 0, 0, 1, 0, 0}},
             Case{TJwwMatrix::Rotate(90, {5, 5}), {0, 1, -1, 0, 10, 0}},
             Case{TJwwMatrix::Rotate(180, {1, 2}), {-1, 0, 0, -1, 2, 4}},
             Case{TJwwMatrix::Rotate(30), {std::sqrt(3.0) / 2, 0.5, -0.5, std::sqrt(3.0) / 2, 0, 0}},
             Case{TJwwMatrix::Mirror(0), {1, 0, 0, -1, 0, 0}},
             Case{TJwwMatrix::Mirror(90), {-1, 0, 0, 1, 0, 0}},
             Case{TJwwMatrix::Mirror(180), {1, 0, 0, -1, 0, 0}},
             Case{TJwwMatrix::Mirror(45), {0, 1, 1, 0, 0, 0}},
             Case{TJwwMatrix::Mirror(90, {5, 0}), {-1, 0, 0, 1, 10, 0}},
             Case{TJwwMatrix::Mirror(0, {0, 5}), {1, 0, 0, -1, 0, 10}},
             Case{TJwwMatrix::Scale(2, {1, 1}), {2, 0, 0, 2, -1, -1}},
             Case{TJwwMatrix::Scale(2, 3, {1, 1}), {2, 0, 0, 3, -1, -2}},
         }) {
        EXPECT_EQ(c.m, c.expected) << show(c.m);
        // No entry is a negative zero, which would be written "-0", nor
        // one of the inverse.
        const std::optional<TJwwMatrix> inverse = c.m.Inverse();
        // Each of these matrices can be undone. The sign has to be tested apart from the
        // comparison above, because == takes -0 and 0 for equal.
        ASSERT_TRUE(inverse) << show(c.m);
        for (const TJwwMatrix& m : {c.m, *inverse})
            for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
                EXPECT_FALSE(v == 0 && std::signbit(v)) << show(m);
    }

    struct PointCase {
        TJwwMatrix m;
        P from, to;
    };
    for (const PointCase& c : {
             PointCase{TJwwMatrix::Rotate(90), {10, 0}, {0, 10}},
             PointCase{TJwwMatrix::Rotate(180), {10, 3}, {-10, -3}},
             PointCase{TJwwMatrix::Rotate(-90, {1, 1}), {1, 3}, {3, 1}},
             PointCase{TJwwMatrix::Mirror(90, {5, 0}), {7, 3}, {3, 3}}, // left and right swap
             PointCase{TJwwMatrix::Mirror(0, {0, 5}), {7, 3}, {7, 7}},  // up and down swap
             PointCase{TJwwMatrix::Mirror(45, {1, 0}), {3, 0}, {1, 2}},
         }) {
        // The angle of a mirror is that of its axis. For an axis at 45 degrees through (1, 0), the
        // point (3, 0) lies 2 to the right of the pivot and lands 2 above it, at (1, 2).
        EXPECT_EQ(c.m.Apply(c.from), c.to) << show(c.m) << " " << show(c.from);
    }
}

TEST(GeometryMatrix, ThenComposesInTheOrderGiven)
{
    // The matrix on the left acts first. Moved and then turned, the origin goes to (1, 0) and on
    // to (0, 1); turned first it stays put and ends at (1, 0).
    const TJwwMatrix moveFirst = TJwwMatrix::Move(1, 0).Then(TJwwMatrix::Rotate(90));
    const TJwwMatrix turnFirst = TJwwMatrix::Rotate(90).Then(TJwwMatrix::Move(1, 0));
    EXPECT_EQ(moveFirst, (TJwwMatrix{0, 1, -1, 0, 0, 1}));
    EXPECT_EQ(turnFirst, (TJwwMatrix{0, 1, -1, 0, 1, 0}));
    EXPECT_EQ(moveFirst.Apply({0, 0}), (P{0, 1}));
    EXPECT_EQ(turnFirst.Apply({0, 0}), (P{1, 0}));

    Random r(2);
    for (int i = 0; i < 3000; ++i) {
        // The first family changes with each step and the second after six, so all 36 ordered
        // pairs of families come up, each more than 80 times.
        const Transform first = randomTransform(r, kFamilies[static_cast<std::size_t>(i) % 6]);
        const Transform second = randomTransform(r, kFamilies[static_cast<std::size_t>(i / 6) % 6]);
        const P p = r.point();
        const P once = first.m.Then(second.m).Apply(p), twice = second.m.Apply(first.m.Apply(p));
        // The 1e4 allows for values between the two steps that are larger than the start and the
        // result, whose rounding remains when they cancel.
        EXPECT_LE(dist(once, twice), 1e-12 * (magnitude(twice) + magnitude(p) + 1e4))
            << show(first.m) << show(second.m);
        if (HasFailure())
            break;
    }
}

TEST(GeometryMatrix, InverseUndoes)
{
    // These inverses are compared exactly: their entries are whole numbers or halves, so a correct
    // result has nothing to round.
    EXPECT_EQ(TJwwMatrix::Rotate(90, {3, 4}).Inverse(), TJwwMatrix::Rotate(-90, {3, 4}));
    EXPECT_EQ(TJwwMatrix::Scale(2, {1, 1}).Inverse(), TJwwMatrix::Scale(0.5, {1, 1}));
    EXPECT_EQ(TJwwMatrix::Mirror(90, {5, 0}).Inverse(), TJwwMatrix::Mirror(90, {5, 0}));
    EXPECT_EQ(TJwwMatrix::Move(3, 4).Inverse(), TJwwMatrix::Move(-3, -4));

    Random r(3);
    for (int i = 0; i < 3000; ++i) {
        const Transform t = randomTransform(r, kFamilies[static_cast<std::size_t>(i) % 6]);
        const std::optional<TJwwMatrix> inverse = t.m.Inverse();
        ASSERT_TRUE(inverse) << show(t.m);
        const P p = r.point();
        EXPECT_LE(dist(inverse->Apply(t.m.Apply(p)), p), 1e-12 * 1e4) << show(t.m);
        EXPECT_LE(dist(t.m.Apply(inverse->Apply(p)), p), 1e-12 * 1e4) << show(t.m);
        if (HasFailure())
            break;
    }

    // No inverse: singular, or not finite.
    for (const TJwwMatrix& m :
         {TJwwMatrix{1, 2, 2, 4, 5, 6}, TJwwMatrix::Scale(0), TJwwMatrix::Scale(1, 0), TJwwMatrix{0, 0, 0, 0, 1, 1},
          TJwwMatrix::Scale(1e-200), TJwwMatrix::Scale(1e200), TJwwMatrix{kNan, 0, 0, 1, 0, 0},
          TJwwMatrix{1, 0, 0, kInf, 0, 0}, TJwwMatrix{1, 0, 0, 1, kInf, 0}, TJwwMatrix{1, 0, 0, 1, 0, kNan}}) {
        // Singular matrices, and entries that are NaN or infinite. The scales 1e-200 and 1e200 are
        // fine as numbers, but their determinants, 1e-400 and 1e400, fall to zero and overflow to
        // infinity in a double.
        EXPECT_FALSE(m.Inverse()) << show(m);
    }
}

TEST(GeometryMatrix, ApplyGivesZeroWhereASumCancels)
{
    // 0.1 + 0.2 is 0.30000000000000004: the sum with -0.3 is noise.
    const TJwwMatrix move = TJwwMatrix::Move(0.1, 0).Then(TJwwMatrix::Move(0.2, 0));
    // Makes sure that the sum really carries the noise; without it the next checks would show
    // nothing.
    ASSERT_NE(move.e, 0.3);
    EXPECT_EQ(move.Apply({-0.3, 0}), (P{0, 0}));
    EXPECT_FALSE(std::signbit(move.Apply({-0.3, 0}).x));
    // The move part of this turn is 0.1 + 0.2, from which 0.3 is taken: the same noise, now by way
    // of a rotation about a pivot.
    EXPECT_EQ(TJwwMatrix::Rotate(90, {0.1, 0.2}).Apply({5, 0.3}).x, 0);
    EXPECT_EQ(TJwwMatrix::Rotate(90).ApplyVector({10, 0}), (P{0, 10}));
    // A real difference stays, however small against the terms.
    EXPECT_EQ(TJwwMatrix::Move(1e-10, 0).Apply({0, 0}).x, 1e-10);
    // 1e-9 against terms of 1000 is one part in 1e12, thousands of times the rounding of a double,
    // so it is a true distance and must not be cut to zero.
    EXPECT_NE(TJwwMatrix::Move(-1000, 0).Apply({1000 + 1e-9, 0}).x, 0);
}

// ---------------------------------------------------------------------------
// Transforms: properties on random models

// Every entity after TransformEntities lies where the matrix sends it, the
// report says what changed, the drawing order holds, each record is what
// TransformEntity makes of it alone, and S_EntAll writes what it wrote.
TEST(GeometryTransform, EveryKindGoesWhereTheMatrixSendsIt)
{
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const Family family = kFamilies[seed % kFamilies.size()];
        // The factor gives the transform a sequence of its own; buildModel uses the plain seed,
        // and without the factor the two would draw the same numbers.
        Random r(seed * 7919u);
        const Transform t = randomTransform(r, family);
        const TJwwTransformOptions o = randomOptions(r);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + nameOf(family) + " " + show(t.m) +
                     (o.KeepTextSize ? ", keep text size" : "") + (o.UprightTexts ? ", upright texts" : "") +
                     (o.UprightDims ? ", upright dimensions" : ""));
        TJGdata was, now;
        buildModel(was, seed);
        buildModel(now, seed);
        // Writing and reading the commands costs more than the rest: every
        // fourth model of each family is written.
        const bool write = seed / kFamilies.size() % 4 == 0;
        // Counted before the transform, on the model that is about to change. Seeds go by blocks
        // of six, one for each family, and one block in four is written, seeds 24 to 29 for
        // example, so the families have an equal share.
        const std::map<TJwwCmdKind, int> writtenBefore = write ? writtenEntities(now) : std::map<TJwwCmdKind, int>{};

        const TJwwTransformReport report = TransformEntities(now, t.m, o);

        ASSERT_EQ(now.EntN, was.EntN);
        for (int i = 0; i < was.EntN; ++i) {
            SCOPED_TRACE("entity " + std::to_string(i));
            const TJwwEntNo before = was.Order()[static_cast<std::size_t>(i)];
            const TJwwEntNo after = now.Order()[static_cast<std::size_t>(i)];
            if (before.yn == static_cast<int>(K::Circ) && !t.similar()) {
                // A circle that became an arc keeps its place in the drawing order, but its entry
                // now points into the list of arcs, behind those already there: with 4 arcs,
                // circle 2 is arc 6. The arcs from before keep their numbers.
                EXPECT_EQ(after.yn, static_cast<int>(K::Arc));
                EXPECT_EQ(after.no, was.EntArcN + before.no);
            } else {
                EXPECT_EQ(after.yn, before.yn);
                EXPECT_EQ(after.no, before.no);
            }
            expectEntityMaps(was, now, i, t, o);
            EXPECT_EQ(bitsAt(now, i), transformedAlone(was, i, t.m, o)) << "TransformEntity differs";
        }

        EXPECT_TRUE(report.Complete);
        EXPECT_EQ(report.Transformed, was.EntN);
        // Blocks count among the transformed entities as well, since their reference point moves
        // with the matrix, so the two numbers overlap.
        EXPECT_EQ(report.BlocksLeftOut, was.EntBlkN);
        EXPECT_EQ(report.CirclesToArcs, t.similar() ? 0 : was.EntCircN);
        EXPECT_EQ(now.EntCircN, t.similar() ? was.EntCircN : 0);
        EXPECT_EQ(now.EntArcN, was.EntArcN + (t.similar() ? 0 : was.EntCircN));
        // Fitted: the texts whose box the matrix shears, its sides no longer
        // square to each other.
        int sheared = 0;
        // Sends the reading direction and its left normal through the matrix and takes their dot
        // product, which is zero while the sides stay square. Two scales do not shear a text that
        // lies along an axis, so fewer texts may be fitted than the model holds. The scale passed
        // to TextBox does not matter, as just the direction is used.
        const auto shears = [&](const TJwwEntText& text) {
            const TJwwTextBox box = TextBox(text, 1);
            const P a = t.m.ApplyVector(box.Dir), b = t.m.ApplyVector({-box.Dir.y, box.Dir.x});
            return std::fabs(a.x * b.x + a.y * b.y) > 1e-9 * std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
        };
        for (const TJwwEntText& text : was.Texts())
            sheared += shears(text) ? 1 : 0;
        for (const TJwwEntDim& dim : was.Dims())
            sheared += shears(dim.txt) ? 1 : 0;
        if (t.similar())
            EXPECT_EQ(report.TextsFitted, 0);
        else
            EXPECT_EQ(report.TextsFitted, sheared);
        // A mark follows a move and a turn; every other transform would
        // scale or distort its symbol.
        const bool marksFollow = family == Family::Move || family == Family::Rotate;
        EXPECT_EQ(report.MarksKept, marksFollow ? 0 : was.EntMarkN);

        if (write) {
            std::map<TJwwCmdKind, int> expected = writtenBefore;
            if (!t.similar()) {
                expected[TJwwCmdKind::Arc] += expected[TJwwCmdKind::Circle];
                // The entry is removed and not left at zero, because writtenEntities makes no
                // entry for a kind it did not meet and the maps are compared whole.
                expected.erase(TJwwCmdKind::Circle);
            }
            EXPECT_EQ(writtenEntities(now), expected);
        }
        if (HasFailure())
            break;
    }
}

// A transform followed by its inverse gives every entity back. A text that
// a shear or two scales fitted into a rectangle comes back only when
// neither transform mirrors: the fit of a mirrored text is laid on another
// side of its box, which the inverse cannot know.
TEST(GeometryTransform, InverseGivesEveryEntityBack)
{
    TJwwTransformOptions o;
    // Turning dimensions upright cannot be undone by the inverse. A text written at 180 degrees
    // reads forwards after a half turn; the inverse would bring it back to 180, and the option
    // would then turn it round to 0.
    o.UprightDims = false;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const Family family = kFamilies[seed % kFamilies.size()];
        Random r(seed * 104729u);
        const Transform t = randomTransform(r, family);
        const std::optional<TJwwMatrix> inverse = t.m.Inverse();
        ASSERT_TRUE(inverse);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + nameOf(family) + " " + show(t.m));
        TJGdata was, back;
        buildModel(was, seed);
        buildModel(back, seed);
        TransformEntities(back, t.m, o);
        TransformEntities(back, *inverse, o);
        const bool mirrored = t.m.Det() < 0;
        const auto samePoint = [](double x, double y, double bx, double by) {
            EXPECT_LE(dist({x, y}, {bx, by}), tolerance(magnitude({x, y}))) << show(P{x, y}) << show(P{bx, by});
        };
        const auto sameText = [&](const TJwwEntText& a, const TJwwEntText& b, double scale) {
            if (mirrored && !t.similar())
                return;
            // The old string is put in so that the boxes compare in place and size alone: a length
            // measured again after two transforms may differ in its last digits and so in its
            // number of characters.
            TJwwEntText asWas = b;
            asWas.st = a.st;
            const TJwwTextBox before = TextBox(a, scale), after = TextBox(asWas, scale);
            // Under a mirror both steps leave the text reading forwards. One that read backwards
            // at first therefore comes back to the same box but starts at the opposite corner, and
            // its corners match in another order.
            const bool forwards = !mirrored || readsForwards(directionOf(a));
            EXPECT_TRUE(sameCorners(before.Corners(), after.Corners(),
                                    tolerance(magnitude(before.Origin) + before.Width + before.Height), forwards));
            if (!forwards) {
                EXPECT_TRUE(readsForwards(directionOf(b)));
            }
            EXPECT_TRUE(near(b.mw, a.mw, 1e-9) && near(b.mh, a.mh, 1e-9) && near(b.md, a.md, 1e-9));
        };
        for (int i = 0; i < was.EntN; ++i) {
            SCOPED_TRACE("entity " + std::to_string(i));
            const K kind = static_cast<K>(was.Order()[static_cast<std::size_t>(i)].yn);
            // After going there and back a curve must map onto itself, so the check for curves is
            // used again with a matrix that does nothing.
            const TJwwMatrix same = TJwwMatrix::Identity();
            switch (kind) {
            case K::Line: {
                const auto &a = entityAt<TJwwEntLine>(was, i), &b = entityAt<TJwwEntLine>(back, i);
                samePoint(a.x1, a.y1, b.x1, b.y1);
                samePoint(a.x2, a.y2, b.x2, b.y2);
                break;
            }
            case K::Pnt: {
                const auto &a = entityAt<TJwwEntPnt>(was, i), &b = entityAt<TJwwEntPnt>(back, i);
                samePoint(a.px, a.py, b.px, b.py);
                break;
            }
            case K::Blk: {
                const auto &a = entityAt<TJwwEntBlk>(was, i), &b = entityAt<TJwwEntBlk>(back, i);
                samePoint(a.px, a.py, b.px, b.py);
                break;
            }
            case K::Mark: {
                const auto &a = entityAt<TJwwEntMark>(was, i), &b = entityAt<TJwwEntMark>(back, i);
                samePoint(a.px, a.py, b.px, b.py);
                EXPECT_TRUE(sameBits(a.bai, b.bai));
                EXPECT_LE(dist(unit(a.ang), unit(b.ang)), 1e-9) << a.ang << " " << b.ang;
                break;
            }
            case K::Sld2: {
                const auto &a = entityAt<TJwwEntSld2>(was, i), &b = entityAt<TJwwEntSld2>(back, i);
                samePoint(a.x1, a.y1, b.x1, b.y1);
                samePoint(a.x2, a.y2, b.x2, b.y2);
                break;
            }
            case K::Sld3: {
                const auto &a = entityAt<TJwwEntSld3>(was, i), &b = entityAt<TJwwEntSld3>(back, i);
                samePoint(a.x1, a.y1, b.x1, b.y1);
                samePoint(a.x2, a.y2, b.x2, b.y2);
                samePoint(a.x3, a.y3, b.x3, b.y3);
                break;
            }
            case K::Sld4: {
                const auto &a = entityAt<TJwwEntSld4>(was, i), &b = entityAt<TJwwEntSld4>(back, i);
                samePoint(a.x1, a.y1, b.x1, b.y1);
                samePoint(a.x2, a.y2, b.x2, b.y2);
                samePoint(a.x3, a.y3, b.x3, b.y3);
                samePoint(a.x4, a.y4, b.x4, b.y4);
                break;
            }
            case K::Circ: {
                const auto& a = entityAt<TJwwEntCircle>(was, i);
                if (t.similar()) {
                    const auto& b = entityAt<TJwwEntCircle>(back, i);
                    samePoint(a.cx, a.cy, b.cx, b.cy);
                    EXPECT_TRUE(near(a.cr, b.cr, 1e-9));
                } else {
                    // The inverse does not make circles of arcs again: the circle comes back as an
                    // arc over a whole turn that is round but for rounding.
                    expectCurveMaps(curveOf(a), curveOf(entityAt<TJwwEntArc>(back, i)), same);
                }
                break;
            }
            case K::Arc:
                expectCurveMaps(curveOf(entityAt<TJwwEntArc>(was, i)), curveOf(entityAt<TJwwEntArc>(back, i)), same);
                break;
            case K::SldC:
            case K::SldE:
                expectCurveMaps(curveOf(entityAt<TJwwEntSldC>(was, i)), curveOf(entityAt<TJwwEntSldC>(back, i)), same);
                break;
            case K::SldO:
            case K::SldG: {
                const auto &a = entityAt<TJwwEntSldD>(was, i), &b = entityAt<TJwwEntSldD>(back, i);
                expectCurveMaps(curveOf(a, false), curveOf(b, false), same);
                expectCurveMaps(curveOf(a, true), curveOf(b, true), same);
                break;
            }
            case K::Text: {
                const auto &a = entityAt<TJwwEntText>(was, i), &b = entityAt<TJwwEntText>(back, i);
                sameText(a, b, TextScale(was, a.att.LGrp));
                EXPECT_EQ(a.st, b.st);
                break;
            }
            case K::Dim: {
                const auto &a = entityAt<TJwwEntDim>(was, i), &b = entityAt<TJwwEntDim>(back, i);
                samePoint(a.lin.x1, a.lin.y1, b.lin.x1, b.lin.y1);
                samePoint(a.lin.x2, a.lin.y2, b.lin.x2, b.lin.y2);
                sameText(a.txt, b.txt, TextScale(was, a.txt.att.LGrp));
                if (isMeasured(a)) {
                    // Measured again from coordinates that went there and back, so its digits are
                    // compared as a number and not as text.
                    EXPECT_NEAR(StrToDblSafe(b.txt.st), StrToDblSafe(a.txt.st), 1e-9 * StrToDblSafe(a.txt.st));
                } else {
                    EXPECT_EQ(a.txt.st, b.txt.st);
                }
                break;
            }
            }
        }
        if (HasFailure())
            break;
    }
}

// A move, and a turn by nothing, change positions only: every angle,
// radius, flattening, size, direction and text stays bit for bit.
TEST(GeometryTransform, MoveKeepsEverythingButPositionsBitForBit)
{
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        Random r(seed * 31u);
        const P d = r.point(), pivot = r.point();
        // Turns by 0, 360 and -720 degrees must leave the directions and sizes exactly alone; a
        // sine of 360 degrees taken in radians is not quite zero and would show in the bits.
        const TJwwMatrix m =
            r.pick({TJwwMatrix::Move(d.x, d.y), TJwwMatrix::Rotate(0, pivot), TJwwMatrix::Rotate(360, pivot),
                    TJwwMatrix::Rotate(-720, pivot), TJwwMatrix::Identity()});
        const TJwwTransformOptions o = randomOptions(r);
        SCOPED_TRACE("seed " + std::to_string(seed) + " " + show(m));
        TJGdata was, now;
        buildModel(was, seed);
        buildModel(now, seed);
        TransformEntities(now, m, o);
        // Takes the record by value, so that its positions can be blanked while the model stays
        // whole. What is left must agree bit for bit.
        const auto withoutPositions = [](auto e) {
            using E = decltype(e);
            if constexpr (std::is_same_v<E, TJwwEntLine> || std::is_same_v<E, TJwwEntSld2>) {
                e.x1 = e.y1 = e.x2 = e.y2 = 0;
            } else if constexpr (std::is_same_v<E, TJwwEntSld3>) {
                e.x1 = e.y1 = e.x2 = e.y2 = e.x3 = e.y3 = 0;
            } else if constexpr (std::is_same_v<E, TJwwEntSld4>) {
                e.x1 = e.y1 = e.x2 = e.y2 = e.x3 = e.y3 = e.x4 = e.y4 = 0;
            } else if constexpr (std::is_same_v<E, TJwwEntText>) {
                // x2 and y2 stay, since they are the text's direction, which a move must not
                // touch.
                e.x1 = e.y1 = 0;
            } else if constexpr (std::is_same_v<E, TJwwEntDim>) {
                // A measured text is measured again, to the last digit of
                // the moved coordinates.
                if (isMeasured(e))
                    e.txt.st.clear();
                e.lin.x1 = e.lin.y1 = e.lin.x2 = e.lin.y2 = e.txt.x1 = e.txt.y1 = 0;
            } else if constexpr (std::is_same_v<E, TJwwEntPnt> || std::is_same_v<E, TJwwEntMark> ||
                                 std::is_same_v<E, TJwwEntBlk>) {
                e.px = e.py = 0;
            } else {
                // The kinds left here, circles, arcs, circular solids and rings, are placed by
                // their centre. A new kind without one would fail to compile here and so ask for
                // its own branch.
                e.cx = e.cy = 0;
            }
            return bits(e);
        };
        for (int i = 0; i < was.EntN; ++i) {
            std::string before, after;
            was.VisitEntity(i, [&](const auto& e) { before = withoutPositions(e); });
            now.VisitEntity(i, [&](const auto& e) { after = withoutPositions(e); });
            EXPECT_EQ(after, before) << "entity " << i;
        }
        if (HasFailure())
            break;
    }
}

// ---------------------------------------------------------------------------
// Transforms: the cases that the properties rest on

TEST(GeometryTransform, CirclesBecomeEllipticArcsUnderTwoScales)
{
    struct Case {
        TJwwMatrix m;
        std::u16string first, second;
    };
    // The longer half-axis becomes the radius. A circle of radius 2 under scales 2 and 1 has
    // half-axes 4 and 2, so radius 4, flattening 0.5 and no turn; under 1 and 2 the longer one
    // stands upright, so the turn is 90.
    for (const Case& c : {Case{TJwwMatrix::Scale(2, 1), u"ci 0 0 4 0 360 0.5 0", u"ci 20 0 2 0 360 0.5 0"},
                          Case{TJwwMatrix::Scale(1, 2), u"ci 0 0 4 0 360 0.5 90", u"ci 10 0 2 0 360 0.5 90"}}) {
        TJGdata d;
        d.A_Line(0, 0, 1, 0);
        d.A_Circle(0, 0, 2);
        d.A_Arc(5, 5, 1, 0, 90, 1, 0);
        d.A_Circle(10, 0, 1);
        const TJwwTransformReport report = TransformEntities(d, c.m);
        EXPECT_EQ(report.CirclesToArcs, 2);
        EXPECT_EQ(d.EntCircN, 0);
        ASSERT_EQ(d.EntArcN, 3);
        // Pairs of kind and index. The arc drawn third keeps index 0, and the two circles follow
        // it in the list as arcs 1 and 2, while the order of drawing stays as it was.
        const std::vector<std::pair<int, int>> order{{1, 0}, {3, 1}, {3, 0}, {3, 2}};
        ASSERT_EQ(d.Order().size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(d.Order()[i].yn, order[i].first) << i;
            EXPECT_EQ(d.Order()[i].no, order[i].second) << i;
        }
        d.S_Init();
        d.S_EntAll();
        const std::vector<std::u16string> lines = outputLines(d);
        const auto first = std::find(lines.begin(), lines.end(), c.first);
        ASSERT_NE(first, lines.end()) << testing_support::Utf8(c.first);
        // The search goes on from the first command, so the second circle must also be written
        // after the first.
        EXPECT_NE(std::find(first, lines.end(), c.second), lines.end()) << testing_support::Utf8(c.second);
    }

    // One scale keeps a circle a circle.
    TJGdata d;
    d.A_Circle(1, 1, 2);
    const TJwwTransformReport report = TransformEntities(d, TJwwMatrix::Scale(3, {1, 1}));
    EXPECT_EQ(report.CirclesToArcs, 0);
    ASSERT_EQ(d.EntCircN, 1);
    EXPECT_EQ(d.Circles()[0].cr, 6);
    TJwwEntCircle circle = d.Circles()[0];
    EXPECT_FALSE(TransformEntity(circle, TJwwMatrix::Scale(2, 3)));
    // TransformEntity cannot turn a circle into another type of record, so it refuses two scales
    // and leaves the circle whole for the caller to convert.
    EXPECT_EQ(bits(circle), bits(d.Circles()[0])) << "a refused circle changed";
}

TEST(GeometryTransform, TextsTakeTheirSizesAndReadForwards)
{
    TJGdata d;
    d.Mojisyu[3] = TextStyle{4, 5, 1, 6};
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Text(0, 0, 0, 1, 0, u"寸法"); // 4 + 1 + 4 = 9 wide, 5 high
    const TJwwEntText styled = d.Texts()[0];
    ASSERT_EQ(styled.cn, 3);
    ASSERT_EQ(styled.att.Col, 6);

    struct Case {
        const char* what;
        TJwwMatrix m;
        TJwwTransformOptions o;
        int cn;
        double mw, mh, md;
        P origin, dir;
    };
    TJwwTransformOptions keep, upright;
    keep.KeepTextSize = true;
    upright.UprightTexts = true;
    // The text starts as a box from (0, 0) to (9, 5). A half turn sends that to (-9, -5) up to (0,
    // 0), and read upright it starts at the lower left, (-9, -5). The mirror at 45 degrees swaps x
    // and y, giving a box 5 wide and 9 high; read upwards its height lies to the left, so it
    // starts at (5, 0).
    for (const Case& c : {
             Case{"scale", TJwwMatrix::Scale(2), {}, 0, 8, 10, 2, {0, 0}, {1, 0}},
             Case{"scale, size kept", TJwwMatrix::Scale(2, {1, 1}), keep, 3, 4, 5, 1, {-1, -1}, {1, 0}},
             Case{"two scales along the text", TJwwMatrix::Scale(2, 3), {}, 0, 8, 15, 2, {0, 0}, {1, 0}},
             Case{"quarter turn", TJwwMatrix::Rotate(90), {}, 3, 4, 5, 1, {0, 0}, {0, 1}},
             Case{"half turn", TJwwMatrix::Rotate(180), {}, 3, 4, 5, 1, {0, 0}, {-1, 0}},
             Case{"half turn, upright", TJwwMatrix::Rotate(180), upright, 3, 4, 5, 1, {-9, -5}, {1, 0}},
             Case{"left and right swap", TJwwMatrix::Mirror(90), {}, 3, 4, 5, 1, {-9, 0}, {1, 0}},
             Case{"up and down swap", TJwwMatrix::Mirror(0), {}, 3, 4, 5, 1, {0, -5}, {1, 0}},
             Case{"mirror across the text", TJwwMatrix::Mirror(45), {}, 3, 4, 5, 1, {5, 0}, {0, 1}},
         }) {
        TJwwEntText t = styled;
        TransformEntity(t, c.m, 1, c.o);
        EXPECT_EQ(t.cn, c.cn) << c.what;
        // The colour came from style 3 and stays even where the text leaves the style because its
        // sizes changed.
        EXPECT_EQ(t.att.Col, 6) << c.what;
        EXPECT_EQ(t.mw, c.mw) << c.what;
        EXPECT_EQ(t.mh, c.mh) << c.what;
        EXPECT_EQ(t.md, c.md) << c.what;
        EXPECT_EQ((P{t.x1, t.y1}), c.origin) << c.what;
        EXPECT_EQ((P{t.x2, t.y2}), c.dir) << c.what;
    }

    // A text without a direction has nothing to turn: its start point moves.
    TJwwEntText none = text(u"x", 2, 2, 0, {1, 1}, {0, 0});
    // The start point (1, 1) turns to (-1, 1) about the origin; the zero direction must stay zero
    // and not become NaN by being normalised.
    TransformEntity(none, TJwwMatrix::Rotate(90), 1);
    EXPECT_EQ((P{none.x1, none.y1}), (P{-1, 1}));
    EXPECT_EQ((P{none.x2, none.y2}), (P{0, 0}));
    EXPECT_EQ(none.mw, 2);
}

TEST(GeometryTransform, DimensionsReadForwardsAndTakeTheirNewLength)
{
    TJGdata d;
    d.A_Mjs(0, 2, 3, 0, 1, 0);
    d.A_Dim(0, 0, 30, 40, 10, 10, 1, 0, u"");
    d.A_Dim(0, 0, 30, 40, 10, 10, 1, 0, u"寸法");
    ASSERT_EQ(d.Dims()[0].txt.st, u"50");

    TJwwTransformOptions asTurned;
    asTurned.UprightDims = false;
    for (const TJwwTransformOptions& o : {TJwwTransformOptions{}, asTurned}) {
        TJwwEntDim e = d.Dims()[1];
        TransformEntity(e, TJwwMatrix::Rotate(180, {10, 10}), 1, o);
        // "寸法" is 4 wide and 3 high.
        EXPECT_EQ((P{e.txt.x2, e.txt.y2}), (o.UprightDims ? P{1, 0} : P{-1, 0}));
        // The box from (10, 10) to (14, 13) turned about its start covers (6, 7) to (10, 10). Read
        // upright the text starts at (6, 7), otherwise at the pivot, reading to the left.
        EXPECT_EQ((P{e.txt.x1, e.txt.y1}), (o.UprightDims ? P{6, 7} : P{10, 10}));
        EXPECT_EQ(e.txt.st, u"寸法");
    }
    // A text that read backwards already was written so: a move leaves it.
    TJwwEntDim backwards = d.Dims()[1];
    backwards.txt.x2 = -1;
    // The options are left at their defaults here, with dimensions read upright, and still the
    // text is not turned: the option acts when a transform is what made it read backwards.
    TransformEntity(backwards, TJwwMatrix::Move(5, 0), 1);
    EXPECT_EQ((P{backwards.txt.x2, backwards.txt.y2}), (P{-1, 0}));
    EXPECT_EQ((P{backwards.txt.x1, backwards.txt.y1}), (P{15, 10}));

    TransformEntities(d, TJwwMatrix::Scale(2));
    EXPECT_EQ(d.Dims()[0].txt.st, u"100");
    EXPECT_EQ(d.Dims()[1].txt.st, u"寸法");
    // The end point is (60, 80) after the first scale, and the second brings its y to 80 * 0.3125
    // = 25. The length is then 65, as 3600 + 625 is 4225.
    TransformEntities(d, TJwwMatrix::Scale(1, 0.3125)); // (60, 25)
    EXPECT_EQ(d.Dims()[0].txt.st, u"65");
}

TEST(GeometryTransform, MarksKeepTheirSizeAndBlocksAreCounted)
{
    struct Case {
        TJwwMatrix m;
        double ang;
        int kept;
    };
    // The angle of 30 follows the image of its direction and comes out between 0 and 360: -15 is
    // written as 345, and -30 as 330. Scales 1 and 3 triple the tangent, from 1 / sqrt(3) to
    // sqrt(3), which is 60 degrees.
    for (const Case& c :
         {Case{TJwwMatrix::Rotate(90), 120, 0}, Case{TJwwMatrix::Rotate(-45), 345, 0},
          Case{TJwwMatrix::Scale(2), 30, 1}, Case{TJwwMatrix::Mirror(0), 330, 1}, Case{TJwwMatrix::Mirror(90), 150, 1},
          Case{TJwwMatrix::Scale(1, -1), 330, 1}, Case{TJwwMatrix::Scale(1, 3), 60, 1}}) {
        TJGdata d;
        d.A_Mark(2, 0, 1.5, 30, 3);
        Access::AddEntNo(d, static_cast<int>(K::Blk), d.EntBlkN);
        TJwwEntBlk& b = jww::AppendElement(d.EntBlk, d.EntBlkN);
        b.px = 1;
        const TJwwTransformReport report = TransformEntities(d, c.m);
        EXPECT_EQ(d.Marks()[0].ang, c.ang) << show(c.m);
        EXPECT_EQ(d.Marks()[0].bai, 1.5);
        EXPECT_EQ((P{d.Marks()[0].px, d.Marks()[0].py}), c.m.Apply({2, 0}));
        // A mark counts as kept when the transform would have changed its symbol beyond a turn.
        // Its place and angle are still brought up to date; its size factor stays at 1.5.
        EXPECT_EQ(report.MarksKept, c.kept) << show(c.m);
        EXPECT_EQ((P{d.Blocks()[0].px, d.Blocks()[0].py}), c.m.Apply({1, 0}));
        EXPECT_EQ(report.BlocksLeftOut, 1);
        EXPECT_EQ(report.Transformed, 2);
    }
}
