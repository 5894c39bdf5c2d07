#include <array>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// The inverse Bezier matrix of an order, rows of 1, 2, ... entries one after the other, made at
// its first use: it depends on the order alone.
KXX_CODE gdx__InverseBezier(int order, const double** out) {
    static std::array<std::vector<double>, GDX_MAX_ORDER + 1> made;
    std::vector<double>& m = made[static_cast<std::size_t>(order)];
    if (m.empty()) {
        double** inv = nullptr;
        if (const KXX_CODE rc = gdx__AllocateBezierMatrix(1, order, &inv)) return rc;
        // Freed also when keeping the copy runs out of memory.
        const auto release = [](double** block) { gdx__FreeBezierMatrix(0, block); };
        const std::unique_ptr<double*, decltype(release)> owned(inv, release);
        m.assign(inv[0], inv[0] + order * (order + 1) / 2);
    }
    *out = m.data();
    return 0;
}
}  // namespace

// Exact: each power-basis segment becomes a Bezier piece, the pieces joined on breakpoints of
// multiplicity p (a gap between segments closed at its middle); knots the continuity allows are
// then removed again.
KXX_CODE gdx__ParmSplToNurbCurve(int options, int model, const gdx_spline_curve* spline,
                                 double /*tol*/, GDX_OUT* out) {
    const int p = spline->degree, n = spline->nsegs, q = p + 1;
    if (p < 1 || p > GDX_MAX_DEG || n < 1) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double* inv = nullptr;  // row k at k(k + 1)/2
    if (const KXX_CODE rc = gdx__InverseBezier(q, &inv)) return rc;
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, p, n * p + 1, &c)) return rc;
    mda_SetOrigDbptr(1, c, spline->hdr.orig_db_ptr);
    c->type = GDX_NURB_GENERAL;
    c->periodic = 0;
    c->rational = 0;
    if (spline->xy_planar) {
        c->planar = c->xy_planar = 1;
        c->plane_normal[0] = c->plane_normal[1] = 0.0;
        c->plane_normal[2] = 1.0;
    }
    const double* T = spline->t;
    double a[GDX_MAX_ORDER][3];
    for (int i = 0; i < n; ++i) {
        const double delta = T[i + 1] - T[i];
        const double* row = spline->xyz_coefs[i];
        double scale = 1.0;
        for (int k = 0; k <= p; ++k, scale *= delta)
            for (int d = 0; d < 3; ++d) a[k][d] = scale * row[d * q + k];
        if (i > 0) {
            double* P = c->ctrl_pts + 4 * (i * p);
            for (int d = 0; d < 3; ++d) P[d] = (P[d] + inv[0] * a[0][d]) * 0.5;
        }
        for (int k = i == 0 ? 0 : 1; k <= p; ++k) {
            double* P = c->ctrl_pts + 4 * (i * p + k);
            for (int d = 0; d < 3; ++d) {
                double v = 0.0;
                for (int j = 0; j <= k; ++j) v += inv[k * (k + 1) / 2 + j] * a[j][d];
                P[d] = v;
            }
            P[3] = 1.0;
        }
    }
    double* U = c->knots;
    int k = 0;
    for (int j = 0; j <= p; ++j) U[k++] = T[0];
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < p; ++j) U[k++] = T[i];
    for (int j = 0; j <= p; ++j) U[k++] = T[n];
    c->bounds[0] = T[0], c->bounds[1] = T[n];
    int removed = 0;
    KXX_CODE rc = gdx_RemoveKnotsCurve(0, c, 10.0 * gdx_Tol(ZERO_TOL), &removed);
    if (rc == 0 && !c->planar) rc = gdx_SetNurbCurvePlanarFlag(0, c, gdx_Tol(COPLANAR_TOL));
    if (rc == 0) gdx_SetNurbCurveClosedFlag(0, c, gdx_Tol(MODEL_SPACE_PNT_TOL));
    if (rc != 0) {
        if (mda_FreeEntity(0, c) != 0) return gdx__CleanupError("gdx__ParmSplToNurbCurve", 126);
        return rc;
    }
    return gdx__Deliver(options, c, out);
}
