#pragma once
// Positions along the curve of an element: a point, a line, or a face along its boundary curves
// in order (our own analytic kernel over straight pieces). A position is a pair: the 1-based
// segment (the boundary curve of a face; 1 for a line or a point) and the parameter from 0 at
// that segment's start to 1 at its end.
#include <optional>
#include <vector>

#include "host/kernel/distances.h"

namespace host::kernel {

// The straight pieces of an element's curve, in order; nullopt for an element of another kind
// (or a face with a boundary curve that is not straight); a curve of straight spans gives them.
std::optional<std::vector<Segment>> curve_segments(const model::Model& m, int elem);

}  // namespace host::kernel

extern "C" {
// Where a point element lies on an element's curve: the position of its foot on the nearest
// segment (the first of equally near ones), its distance, and hit 1 when that distance is within
// the model's point tolerance.
int gsoiom(const int* n, const int* point, const int* element, int* hit, int* segment, double* parameter,
           double* distance, int* ier);
// The length along an element's curve from a first position to a second one, negative when the
// second comes first. A segment outside the curve is refused (kBadValue).
int gsoimn(const int* n, const int* element, const int* segment1, const double* parameter1, const int* segment2,
           const double* parameter2, double* measure, int* ier);
// The coordinates at a position of an element's curve (a segment outside it is refused).
int gseipm(const int* n, const int* element, const int* segment, const double* parameter, double* xyz, int* ier);
// A point element on a curve between two point elements: the foot on the curve of their middle
// (value and mode are the caller's, 0.0 and 1).
int gsoooc(const int* n, const int* curve, const int* first, const int* second, const double* value, const int* mode,
           int* point, int* ier);
}
