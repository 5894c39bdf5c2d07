#pragma once
// The determinant of a small square matrix.

extern "C" {

// The determinant of the dim x dim matrix (row by row; dimension 2 or 3, any other taken as 3)
// into value: its sign says whether the axes it holds turn as the absolute ones do.
int ynmxmr(const int* dim, const double* matrix, double* value);

}  // extern "C"
