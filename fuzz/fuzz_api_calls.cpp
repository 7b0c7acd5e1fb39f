// Sequences of builder and writer calls decoded from the input, then both
// re-emissions; the model's invariants must hold throughout. A matrix taken
// from the input transforms the model, in the sequence and at its end, and
// its inverse must give the geometry back.
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/JwwGeometry.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns one fuzzer input into a run of calls on a single TJGdata. The entry point draws two flags,
// then loops: one draw selects a call, the helpers draw its arguments from the same provider, and
// the counters are checked before the next call. State carries over from call to call, so later
// ones meet whatever attributes and entities earlier ones left. A failed check aborts, which
// libFuzzer reports as a crash for that input.
double number(FuzzedDataProvider& in)
{
    // Half steps from -10 to 10 make equal coordinates likely; the other ranges give huge finite
    // values, offsets within 3e-10 of zero, and 0 to 1e6. NaN and infinity are never produced.
    // Once the input is used up, case 0 is taken and gives -20 / 2.0 = -10.
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.ConsumeIntegralInRange(-20, 20) / 2.0;
    case 1:
        return in.ConsumeFloatingPoint<double>();
    case 2:
        return in.ConsumeIntegralInRange(-3, 3) * 1e-10;
    default:
        return in.ConsumeProbability<double>() * 1e6;
    }
}

int integer(FuzzedDataProvider& in)
{
    // Small values hit plausible codes and their edges; the full range tries extremes. With no
    // input left the bool is false and the result is INT_MIN.
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 120) : in.ConsumeIntegral<int>();
}

std::u16string text(FuzzedDataProvider& in)
{
    std::u16string s;
    const auto n = in.ConsumeIntegralInRange(0, 6);
    // Units are unfiltered, so zeros, control characters and lone surrogates occur.
    for (int i = 0; i < n; ++i)
        s.push_back(in.ConsumeIntegral<char16_t>());
    return s;
}

void checkInvariants(const TJGdata& d)
{
    const int sum = d.EntLineN + d.EntCircN + d.EntArcN + d.EntTextN + d.EntPntN + d.EntMarkN + d.EntDimN + d.EntBlkN +
                    d.EntSld2N + d.EntSld3N + d.EntSld4N + d.EntSldCN + d.EntSldEN + d.EntSldON + d.EntSldGN;
    // The lists may be longer than their counts, since storage can grow ahead of use; only a count
    // beyond its list is an error.
    if (sum != d.EntN || d.EntN > static_cast<int>(d.EntNo.size()) || d.t_MemN > static_cast<int>(d.t_Mem.size()))
        std::abort();
}

// The named transforms, their compositions, and any six numbers.
TJwwMatrix matrix(FuzzedDataProvider& in)
{
    const TJwwPoint about{number(in), number(in)};
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return TJwwMatrix::Rotate(number(in), about);
    case 1:
        return TJwwMatrix::Mirror(number(in), about);
    case 2: {
        const double sx = number(in);
        return TJwwMatrix::Scale(sx, number(in), about);
    }
    case 3: {
        const double deg = number(in);
        return TJwwMatrix::Rotate(deg, about).Then(TJwwMatrix::Scale(number(in)));
    }
    case 4:
        return TJwwMatrix::Move(about.x, about.y).Then(TJwwMatrix::Mirror(number(in)));
    default:
        return {about.x, about.y, number(in), number(in), number(in), number(in)};
    }
}

// A curve centre + R(ka) · (cr cos t, he · cr sin t) from sa over sweep.
struct Curve {
    double cx = 0, cy = 0, cr = 0, he = 1, ka = 0, sa = 0, sweep = 0;

    TJwwPoint At(double part) const { return ArcPoint(cx, cy, cr, he, ka, sa + part * sweep); }
    double Size() const { return std::fabs(cr) * std::fmax(1.0, std::fabs(he)); }
    std::array<double, 3> Shape() const
    {
        const double k = ka * (3.14159265358979323846 / 180), c = std::cos(k), s = std::sin(k);
        const double r2 = cr * cr, h2 = he * he;
        return {r2 * (c * c + h2 * s * s), r2 * (1 - h2) * c * s, r2 * (s * s + h2 * c * c)};
    }
};

