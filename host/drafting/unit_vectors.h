#pragma once
// The unit vector of a 2D or 3D vector.

extern "C" {

// Dimension 2 or 3 (any other is taken as 3): vec divided by its length into out; a zero vector
// gives zeros.
int ynvuvv(const int* dim, const double* vec, double* out);

}  // extern "C"
