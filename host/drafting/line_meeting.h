#pragma once
// Where two lines meet, and where a point falls on a line: parameters along a line given by a
// point and a direction.

extern "C" {

// The parameter t on the first line (p1 + t d1) of its point nearest the second line (p2 + t d2),
// their meeting point when they cross; dimension 2 or 3 (any other is taken as 3). Parallel
// lines, or a zero direction, meet nowhere: refused.
int ynoali(const int* dim, const double* p1, const double* d1, const double* p2, const double* d2, double* t,
           int* ier);
// The parameter t of the foot of point on the line p + t d; 0 for a zero direction.
int ynoaot(const int* dim, const double* point, const double* p, const double* d, double* t);

}  // extern "C"
