/*
 * Builds the curve a NURBS surface traces when one parameter is held at t. Knots, bounds and
 * closure come from the running direction, while the control points come from the net, either
 * copied from a boundary line or blended across the fixed direction. The weights are then
 * simplified where possible, before the planarity flags are worked out from the final points. The
 * new curve belongs to this function until gdx__Deliver, so a later failure has to free it.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_ExtractNurbIsoCurve(int options, const gdx_nurb_surf* s, int model, double t,
                                 GDX_OUT* out) {
    const double zero_tol = gdx_Tol(ZERO_TOL), coplanar_tol = gdx_Tol(COPLANAR_TOL);
    const bool in_v = (options & GDX_ISO_U_FIXED) != 0;
    // Running direction: the curve's; fixed direction: where t lies.
    const int degree = in_v ? s->v_degree : s->u_degree;
    const int n = in_v ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts;
    const int nk = in_v ? s->num_of_v_knots : s->num_of_u_knots;
    const double* knots = in_v ? s->v_knots : s->u_knots;
    // Lower-case names describe the running direction; q, fk, K and fn describe the fixed one.
    const int q = in_v ? s->u_degree : s->v_degree;
    const int fk = in_v ? s->num_of_u_knots : s->num_of_v_knots;
    const double* K = in_v ? s->u_knots : s->v_knots;
    const int fn = in_v ? s->num_of_u_ctrl_pts : s->num_of_v_ctrl_pts;
    // A knot count that does not match the net would be copied past the curve's array.
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);

    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, degree, n, &c)) return rc;
    const auto fail = [c](KXX_CODE rc) {
        mda_FreeEntity(0, c);
        return rc;
    };
    mda_SetOrigDbptr(0, c, s->hdr.orig_db_ptr);
    std::memcpy(c->knots, knots, sizeof(double) * nk);
    c->closed = in_v ? s->v_closed : s->u_closed;
    c->periodic = in_v ? s->v_periodic : s->u_periodic;
    c->bounds[0] = in_v ? s->v_bounds[0] : s->u_bounds[0];
    c->bounds[1] = in_v ? s->v_bounds[1] : s->u_bounds[1];
    // Control point k of the line taken from net index m of the fixed direction.
    const auto net = [&](int m, int k) {
        // The net has one row per v index and four doubles per point along u, so holding u steps
        // through rows and holding v steps along one row.
        return in_v ? &s->ctrl_pts[k][4 * m] : &s->ctrl_pts[m][4 * k];
    };
    // At an exact end knot the boundary line is taken unchanged, with no span search.
    if (t == K[0] || t == K[fk - 1]) {
        const int m = t == K[0] ? 0 : fn - 1;
        for (int k = 0; k < n; ++k) std::memcpy(c->ctrl_pts + 4 * k, net(m, k), 4 * sizeof(double));
    } else {
        const int span = gdx__FindKnot(0, K, fk, q + 1, t);
        double N[GDX_MAX_ORDER];
        gdx__BasisFunctDerivs2(K, span, q, t, 0, N);
        for (int k = 0; k < n; ++k)
            for (int c4 = 0; c4 < 4; ++c4) {
                double sum = 0.0;
                for (int m = 0; m <= q; ++m) sum += N[m] * net(span - q + m, k)[c4];
                c->ctrl_pts[4 * k + c4] = sum;
            }
    }
    c->rational = 0;
    // Each weight is compared with the one before it: for k = 1, index 7 against index 3.
    if (s->rational)
        for (int k = 1; k < n && !c->rational; ++k)
            c->rational = std::fabs(c->ctrl_pts[4 * k + 3] - c->ctrl_pts[4 * k - 1]) > zero_tol;
    if (!c->rational)
        for (int k = 0; k < n; ++k) {
            double* p = c->ctrl_pts + 4 * k;
            // The coordinates must be divided before the weight is overwritten: (4, 6, 2, 2)
            // becomes (2, 3, 1, 1).
            if (s->rational) p[0] /= p[3], p[1] /= p[3], p[2] /= p[3];
            p[3] = 1.0;
        }
    // The plane of the points in model space.
    std::unique_ptr<double, decltype(&std::free)> xyz(
        static_cast<double*>(std::malloc(sizeof(double) * 3 * (n > 0 ? n : 1))), &std::free);
    if (xyz == nullptr) return fail(mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL));
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i) xyz.get()[3 * k + i] = c->ctrl_pts[4 * k + i] / c->ctrl_pts[4 * k + 3];
    double plane_d = 0.0;
    const int plane = mth_PointsInPlane(0, xyz.get(), n, coplanar_tol, c->plane_normal, &plane_d);
    c->planar = plane > 0;
    // A result of -2 sets xy_planar while planar stays 0.
    c->xy_planar = plane == 2 || plane == -2;
    c->type = n == 2 ? 1 : 0;
    return gdx__Deliver(options & GDX_CONVERT_ENTER, c, out);
}
