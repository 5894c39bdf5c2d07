/*
 * Cuts a piece from a spline surface by way of two temporary NURBS entities, the whole surface
 * converted and the piece cut from it. The piece is converted back to a surface entity and entered
 * in the database as the result. Once they exist, both temporaries are deleted whether or not the
 * later steps succeeded.
 */
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The spline's exact NURBS form is cut and the piece recognised again; whether the piece keeps
// the source's parameters is the NURBS cutter's answer.
KXX_CODE gdx__ExtractSubSplineSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                   double v0, double v1, int* reparametrised, MDA_PTR* result) {
    *result = 0;
    int u_degree = 0, v_degree = 0;
    if (const KXX_CODE rc = gdx__WithLock(surface, [&](const GdxLock& lock) {
            u_degree = lock.as<gdx_spline_surf>()->u_degree;
            v_degree = lock.as<gdx_spline_surf>()->v_degree;
            return KXX_CODE{0};
        }))
        return rc;
    GDX_OUT nurbs{};
    KXX_CODE rc = gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER | GDX_CONVERT_BASE_DEGREES, surface,
                                               model, gdx_Tol(MODEL_SPACE_PNT_TOL), u_degree,
                                               v_degree, 10, &nurbs);
    if (rc != 0) return rc;
    MDA_PTR piece = 0;
    rc = gdx__ExtractSubNurbSurf(options, nurbs.db_ptr, model, u0, u1, v0, v1, reparametrised,
                                 &piece);
    GDX_OUT made{};
    if (rc == 0) rc = gdx_ConvertNurbSurfToSurf(0, piece, model, &made);
    if (rc == 0) {
        MDA_PTR entered = 0;
        // Until it is entered, the converted entity belongs to this function, so a failed entry
        // has to free it here.
        rc = mda_CreateEntity(options | MDA_CREATE_BACKPTRS, made.entity, &entered);
        if (rc == 0)
            *result = entered;
        else
            mda_FreeEntity(0, made.entity);
    }
    bool failed_cleanup = gdx_DeleteEntity(0, nurbs.db_ptr) != 0;
    if (piece != 0 && gdx_DeleteEntity(0, piece) != 0) failed_cleanup = true;
    if (failed_cleanup) {
        // A result is withdrawn when a temporary could not be deleted, so that an error code does
        // not come with a piece the caller would have to delete.
        if (*result != 0) gdx_DeleteEntity(0, *result), *result = 0;
        return gdx__CleanupError("gdx__ExtractSubSplineSurf", __LINE__);
    }
    return rc;
}
