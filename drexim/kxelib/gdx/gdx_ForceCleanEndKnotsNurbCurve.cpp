#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
int gdx__CountKnots(const gdx_nurb_curve* curve, double t) {
    return static_cast<int>(std::count(curve->knots, curve->knots + curve->num_of_knots, t));
}
}  // namespace

// Makes both ends of the knot vector clean at `bounds`: the knots and points are copied into a
// work curve (one more at an end whose bound lies in the last span outside the domain), each
// bound that is a knot is inserted up to multiplicity p, and the curve keeps the knots and points
// between the two runs.
KXX_CODE gdx_ForceCleanEndKnotsNurbCurve(int /*options*/, gdx_nurb_curve* curve, int* changed) {
    *changed = 0;
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    const double* U = curve->knots;
    const double a = curve->bounds[0], b = curve->bounds[1];
    GdxEndKnots e{};
    if (const KXX_CODE rc = gdx__AnalyseEndKnots(U, m + 1, p, a, b, &e)) return rc;
    const int i0 = e.first, i1 = e.last;
    int ma = e.cs, mb = e.ce;
    const bool dirty_start = e.dirty_start, dirty_end = e.dirty_end;
    if (!dirty_start && !dirty_end) return 0;
    if (!(a < b)) return GDX_BADDATA;
    *changed = 1;

    const int before = i0 < p ? 1 : 0, after = i1 > n + 1 ? 1 : 0;
    gdx_nurb_curve* work = nullptr;
    if (const KXX_CODE rc =
            gdx__NewNurbCurve(mda_PtrModel(curve->hdr.db_ptr), p, n + 1 + before + after, &work))
        return rc;
    work->rational = 1;
    work->bounds[0] = a, work->bounds[1] = b;
    const double* P = curve->ctrl_pts;
    double* W = work->knots;
    double* Q = work->ctrl_pts;
    if (before) *W++ = U[0], Q = std::copy(P, P + 4, Q);
    W = std::copy(U, U + m + 1, W);
    Q = std::copy(P, P + 4 * (n + 1), Q);
    if (after) *W = U[m], std::copy(P + 4 * n, P + 4 * (n + 1), Q);

    KXX_CODE rc = 0;
    int multiplicity = 0;
    ma = gdx__CountKnots(work, a);
    mb = gdx__CountKnots(work, b);
    if (ma >= 1 && ma < p) rc = gdx_InsertKnotCurve(0, work, a, p - ma, &multiplicity);
    if (rc == 0 && mb >= 1 && mb < p) rc = gdx_InsertKnotCurve(0, work, b, p - mb, &multiplicity);
    if (rc == 0) {
        ma = gdx__CountKnots(work, a);
        mb = gdx__CountKnots(work, b);
        double* K = work->knots;
        const int last = work->num_of_knots - 1;
        int s = 0, e = last;
        if (ma >= 1) {
            s = last;
            while (K[s] != a) --s;
            s -= p;
            if (ma == p) K[s] = a;
        }
        if (mb >= 1) {
            e = p;
            while (K[e] != b) ++e;
            e += p;
            if (mb == p) K[e] = b;
        }
        rc = gdx__SetNurbArrays(curve, e - s + 1, K + s, e - s - p, work->ctrl_pts + 4 * s);
        if (rc == 0 && ma >= p && mb >= p) curve->periodic = 0;
    }
    gdx__Discard(work);
    return rc;
}
