#pragma once
// The host's small vector routines of dimension 2 or 3: the scalar product, the parallel test
// and a matrix product (the vector product and the foot of a point on a line are with the
// drafting services, host/drafting/services.h).

extern "C" {

// The scalar product of a and b.
int ynvpvv(const int* dim, const double* a, const double* b, double* s);
// 1 when a and b are parallel (either sense) within the angle tol (radians), 0 otherwise and for
// a zero vector.
int ynvovv(const int* dim, const double* a, const double* b, const double* tol);
// The vector product a x b of dimension 3 into r.
int parvis(const int* dim, const double* a, const double* b, double* r);
// The product of an m x n matrix (row by row) and a vector of n values, into r of m values.
int ynmpmv(const int* m, const int* n, const double* matrix, const double* v, double* r);

// Normalises a vector of n values in place; a zero vector stays as it is.
int devor(double* v, const int* n);
}  // extern "C"