// The round trip of the model's geometry through a matrix and its inverse.
// It must come back within rounding where rounding is all that can be
// lost: a matrix whose entries lie in the ordinary range of a drawing and
// whose condition number is moderate (an almost singular matrix gives its
// inverse only to a few digits), and entities whose numbers are finite and
// not huge (an angle of 1e300 degrees has no digits left for a turn). The
// curves are compared point by point, at the start, middle and end of
// their angles, not field by field: a circle, or a curve flattened by 0,
// has no one tilt or start angle, and a curve flattened by more than 1
// comes back as the same curve read along its other axis. A whole turn
// has no start point either: it must come back a whole turn of the same
// ellipse.
class RoundTrip {
  public:
    // Empty when the round trip cannot be asked for.
    static std::optional<RoundTrip> Of(const TJwwMatrix& m)
    {
        const std::optional<TJwwMatrix> inverse = m.Inverse();
        if (!inverse)
            return std::nullopt;
        for (const double v : {m.a, m.b, m.c, m.d})
            if (!(std::fabs(v) <= 1e8))
                return std::nullopt;
        if (!(std::fabs(m.e) <= kLarge && std::fabs(m.f) <= kLarge))
            return std::nullopt;
        // The singular values of the linear part.
        const double q = std::hypot((m.a + m.d) / 2, (m.b - m.c) / 2);
        const double r = std::hypot((m.a - m.d) / 2, (m.b + m.c) / 2);
        const double s1 = q + r, s2 = std::fabs(q - r);
        if (!(s2 >= 1e-8 && s1 / s2 <= 1e6))
            return std::nullopt;
        RoundTrip t;
        t.inverse_ = *inverse;
        t.condition_ = s1 / s2;
        t.tolerance_ = 1e3 * std::numeric_limits<double>::epsilon() * t.condition_;
        t.reach_ = std::hypot(m.e, m.f) / s2;
        return t;
    }

    const TJwwMatrix& Inverse() const { return inverse_; }

    // Angles that still have digits for a turn.
    static bool PlainAngles(std::initializer_list<double> values)
    {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::fabs(v) <= kPlainAngle; });
    }

    // Whether got is want within the tolerance for a shape of the given
    // size about want; true when want is too large to tell.
    bool Near(double gx, double gy, double wx, double wy, double size = 0) const
    {
        if (!Ordinary({wx, wy, size}))
            return true;
        const double allowed =
            tolerance_ * (std::hypot(wx, wy) + size + reach_) + kWholeSlack * condition_ * size + 1e-290;
        return std::hypot(gx - wx, gy - wy) <= allowed;
    }
    void Point(double gx, double gy, double wx, double wy, double size = 0) const
    {
        if (!Near(gx, gy, wx, wy, size))
            std::abort();
    }

    // Angles compared modulo a whole turn.
    void Angle(double got, double want) const
    {
        if (!PlainAngles({want}))
            return;
        const double apart = std::remainder(got - want, 360.0);
        if (!(std::fabs(apart) <= 3 * kWhole * (720 + std::fabs(want)) * condition_ + tolerance_ * 60))
            std::abort();
    }

    // The points at the start, the middle and the end; the ends may change
    // places (a negative he runs the curve clockwise, which comes back as a
    // positive he and the angles the other way).
    void SameCurve(const Curve& got, const Curve& want) const
    {
        if (!Ordinary({want.cr, want.he}) || !PlainAngles({want.ka, want.sa, want.sweep}))
            return;
        Point(got.cx, got.cy, want.cx, want.cy);
        const double size = want.Size();
        const TJwwPoint g0 = got.At(0), g1 = got.At(0.5), g2 = got.At(1);
        const TJwwPoint w0 = want.At(0), w1 = want.At(0.5), w2 = want.At(1);
        Point(g1.x, g1.y, w1.x, w1.y, size);
        const bool ends = Near(g0.x, g0.y, w0.x, w0.y, size) && Near(g2.x, g2.y, w2.x, w2.y, size);
        if (!ends && !(Near(g0.x, g0.y, w2.x, w2.y, size) && Near(g2.x, g2.y, w0.x, w0.y, size)))
            std::abort();
    }

    // A whole turn, where no point is the start: the same centre and the
    // same ellipse, K Kᵀ for the curve's matrix K = R(ka) · diag(cr, he cr).
    void SameWholeCurve(const Curve& got, const Curve& want) const
    {
        if (!Ordinary({want.cr, want.he}) || !PlainAngles({want.ka}))
            return;
        if (!(got.sweep >= 360 - 1e-9))
            std::abort();
        Point(got.cx, got.cy, want.cx, want.cy);
        const std::array<double, 3> g = got.Shape(), w = want.Shape();
        const double size = want.Size();
        if (size == 0)
            return;
        for (std::size_t i = 0; i < g.size(); ++i)
            Point(g[i] / (size * size), 0, w[i] / (size * size), 0, 2);
    }

    static bool Ordinary(std::initializer_list<double> values)
    {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::fabs(v) <= kLarge; });
    }

  private:
    static constexpr double kLarge = 1e12;
    static constexpr double kPlainAngle = 1e4;
    // An angle within 1e-11 of its size from a whole degree is made that
    // degree; a round trip does it up to three times, to angles of up to a
    // turn more than they were: what that moves a curve's point, per unit of
    // its size. The inverse takes it back times the condition number: a
    // matrix that squeezes one axis makes a small turn after it a large one
    // before.
    static constexpr double kWhole = 1e-11;
    static constexpr double kWholeSlack = 3 * kWhole * (720 + 2 * kPlainAngle) * (3.14159265358979323846 / 180);

    TJwwMatrix inverse_;
    double condition_ = 1;
    double tolerance_ = 0;
    double reach_ = 0;
};

