/// @file
/// JwwGeometry: how the library reads the geometry of every entity kind, and
/// transforms that move, rotate, mirror and scale entities exactly.
///
/// The reading, stated once and used by every part of the library and its
/// tools:
///
/// - Angles are degrees, counter-clockwise, as the host writes them.
/// - An arc, or a circular solid, lies on a circle of radius `cr` about
///   (`cx`, `cy`) that is flattened by `he` across its axis and then turned
///   by `ka`: the point of angle t is centre + R(ka) · (cr cos t, he · cr sin t),
///   R(ka) the rotation by ka. So `sa`, `ea` and `da` are angles on the
///   circle before it is flattened, measured from the tilt `ka`. An arc runs
///   counter-clockwise from `sa` to `ea` (ArcSweep); a circular solid from
///   `sa` over `da` (counter-clockwise when `da` is positive). A circle is
///   the arc 0..360 with `he` 1 and `ka` 0.
/// - A text's box: its width is the sum over its characters of `mw`/2 for a
///   half-width character (IsHankaku: printable ASCII and half-width katakana)
///   and `mw` for any other (a surrogate pair is one character), plus `md`
///   between two characters; its height is `mh`. Both are sizes on paper, so
///   in the drawing they are times the scale of the text's layer group
///   (TJGdata::LGrpScale), unless the coordinates are in paper units
///   (TJGdata::Zusun). The box is laid from the start point (`x1`, `y1`)
///   along the direction (`x2`, `y2`), its height to the left of that
///   direction: (`x1`, `y1`) is the lower left corner of a text that reads
///   from left to right.
///
/// Transforms are 2 × 3 affine matrices (TJwwMatrix), as SVG's
/// `matrix(a b c d e f)`. Applying one to an entity moves every point of the
/// entity to where the matrix sends it, whatever record that takes: a circle
/// scaled by two different factors becomes an elliptic arc. What a record
/// cannot hold is said (TJwwTransformReport), not silently approximated.
///
/// Nothing here throws or prints.
#pragma once

#include "JwwGaibu.h"

#include <array>
#include <optional>

/// A point or a vector of the drawing, mm.
struct TJwwPoint {
    double x = 0; ///< x coordinate.
    double y = 0; ///< y coordinate.
    /// Exact comparison of both coordinates.
    friend bool operator==(const TJwwPoint&, const TJwwPoint&) = default;
};

/// The point of angle `t` (degrees) on the curve of an arc or circular solid
/// of centre (`cx`, `cy`), radius `cr`, flattening `he` and tilt `ka`:
/// centre + R(ka) · (cr cos t, he · cr sin t).
TJwwPoint ArcPoint(double cx, double cy, double cr, double he, double ka, double t);
/// The point of angle `t` on an arc (TJwwEntArc).
TJwwPoint ArcPoint(const TJwwEntArc& a, double t);
/// The point of angle `t` on the outer curve of a circular solid of the "sc"
/// or "se" form.
TJwwPoint ArcPoint(const TJwwEntSldC& s, double t);
/// The point of angle `t` on the outer curve of a ring solid ("so", "sg");
/// the inner curve is the same with `ri` for `cr`.
TJwwPoint ArcPoint(const TJwwEntSldD& s, double t);
/// The angle that an arc spans counter-clockwise from `sa` to `ea`, in
/// (0, 360]: `ea` - `sa` brought into that range, so equal angles (or
/// angles a whole turn apart) make a whole turn.
double ArcSweep(double sa, double ea);

/// The factor from sizes on paper to the drawing for the texts of layer
/// group `lgrp`: 1 when TJGdata::Zusun is set (coordinates in paper units),
/// else the group's scale TJGdata::LGrpScale; 1 for a group outside 0..15 or
/// a scale that is not a positive number.
double TextScale(const TJGdata& d, int lgrp);
/// A text's width on paper, mm: `mw`/2 for each half-width character, `mw`
/// for each other, `md` between two characters.
double TextWidth(const TJwwEntText& t);

