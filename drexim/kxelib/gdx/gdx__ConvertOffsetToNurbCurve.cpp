/*
 * Converts an offset curve by offsetting a NURBS form of its base. A NURBS base is locked and used
 * directly; any other is converted into a temporary database entity, whose bounds are set to the
 * offset's range. Once the lock is held, every path goes through the unlock at the end, which
 * drops changes to the original base or deletes the temporary.
 */
#include <cmath>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools_int.h"

// The base in NURBS form (its own when it is one; otherwise converted, with the offset's range
// projected onto the converted form), offset by the offset curve's distance in its plane.
KXX_CODE gdx__ConvertOffsetToNurbCurve(int options, const gdx_offset_curve* offset, int model,
                                       double tol, int iterations, GDX_OUT* out) {
    int type = 0, form = 0;
    mda_ReadTypeForm(offset->curve, &type, &form);
    const bool nurbs = offset->curve != 0 && ddf_MakeTF(type, form) == GDX_NURB_CURVE_TF;
    MDA_PTR held = offset->curve;
    KXX_CODE rc = 0;
    if (!nurbs) {
        GDX_OUT converted{};
        if ((rc = gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, offset->curve, model, tol, 3,
                                              iterations, &converted)) != 0)
            return rc;
        held = converted.db_ptr;
    }
    void* memory = nullptr;
    if ((rc = mda_LockEntity(0, held, &memory)) != 0) {
        // The unlock that deletes the temporary is not reached from here, so it is freed directly.
        if (!nurbs) mda__FreePtr(0, held);
        return rc;
    }
    auto* N = static_cast<gdx_nurb_curve*>(memory);
    if (!nurbs) {
        int closed = 0;
        rc = gdx_GetCurveClosure(0, held, &closed);
        double u[2] = {0.0, 0.0};
        // These parameters belong to the original base, and the converted form may run at another
        // speed. The end points are therefore evaluated on the base and projected onto the
        // converted curve to find their parameters there.
        const double ends[2] = {offset->t0, offset->t1};
        for (int k = 0; k < 2 && rc == 0; ++k) {
            double point[3], foot[3];
            rc = gdx_EvalCurveDerivs(0, offset->curve, ends[k], 0, point);
            if (rc == 0)
                rc = gdx_ProjectPointCurve(GDX_PROJ_COARSE, held, point, 0.0, 10, foot, &u[k]);
        }
        if (rc == 0) {
            const double z = gdx_Tol(ZERO_TOL);
            if (!closed) {
                N->bounds[0] = u[0], N->bounds[1] = u[1];
            } else {
                // The seam of a closed curve has two parameters, and the projection may return the
                // wrong one. With bounds 0 to 1, a start found at 1 keeps 0 and an end found at 0
                // keeps 1. The old lower bound is saved because the line after it may overwrite
                // it.
                const double b0 = N->bounds[0];
                if (!(std::fabs(u[0] - N->bounds[1]) < z)) N->bounds[0] = u[0];
                if (!(std::fabs(u[1] - b0) < z)) N->bounds[1] = u[1];
            }
        }
    }
    if (rc == 0) {
        // For a NURBS base this writes to the locked original, which is why it must be unlocked
        // with discard.
        mda_SetOrigDbptr(1, N, offset->hdr.orig_db_ptr);
        rc = gdx__OffsetToNurbCurve(options, N, model, offset->plane_normal, offset->off_distance,
                                    tol, iterations, out);
    }
    const KXX_CODE released = gdx__Unlock(nurbs ? MDA_UNLOCK_DISCARD : MDA_UNLOCK_DELETE, held);
    if (released != 0) return gdx__CleanupError("gdx__ConvertOffsetToNurbCurve", 78);
    return rc;
}
