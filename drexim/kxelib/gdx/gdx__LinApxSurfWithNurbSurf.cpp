#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// The workspace pushed for the facets, popped on every way out.
class GdxPushedApprox {
  public:
    GdxPushedApprox() = default;
    GdxPushedApprox(const GdxPushedApprox&) = delete;
    GdxPushedApprox& operator=(const GdxPushedApprox&) = delete;
    ~GdxPushedApprox() { Pop(); }
    KXX_CODE Push() {
        EAM_ATTR_INFO info{};
        gdx_InitAttrInfo(0, &info);
        if (const KXX_CODE rc = gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info)) return rc;
        ws_ = gdx__ApproxData;
        return 0;
    }
    void Pop() {
        // A workspace that failed to grow pops itself.
        if (ws_ != nullptr && gdx__ApproxData == ws_) gdx__FreeApprox();
        ws_ = nullptr;
    }
    gdx_approx_data* ws() const { return ws_; }

  private:
    gdx_approx_data* ws_ = nullptr;
};
}  // namespace

// A bilinear surface through the facet grid of the surface within the chord tolerance: the
// grid points are its control points and their facet parameters its knots, so it passes
// through every grid point.
KXX_CODE gdx__LinApxSurfWithNurbSurf(int /*options*/, int model, const gdx_nurb_surf* s,
                                     double tol, GDX_OUT* out) {
    GdxPushedApprox approx;
    if (const KXX_CODE rc = approx.Push()) return rc;
    // A setting the workspace refuses leaves its default in force.
    gdx_SetLinearApproxAttrProc(0);
    gdx_SetLinearApproxMethod(GDX_APPROX_CHORD);
    gdx_SetLinearApproxTol(tol);
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (const KXX_CODE rc = gdx__ApproxNurbSurfAsFacets(0, s)) return rc;
    const gdx_approx_data* ws = approx.ws();
    if (gdx__ApproxData != ws) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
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
    approx.Pop();
    r->type = 0, r->rational = 0, r->u_periodic = r->v_periodic = 0;
    r->u_bounds[0] = r->u_knots[0], r->u_bounds[1] = r->u_knots[C + 1];
    r->v_bounds[0] = r->v_knots[0], r->v_bounds[1] = r->v_knots[R + 1];
    mda_SetOrigDbptr(0, r.get(), s->hdr.orig_db_ptr);
    if (const KXX_CODE rc = gdx_SetNurbSurfClosedFlags(0, r.get(), tol)) return rc;
    out->entity = r.release();
    return 0;
}