/// A text's box in the drawing: a rectangle from the start point along the
/// text's direction, its height to the left.
struct TJwwTextBox {
    TJwwPoint Origin; ///< The start point (`x1`, `y1`).
    /// The unit vector of the text's direction; (1, 0) when the text's
    /// (`x2`, `y2`) is (0, 0) or not finite.
    TJwwPoint Dir{1, 0};
    double Width = 0;  ///< Along Dir, in drawing units (TextWidth times the scale).
    double Height = 0; ///< Across, to the left of Dir, in drawing units (`mh` times the scale).
    /// The four corners in order: the start point, the end of the baseline,
    /// the top of the end, the top of the start (counter-clockwise).
    std::array<TJwwPoint, 4> Corners() const;
};
/// The box of a text whose sizes are on paper and count `scale` times in
/// the drawing.
TJwwTextBox TextBox(const TJwwEntText& t, double scale);
/// The box of a text of the drawing `d`: the scale of its layer group
/// (TextScale). For a dimension's text pass TJwwEntDim::txt.
TJwwTextBox TextBox(const TJGdata& d, const TJwwEntText& t);

/// An affine transform of the plane: x' = a x + c y + e, y' = b x + d y + f,
/// the matrix of SVG's `matrix(a b c d e f)`. The named constructors give
/// the commonest ones exactly (a rotation by 90° has entries 0 and ±1);
/// Then composes them in the order they are meant.
struct TJwwMatrix {
    double a = 1; ///< x' from x.
    double b = 0; ///< y' from x.
    double c = 0; ///< x' from y.
    double d = 1; ///< y' from y.
    double e = 0; ///< Translation in x.
    double f = 0; ///< Translation in y.

    /// The identity: every point stays.
    static TJwwMatrix Identity();
    /// A move by (`dx`, `dy`).
    static TJwwMatrix Move(double dx, double dy);
    /// A rotation by `deg` degrees counter-clockwise about `about`.
    static TJwwMatrix Rotate(double deg, TJwwPoint about = {});
    /// A mirror about the line through `about` at `deg` degrees from the x
    /// axis: 0 swaps up and down, 90 left and right.
    static TJwwMatrix Mirror(double deg, TJwwPoint about = {});
    /// A scale by `s` about `about` (every distance from it times `s`).
    static TJwwMatrix Scale(double s, TJwwPoint about = {});
    /// A scale by `sx` along x and `sy` along y about `about`.
    static TJwwMatrix Scale(double sx, double sy, TJwwPoint about = {});

    /// This transform, then `next`: Move(1, 0).Then(Rotate(90)) moves first.
    TJwwMatrix Then(const TJwwMatrix& next) const;
    /// The transform that undoes this one; empty when there is none (the
    /// determinant is 0 or not finite).
    std::optional<TJwwMatrix> Inverse() const;
    /// a d - b c: negative for a transform that mirrors.
    double Det() const { return a * d - b * c; }
    /// Where the point `p` goes. A coordinate that is only rounding noise
    /// away from 0 (below what the sum's own rounding can tell apart) is 0.
    TJwwPoint Apply(TJwwPoint p) const;
    /// Where the vector `v` goes: the linear part, without the translation.
    TJwwPoint ApplyVector(TJwwPoint v) const;
    /// Exact comparison of the six entries.
    friend bool operator==(const TJwwMatrix&, const TJwwMatrix&) = default;
};

/// What TransformEntities and TransformEntity do beyond the geometry.
struct TJwwTransformOptions {
    /// Keep the texts' sizes (`mw`, `mh`, `md`, and a style 1..10) as they
    /// are; by default they are scaled with the drawing.
    bool KeepTextSize = false;
    /// After a rotation, turn every text that read forwards and would read
    /// backwards or downwards by half a turn within its box, so that it
    /// reads from left to right (or upwards, when it stands upright). A text
    /// that read backwards already is left so. A mirrored text always
    /// reads forwards: it cannot be written mirrored.
    bool UprightTexts = false;
    /// The same for the texts of dimensions; on by default, so that a
    /// dimension turned by 180° does not read upside down.
    bool UprightDims = true;
};

