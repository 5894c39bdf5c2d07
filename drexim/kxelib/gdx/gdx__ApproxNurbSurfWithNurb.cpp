#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Option: the result may be rational (a rational source is copied or elevated exactly).
static constexpr int kAnsRationalAllowed = 0x8;

// The exact routes: the part inside the bounds, copied, its degrees raised to those asked. The
// fitted routes for lower degrees or a rational source without a rational result are not built
// here yet: ENTITYNOTSUPPORTED.
KXX_CODE gdx__ApproxNurbSurfWithNurb(int options, int model, const gdx_nurb_surf* s, double /*tol*/,
                                     int /*passes*/, int u_degree, int v_degree, GDX_OUT* out) {
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const bool lower = u_degree < s->u_degree || v_degree < s->v_degree;
    const bool rational_ok = !s->rational || (options & kAnsRationalAllowed);
    if (lower && (options & kAnsRationalAllowed) && s->rational)
        return mpm__SetError(0, GDX_NORAT, MPM_ERROR);
    if (lower || !rational_ok || u_degree > GDX_MAX_DEG || v_degree > GDX_MAX_DEG)
        return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    gdx_nurb_surf* w = nullptr;
    const int lu = s->num_of_u_knots - 1, lv = s->num_of_v_knots - 1;
    if (s->u_knots[0] != s->u_bounds[0] || s->u_knots[lu] != s->u_bounds[1] ||
        s->v_knots[0] != s->v_bounds[0] || s->v_knots[lv] != s->v_bounds[1]) {
        if (const KXX_CODE rc = gdx__ExtractSubNurbSurfUtil(
                0, s, s->u_bounds[0], s->u_bounds[1], s->v_bounds[0], s->v_bounds[1],
                gdx_Tol(MODEL_SPACE_PNT_TOL), model, &w))
            return rc;
        w->u_bounds[0] = w->u_knots[0], w->u_bounds[1] = w->u_knots[w->num_of_u_knots - 1];
        w->v_bounds[0] = w->v_knots[0], w->v_bounds[1] = w->v_knots[w->num_of_v_knots - 1];
    } else if (const KXX_CODE rc = gdx__CopyNurbSurf(0, model, s, &w)) {
        return rc;
    }
    GdxSurfPtr hold(w);
    while (w->u_degree < u_degree)
        if (const KXX_CODE rc = gdx_ElevateSurfaceDegree(GDX_ELEVATE_U, w)) return rc;
    while (w->v_degree < v_degree)
        if (const KXX_CODE rc = gdx_ElevateSurfaceDegree(0, w)) return rc;
    return gdx__Deliver(options & GDX_CONVERT_ENTER, hold.release(), out);
}