// The entities as they were before the round trip.
struct Snapshot {
    explicit Snapshot(const TJGdata& d)
        : order(d.Order().begin(), d.Order().end()), lines(d.Lines().begin(), d.Lines().end()),
          circles(d.Circles().begin(), d.Circles().end()), arcs(d.Arcs().begin(), d.Arcs().end()),
          points(d.Points().begin(), d.Points().end()), marks(d.Marks().begin(), d.Marks().end()),
          dims(d.Dims().begin(), d.Dims().end()), solids2(d.Solids2().begin(), d.Solids2().end()),
          solids3(d.Solids3().begin(), d.Solids3().end()), solids4(d.Solids4().begin(), d.Solids4().end()),
          solidsC(d.SolidsC().begin(), d.SolidsC().end()), solidsE(d.SolidsE().begin(), d.SolidsE().end()),
          solidsO(d.SolidsO().begin(), d.SolidsO().end()), solidsG(d.SolidsG().begin(), d.SolidsG().end())
    {
    }
    std::vector<TJwwEntNo> order;
    std::vector<TJwwEntLine> lines;
    std::vector<TJwwEntCircle> circles;
    std::vector<TJwwEntArc> arcs;
    std::vector<TJwwEntPnt> points;
    std::vector<TJwwEntMark> marks;
    std::vector<TJwwEntDim> dims;
    std::vector<TJwwEntSld2> solids2;
    std::vector<TJwwEntSld3> solids3;
    std::vector<TJwwEntSld4> solids4;
    std::vector<TJwwEntSldC> solidsC, solidsE;
    std::vector<TJwwEntSldD> solidsO, solidsG;
};

void sameLine(const RoundTrip& t, const TJwwEntLine& g, const TJwwEntLine& w)
{
    t.Point(g.x1, g.y1, w.x1, w.y1);
    t.Point(g.x2, g.y2, w.x2, w.y2);
}

Curve curveOf(const TJwwEntArc& a)
{
    return {a.cx, a.cy, a.cr, a.he, a.ka, a.sa, ArcSweep(a.sa, a.ea)};
}

void sameArc(const RoundTrip& t, const TJwwEntArc& g, const TJwwEntArc& w)
{
    if (!RoundTrip::PlainAngles({w.sa, w.ea}))
        return;
    const Curve want = curveOf(w);
    if (want.sweep == 360)
        t.SameWholeCurve(curveOf(g), want);
    else if (want.sweep >= 1e-6 && want.sweep <= 360 - 1e-6) // else rounding decides between nothing and a turn
        t.SameCurve(curveOf(g), want);
}

template <typename Solid> void sameSolid(const RoundTrip& t, const Solid& g, const Solid& w)
{
    t.SameCurve({g.cx, g.cy, g.cr, g.he, g.ka, g.sa, g.da}, {w.cx, w.cy, w.cr, w.he, w.ka, w.sa, w.da});
    // The inner radius follows the outer one's scale, which must be finite.
    if constexpr (requires { g.ri; })
        if (RoundTrip::Ordinary({w.cr}))
            t.SameCurve({g.cx, g.cy, g.ri, g.he, g.ka, g.sa, g.da}, {w.cx, w.cy, w.ri, w.he, w.ka, w.sa, w.da});
}

