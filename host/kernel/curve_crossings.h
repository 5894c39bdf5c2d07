#pragma once
// Spheres, and the points where a curve crosses a sphere or a plane (our own analytic kernel, on the
// curve's parametric form).
//
// Data block of a sphere (17:3): the centre (three reals) and the radius.
#include <vector>

#include "host/kernel/curve_forms.h"

namespace host::model::kind {
inline constexpr int kSphereForm = 3;  // a solid (type 17) of this form is a sphere
}  // namespace host::model::kind

namespace host::kernel {

// The points where a curve crosses the sphere or plane (a plane, or a planar surface) of the
// element, in order along it, a point met at the joint of two segments once; false for another
// element.
bool crossing_points(const model::Model& m, const CurveForm& curve, int elem, double tolerance, std::vector<Vec>& out);

}  // namespace host::kernel

extern "C" {
// A sphere around a point element.
int gcwssp(const int* n, const int* centre, const double* radius, int* sphere, int* ier);
// The points where a curve crosses a sphere or a plane: their count and a new host stack of
// 4-byte point elements made at them (0 when there are none); x is not read.
int gsoxmb2(const int* n, const int* curve, const int* element, int* count, int* points, int* x, int* ier);
}
