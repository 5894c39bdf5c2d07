#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The offset's base as a NURBS surface (a NURBS base locked and used as it is, any other kind
// converted in memory), offset by its distance. The base itself is never changed.
KXX_CODE gdx__ConvertOffsetSurfToNurbSrf(int options, const gdx_offset_surf* s, int model,
                                         double tol, int u_degree, int v_degree, int passes,
                                         GDX_OUT* out) {
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    GdxLock lock;
    const gdx_nurb_surf* base = nullptr;
    gdx_nurb_surf* converted = nullptr;
    int type = 0, form = 0;
    mda_ReadTypeForm(s->surface, &type, &form);
    KXX_CODE rc = 0;
    if (ddf_MakeTF(type, form) == GDX_NURB_SURF_TF) {
        rc = lock.lock(0, s->surface);
        if (rc == 0) base = lock.as<gdx_nurb_surf>();
    } else {
        // An offset of an offset takes the degrees of the innermost base.
        GDX_OUT made{};
        rc = gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_BASE_DEGREES, s->surface, model, tol, 0, 0,
                                          passes, &made);
        if (rc == 0) base = converted = static_cast<gdx_nurb_surf*>(made.entity);
    }
    GDX_OUT made{};
    if (rc == 0) {
        if (options & GDX_CONVERT_BASE_DEGREES) u_degree = base->u_degree, v_degree = base->v_degree;
        rc = gdx__OffsetToNurbSurf(options, model, base, s->off_distance, tol, passes, u_degree,
                                   v_degree, &made);
    }
    if (converted != nullptr) mda_FreeEntity(0, converted);
    const KXX_CODE cleanup = base != nullptr && converted == nullptr ? lock.release() : 0;
    return gdx__FinishConversion(options, rc, cleanup, made, s->hdr.orig_db_ptr, true, out);
}
