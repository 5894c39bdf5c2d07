#include <cstdlib>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The values of one direction over [lo, hi]: every knot span inside gets pts values (both ends
// counted), a span not longer than KNOT_TOL only its end; at most cap values.
int SpanSamples(const double* K, int nk, double lo, double hi, int pts, int cap, double* T) {
    T[0] = lo;
    if (cap <= 2) {
        T[cap - 1] = hi;
        return cap;
    }
    int m = 0;
    double* values = nullptr;
    int* mult = nullptr;
    gdx_GetKnotInfo(0, nk, K, &m, &values, &mult);
    int n = 1;
    int a = 1;
    while (a < m && !(values[a] > lo)) ++a;
    int b = a;
    for (int i = m - 1; i >= a; --i)
        if (values[i] < hi) {
            b = i + 1;
            break;
        }
    const double ktol = gdx_Tol(KNOT_TOL);
    double start = lo;
    for (int s = a; s <= b && n < cap; ++s) {
        const double e = s < m && values[s] < hi ? values[s] : hi;
        const int c = e - start <= ktol ? 2 : pts;
        for (int t = 1; t < c && n < cap; ++t) T[n++] = start + t * (e - start) / (c - 1);
        start = e;
    }
    T[n - 1] = hi;
    std::free(values);
    std::free(mult);
    return n;
}
}  // namespace

KXX_CODE gdx__GetNurbSurfGridParms(int /*options*/, const gdx_nurb_surf* s, const double* range,
                                   int u_pts, int v_pts, int* nu, int* nv, double* U, double* V) {
    *nu = SpanSamples(s->u_knots, s->num_of_u_knots, range[0], range[1], u_pts, *nu, U);
    *nv = SpanSamples(s->v_knots, s->num_of_v_knots, range[2], range[3], v_pts, *nv, V);
    return 0;
}
