// The host's small vector routines.
#include "host/kernel/vector_routines.h"

#include <cmath>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace {

double dot_n(int n, const double* a, const double* b) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

int dimension(const int* dim) { return *dim == 2 ? 2 : 3; }

}  // namespace

extern "C" {

int ynvvvv(const int* dim, const double* a, const double* b, double* r) {
    if (dimension(dim) == 2) {
        const double z = a[0] * b[1] - a[1] * b[0];
        r[0] = z;
        r[1] = -z;
        return 0;
    }
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    r[0] = x;
    r[1] = y;
    r[2] = z;
    return 0;
}

int ynvpvv(const int* dim, const double* a, const double* b, double* s) {
    *s = dot_n(dimension(dim), a, b);
    return 0;
}

int ynvovv(const int* dim, const double* a, const double* b, const double* tol) {
    const int n = dimension(dim);
    const double la = std::sqrt(dot_n(n, a, a)), lb = std::sqrt(dot_n(n, b, b));
    if (!(la > 0.0) || !(lb > 0.0)) return 0;
    double c[3];
    const double a3[3] = {a[0], a[1], n == 3 ? a[2] : 0.0}, b3[3] = {b[0], b[1], n == 3 ? b[2] : 0.0};
    const int three = 3;
    ynvvvv(&three, a3, b3, c);
    // The sine of the angle between them, against the sine of the tolerance.
    const double sine = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / (la * lb);
    return sine <= std::sin(*tol) ? 1 : 0;
}

int ynjool(const int* dim, const double* p, const double* a, const double* b, double* t, int* ier) {
    *t = 0.0;
    if (int e = host::journal::enter("YNJOOL")) return host::fail(ier, e);
    const int n = dimension(dim);
    double d[3], w[3];
    for (int i = 0; i < n; ++i) {
        d[i] = b[i] - a[i];
        w[i] = p[i] - a[i];
    }
    const double dd = dot_n(n, d, d), wd = dot_n(n, w, d);
    if (!(dd > 0.0) || !std::isfinite(dd) || !std::isfinite(wd))
        return host::model::refuse(ier, host::model::err::kBadValue);
    *t = wd / dd;
    return host::succeed(ier);
}

int ynmpmv(const int* m, const int* n, const double* matrix, const double* v, double* r) {
    for (int i = 0; i < *m; ++i) r[i] = dot_n(*n, matrix + i * *n, v);
    return 0;
}

}  // extern "C"
