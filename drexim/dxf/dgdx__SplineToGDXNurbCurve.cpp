// A SPLINE as a NURBS curve: its control points weighted, or, without control points, the
// cubic through its fit points with its end tangents. A knot vector that does not match its
// control points, or numbers that are not finite, are refused.
// Drawings often leave the end tangents out (groups 12/13 absent, read as zero). A zero end
// derivative bends the curve away from the drawn one, so a missing tangent is estimated from the
// three fit points at its end: the derivative there of the parabola through them at uniform
// parameters, 1.5(P1 - P0) - 0.5(P2 - P1), as a unit vector, which is the derivative in the
// chord-length parameter. The curve is then the one other readers draw.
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

bool Zero(const double* v) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

// The unit tangent at the end of the fit points p[0], p[step], p[2 step] (step -1 from the last
// point walks backwards, giving the reversed end tangent).
void EstimateTangent(const double (*p)[3], int n, int first, int step, double t[3]) {
    const double* a = p[first];
    const double* b = p[first + step];
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = b[k] - a[k];
    if (n >= 3) {
        const double* c = p[first + 2 * step];
        double w[3];
        for (int k = 0; k < 3; ++k) w[k] = 1.5 * v[k] - 0.5 * (c[k] - b[k]);
        // Three points whose differences cancel leave only the chord to go by.
        if (std::hypot(w[0], w[1], w[2]) > 0.0)
            for (int k = 0; k < 3; ++k) v[k] = w[k];
    }
    const double len = std::hypot(v[0], v[1], v[2]);
    for (int k = 0; k < 3; ++k) t[k] = len > 0.0 ? step * v[k] / len : 0.0;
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
        double start[3] = {s->strtan[0], s->strtan[1], s->strtan[2]};
        double end[3] = {s->endtan[0], s->endtan[1], s->endtan[2]};
        if (s->numfit >= 2) {
            if (Zero(start)) EstimateTangent(s->fitpnt, s->numfit, 0, 1, start);
            if (Zero(end)) EstimateTangent(s->fitpnt, s->numfit, s->numfit - 1, -1, end);
        }
        double* parms = nullptr;
        const KXX_CODE rc = gdx_CubicSplineCurvWithEndDers(
            1, model, s->numfit > 0 ? &s->fitpnt[0][0] : nullptr, s->numfit, &parms, -1, start,
            end, gdx_Tol(MODEL_SPACE_PNT_TOL), out);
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
