#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// One pole edge: the parameter across it, its bound and the side the rectangle lies on.
struct GdxPoleEdge {
    bool in_u;      // the edge is u = bound
    double bound;   // its parameter
    double inward;  // +1 from a lower bound, -1 from an upper one
    double far;     // the opposite bound
};

// Probes at growing offsets from the pole until a surface point projects back onto its own
// parameters, then narrows the step between the last bad and the first good offset.
KXX_CODE gdx__MeasurePole(MDA_PTR surface, const double* b, const GdxPoleEdge& e, double start,
                          double tol, double* pdist, double* mdist) {
    // Probes move out by factors of 10: from an offset not above 0 they would never leave the pole.
    if (!(start > 0.0) || !std::isfinite(start)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double lo = e.in_u ? b[2] : b[0], hi = e.in_u ? b[3] : b[1];
    const double r = lo + (double(std::rand() % 32767) / 32767.0) * (hi - lo);
    const auto pair = [&](double p, double* u, double* v) {
        *u = e.in_u ? p : r;
        *v = e.in_u ? r : p;
    };
    // good: the projection of S(p, r) lands within tol of (p, r).
    const auto probe = [&](double p, bool* good) -> KXX_CODE {
        double u, v, Q[3], F[3], pu = kGdxUnbounded, pv = kGdxUnbounded;
        pair(p, &u, &v);
        if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, u, v, Q)) return rc;
        const KXX_CODE rc = gdx_ProjectPointSurface(GDX_SURF_PROJ_SEARCH, surface, Q, b[0] - 1,
                                                    b[2] - 1, 20, F, &pu, &pv);
        if (rc != 0 && rc != GDX_NOCONVERGE) return rc;
        *good = std::fabs(u - pu) <= tol && std::fabs(v - pv) <= tol;
        return 0;
    };
    double d_bad = 0.0, d = start;
    bool good = false;
    for (;;) {
        const double p = e.bound + e.inward * d;
        if (e.inward > 0 ? p >= e.far : p <= e.far) break;
        if (const KXX_CODE rc = probe(p, &good)) return rc;
        if (good) break;
        d_bad = d, d *= 10.0;
    }
    double g = e.bound + e.inward * d, bad = e.bound + e.inward * d_bad;
    if (good && d > start) {
        const double w = 0.1 * (d - d_bad);
        while (!(std::fabs(g - bad) < 2 * w)) {
            const double m = 0.5 * (g + bad);
            bool ok = false;
            if (const KXX_CODE rc = probe(m, &ok)) return rc;
            (ok ? g : bad) = m;
        }
    }
    double u, v, A[3], B[3];
    pair(g, &u, &v);
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, u, v, A)) return rc;
    pair(e.bound, &u, &v);
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, u, v, B)) return rc;
    *pdist = std::fabs(g - e.bound);
    *mdist = mth_GetDistance(3, A, B);
    return 0;
}
}  // namespace

KXX_CODE gdx__SurfGoodProjDistPole(std::uint32_t /*options*/, MDA_PTR surface,
                                   const double* bounds, int poles, double u_start,
                                   double v_start, double tol, double* pdist, double* mdist) {
    const double* b = bounds;
    double p = 0.0, m = 0.0;
    bool measured = false;
    const auto measure = [&](const GdxPoleEdge& e, double start) -> KXX_CODE {
        measured = true;
        return gdx__MeasurePole(surface, b, e, start, tol, &p, &m);
    };
    if (poles & 8) {
        if (const KXX_CODE rc = measure({true, b[0], 1.0, b[1]}, u_start)) return rc;
    } else if (poles & 2) {
        if (const KXX_CODE rc = measure({true, b[1], -1.0, b[0]}, u_start)) return rc;
    }
    if (poles & 1) {
        if (const KXX_CODE rc = measure({false, b[2], 1.0, b[3]}, v_start)) return rc;
    } else if (poles & 4) {
        if (const KXX_CODE rc = measure({false, b[3], -1.0, b[2]}, v_start)) return rc;
    }
    // Without a pole nothing is measured: both distances are 0.
    *pdist = measured ? p : 0.0;
    *mdist = measured ? m : 0.0;
    return 0;
}
