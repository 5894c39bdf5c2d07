/*
 * Picks the iso-curve routine that fits the surface's type and passes the request on. Trimmed
 * surfaces are handled here: the curve of the base surface is made in memory through
 * gdx_ExtractIsoCurve, narrowed to the trimmed range, and only then entered in the model if asked.
 * The temporary curve is either reused as the result or freed on the way, and out is filled only
 * once all steps have worked.
 */
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_iso_int.h"

namespace {
// A trimmed surface: the iso-curve of its base at the same (base) parameter, cut to the stored
// range of the running direction.
KXX_CODE gdx__ExtractRTSIsoCurve(int options, const gdx_rect_trim_surf* s, int model, double iso,
                                 double tol, int count, GDX_OUT* out) {
    const bool u_held = (options & GDX_ISO_U_FIXED) != 0;
    GDX_OUT whole{};
    // The enter option is taken off, so the base curve comes back as an entity in memory that can
    // be changed or freed here.
    if (const KXX_CODE rc =
            gdx_ExtractIsoCurve(options & ~GDX_ISO_ENTER, s->surface, model, iso, tol, count, &whole))
        return rc;
    int type = 0, form = 0;
    mda_ReadTypeForm(s->surface, &type, &form);
    const MDA_TF base = ddf_MakeTF(type, form);
    auto* C = whole.entity;
    // The range belongs to the direction that runs, not the one held: with u held, v0 = 2 and v1 =
    // 5 give a = 2 and b = 5.
    const double a = u_held ? s->v0 : s->u0, b = u_held ? s->v1 : s->u1;
    void* result = nullptr;
    KXX_CODE rc = 0;
    // A two-point polyline has the point index as its parameter, 0 to 1, so a surface range such
    // as 2 to 5 cannot be used to cut it. The base type is tested as well, because a two-point
    // line from another kind of surface goes through the general cut.
    const bool line = gdx__EntityTF(C) == GDX_POLYLINE_TF &&
                      static_cast<gdx_polyline*>(C)->num_of_pnts == 2 &&
                      (base == GDX_PLANE_TF ||
                       (u_held && (base == GDX_CONE_TF || base == GDX_CYLINDER_TF)));
    if (line) {
        // A straight line: its ends are the surface's points at the ends of the range. (A line
        // of one point, where the surface collapses, is cut like any curve.)
        auto* pl = static_cast<gdx_polyline*>(C);
        // The held parameter goes in the u or the v place according to u_held. The new ends
        // overwrite the old ones, which may lie at the unbounded limits of an open surface.
        rc = gdx_EvalSurfacePnt(0, s->surface, u_held ? iso : a, u_held ? a : iso, pl->points);
        if (rc == 0)
            rc = gdx_EvalSurfacePnt(0, s->surface, u_held ? iso : b, u_held ? b : iso,
                                    pl->points + 3);
        if (rc != 0) {
            gdx_FreeEntity(0, C);
            return rc;
        }
        result = C;
    } else {
        GDX_OUT piece{};
        rc = gdx__ExtractSubCurveFromCurve(0, C, model, a, b, gdx_Tol(MODEL_SPACE_PNT_TOL), &piece);
        // The cut has made its own curve, so the base curve is freed before rc is looked at, on
        // success and failure alike.
        gdx_FreeEntity(0, C);
        if (rc != 0) return rc;
        result = piece.entity;
    }
    // Replaces the origin taken from the base surface with that of the trimmed one.
    mda_SetOrigDbptr(0, result, s->hdr.orig_db_ptr);
    if (!(options & GDX_ISO_ENTER)) {
        out->entity = result;
        return 0;
    }
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc2 = mda_CreateEntity(2, result, &ptr)) {
        gdx_FreeEntity(0, result);
        return rc2;
    }
    out->db_ptr = ptr;
    return 0;
}
}  // namespace

// tol and count matter only for offset surfaces, and for trimmed ones, which pass them down to
// their base. A type not listed is refused with an error.
KXX_CODE gdx__ExtractIsoCurve(int options, const void* surface, int model, double iso, double tol,
                              int count, GDX_OUT* out) {
    switch (gdx__EntityTF(surface)) {
        case GDX_NURB_SURF_TF:
            return gdx_ExtractNurbIsoCurve(options, static_cast<const gdx_nurb_surf*>(surface),
                                           model, iso, out);
        case GDX_SPLINE_SURF_TF:
            return gdx__ExtractParmSplIsoCurve(options, static_cast<const gdx_spline_surf*>(surface),
                                               model, iso, out);
        case GDX_RULED_SURF_TF:
            return gdx__ExtractRuledSurfIsoCurve(options, static_cast<const gdx_ruled_surf*>(surface),
                                                 model, iso, out);
        case GDX_REV_SURF_TF:
            return gdx__ExtractRevSurfIsoCurve(options, static_cast<const gdx_rev_surf*>(surface),
                                               model, iso, out);
        case GDX_EXT_SURF_TF:
            return gdx__ExtractExtSurfIsoCurve(options, static_cast<const gdx_ext_surf*>(surface),
                                               model, iso, out);
        case GDX_PLANE_TF:
            return gdx__ExtractPlaneIsoCurve(options, static_cast<const gdx_plane*>(surface), model,
                                             iso, out);
        case GDX_CYLINDER_TF:
            return gdx__ExtractCylinderIsoCurve(options, static_cast<const gdx_cylinder*>(surface),
                                                model, iso, out);
        case GDX_CONE_TF:
            return gdx__ExtractConeIsoCurve(options, static_cast<const gdx_cone*>(surface), model,
                                            iso, out);
        case GDX_SPHERE_TF:
            return gdx__ExtractSphereIsoCurve(options, static_cast<const gdx_sphere*>(surface),
                                              model, iso, out);
        case GDX_TORUS_TF:
            return gdx__ExtractTorusIsoCurve(options, static_cast<const gdx_torus*>(surface), model,
                                             iso, out);
        case GDX_OFFSET_SURF_TF:
            return gdx__ExtractOffsetSurfIsoCurve(options,
                                                  static_cast<const gdx_offset_surf*>(surface),
                                                  model, iso, tol, count, out);
        case GDX_RECT_TRIM_SURF_TF:
            return gdx__ExtractRTSIsoCurve(options, static_cast<const gdx_rect_trim_surf*>(surface),
                                           model, iso, tol, count, out);
        default:
            return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    }
}
