/*
 * Routes a request for a piece of a surface to the extractor for its kind, passing the parameter
 * range, model and output pointers straight through. Kinds without an extractor are refused first,
 * before the outputs are touched. The options passed on are 0 for each kind, and the extractor's
 * return code comes back unchanged.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__ExtractSubSurfaceOfKind(MDA_TF tf, MDA_PTR s, int model, double u0, double u1,
                                      double v0, double v1, double tol, int* reparm,
                                      MDA_PTR* result) {
    if (!gdx__HasSubSurfaceExtractor(tf)) return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    // tf must be the kind s really has: the sphere extractor, for one, answers GDX_BADDATA2 on a
    // mismatch.
    switch (tf) {
        case GDX_NURB_SURF_TF:
            return gdx__ExtractSubNurbSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_SPLINE_SURF_TF:
            return gdx__ExtractSubSplineSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_REV_SURF_TF:
            return gdx__ExtractSubRevSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_EXT_SURF_TF:
            return gdx__ExtractSubExtSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_RULED_SURF_TF:
            return gdx__ExtractSubRuledSurf(0, s, model, u0, u1, v0, v1, tol, reparm, result);
        case GDX_PLANE_TF:
            return gdx__ExtractSubPlaneSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_CYLINDER_TF:
        case GDX_CONE_TF:
            return gdx__ExtractSubConeCylSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_SPHERE_TF:
            return gdx__ExtractSubSphereSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_TORUS_TF:
            return gdx__ExtractSubTorusSurf(0, s, model, u0, u1, v0, v1, reparm, result);
        case GDX_OFFSET_SURF_TF:
            return gdx__ExtractSubOffsetSurf(0, s, model, u0, u1, v0, v1, tol, reparm, result);
        default:
            // A kind that the check above accepts but no case names ends up here, so a new kind
            // needs its own case unless this extractor suits it.
            return gdx__ExtractSubRTS(0, s, model, u0, u1, v0, v1, tol, reparm, result);
    }
}
