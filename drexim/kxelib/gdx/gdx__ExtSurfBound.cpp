#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__ExtSurfBound(int /*options*/, MDA_PTR surf, const double* /*origin*/, double fraction,
                           double lo, double hi, int* changed) {
    *changed = 0;
    return gdx__BoundInPlace<gdx_ext_surf>(surf, GDX_EXT_SURF_TF, [&](gdx_ext_surf* s, bool* modified) {
        const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        if (s->v_parm > -gdx_Tol(ZERO_TOL) && lo > tol && hi < s->v_parm - tol) return 0;
        double unit[3];
        if (const KXX_CODE rc = mth_UnitizeVector(3, s->extrude_vec, unit)) return rc;
        const double L = mth_GetVectorMag(3, s->extrude_vec);
        const double m = gdx__BoundMargin(lo, hi, fraction);
        *modified = true;
        *changed = 1;
        if (lo > tol) {
            s->v_parm = (hi + m) / L;
            return 0;
        }
        // The generating curve moves down to where the boundary starts: a translated copy takes
        // its place, the old one is deleted unless something else still uses it.
        double shift[3];
        for (int k = 0; k < 3; ++k) shift[k] = s->extrude_vec[k] * (lo - m) / L;
        const MDA_PTR old = s->gen_curve;
        MDA_PTR copy = 0;
        if (const KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(old), old, &copy)) return rc;
        double matrix[12];
        KXX_CODE rc = gdx_MatrixCreate(0, 1.0, shift, 0.0, 0.0, 0.0, matrix);
        if (rc == 0) rc = gdx_TransformCurve(0, copy, matrix);
        if (rc == 0) rc = mda_ModifyPtr(surf, copy, &s->gen_curve);
        if (rc != 0) {
            if (gdx_DeleteEntity(0, copy) != 0) return gdx__CleanupError("gdx__ExtSurfBound", __LINE__);
            return rc;
        }
        s->v_parm = ((hi - lo) + 2 * m) / L;
        return gdx_DeleteEntity(0, old);
    });
}
