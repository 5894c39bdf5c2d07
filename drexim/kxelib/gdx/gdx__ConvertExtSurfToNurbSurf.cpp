#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__ConvertExtSurfToNurbSurf(int options, const gdx_ext_surf* s, int model, double tol,
                                       int passes, GDX_OUT* out) {
    GdxNurbForm gen;
    KXX_CODE rc = gen.Get(s->gen_curve, model, tol, passes);
    if (rc != 0) return rc;
    // A bounded extrusion runs over v_parm times the vector, an unbounded one over the vector.
    const double f = s->v_parm > 0.0 ? s->v_parm : 1.0;
    const double vec[3] = {f * s->extrude_vec[0], f * s->extrude_vec[1], f * s->extrude_vec[2]};
    GDX_OUT made{};
    rc = gdx__ExtSurfToNurbSurf(options, model, vec, gen.curve(), &made);
    const KXX_CODE cleanup = gen.Release();
    return gdx__FinishConversion(options, rc, cleanup, made, s->hdr.orig_db_ptr, false, out);
}
