/*
 * Resizes a plane in place so that it covers the requested parameter box plus a margin, unless the
 * box already lies inside it.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__PlaneBound(int /*options*/, MDA_PTR surf, double fraction, double u_lo, double u_hi,
                         double v_lo, double v_hi, int* changed) {
    *changed = 0;
    return gdx__BoundInPlace<gdx_plane>(surf, GDX_PLANE_TF, [&](gdx_plane* p, bool* modified) {
        const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL), zero = gdx_Tol(ZERO_TOL);
        if (p->u_parm >= -zero && u_lo > tol && u_hi <= p->u_parm - tol && p->v_parm >= -zero &&
            v_lo > tol && v_hi < p->v_parm - tol)
            return 0;
        const double mu = gdx__BoundMargin(u_lo, u_hi, fraction);
        const double mv = gdx__BoundMargin(v_lo, v_hi, fraction);
        *modified = true;
        // With both lows clear of zero the centre stays, so existing parameters keep their meaning
        // and changed remains 0.
        if (u_lo > tol && v_lo > tol) {
            p->u_parm = u_hi + mu;
            p->v_parm = v_hi + mv;
            return 0;
        }
        // Here the origin moves: for u from -2 to 6 and mu 1, the centre shifts by -3 and u_parm
        // becomes 10, so old u = -2 is now 1.
        p->u_parm = (u_hi - u_lo) + 2 * mu;
        p->v_parm = (v_hi - v_lo) + 2 * mv;
        *changed = 1;
        double w[3];
        mth_CrossVector(p->axis_vec, p->ref_vec, w);
        if (const KXX_CODE rc = mth_OffsetPointAlongAxis(0, p->center, u_lo - mu, p->ref_vec, p->center))
            return rc;
        return mth_OffsetPointAlongAxis(0, p->center, v_lo - mv, w, p->center);
    });
}
