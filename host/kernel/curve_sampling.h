#pragma once
// Sampling of curves span by span, their description, and the spline constructor through sample
// points (a heavy kernel: it answers through declared results, declared.h).

extern "C" {
// The description of a curve of the current model; of its values only total, the arc length of
// the whole curve, is computed, the others are given 0.
int gsdicv(const int* n, const int* curve, double* a, double* b, double* c, double* d, double* total, double* e,
           double* f, double* g, int* ier);
// A proposed number of sample points for a span (the option is not read): 2 for a straight span,
// one more than the order of a polynomial piece, one per sixteenth of a turn (and one) for an arc.
int yprndi(const int* curve, const int* span, const int* option, int* count, int* ier);
// count points evenly spaced in parameter between two parameters of a span (count at least 2; the
// mode is not read), three reals each.
int yprevf(const int* curve, const int* span, const int* count, const double* from, const double* to,
           const int* mode, double* points, int* ier);
// The spline through n points with their parameters (the four options are not read): what a test
// declared for the call (key "n"): result 1 the first element made (or the first integer
// declared), results 2 and 3 the integers declared after it.
int gscsp1(const int* model, const int* n, const double* points, const double* parameters, const int* o1,
           const int* o2, const int* o3, const int* o4, int* result1, int* result2, int* result3, int* ier);
}