/// What TransformEntities did.
struct TJwwTransformReport {
    /// Entities transformed: every stored one, blocks included.
    int Transformed = 0;
    /// Block insertions among them: their insertion point moved in the
    /// model, but no command writes a block, so TJGdata::S_EntAll leaves
    /// them out.
    int BlocksLeftOut = 0;
    /// Circles that a transform with two different scales turned into
    /// elliptic arcs: they moved from TJGdata::EntCirc to the end of
    /// TJGdata::EntArc, and their drawing-order entries say kind 3 now.
    int CirclesToArcs = 0;
    /// Texts and dimension texts whose box a shear or two different scales
    /// turned into a parallelogram that is no rectangle: each is laid in the
    /// rectangle on the same base with the same area. (A box whose sides lie
    /// along the two scales stays a rectangle and is not counted.)
    int TextsFitted = 0;
    /// Marks whose symbol a scale, a mirror or a shear would resize or
    /// distort (every transform but a move and a turn): a mark keeps its
    /// size and shape, so only its position and angle follow.
    int MarksKept = 0;
    /// False when memory ran out while circles became arcs: they were then
    /// left as they were, untransformed.
    bool Complete = true;
};

/// Transforms every stored entity of `d`, read or appended, so that
/// TJGdata::S_EntAll or TJGdata::S_EntAllp then writes the transformed
/// selection. The result holds the same kinds of record as the reader makes
/// (a circle becomes an arc only under two different scales). The header,
/// the selection area, the indicated points and the output buffer are left
/// as they are.
TJwwTransformReport TransformEntities(TJGdata& d, const TJwwMatrix& m, const TJwwTransformOptions& o = {});

/// A line: its two points (a dimension's line the same).
void TransformEntity(TJwwEntLine& e, const TJwwMatrix& m);
/// A point: its position.
void TransformEntity(TJwwEntPnt& e, const TJwwMatrix& m);
/// A mark: its position and the angle of its symbol; its size stays.
void TransformEntity(TJwwEntMark& e, const TJwwMatrix& m);
/// A block insertion: its insertion point (no command writes it back).
void TransformEntity(TJwwEntBlk& e, const TJwwMatrix& m);
/// A two-point solid: both points.
void TransformEntity(TJwwEntSld2& e, const TJwwMatrix& m);
/// A three-point solid: its corners.
void TransformEntity(TJwwEntSld3& e, const TJwwMatrix& m);
/// A four-point solid: its corners.
void TransformEntity(TJwwEntSld4& e, const TJwwMatrix& m);
/// A circle, when `m` keeps circles circles (no shear, one scale): centre
/// and radius; true. Otherwise false and the circle is left as it is:
/// transform CircleAsArc(e) instead.
bool TransformEntity(TJwwEntCircle& e, const TJwwMatrix& m);
/// An arc: centre, radius, `he`, `ka` and the angles, so that every point of
/// the curve goes where `m` sends it. A mirror reverses the direction in
/// which the angles run, so start and end change places.
void TransformEntity(TJwwEntArc& e, const TJwwMatrix& m);
/// A circular solid of the "sc" or "se" form, as an arc, `sa` and `da`.
void TransformEntity(TJwwEntSldC& e, const TJwwMatrix& m);
/// A ring solid ("so", "sg"), as an arc; the inner curve stays concentric
/// with the outer one.
void TransformEntity(TJwwEntSldD& e, const TJwwMatrix& m);
/// A text whose sizes count `scale` times in the drawing (TextScale): start
/// point, direction and sizes as TJwwTransformOptions says; a text of style
/// 1..10 whose sizes change becomes free size (`cn` 0) in its style's
/// colour. A mirrored text is laid in the mirrored box reading forwards.
void TransformEntity(TJwwEntText& e, const TJwwMatrix& m, double scale, const TJwwTransformOptions& o = {});
/// A dimension: its line, and its text as a text (upright unless
/// TJwwTransformOptions::UprightDims is false). A text that is the line's
/// measured length, as TJGdata::A_Dim makes it, becomes the new length,
/// with the middle of the text where the old one had it.
void TransformEntity(TJwwEntDim& e, const TJwwMatrix& m, double scale, const TJwwTransformOptions& o = {});
/// A circle as the arc 0..360 with `he` 1 and `ka` 0, the same attributes.
TJwwEntArc CircleAsArc(const TJwwEntCircle& c);
