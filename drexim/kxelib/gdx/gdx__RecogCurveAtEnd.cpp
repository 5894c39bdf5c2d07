#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_recog_int.h"

bool gdx__RecogStraightInV(const gdx_nurb_surf* s) {
    return s->v_degree == 1 && s->num_of_v_ctrl_pts == 2;
}

KXX_CODE gdx__RecogCurveAtEnd(int options, const gdx_nurb_surf* s, int model, int end,
                              MDA_PTR* curve) {
    // The iso-curve at an end of the straight direction, running in the other one.
    const bool in_v = gdx__RecogStraightInV(s);
    const double at = in_v ? s->v_bounds[end] : s->u_bounds[end];
    GDX_OUT iso{};
    if (const KXX_CODE rc =
            gdx_ExtractNurbIsoCurve(GDX_CONVERT_ENTER | (in_v ? 0 : GDX_ISO_U_FIXED), s, model,
                                    at, &iso))
        return rc;
    *curve = iso.db_ptr;
    if (!(options & GDX_RECOG_CURVE_KINDS)) return 0;
    // Its own kind: a line, an arc, a conic...
    GDX_OUT own{};
    const KXX_CODE rc = gdx_ConvertNurbCurveToCurve(
        GDX_CONVERT_ENTER | (options & GDX_RECOGNISE_SPLINE), *curve, model,
        gdx_Tol(MODEL_SPACE_PNT_TOL), &own);
    gdx_DeleteEntity(0, *curve);
    *curve = rc == 0 ? own.db_ptr : 0;
    return rc;
}

KXX_CODE gdx__RecogDeliverSurface(int options, void* surface, std::initializer_list<MDA_PTR> refs,
                                  GDX_OUT* out) {
    if (!(options & GDX_CONVERT_ENTER)) {
        out->entity = surface;
        return 0;
    }
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(1, surface, &ptr)) {
        mda_FreeEntity(0, surface);
        for (const MDA_PTR c : refs) gdx_DeleteEntity(0, c);
        return rc;
    }
    // The surface refers to its curves: record it, then release it as modified.
    for (const MDA_PTR c : refs) mda_AddPtr(ptr, c, nullptr);
    if (gdx__Unlock(MDA_UNLOCK_MODIFIED, ptr) != 0)
        return gdx__CleanupError("gdx__RecogDeliverSurface", __LINE__);
    out->db_ptr = ptr;
    return 0;
}
