#pragma once
// How one direction lies against another (HM047).
extern "C" {
// cls 1 when u and v are parallel (either sense) within the angle tol (radians), 2 when they are
// square to each other within it, 0 otherwise and for a zero vector.
int guvovv(const int* dim, const double* u, const double* v, const double* tol, int* cls, int* ier);
}
