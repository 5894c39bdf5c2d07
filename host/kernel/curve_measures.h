#pragma once
// Measures of curves (our own analytic kernel over straight pieces): the length of a curve, the
// positions of its ends, the length between two positions and whether two curves coincide. A
// composite curve is the chain of its members' pieces, in member order; positions count its
// pieces from 1 as for any curve.
#include <optional>
#include <vector>

#include "host/kernel/curve_evaluation.h"

namespace host::kernel {

// The straight pieces of a curve, a composite curve included; nullopt for another element.
std::optional<std::vector<Segment>> path_segments(const model::Model& m, int elem);

// Whether every point of the pieces of one curve lies within tolerance of the other's and the
// other way round (both sets of pieces non-empty).
bool paths_coincide(const std::vector<Segment>& a, const std::vector<Segment>& b, double tolerance);

}  // namespace host::kernel

extern "C" {
// The length of a curve of the current model (a point, line, face boundary or composite curve).
int ysismp(const int* curve, double* length, int* ier);
// The positions of a curve's start (piece 1, parameter 0) and end (its last piece, parameter 1).
int yprlel(const int* curve, int* span1, double* parameter1, int* span2, double* parameter2, int* ier);
// The signed length along a curve from a first position to a second one, each an index in an
// 8-byte slot followed by a parameter (positions as yprlel gives them); the two work slots and the
// two options are not read.
int ysism2(const int* curve, const void* position1, const void* position2, const int* option1, double* work1,
           const int* option2, double* length, double* work2, int* ier);
// Whether two curves of the current model coincide within tolerance: equal 1, else 0 (mode is
// not read).
int ysiimm(const int* a, const int* b, const int* mode, const double* tolerance, int* equal, int* ier);
}
