#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(curve, &type, &form)) return rc;
    switch (ddf_MakeTF(type, form)) {
        case GDX_CONIC_TF:
        case GDX_ARC_TF:
            *level = 2;
            return 0;
        case GDX_NURB_CURVE_TF:
            return gdx_GetNurbCurveContinuity(options, curve, tol, level);
        case GDX_SPLINE_CURVE_TF:
            return gdx_GetParmSplCurveContinuity(options, curve, tol, level);
        case GDX_POLYLINE_TF:
            return gdx_GetPolylineContinuity(options, curve, tol, level);
        case GDX_COMP_CURVE_TF:
            return gdx_GetCompositeContinuity(options, curve, tol, level);
        case GDX_OFFSET_CURVE_TF: {
            MDA_PTR base = 0;
            if (const KXX_CODE rc = gdx__WithLock(curve, [&](const GdxLock& lock) {
                    base = lock.as<gdx_offset_curve>()->curve;
                    return 0;
                }))
                return rc;
            if (const KXX_CODE rc = gdx_GetCurveContinuity(options, base, tol, level)) return rc;
            if (--*level < -1) *level = -1;
            return 0;
        }
        case GDX_TRIM_CURVE_TF: {
            MDA_PTR base = 0;
            double t0 = 0, t1 = 0;
            int sense = 0;
            if (const KXX_CODE rc = gdx__WithLock(curve, [&](const GdxLock& lock) {
                    const auto* t = lock.as<gdx_trim_curve>();
                    base = t->curve, t0 = t->t0, t1 = t->t1, sense = t->sense;
                    return 0;
                }))
                return rc;
            GDX_OUT piece{};
            if (const KXX_CODE rc = gdx__ConvertTrimCurveToCurve(
                    GDX_CONVERT_ENTER, base, t0, t1, sense, mda_PtrModel(curve), &piece))
                return rc;
            const KXX_CODE rc = gdx_GetCurveContinuity(options, piece.db_ptr, tol, level);
            mda_DeepDeleteEntity(MDA_DELETE_SHARED, piece.db_ptr);
            return rc;
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