// Walks the drawing order: each entity is compared with what it was, in
// the record it has now (a circle may have become an elliptic arc). Texts
// are left out: a box that a shear made a parallelogram is fitted into a
// rectangle, which no inverse undoes.
void checkRoundTrip(const TJGdata& d, const Snapshot& was, const RoundTrip& t)
{
    const auto order = d.Order();
    if (order.size() != was.order.size())
        std::abort();
    const auto at = [](const auto& list, int no) { return &list[static_cast<std::size_t>(no)]; };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TJwwEntNo now = order[i], then = was.order[i];
        if (now.yn != then.yn) {
            const bool circleToArc =
                then.yn == static_cast<int>(TJwwEntKind::Circ) && now.yn == static_cast<int>(TJwwEntKind::Arc);
            if (!circleToArc)
                std::abort();
            sameArc(t, *at(d.EntArc, now.no), CircleAsArc(*at(was.circles, then.no)));
            continue;
        }
        switch (static_cast<TJwwEntKind>(now.yn)) {
        case TJwwEntKind::Line:
            sameLine(t, *at(d.EntLine, now.no), *at(was.lines, then.no));
            break;
        case TJwwEntKind::Circ: {
            const TJwwEntCircle &g = *at(d.EntCirc, now.no), &w = *at(was.circles, then.no);
            t.Point(g.cx, g.cy, w.cx, w.cy);
            t.Point(g.cr, 0, w.cr, 0, std::fabs(w.cr));
            break;
        }
        case TJwwEntKind::Arc:
            sameArc(t, *at(d.EntArc, now.no), *at(was.arcs, then.no));
            break;
        case TJwwEntKind::Pnt: {
            const TJwwEntPnt &g = *at(d.EntPnt, now.no), &w = *at(was.points, then.no);
            t.Point(g.px, g.py, w.px, w.py);
            break;
        }
        case TJwwEntKind::Mark: {
            const TJwwEntMark &g = *at(d.EntMark, now.no), &w = *at(was.marks, then.no);
            t.Point(g.px, g.py, w.px, w.py);
            t.Angle(g.ang, w.ang);
            break;
        }
        case TJwwEntKind::Dim:
            sameLine(t, at(d.EntDim, now.no)->lin, at(was.dims, then.no)->lin);
            break;
        case TJwwEntKind::Sld2: {
            const TJwwEntSld2 &g = *at(d.EntSld2, now.no), &w = *at(was.solids2, then.no);
            t.Point(g.x1, g.y1, w.x1, w.y1);
            t.Point(g.x2, g.y2, w.x2, w.y2);
            break;
        }
        case TJwwEntKind::Sld3: {
            const TJwwEntSld3 &g = *at(d.EntSld3, now.no), &w = *at(was.solids3, then.no);
            t.Point(g.x1, g.y1, w.x1, w.y1);
            t.Point(g.x2, g.y2, w.x2, w.y2);
            t.Point(g.x3, g.y3, w.x3, w.y3);
            break;
        }
        case TJwwEntKind::Sld4: {
            const TJwwEntSld4 &g = *at(d.EntSld4, now.no), &w = *at(was.solids4, then.no);
            t.Point(g.x1, g.y1, w.x1, w.y1);
            t.Point(g.x2, g.y2, w.x2, w.y2);
            t.Point(g.x3, g.y3, w.x3, w.y3);
            t.Point(g.x4, g.y4, w.x4, w.y4);
            break;
        }
        case TJwwEntKind::SldC:
            sameSolid(t, *at(d.EntSldC, now.no), *at(was.solidsC, then.no));
            break;
        case TJwwEntKind::SldE:
            sameSolid(t, *at(d.EntSldE, now.no), *at(was.solidsE, then.no));
            break;
        case TJwwEntKind::SldO:
            sameSolid(t, *at(d.EntSldO, now.no), *at(was.solidsO, then.no));
            break;
        case TJwwEntKind::SldG:
            sameSolid(t, *at(d.EntSldG, now.no), *at(was.solidsG, then.no));
            break;
        default:
            break; // texts, and blocks, which the API cannot append
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const TJwwMatrix m = matrix(in);
    TJwwTransformOptions options;
    options.KeepTextSize = in.ConsumeBool();
    options.UprightTexts = in.ConsumeBool();
    options.UprightDims = in.ConsumeBool();
    TJGdata d;
    d.WidF = in.ConsumeBool();
    d.Zusun = in.ConsumeBool();
    while (in.remaining_bytes() > 0) {
        // One call a line: the table reads better than the formatter's layout.
        // clang-format off
        switch (in.ConsumeIntegralInRange(0, 41)) {
        case 0: d.A_LGrp(integer(in)); break;
        case 1: d.A_Lay(integer(in)); break;
        case 2: d.A_Col(integer(in), integer(in)); break;
        case 3: d.A_Ltp(integer(in), integer(in)); break;
        case 4: d.A_Wid(integer(in)); break;
        case 5: d.A_Mjs(integer(in), number(in), number(in), number(in), integer(in), integer(in)); break;
        case 6: d.A_Mbs(integer(in)); break;
        case 7: d.A_Font(text(in)); break;
        case 8: d.A_PCol(integer(in), integer(in)); break;
        case 9: d.A_SCol(integer(in)); break;
        case 10: d.A_SColRGB(integer(in), integer(in), integer(in)); break;
        case 11: d.A_Attr(integer(in)); break;
        case 12: d.A_Line(number(in), number(in), number(in), number(in)); break;
        case 13: d.A_Ten(number(in), number(in)); break;
        case 14: d.A_Mark(number(in), number(in), number(in), number(in), integer(in)); break;
        case 15: d.A_Circle(number(in), number(in), number(in)); break;
        case 16: d.A_Arc(number(in), number(in), number(in), number(in), number(in), number(in), number(in)); break;
        case 17: d.A_Text(integer(in), number(in), number(in), number(in), number(in), text(in)); break;
        case 18:
            d.A_Dim(number(in), number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                    text(in));
            break;
        case 19: d.A_Solid2(number(in), number(in), number(in), number(in)); break;
        case 20: d.A_Solid3(number(in), number(in), number(in), number(in), number(in), number(in)); break;
        case 21:
            d.A_Solid4(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       number(in));
            break;
        case 22:
            d.A_SolidC(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       integer(in));
            break;
        case 23:
            d.A_SolidO(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       number(in));
            break;
        case 24: d.S_Init(); break;
        case 25: d.S_LGrp(integer(in)); d.S_Lay(integer(in)); break;
        case 26: d.S_Col(integer(in), integer(in)); d.S_Ltp(integer(in), integer(in)); break;
        case 27: d.S_Wid(integer(in)); break;
        case 28: d.S_Mjs(integer(in), number(in), number(in), number(in), integer(in), integer(in)); break;
        case 29: d.S_Font(text(in)); d.S_Mbs(integer(in)); break;
        case 30: d.S_SCol(integer(in)); d.S_SColRGB(integer(in), integer(in), integer(in)); break;
        case 31: d.S_Attr(integer(in)); break;
        case 32: d.S_Text(integer(in), number(in), number(in), number(in), number(in), text(in)); break;
        case 33:
            d.S_Dim(number(in), number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                    text(in));
            break;
        case 34:
            d.S_Solid4(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       number(in));
            break;
        case 35: d.S_PLineSet(number(in), number(in), number(in), number(in)); break;
        case 36: d.S_PLine(); break;
        case 37: d.S_PLineReset(); break;
        case 38:
            if (d.EntLineN > 0)
                d.EntLine[static_cast<std::size_t>(in.ConsumeIntegralInRange(0, d.EntLineN - 1))].CrvNo =
                    in.ConsumeIntegralInRange(-1, 1000);
            break;
        case 39: d.S_EntAll(integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in)); break;
        case 40: TransformEntities(d, m, options); break;
        default: d.S_EntAllp(integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in)); break;
        }
        // clang-format on
        checkInvariants(d);
    }
    const Snapshot before(d);
    TransformEntities(d, m, options);
    checkInvariants(d);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    checkInvariants(d);
    if (const std::optional<RoundTrip> trip = RoundTrip::Of(m)) {
        TransformEntities(d, trip->Inverse(), options);
        checkInvariants(d);
        checkRoundTrip(d, before, *trip);
    }
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    checkInvariants(d);
    return 0;
}
