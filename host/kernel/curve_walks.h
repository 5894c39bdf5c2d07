#pragma once
// Spans of a curve and walks along it by arc length (our own analytic kernel, on the curve's
// parametric form, curve_forms.h): a span is a segment, its parameter runs from 0 to 1.

extern "C" {
// The first and last span of a curve of the current model.
int ysrlim(const int* curve, int* first, int* last, int* ier);
// The parameter limits of a span (0 and 1); kBadValue for a span the curve does not have.
int yprlim(const int* curve, const int* span, double* low, double* high, int* ier);
// The position and point reached by moving step (negative: backwards) along the curve from a
// position; at an end of the curve the walk stops there with error 4899 (position and point
// given). The option and x are not read.
int yssdmp(const int* curve, const int* span, const double* parameter, const double* step, const int* option,
           double* x, double* point, int* new_span, double* new_parameter, int* ier);
// The arc length within a span between two parameters, and the parameter at an arc length from a
// parameter of a span (within that span, clamped to its ends).
int wsisar(const int* curve, const int* span, const double* from, const double* to, double* length, int* ier);
int wssdar(const int* curve, const int* span, const double* from, const double* length, double* parameter,
           int* ier);
}

namespace host::kernel {
inline constexpr int kCurveEndReached = 4899;
}  // namespace host::kernel
