#pragma once
// Small 3-vector routines (HM082) of the drawing routines: three reals each, results may alias
// their inputs.
extern "C" {

// result = a - b; result = a + b; result = s * v; result = v.
void uv3sub(const double* a, const double* b, double* result);
void uv3add(const double* a, const double* b, double* result);
void uv3mult(const double* s, const double* v, double* result);
void uv3sto(const double* v, double* result);
// a . b; |p - q|
double uv3dot(const double* a, const double* b);
double uv3dist(const double* p, const double* q);
// result = a x b; p + s v; s u + t v; p + s u + t v; the middle of p and q.
void uv3cros(const double* a, const double* b, double* result);
void uv3lsum(const double* p, const double* s, const double* v, double* result);
void uv3vsum(const double* s, const double* u, const double* t, const double* v, double* result);
void uv3esum(const double* p, const double* s, const double* u, const double* t, const double* v, double* result);
void uv3midp(const double* p, const double* q, double* result);
// The unit vector of v and its length; 1 (unit left as zero) when the length is below the
// tolerance, else 0.
int uv3norm(const double* v, double* unit, const double* tolerance, double* length);
// 1 when the points lie within the tolerance of each other, else 0.
int uv3dupp(const double* p, const double* q, const double* tolerance);

}  // extern "C"
