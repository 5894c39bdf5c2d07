#pragma once
// Measures of curves in their parametric form (curve_forms.h): the length of a curve, the
// positions of its ends, the length between two positions and whether two curves coincide.
#include "host/kernel/curve_forms.h"

namespace host::kernel {

// The arc length of a segment between two of its parameters (negative when to comes first).
double span_length(const Span& s, double from, double to);
// The arc length from a curve's start to a position.
double length_to(const CurveForm& c, int index, double parameter);
// Whether every point of each curve lies within tolerance of the other curve.
bool curves_coincide(const CurveForm& a, const CurveForm& b, double tolerance);

// The form of a curve of a model (a model of nullptr: the refusal is posted already), or none with
// kNoSuchElement or kWrongKind posted.
std::optional<CurveForm> curve_of(model::Model* m, int curve, int* ier);
// The same for a curve of the current model, the call entered in the journal under routine.
std::optional<CurveForm> current_curve(const char* routine, int curve, int* ier);

}  // namespace host::kernel

extern "C" {
// The length of a curve of the current model (a line, circle, curve or composite curve).
int ysismp(const int* curve, double* length, int* ier);
// The positions of a curve's start (segment 1, parameter 0) and end (its last segment, parameter 1).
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
