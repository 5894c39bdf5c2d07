#pragma once
// The squared length of a vector (HM039): what the direction steps compare with the square of a
// tolerance.
extern "C" {
// The sum of the squares of the n components of v.
double vor(const double* v, const int* n);
}  // extern "C"
