#pragma once
// Matrix services of the detail space on 12-value placements (the linear part by columns, then
// the translation; a point p goes to A p + t, as fmat6 applies them): rotation about an axis,
// inverse, homothety about a point, affinities about a line and a plane, and the angle and scalar
// product of two directions. Each gives the code of a fault injected into it, its result untouched.
extern "C" {

// Rotation about an axis (direction, then a point: six values) by an angle in radians. True
// (the matrix untouched) for a direction of no length.
int matrot(const double* axis, const double* angle, double* matrix);
// Inverse of a placement; true (the identity) when it has none.
int inmat3(const double* matrix, double* inverse);
// Homothety of a ratio about a point.
int mathom(const double* point, const double* ratio, double* matrix);
// Affinity of a ratio about a line (direction, then a point): what lies across the line is
// multiplied by the ratio (-1: the symmetry about the line). True for a direction of no length.
int matafd(const double* line, const double* ratio, double* matrix);
// Affinity of a ratio about a plane of nine values, for k = 1 to 3 the k-th coordinate of its
// origin, first and second directions (-1: the mirror in the plane). True when the directions
// span no plane.
int matafp(const double* plane, const double* ratio, double* matrix);
// The angle in degrees (0 to 180) between two directions; true when one has no length.
int anang1(const double* first, const double* second, double* degrees);
// The scalar product of two directions.
int prosca(const double* first, const double* second, double* product);

}  // extern "C"
