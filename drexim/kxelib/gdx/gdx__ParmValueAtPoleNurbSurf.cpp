#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

// Along a collapsed edge the derivative across it is a positive multiple of D(t), the weighted
// sum of the neighbour row's offsets from the pole, so the value sought is where D points most
// nearly along dir. The cosine is maximised, not |dir x D| minimised: |D| varies along a
// rational row, and for a dir out of the tangent plane that pulled the value off its azimuth.
// The search starts from the neighbour point that points most nearly along dir.
namespace {

// The t nearest t0 uphill at which the cosine of dir and the curve's value D(t) peaks: walk up
// the slope a control point's share at a time until it turns, then safeguarded Newton steps on
// the slope inside that bracket. A closed curve is walked across its seam.
double PeakOfCosine(const gdx_nurb_curve* c, const double* dir, double t0) {
    const double lo = c->bounds[0], hi = c->bounds[1], period = hi - lo;
    const bool closed = c->closed != 0;
    const auto inside = [&](double t) {
        if (!closed) return std::clamp(t, lo, hi);
        t = lo + std::fmod(t - lo, period);
        return t < lo ? t + period : std::min(t, hi);
    };
    // h = dir.D / |D| (the cosine times |dir|): its first two derivatives along t.
    const auto slope = [&](double t, double& h1, double& h2) {
        double d[9];
        if (gdx__EvalNurbCurveDerivs(0, c, inside(t), 2, d) != 0) return false;
        const double a = mth_DotVector(3, dir, d), a1 = mth_DotVector(3, dir, d + 3),
                     a2 = mth_DotVector(3, dir, d + 6);
        const double b = mth_DotVector(3, d, d), b1 = 2 * mth_DotVector(3, d, d + 3),
                     b2 = 2 * (mth_DotVector(3, d + 3, d + 3) + mth_DotVector(3, d, d + 6));
        if (!(b > 0.0)) return false;
        const double r = 1.0 / std::sqrt(b), r3 = r / b;
        h1 = a1 * r - 0.5 * a * b1 * r3;
        h2 = a2 * r - a1 * b1 * r3 + 0.75 * a * b1 * b1 * r3 / b - 0.5 * a * b2 * r3;
        return std::isfinite(h1) && std::isfinite(h2);
    };
    double h1, h2;
    if (!slope(t0, h1, h2) || h1 == 0.0) return inside(t0);
    const bool up = h1 > 0.0;
    const double share = period / c->num_of_ctrl_pts;
    // Bracket: the slope is positive at left and negative at right.
    double left = t0, right = t0, t = t0;
    bool bracketed = false;
    for (int k = 0; k <= c->num_of_ctrl_pts && !bracketed; ++k) {
        double next = t + (up ? share : -share);
        if (!closed) next = std::clamp(next, lo, hi);
        if (next == t) return t;  // the cosine still rises at the bound
        double g1, g2;
        if (!slope(next, g1, g2)) return inside(t);
        if (g1 == 0.0) return inside(next);
        if ((g1 > 0.0) != up) {
            (up ? left : right) = t, (up ? right : left) = next;
            bracketed = true;
        }
        t = next, h1 = g1, h2 = g2;
    }
    if (!bracketed) return inside(t);
    const double step_tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    for (int it = 0; it < 60; ++it) {
        double tn = h2 < 0.0 ? t - h1 / h2 : left - 1.0;
        if (!(tn > left && tn < right)) tn = 0.5 * (left + right);
        const double s = tn - t;
        t = tn;
        if (std::fabs(s) <= step_tol || !slope(t, h1, h2) || h1 == 0.0) break;
        (h1 > 0.0 ? left : right) = t;
    }
    return inside(t);
}

}  // namespace

