#pragma once
// Axis-aligned boxes of 3D space (six reals: the least x, y, z, then the greatest) and the tests
// the drawing routines make with them.

extern "C" {

// The box of two opposite corners, in either order.
int ynadpp(const double* first, const double* second, double* box);
// meets = 1 when the plane through point with the given normal passes within tol of the box.
int yngphp(const double* box, const double* point, const double* normal, const double* tol, int* meets);
// overlap = 1 when the two boxes overlap or lie within tol of each other.
int yngppp(const double* first, const double* second, const double* tol, int* overlap);

}  // extern "C"
