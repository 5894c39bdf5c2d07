/*
 * Fits a non-rational NURBS surface to an nu by nv grid of points as two rounds of curve fits. The
 * first round turns each of the nu data columns into ncv intermediate points, and the second fits
 * those across u, straight into the control rows of the new surface. Parameters and knots must be
 * settled before the fits, and the default knots take their range from the parameters. The surface
 * is handed over only after everything has succeeded.
 */
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Clamped knots over [t0, t1] with uniformly spaced interior knots.
void LssKnots(double t0, double t1, int count, int order, double* U) {
    // For count 6 and order 4 over [0, 1], U[0..3] are 0 and U[6..9] are 1; the two interior knots
    // U[4] and U[5] become 1/3 and 2/3.
    for (int j = 0; j < order; ++j) U[j] = t0, U[count + j] = t1;
    const int inner = count - order;
    for (int j = 1; j <= inner; ++j) U[order - 1 + j] = t0 + j * (t1 - t0) / (inner + 1);
}

double* LssCopy(const double* a, int n) {
    // The copies come from malloc, so they are released with free, as the failure paths below do.
    auto* c = static_cast<double*>(std::malloc(sizeof(double) * n));
    if (c != nullptr) std::copy_n(a, n, c);
    return c;
}
// Every data column fitted in v, then every column of those control points in u; each direction's
// normal matrix factorised once.
KXX_CODE LeastSquaresNurbSurfBody(int options, const double* points, int model, int nu, int nv,
                                  double** u_parms, double** v_parms, int parm_mode,
                                  double** u_knots, double** v_knots, int knot_mode, int ncu,
                                  int ncv, int u_order, int v_order, gdx_nurb_surf** surface) {
    *surface = nullptr;
    // Each direction needs at least five more data points than control points: 6 control points
    // call for 11 or more. The uniform cubic option also demands order 4 wherever there are more
    // than two control points.
    if (u_order > GDX_MAX_ORDER || v_order > GDX_MAX_ORDER || u_order < 2 || v_order < 2 ||
        u_order > ncu || v_order > ncv || nu <= ncu + 4 || nv <= ncv + 4 ||
        ((options & GDX_FIT_UNIFORM_CUBIC) &&
         ((ncu > 2 && u_order != 4) || (ncv > 2 && v_order != 4))))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const double tol2 = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    // The work arrays come first: what is handed out below stays with the caller.
    std::vector<double> mid(3 * static_cast<std::size_t>(nu) * ncv),
        line(3 * static_cast<std::size_t>(std::max(nu, nv))),
        ctrl(4 * static_cast<std::size_t>(std::max(ncu, ncv)));
    std::vector<double> own_u, own_v;
    const double *tu = nullptr, *tv = nullptr;
    // Mode 1 reads the caller's parameters. Otherwise they are computed here, and mode 0 also
    // hands copies back to the caller.
    if (parm_mode == 1) {
        tu = *u_parms, tv = *v_parms;
    } else {
        own_u.resize(nu), own_v.resize(nv);
        if (const KXX_CODE rc =
                gdx__GetNurbSurfParameters(0, points, nu, nv, own_u.data(), own_v.data()))
            return rc;
        if (parm_mode == 0) {
            *u_parms = LssCopy(own_u.data(), nu), *v_parms = LssCopy(own_v.data(), nv);
            // The caller gets both arrays or neither; free accepts the null one of the pair.
            if (*u_parms == nullptr || *v_parms == nullptr) {
                std::free(*u_parms), std::free(*v_parms);
                *u_parms = *v_parms = nullptr;
                return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            }
        }
        tu = own_u.data(), tv = own_v.data();
    }
    gdx_nurb_surf* s = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, u_order - 1, v_order - 1, ncu, ncv, &s))
        return rc;
    // From here the holder owns the surface, so an early return frees it until release passes it
    // to the caller.
    GdxSurfPtr hold(s);
    s->type = 0, s->rational = 0, s->u_periodic = s->v_periodic = 0;
    const int nku = ncu + u_order, nkv = ncv + v_order;
    // The modes work as for the parameters. The caller's arrays must hold ncu + u_order and ncv +
    // v_order values, for example 10 knots for 6 control points of order 4.
    if (knot_mode == 1) {
        std::copy_n(*u_knots, nku, s->u_knots);
        std::copy_n(*v_knots, nkv, s->v_knots);
    } else {
        LssKnots(tu[0], tu[nu - 1], ncu, u_order, s->u_knots);
        LssKnots(tv[0], tv[nv - 1], ncv, v_order, s->v_knots);
        if (knot_mode == 0) {
            *u_knots = LssCopy(s->u_knots, nku), *v_knots = LssCopy(s->v_knots, nkv);
            if (*u_knots == nullptr || *v_knots == nullptr) {
                std::free(*u_knots), std::free(*v_knots);
                *u_knots = *v_knots = nullptr;
                return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            }
        }
    }
    s->u_bounds[0] = s->u_knots[0], s->u_bounds[1] = s->u_knots[nku - 1];
    s->v_bounds[0] = s->v_knots[0], s->v_bounds[1] = s->v_knots[nkv - 1];

    // Pass one, in v: the control points of every data column, x y z per point.
    double* work = nullptr;  // the factorised normal matrix of the direction being fitted
    // Holds a reference to the pointer, not its value, so it frees whatever work points to on
    // leaving, including a matrix allocated later.
    const struct FreeWork {
        double*& p;
        ~FreeWork() { std::free(p); }
    } free_work{work};
    const int fit = options & GDX_FIT_UNIFORM_CUBIC;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j)
            std::copy_n(points + 3 * (static_cast<std::size_t>(j) * nu + i), 3, &line[3 * j]);
        // Bit 1 is set for the first column only. The later columns share its parameters, knots
        // and order, so they can reuse the matrix left in work.
        const KXX_CODE rc = gdx__LsNurbSurfCtrlPts(fit | (i == 0 ? 1 : 0), line.data(), nv, tv,
                                                   s->v_knots, ncv, v_order, &work, ctrl.data());
        if (rc != 0) return rc;
        for (int k = 0; k < ncv; ++k)
            std::copy_n(&ctrl[4 * k], 3, &mid[3 * (static_cast<std::size_t>(i) * ncv + k)]);
    }
    // The v matrix does not fit the u problem. Setting work to null along with the free lets the
    // second pass start afresh and keeps FreeWork from freeing the old block again.
    std::free(std::exchange(work, nullptr));
    // Pass two, in u: every control row from the column of intermediate points.
    for (int k = 0; k < ncv; ++k) {
        for (int i = 0; i < nu; ++i)
            std::copy_n(&mid[3 * (static_cast<std::size_t>(i) * ncv + k)], 3, &line[3 * i]);
        const KXX_CODE rc = gdx__LsNurbSurfCtrlPts(fit | (k == 0 ? 1 : 0), line.data(), nu, tu,
                                                   s->u_knots, ncu, u_order, &work, s->ctrl_pts[k]);
        if (rc != 0) return rc;
    }
    const auto apart = [&](const double* a, const double* b) {
        return mth_GetSquaredDistance(3, a, b) > tol2;
    };
    // The surface counts as closed in u when the first and last control points of every row lie
    // within the model point tolerance, and in v when the first and last rows match in the same
    // way. One pair too far apart settles it.
    s->u_closed = 1, s->v_closed = 1;
    for (int k = 0; k < ncv && s->u_closed; ++k)
        if (apart(s->ctrl_pts[k], s->ctrl_pts[k] + 4 * (ncu - 1))) s->u_closed = 0;
    for (int i = 0; i < ncu && s->v_closed; ++i)
        if (apart(s->ctrl_pts[0] + 4 * i, s->ctrl_pts[ncv - 1] + 4 * i)) s->v_closed = 0;
    *surface = hold.release();
    return 0;
}
}  // namespace

KXX_CODE gdx_LeastSquaresNurbSurf(int options, const double* points, int model, int nu, int nv,
                                  double** u_parms, double** v_parms, int parm_mode,
                                  double** u_knots, double** v_knots, int knot_mode, int ncu,
                                  int ncv, int u_order, int v_order, gdx_nurb_surf** surface) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return LeastSquaresNurbSurfBody(options, points, model, nu, nv, u_parms, v_parms, parm_mode,
                                        u_knots, v_knots, knot_mode, ncu, ncv, u_order, v_order,
                                        surface);
    });
}
