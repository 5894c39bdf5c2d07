#pragma once
// The axes and angle of a section view seen from the view in which its cut is drawn.

extern "C" {

// For the cutting plane element (its axes' vector product, reversed when flip is 1) or, with
// plane 0, the given direction: angle in degrees, u and v (three doubles each) of the section
// view seen from `view`. A plane that cannot be read gives zeros with ier cleared; a view that
// cannot be read gives zeros with ier set. Always 0.
int a1aang(const int* model, const int* view, const int* plane, const int* flip, const double* direction,
           double* angle, double* u, double* v, int* ier);

}  // extern "C"
