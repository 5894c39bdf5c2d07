#pragma once
// Curves and planar supports of the element store in parametric form (our own analytic kernel).
// A curve is a chain of segments numbered from 1, each with a local parameter from 0 to 1, so
// that a position is a segment index and a parameter (global parameter = index + parameter): a
// line and a circle are one segment, a polynomial curve one segment per piece, a composite curve
// the segments of its members one after the other. A planar support (a plane or a planar surface)
// is o + u U + v V.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "host/kernel/distances.h"
#include "host/model/model.h"

namespace host::kernel {

inline Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec scale(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec& a);
// a / |a|; the zero vector stays zero.
Vec unit(const Vec& a);

// One segment: a straight piece from a to b, an arc of a circle (centre, unit axes, radius, angles
// in radians from the first axis), or a polynomial piece sum c[k] s^k.
struct Span {
    enum Kind { kStraight, kArc, kPolynomial } kind = kStraight;
    Vec a{}, b{};
    Vec centre{}, u{}, w{};
    double radius = 0, start = 0, end = 0;
    std::vector<Vec> coef;
    Vec point(double s) const;
    Vec derivative(double s) const;
};

struct CurveForm {
    std::vector<Span> spans;
    // Whether each end is given (a line that runs on to the model's infinity has no end there).
    bool start_given = true, end_given = true;
    int segments() const { return static_cast<int>(spans.size()); }
    // The point and the derivative at a position; the index is clamped to the segments.
    Vec point(int index, double s) const;
    Vec derivative(int index, double s) const;
};

// The pieces of a polynomial curve block (the form giwcrv keeps), each with its local parameter
// from 0 to 1; false for a damaged block.
bool polynomial_spans(std::span<const model::Word> b, std::vector<Span>& out);

// The curve form of a line, circle, polynomial curve (3) or composite curve of those; none for
// another element or a damaged block.
std::optional<CurveForm> curve_form(const model::Model& m, int elem);

struct CurvePosition {
    int index = 1;
    double parameter = 0, distance = 0;
    Vec at{};
};
// The nearest point of a curve to a point.
CurvePosition nearest_on_curve(const CurveForm& c, const Vec& p);
// The nearest points of two curves: the position on each and their distance (on the first).
std::array<CurvePosition, 2> nearest_between(const CurveForm& a, const CurveForm& b);

struct PlaneForm {
    Vec o{}, u{}, v{};
    Vec point(double s, double t) const { return add(o, add(scale(u, s), scale(v, t))); }
    Vec normal() const { return unit(cross(u, v)); }
    // The parameters of the foot of a point on the plane.
    std::array<double, 2> parameters(const Vec& p) const;
};
// The planar form of a plane (4) or planar surface (5) of nine reals; none for another element.
std::optional<PlaneForm> plane_form(const model::Model& m, int elem);
// The point of a curve nearest to a support's plane (distance 0 where the curve crosses it).
CurvePosition nearest_to_plane(const CurveForm& c, const PlaneForm& plane);

// The same curve as polynomial pieces only (straight pieces exactly, arcs as cubic pieces within
// 2e-8 of their radius, relatively).
CurveForm polynomial_form(const CurveForm& c);
// Polynomial pieces of a curve form in the block giwcrv keeps (straight pieces exactly, arcs as
// cubic pieces within 2e-8 of their radius, relatively).
std::vector<model::Word> polynomial_curve_block(const CurveForm& c);

// Whether a point of a face's basis lies in the face: inside the polygon of its boundary curves,
// or within tol of it. False when the face is not planar or its boundary is no closed polygon.
bool point_in_planar_face(const model::Model& m, int face, const Vec& p, double tol, bool& inside);
// Where a point element lies; none for any other element.
std::optional<Vec> point_at(const model::Model& m, int elem);

}  // namespace host::kernel

// gspicv: the curve lies in no plane; it lies in no single one (straight, or a point).
inline constexpr int kCurveNotPlanar = 2338, kNoCurvePlane = 2339;

extern "C" {
// The point (order 1) or the derivative (order 2) of a curve of the current model at a position
// (1 index, 1 parameter), or the point of a planar support (2 indices, 2 parameters, order 1).
int ypreva(const int* elem, const int* indices, const int* count, const double* parameters, const int* order,
           double* values, int* ier);
// The two ends of a curve of the current model (mode 1): a status each (0: the end is given, 1:
// the curve runs on there) and the point; the work words are not used.
int ysslmo(const int* curve, const int* mode, int* start_status, double* start, double* work1, int* end_status,
           double* end, double* work2, int* ier);
// A new single curve (3) with the geometry of a line, circle, curve or composite curve.
int gsctmp(const int* n, const int* curve, int* single, int* ier);
// A new plane element of the plane a curve lies in (within the model's curve tolerance):
// kCurveNotPlanar when it lies in none, kNoCurvePlane when it is straight or a point.
int gspicv(const int* n, const int* outline, int* plane, int* ier);
// The distance from a point to a curve (one index, one parameter of the foot) or to a planar
// support (two of each) of the current model.
int wsddow(const double* point, const int* elem, double* distance, int* indices, double* parameters, int* ier);
// The origin and the unit normal of a planar support of the current model.
int ysirpl(const int* plane, double* point, double* normal, int* ier);
// The distance between two points or curves of the current model: r1 the distance, r2 and r3
// the global parameters of the nearest points (0 on a point), r4 and r5 the segment and the
// parameter of the nearest point on the second when it is a curve (else 0).
// A curve and a planar support (either way round): r1 the least distance of the curve to the
// support's plane, the curve's parameter in r2 or r3 as its place says, the other 0.
// Two planar supports: r1 their distance (0 when they are not parallel: they meet), r2 and r3 0
// (the first's origin), r4 and r5 the parameters of its foot on the second.
int wsddww(const int* first, const int* second, double* r1, double* r2, double* r3, double* r4, double* r5, int* ier);
// The least distance between two curves of the current model and their nearest points.
int wsdagw(const int* first, const int* second, double* distance, double* point1, double* point2, int* ier);
// Whether a position of a face's basis lies outside the face (answer 1) or in it (0); the face
// by its reference.
int pptfac(const int* iu, const int* iv, const double* u, const double* v, const int* face, int* answer, int* ier);
}

// The start and end positions of a curve (mode 0): indices and parameters; the work words are not
// used.
int gslimp(const int* n, const int* curve, const int* mode, int* indices, double* parameters, double* work1,
           double* work2, int* ier);