KXX_CODE gdx__ParmValueAtPoleNurbSurf(int /*options*/, gdx_nurb_surf* surface, int edge,
                                      const double* dir, double* value) {
    if (edge < 0 || edge > 3 || !gdx__NurbSurfCountsAgree(surface)) return GDX_BADDATA;
    const bool along_u = edge == 0 || edge == 2;
    // An edge needs a row beside it and a degree along it.
    if ((along_u ? surface->u_degree : surface->v_degree) < 1 ||
        (along_u ? surface->num_of_v_ctrl_pts : surface->num_of_u_ctrl_pts) < 2)
        return GDX_BADDATA;
    const gdx_nurb_surf* s = surface;
    const int model = mda_PtrModel(s->hdr.db_ptr);
    const auto clamped = [](const double* K, int nk, int n, int p) {
        return K[0] == K[p] && K[n] == K[nk - 1];
    };
    gdx_nurb_surf* copy = nullptr;
    if (!clamped(s->u_knots, s->num_of_u_knots, s->num_of_u_ctrl_pts, s->u_degree) ||
        !clamped(s->v_knots, s->num_of_v_knots, s->num_of_v_ctrl_pts, s->v_degree)) {
        if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, s, &copy)) return rc;
        if (const KXX_CODE rc = gdx__UnclampToClampNurbSurf(0, model, copy)) {
            mda_FreeEntity(0, copy);
            return rc;
        }
        s = copy;
    }
    const int degree = along_u ? s->u_degree : s->v_degree;
    const int n = along_u ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;
    const int nk = along_u ? s->num_of_u_knots : s->num_of_v_knots;
    const double* K = along_u ? s->u_knots : s->v_knots;
    const int nu = s->num_of_u_ctrl_pts, nv = s->num_of_v_ctrl_pts;
    const int pole = edge == 0 || edge == 3 ? 0 : (along_u ? nv : nu) - 1;
    const int next = edge == 0 || edge == 3 ? 1 : pole - 1;
    // Control point i of the row or column at index line, Cartesian, and its weight.
    const auto net = [&](int line, int i, double* xyz) {
        const double* Q = along_u ? s->ctrl_pts[line] + 4 * i : s->ctrl_pts[i] + 4 * line;
        const double w = s->rational ? Q[3] : 1.0;
        for (int k = 0; k < 3; ++k) xyz[k] = Q[k] / w;
        return w;
    };

    gdx_nurb_curve* c = nullptr;
    KXX_CODE status = gdx__NewNurbCurve(model, degree, n, &c);
    if (status == 0) {
        c->type = GDX_NURB_GENERAL, c->planar = 0, c->xy_planar = 0, c->rational = 0;
        c->closed = along_u ? s->u_closed : s->v_closed;
        c->periodic = along_u ? s->u_periodic : s->v_periodic;
        std::copy(K, K + nk, c->knots);
        c->bounds[0] = K[degree], c->bounds[1] = K[nk - 1 - degree];
        double P[3];
        net(pole, 0, P);
        // The offsets run as the derivative across the edge does: away from the pole at a min
        // edge, towards it at a max edge.
        const double sign = edge == 0 || edge == 3 ? 1.0 : -1.0;
        double best_cos = -2.0;
        int best = 0;
        for (int i = 0; i < n; ++i) {
            double Q[3];
            const double w = net(next, i, Q);
            double* D = c->ctrl_pts + 4 * i;
            for (int k = 0; k < 3; ++k) D[k] = sign * w * (Q[k] - P[k]);
            D[3] = 1.0;
            const double cs = mth_CosineTwoVectors(dir, D, 3);
            if (cs > best_cos) best_cos = cs, best = i;
        }
        double t0 = 0.0;
        for (int k = 1; k <= degree; ++k) t0 += K[best + k];
        t0 /= degree;
        *value = PeakOfCosine(c, dir, t0);
    }
    if (c != nullptr && mda_FreeEntity(0, c) != 0 && status == 0)
        status = gdx__CleanupError("gdx__ParmValueAtPoleNurbSurf", __LINE__);
    if (copy != nullptr && mda_FreeEntity(0, copy) != 0 && status == 0)
        status = gdx__CleanupError("gdx__ParmValueAtPoleNurbSurf", __LINE__);
    return status;
}
