#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

// Along a collapsed edge the derivative across it is a non-zero multiple of the weighted sum of
// the neighbour row's offsets from the pole, so the curve with control points dir x (P - Q_i)
// vanishes where that derivative is parallel to dir: projecting the origin onto it finds the
// value, started from the neighbour point that points most nearly along dir.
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
        const double sign = edge == 0 || edge == 3 ? -1.0 : 1.0;
        double best_cos = -2.0;
        int best = 0;
        for (int i = 0; i < n; ++i) {
            double Q[3], e[3];
            const double w = net(next, i, Q);
            for (int k = 0; k < 3; ++k) e[k] = P[k] - Q[k];
            const double cs = sign * mth_CosineTwoVectors(dir, e, 3);
            if (cs > best_cos) best_cos = cs, best = i;
            double* C = c->ctrl_pts + 4 * i;
            mth_CrossVector(dir, e, C);
            for (int k = 0; k < 3; ++k) C[k] *= w;
            C[3] = 1.0;
        }
        double t0 = 0.0;
        for (int k = 1; k <= degree; ++k) t0 += K[best + k];
        t0 /= degree;
        const double origin[3] = {0.0, 0.0, 0.0};
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        double t = t0, foot[3];
        gdx__ProjectPtCurveNewton(0, c, origin, t0, 8, 2.0 * mspt, 2e-5, &t, foot);
        *value = t;
    }
    if (c != nullptr && mda_FreeEntity(0, c) != 0 && status == 0)
        status = gdx__CleanupError("gdx__ParmValueAtPoleNurbSurf", __LINE__);
    if (copy != nullptr && mda_FreeEntity(0, copy) != 0 && status == 0)
        status = gdx__CleanupError("gdx__ParmValueAtPoleNurbSurf", __LINE__);
    return status;
}
