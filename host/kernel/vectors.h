#pragma once
// Vector algebra and the normals of planar skins (our own analytic kernel).
#include <array>
#include <vector>

#include "host/model/model.h"

namespace host::kernel {
// The unit normal of the plane of nine reals (origin, first axis, second axis) that carries the
// face of a skin (or the face itself) lying nearest to a point; false when none is planar.
bool planar_normal(const model::Model& m, int element, const std::array<double, 3>& point, std::array<double, 3>& normal);
// The point and the unit tangent at an end (1, 2) of a chain of curves, as sksmpl gives them:
// 0, or the host error with the element it names in element.
int chain_end(const model::Model& m, const std::vector<int>& chain, int end, double tolerance,
              std::array<double, 3>& at, std::array<double, 3>& tangent, int* element);
}  // namespace host::kernel

extern "C" {
// The scalar product of two vectors of n values.
int gumsca(const double* a, const double* b, const int* n, double* result);
// The vector product a x b of two vectors of three values (result may be a or b).
int gumvec(const double* a, const double* b, double* result);
// The same product, under the name the skin kernel gives it.
int gumve2(const double* a, const double* b, double* result);
// A point (three values) through a placement of 12 values by columns, linear part then
// translation: result = L p + t (result may be the point).
int gumat6(const double* placement, const double* point, double* result);
// The points of a face's triangulation within a sag and a length (the face's vertices in this
// kernel; declared for the face, key: the face, its reals the points): their count and a host
// array of count x 3 doubles (handle and index as gialr8 gives them), the caller's to release.
int gcwtri(const int* n, const int* face, const double* sag, const double* length, int* count, int* handle,
           int* index, int* ier);
// The unit normal of a skin or face at a point element; kWrongKind when it lies on no plane.
int sksbnm(const int* element, const int* point, double* normal, int* ier);
// The end point (a new point element) and the tangent at an end (1, 2) of a curve chain, as
// declared (key "first-curve end"), else computed: the chain runs from its first curve to its
// last, each end curve the way that meets its neighbour within the point tolerance (a single
// curve its own way); end 1 is where it starts, end 2 where it ends, and the tangent is the unit
// direction the chain runs in there. kWrongKind names an element that is no curve, kBadValue an
// end other than 1 or 2, an empty chain, or the neighbour an end curve does not meet.
int sksmpl(const int* chain, const int* end, int* point, double* tangent, int* ier);
}
