#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

// A bilinear, non-rational patch is flat when its diagonal does not leave the plane of its two
// edges towards their normal by more than ANGLE_TOL; a diagonal that leaves it on the other side
// passes, as it always has.
bool gdx__FlatNurbPatch(const gdx_nurb_surf* s, GdxFlatPatch* f) {
    if (s->rational || s->num_of_u_ctrl_pts > 2 || s->num_of_v_ctrl_pts > 2 || s->u_degree > 1 ||
        s->v_degree > 1)
        return false;
    const double* row0 = s->ctrl_pts[0];
    const double* row1 = s->ctrl_pts[s->num_of_v_ctrl_pts > 1 ? 1 : 0];
    const int second = s->num_of_u_ctrl_pts > 1 ? 4 : 0;
    for (int k = 0; k < 3; ++k) {
        f->P00[k] = row0[k], f->P10[k] = row0[second + k];
        f->P01[k] = row1[k], f->P11[k] = row1[second + k];
        f->du[k] = f->P10[k] - f->P00[k], f->dv[k] = f->P01[k] - f->P00[k];
    }
    double dd[3], d[3];
    for (int k = 0; k < 3; ++k) dd[k] = f->P11[k] - f->P00[k];
    mth_CrossVector(f->du, f->dv, f->N_raw);
    f->Ua = s->u_knots[s->u_degree], f->Ub = s->u_knots[s->num_of_u_knots - 1 - s->u_degree];
    f->Va = s->v_knots[s->v_degree], f->Vb = s->v_knots[s->num_of_v_knots - 1 - s->v_degree];
    // A vector of no length stays as it is: the patch then passes (its normal has no direction).
    std::copy(f->N_raw, f->N_raw + 3, f->N);
    std::copy(dd, dd + 3, d);
    mth_UnitizeVector(3, f->N_raw, f->N);
    mth_UnitizeVector(3, dd, d);
    return mth_DotVector(3, f->N, d) <= gdx_Tol(ANGLE_TOL);
}

// A curve in memory of the model shaped like the source: counts, degree, knots, closure,
// periodicity, bounds and weights' presence; form 2 (circle) becomes 3 (ellipse) when asked.
KXX_CODE gdx__NewCurveLike(int model, const gdx_nurb_curve* c, bool circle_to_ellipse,
                           gdx_nurb_curve** out) {
    gdx_nurb_curve* r = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, c->degree, c->num_of_ctrl_pts, &r)) return rc;
    if (const KXX_CODE rc = gdx__SetNurbArrays(r, c->num_of_knots, c->knots, c->num_of_ctrl_pts,
                                               c->ctrl_pts)) {
        gdx__Discard(r);
        return rc;
    }
    r->num_of_knots = c->num_of_knots, r->num_of_ctrl_pts = c->num_of_ctrl_pts;
    r->degree = c->degree, r->order = c->degree + 1;
    r->periodic = c->periodic, r->closed = c->closed, r->rational = c->rational;
    r->bounds[0] = c->bounds[0], r->bounds[1] = c->bounds[1];
    r->type = circle_to_ellipse && c->type == GDX_NURB_CIRCLE ? static_cast<char>(GDX_NURB_ELLIPSE)
                                                              : c->type;
    r->planar = 1;
    *out = r;
    return 0;
}
