/*
 * Writes a wire mesh of a surface of revolution into the current workspace, or hands over to the
 * facet routine when facets is 1. The generating curve is tessellated first in a workspace of its
 * own, whose points and parameters are copied out before it is freed. Those points give the mv
 * turned copies of the curve, while the mu circles start from points evaluated afresh on the
 * curve.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

// Copies of the generating curve's tessellation turned to mesh_v angles, then circles through
// the generating curve's points at mesh_u values of u.
KXX_CODE gdx__ApproxRevSurf(int options, const gdx_rev_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->settings->facets == 1) return gdx__ApproxRevSurfAsFacets(options, s);
    const double sweep = std::fabs(s->end_angle - s->start_angle);
    if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
    gdx_approx_data* own = gdx__ApproxData;
    own->attr_proc = 0;
    KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0) rc = gdx_ApproxCurve(0, s->gen_curve);
    // The workspace is freed here only while it is still the current one.
    if (gdx__ApproxData != own) return rc;
    if (rc != 0) {
        gdx__FreeApprox();
        return rc;
    }
    const int ng = own->num_of_pnts;
    int na = 0;
    // The widest circle sets the count for all of them, so the smaller circles get the same na. A
    // count of 0 is treated as no convergence.
    if (own->method == GDX_APPROX_CHORD) {
        double rmax = 0.0;
        for (int i = 0; i < ng; ++i) {
            double r = 0.0, F[3];
            mth_GetVectorRadPoint(s->revolve_pnt, s->revolve_vec, own->point(i), &r, F);
            rmax = std::max(rmax, r);
        }
        na = gdx__RevArcCount(sweep, rmax, own->tolerance);
        if (na == 0) {
            gdx__FreeApprox();
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        }
    } else {
        na = own->settings->num_of_pnts;
    }
    // Each point takes three doubles. The copy has to come before the free, as own is not to be
    // read afterwards.
    std::vector<double> gen(own->points.data(), own->points.data() + 3 * ng), gu(ng);
    for (int i = 0; i < ng; ++i) gu[i] = own->parm(i)[0];
    gdx__FreeApprox();
    na = std::max(na, 2);
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    // The products are formed in long long so that large counts don't overflow an int. With mv 3,
    // ng 5, mu 2 and na 9 this asks for 15 + 18 = 33 points.
    if (const KXX_CODE grc = gdx__ApproxReserve(ws, static_cast<long long>(mv) * std::max(ng, 2) +
                                                        static_cast<long long>(mu) * na))
        return grc;
    for (int k = 0; k < mv; ++k) {
        const double v = gdx__StepValue(k, mv);
        for (int i = 0; i < ng; ++i) {
            double Q[3];
            gdx__RotateAboutAxis(s->revolve_pnt, s->revolve_vec, &gen[3 * i],
                                 s->start_angle + v * sweep, Q);
            if (const KXX_CODE prc = gdx__ApproxPutSurfPoint(ws, Q, gu[i], v, 0.0, 0.0, 1.0, 1.0))
                return prc;
        }
        if (const KXX_CODE erc = gdx__ApproxEndSeg(ws)) return erc;
    }
    for (int k = 0; k < mu; ++k) {
        const double u = gdx__StepValue(k, mu);
        double G[3];
        if (const KXX_CODE erc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, u, 0, G))
            return erc;
        for (int j = 0; j < na; ++j) {
            const double v = gdx__StepValue(j, na);
            double Q[3];
            gdx__RotateAboutAxis(s->revolve_pnt, s->revolve_vec, G, s->start_angle + v * sweep, Q);
            if (const KXX_CODE prc = gdx__ApproxPutSurfPoint(ws, Q, u, v, 0.0, 0.0, 1.0, 1.0))
                return prc;
        }
        if (const KXX_CODE erc = gdx__ApproxEndSeg(ws)) return erc;
    }
    return 0;
}
