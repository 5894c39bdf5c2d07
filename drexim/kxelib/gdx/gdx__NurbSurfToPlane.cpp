#include "kxelib/gdx/gdx_recog_int.h"

KXX_CODE gdx__NurbSurfToPlane(int options, int model, MDA_PTR surface, GDX_OUT* out) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) -> KXX_CODE {
        const auto* s = lock.as<gdx_nurb_surf>();
        // Four corners: a net of one row or column has no second edge to read.
        if (s->rational || s->u_degree >= 2 || s->v_degree >= 2 || s->num_of_u_ctrl_pts != 2 ||
            s->num_of_v_ctrl_pts != 2)
            return gdx__NotOfForm(options, GDX_NURBNOTPLANE);
        const double* P00 = s->ctrl_pts[0];
        double a[3], b[3], c[3], n[3];
        mth_SubtractVector(3, s->ctrl_pts[0] + 4, P00, a);
        mth_SubtractVector(3, s->ctrl_pts[1], P00, b);
        mth_SubtractVector(3, s->ctrl_pts[1] + 4, P00, c);
        mth_CrossVector(a, b, n);
        // Corners on one line give no normal; a corner off the numbers is no plane either.
        if (mth_UnitizeVector(3, n, n) != 0 ||
            !(std::fabs(mth_DotVector(3, c, n)) <= gdx_Tol(ANGLE_TOL)))
            return gdx__NotOfForm(options, GDX_NURBNOTPLANE);
        return gdx__RecognisedEntity<gdx_plane>(options, model, GDX_PLANE_TF, s, out,
                                                [&](gdx_plane* p) {
                                                    std::copy_n(P00, 3, p->center);
                                                    std::copy_n(n, 3, p->axis_vec);
                                                    mth_UnitizeVector(3, a, p->ref_vec);
                                                    p->u_parm = mth_GetVectorMag(3, a);
                                                    p->v_parm = mth_GetVectorMag(3, b);
                                                });
    });
}
