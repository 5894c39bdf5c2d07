// A SPLINE as a NURBS curve: its control points weighted, or, without control points, the
// cubic through its fit points with its end tangents. A knot vector that does not match its
// control points, or numbers that are not finite, are refused.
#include <cmath>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {

bool Finite(const double* v, long long n) {
    for (long long i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

KXX_CODE dgdx__SplineToGDXNurbCurve(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* s = lock.as<dxf_spline>();
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    if (s->numcntrl == 0) {
        if (s->numfit > 0 &&
            (s->fitpnt == nullptr || !Finite(&s->fitpnt[0][0], 3LL * s->numfit) ||
             !Finite(s->strtan, 3) || !Finite(s->endtan, 3)))
            return lock.close(dgdx__InvalidPolycurve(ptr));
        double* parms = nullptr;
        const KXX_CODE rc = gdx_CubicSplineCurvWithEndDers(
            1, model, s->numfit > 0 ? &s->fitpnt[0][0] : nullptr, s->numfit, &parms, -1,
            s->strtan, s->endtan, gdx_Tol(MODEL_SPACE_PNT_TOL), out);
        if (rc != 0) return lock.close(rc);
        return lock.close(mda_WriteOrigDbptr(0, *out, orig));
    }
    const long long n = s->numcntrl, d = s->degree;
    if (n < 0 || d < 1 || d > GDX_MAX_DEG || s->numknot != n + d + 1 || s->knotval == nullptr ||
        s->cntrlpnt == nullptr || !Finite(s->knotval, s->numknot) ||
        !Finite(&s->cntrlpnt[0][0], 3 * n) || (s->weight != nullptr && !Finite(s->weight, n)))
        return lock.close(dgdx__InvalidPolycurve(ptr));
    double* knots = nullptr;
    double* ctrl = nullptr;
    KXX_CODE rc = mda_Malloc(0, nullptr, sizeof(double) * static_cast<std::size_t>(s->numknot), &knots);
    if (rc == 0) rc = mda_Malloc(0, nullptr, sizeof(double) * 4 * static_cast<std::size_t>(n), &ctrl);
    if (rc != 0) {
        if (knots != nullptr) mda_Free(0, nullptr, knots);
        return lock.close(rc);
    }
    for (int k = 0; k < s->numknot; ++k) knots[k] = s->knotval[k];
    for (long long i = 0; i < n; ++i) {
        const double w = s->weight != nullptr ? s->weight[i] : 1.0;
        for (int j = 0; j < 3; ++j) ctrl[4 * i + j] = w * s->cntrlpnt[i][j];
        ctrl[4 * i + 3] = w;
    }
    return lock.close(gcr_NurbCurve(0, orig, 0, static_cast<int>(d), static_cast<int>(n), knots,
                                    ctrl, nullptr, model, out));
}
