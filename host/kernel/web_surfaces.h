#pragma once
// What the surface of a part standing on its support is built from: unit conversion, the kind of a
// trace curve, temporary curves of conics, sweeps, B-spline forms of curves, B-spline surfaces
// from poles, their check and their extension (the last two declared).
//
// A B-spline surface (5:2) keeps its degrees and pole counts along and across (BE32 pairs in
// words 0 and 1), then the poles (three reals each, row by row), then the knots along and across.
#include <cstddef>

namespace host::kernel {

inline constexpr int kBsplineSurfaceForm = 2;
// Forgets the B-spline forms taken of curves.
void reset_bspline_forms() noexcept;

}  // namespace host::kernel

extern "C" {

// A value of a quantity in model units in another unit: "LENGTH  " in "METER   " (8 characters
// each); kBadValue for another pair.
int gj0vum(const char* quantity, const char* unit, const double* value, double* converted, int* ier,
           std::size_t quantity_len, std::size_t unit_len);
// The kind of a curve (mode 1): 1 straight, with a new line along it; 2 planar, with a new plane
// through it; 0 otherwise, with no element.
int gstimp(const int* n, const int* curve, const int* mode, int* kind, int* element, int* ier);
// A temporary single curve (3) with the geometry of a circle, ellipse, parabola or hyperbola.
int gsctka(const int* n, const int* conic, int* curve, int* ier);
// The surface swept by a curve along a vector between two signed distances: a planar surface
// (5:1) for a line, declared for another curve (key "curve").
int gcwscl(const int* n, const int* curve, const double* vector, const double* from,
           const double* to, int* surface, int* ier);
// The B-spline form of a curve (option 1): a handle, its sizes (poles, degree, knots) and its
// poles (three reals each) and knots. This kernel gives the degree-1 form through the ends of
// the curve's spans, exact for lines and polylines.
int gscbcv(const int* n, const int* curve, const int* option, int* form, int* ier);
int gslncv(const int* form, int* poles, int* degree, int* knots, int* ier);
int gscncv(const int* form, double* poles, double* knots, int* ier);
// A B-spline surface of the current model from its degrees, pole counts (along, across), poles
// (four values each, homogeneous, row by row) and knots; the parameter range is not kept.
int gssbsp(const int* n, const int* degree_along, const int* degree_across, const int* poles_along,
           const int* poles_across, const double* poles, const double* knots_along,
           const double* knots_across, const double* range, int* surface, int* ier);
// The check of a new surface's description (kind 2) within a tolerance: answer 0 when it is
// acceptable (declared, routine alone: the first integer).
int verdir(const int* n, const int* surface, const int* kind, const double* tolerance, int* answer,
           int* ier);
// A new surface extending one by a length on a side (declared, key "side").
int gsexss(const int* n, const int* surface, const int* side, const double* length, int* extended,
           int* ier);

}  // extern "C"
