/*
 * Fits a NURBS curve to an iso-line of an offset surface and gives it the surface's running
 * parameter. The fitting routine calls eval_curv with a parameter and derivative order only, so
 * surface, held value and direction travel in file-level variables; these are shared between
 * calls, and a second conversion begun during the fit would overwrite them.
 */
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_iso_int.h"

namespace {
// The iso-line the approximation samples: its evaluator takes the parameter alone.
const gdx_offset_surf* global_offset_surf = nullptr;
double global_uv = 0.0;
int global_uv_option = 0;

KXX_CODE eval_curv(double t, int n, double* out) {
    const bool u_held = (global_uv_option & GDX_ISO_U_FIXED) != 0;
    // Room for first derivatives only, so n must be 0 or 1.
    double d[kGdxOrder1Doubles];
    const KXX_CODE rc = u_held ? gdx_EvalOffsetSurfDerivs(0, global_offset_surf, n, global_uv, t, d)
                               : gdx_EvalOffsetSurfDerivs(0, global_offset_surf, n, t, global_uv, d);
    if (rc) return rc;
    std::copy_n(d, 3, out);
    if (n > 0) std::copy_n(u_held ? gdx_SurfDeriv(d, 0, 1) : gdx_SurfDeriv(d, 1, 0), 3, out + 3);
    return 0;
}
}  // namespace

KXX_CODE gdx__OffsetSurfIsoCurveToNurb(int options, const gdx_offset_surf* s, int model,
                                       double iso, double tol, GDX_OUT* out) {
    global_offset_surf = s, global_uv = iso, global_uv_option = options;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, s->surface, b)) return rc;
    const bool u_held = (options & GDX_ISO_U_FIXED) != 0;
    // Bounds come as u, then v: with u held and bounds 0, 1, 2, 5 the curve runs from 2 to 5.
    const double t0 = u_held ? b[2] : b[0], t1 = u_held ? b[3] : b[1];
    MDA_PTR curve = 0;
    if (const KXX_CODE rc = gdx_ApproxG1CurveWithG1Nurb(0, model, eval_curv, t0, t1, 3, tol,
                                                        gdx_Tol(MODEL_SPACE_PNT_TOL), 1, &curve))
        return rc;
    if (t0 != 0.0 || t1 != 1.0) {
        // The curve's parameter is to be the surface's running parameter.
        void* memory = nullptr;
        if (const KXX_CODE rc = mda_LockEntity(0, curve, &memory)) {
            // The curve is already stored in the model, so a failure here has to free it.
            mda__FreePtr(0, curve);
            return rc;
        }
        gdx_ReparmNurbCurve(0, static_cast<gdx_nurb_curve*>(memory), t0, t1);
        if (const KXX_CODE rc = gdx__Unlock(MDA_UNLOCK_MODIFIED, curve)) {
            mda__FreePtr(0, curve);
            return gdx__CleanupError("gdx__OffsetSurfIsoCurveToNurb", __LINE__);
        }
    }
    return gdx__DeliverStored(options, curve, out);
}
