// 3-vector routines: plain arithmetic, each result written after all its inputs were read.
#include "host/kernel/vectors_3d.h"

#include <cmath>

extern "C" {

// Computes on vectors of three doubles passed by address, with scalars passed by address too, and
// returns vectors through a result pointer. Where a result component needs several inputs, the
// values are first built in a local array and copied out last, so result may be one of the inputs.
// The larger routines rest on the smaller ones: distance and normalisation take their length from
// the dot product. Nothing is kept between calls.
void uv3sub(const double* a, const double* b, double* result) {
    const double r[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

void uv3add(const double* a, const double* b, double* result) {
    const double r[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

void uv3mult(const double* s, const double* v, double* result) {
    // The factor is read once before the loop because s may point into result: with s at
    // result[0], the first write would otherwise change the factor for the other two components.
    const double k = *s;
    for (int i = 0; i < 3; ++i) result[i] = k * v[i];
}

void uv3sto(const double* v, double* result) {
    const double r[3] = {v[0], v[1], v[2]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

double uv3dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double uv3dist(const double* p, const double* q) {
    double d[3];
    uv3sub(p, q, d);
    return std::sqrt(uv3dot(d, d));
}

void uv3cros(const double* a, const double* b, double* result) {
    const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

void uv3lsum(const double* p, const double* s, const double* v, double* result) {
    const double r[3] = {p[0] + *s * v[0], p[1] + *s * v[1], p[2] + *s * v[2]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

void uv3vsum(const double* s, const double* u, const double* t, const double* v, double* result) {
    const double r[3] = {*s * u[0] + *t * v[0], *s * u[1] + *t * v[1], *s * u[2] + *t * v[2]};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

void uv3esum(const double* p, const double* s, const double* u, const double* t, const double* v, double* result) {
    double r[3];
    // The combination goes into a local array so that p is still intact when it is added, even if
    // result is p.
    uv3vsum(s, u, t, v, r);
    uv3add(p, r, result);
}

void uv3midp(const double* p, const double* q, double* result) {
    const double r[3] = {(p[0] + q[0]) * 0.5, (p[1] + q[1]) * 0.5, (p[2] + q[2]) * 0.5};
    for (int i = 0; i < 3; ++i) result[i] = r[i];
}

int uv3norm(const double* v, double* unit, const double* tolerance, double* length) {
    const double len = std::sqrt(uv3dot(v, v));
    *length = len;
    // Negating the comparison also rejects a NaN length. The zero test matters when the tolerance
    // is zero or negative, since a zero length would then pass and be divided by. A length equal
    // to a positive tolerance is accepted.
    if (!(len >= *tolerance) || len == 0) {
        for (int i = 0; i < 3; ++i) unit[i] = 0;
        return 1;
    }
    // For v = (3, 0, 4) the length is 5 and the unit vector (0.6, 0, 0.8).
    const double r[3] = {v[0] / len, v[1] / len, v[2] / len};
    for (int i = 0; i < 3; ++i) unit[i] = r[i];
    return 0;
}

int uv3dupp(const double* p, const double* q, const double* tolerance) { return uv3dist(p, q) <= *tolerance ? 1 : 0; }

}  // extern "C"
