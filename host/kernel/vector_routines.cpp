// The host's small vector routines.
#include "host/kernel/vector_routines.h"

#include <cmath>

#include "host/drafting/services.h"


namespace {

// The sum behind the scalar product, the lengths and the matrix product here; n of 0 gives 0.
double dot_n(int n, const double* a, const double* b) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

// Any value other than 2 counts as 3, so the vectors must then have three values.
int dimension(const int* dim) { return *dim == 2 ? 2 : 3; }

}  // namespace

extern "C" {

int ynvpvv(const int* dim, const double* a, const double* b, double* s) {
    *s = dot_n(dimension(dim), a, b);
    return 0;
}

int ynvovv(const int* dim, const double* a, const double* b, const double* tol) {
    const int n = dimension(dim);
    const double la = std::sqrt(dot_n(n, a, a)), lb = std::sqrt(dot_n(n, b, b));
    // Guards the division below; the negated form also turns away NaN lengths.
    if (!(la > 0.0) || !(lb > 0.0)) return 0;
    // A plane vector gets z = 0, so one cross product serves both dimensions.
    const double a3[3] = {a[0], a[1], n == 3 ? a[2] : 0.0}, b3[3] = {b[0], b[1], n == 3 ? b[2] : 0.0};
    const double c[3] = {a3[1] * b3[2] - a3[2] * b3[1], a3[2] * b3[0] - a3[0] * b3[2], a3[0] * b3[1] - a3[1] * b3[0]};
    // The sine of the angle between them, against the sine of the tolerance.
    const double sine = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / (la * lb);
    // The sine has no sign, so opposite vectors pass too: (1, 0, 0) and (-1, 0.005, 0) give about
    // 0.005, parallel for a tolerance of 0.01.
    return sine <= std::sin(*tol) ? 1 : 0;
}

int parvis(const int* dim, const double* a, const double* b, double* r) {
    (void)dim;
    // ynvvvv is handed both vectors in one array, a then b. Three values of each are read whatever
    // dim says.
    const double pair[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    const int three = 3;
    return ynvvvv(&three, pair, r);
}

int ynmpmv(const int* m, const int* n, const double* matrix, const double* v, double* r) {
    // r is written while v is still being read, so the two must not overlap.
    for (int i = 0; i < *m; ++i) r[i] = dot_n(*n, matrix + i * *n, v);
    return 0;
}

}  // extern "C"

extern "C" int devor(double* v, const int* n) {
    // A negative count is treated as an empty vector. For a normal one, (3, 4) becomes (0.6, 0.8).
    const int k = *n < 0 ? 0 : *n;
    const double len = std::sqrt(dot_n(k, v, v));
    // A zero vector has no direction: it is left as it is.
    if (len > 0.0)
        for (int i = 0; i < k; ++i) v[i] /= len;
    return 0;
}
