#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surffit_int.h"

// A bilinear surface through the facet grid of the surface within the chord tolerance: the
// grid points are its control points and their facet parameters its knots, so it passes
// through every grid point.
KXX_CODE gdx__LinApxSurfWithNurbSurf(int /*options*/, int model, const gdx_nurb_surf* s,
                                     double tol, GDX_OUT* out) {
    // The workspace pushed for the facets, popped on every way out.
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    GdxScratchApprox approx;
    if (const KXX_CODE rc = approx.push(-1, -1, &info)) return rc;
    // A setting the workspace refuses leaves its default in force.
    gdx_SetLinearApproxAttrProc(0);
    gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
    gdx_SetLinearApproxTol(tol);
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (const KXX_CODE rc = gdx__ApproxNurbSurfAsFacets(0, s)) return rc;
    const gdx_approx_data* ws = approx.get();
    if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    const int C = ws->num_of_segs, R = C > 0 ? ws->seg_ends[0] : 0;
    if (C < 2 || R < 2 || static_cast<long long>(C) * R != ws->num_of_pnts ||
        !ws->parm_points.present())
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_nurb_surf* raw = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbSurf(model, 1, 1, C, R, &raw)) return rc;
    GdxSurfPtr r(raw);
    for (int i = 0; i < C; ++i)
        for (int j = 0; j < R; ++j) {
            const double* p = ws->point(i * R + j);
            double* c = &r->ctrl_pts[j][4 * i];
            c[0] = p[0], c[1] = p[1], c[2] = p[2], c[3] = 1.0;
        }
    r->u_knots[0] = ws->parm(0)[0];
    for (int i = 0; i < C; ++i) r->u_knots[i + 1] = ws->parm(i * R)[0];
    r->u_knots[C + 1] = r->u_knots[C];
    r->v_knots[0] = ws->parm(0)[1];
    for (int j = 0; j < R; ++j) r->v_knots[j + 1] = ws->parm(j)[1];
    r->v_knots[R + 1] = r->v_knots[R];
    approx.pop();
    r->type = 0, r->rational = 0, r->u_periodic = r->v_periodic = 0;
    r->u_bounds[0] = r->u_knots[0], r->u_bounds[1] = r->u_knots[C + 1];
    r->v_bounds[0] = r->v_knots[0], r->v_bounds[1] = r->v_knots[R + 1];
    mda_SetOrigDbptr(0, r.get(), s->hdr.orig_db_ptr);
    if (const KXX_CODE rc = gdx_SetNurbSurfClosedFlags(0, r.get(), tol)) return rc;
    out->entity = r.release();
    return 0;
}
