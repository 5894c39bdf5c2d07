/*
 * Converts a surface of revolution by bringing its generating curve into NURBS form and revolving
 * that form about the axis between the start and end angles.
 */
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__ConvertRevSurfToNurbSurf(int options, const gdx_rev_surf* s, int model, double tol,
                                       int passes, GDX_OUT* out) {
    GdxNurbForm gen;
    KXX_CODE rc = gen.Get(s->gen_curve, model, tol, passes);
    if (rc != 0) return rc;
    GDX_OUT made{};
    rc = gdx__RevSurfToNurbSurf(options & GDX_CONVERT_ENTER, model, s->revolve_pnt, s->revolve_vec,
                                gen.curve(), s->start_angle, s->end_angle, &made);
    // The generator's form is released whether or not the revolve worked; both codes go to
    // gdx__FinishConversion.
    const KXX_CODE cleanup = gen.Release();
    return gdx__FinishConversion(options, rc, cleanup, made, s->hdr.orig_db_ptr, false, out);
}
