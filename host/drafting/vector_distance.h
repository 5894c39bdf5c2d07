#pragma once
// How far apart two vectors are.

extern "C" {

// Dimension 2 or 3 (any other is taken as 3): the length of a - b into s. Two unit vectors give
// 0 when they agree and 2 when they are opposite.
int ynvrvv(const int* dim, const double* a, const double* b, double* s);

}  // extern "C"
