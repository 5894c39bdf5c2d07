#pragma once
// The host's small vector routines of dimension 2 or 3: products, the foot of a point on a line
// and the parallel test.

extern "C" {

// The vector product of a and b into r. Dimension 3 gives its three components; dimension 2
// takes both vectors with a zero third component and gives the third component of a x b and of
// b x a, so both results are 0.0 exactly when the vectors are parallel (or one is zero).
int ynvvvv(const int* dim, const double* a, const double* b, double* r);
// The scalar product of a and b.
int ynvpvv(const int* dim, const double* a, const double* b, double* s);
// 1 when a and b are parallel (either sense) within the angle tol (radians), 0 otherwise and for
// a zero vector.
int ynvovv(const int* dim, const double* a, const double* b, const double* tol);
// The parameter t of the foot of point p on the line through a and b: 0 at a, 1 at b. A line of
// two equal points, or a value that is not finite, is refused with kBadValue.
int ynjool(const int* dim, const double* p, const double* a, const double* b, double* t, int* ier);
// The product of an m x n matrix (row by row) and a vector of n values, into r of m values.
int ynmpmv(const int* m, const int* n, const double* matrix, const double* v, double* r);

}  // extern "C"
