/*
 * Makes the iso curve of a surface at one fixed parameter: a two-point polyline when the caller
 * flags it unbounded, an extracted iso curve otherwise.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__SeamIsoCurve(int model, MDA_PTR surface, bool u_held, double value, double lo,
                           double hi, bool unbounded, double tol, MDA_PTR* iso) {
    if (unbounded) {
        // lo and hi matter only here, as the ends of the segment; extraction ignores them.
        double pts[6];
        gdx_EvalSurfacePnt(0, surface, u_held ? value : lo, u_held ? lo : value, pts);
        gdx_EvalSurfacePnt(0, surface, u_held ? value : hi, u_held ? hi : value, pts + 3);
        return gcr_Polyline2(0, 0, 2, pts, model, iso);
    }
    GDX_OUT out{};
    if (const KXX_CODE rc = gdx_ExtractIsoCurve((u_held ? GDX_ISO_U_FIXED : 0) | GDX_CONVERT_ENTER,
                                                surface, model, value, tol, 10, &out))
        return rc;
    *iso = out.db_ptr;
    return 0;
}
