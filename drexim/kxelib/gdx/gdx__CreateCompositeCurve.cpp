/*
 * Builds a composite curve entity from an array of member handles. It copies the handles, then
 * measures continuity, planarity and closure on the half-built entity before handing it over as
 * memory or as a stored handle. Once the entity exists, an error exit frees it.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__CreateCompositeCurve(int options, MDA_PTR orig, int n, const MDA_PTR* members,
                                   const void*, const void*, const void*, int model, double tol,
                                   GDX_OUT* result) {
    if (n < 2) return mpm__SetError(0, GDX_NOCOMPOSITE, MPM_ERROR);
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_COMP_CURVE_TF, &e)) return rc;
    auto* cc = static_cast<gdx_comp_curve*>(e);
    const auto fail = [cc](KXX_CODE rc) {
        mda_FreeEntity(0, cc);
        return rc;
    };
    if (const KXX_CODE rc = mda_Malloc(0, cc, sizeof(MDA_PTR) * n, &cc->curves)) return fail(rc);
    for (int i = 0; i < n; ++i) cc->curves[i] = members[i];
    cc->num_of_curves = n;
    cc->closed = 0;
    const double ctol[4] = {tol, gdx_Tol(TANGENT_TOL), gdx_Tol(CURVATURE_TOL),
                            gdx_Tol(DERIVATIVE_TOL)};
    int level = 0;
    // The continuity and planarity calls see the members through cc, so the handles and their
    // count must be filled in first.
    if (const KXX_CODE rc = gdx__GetCompositeContinuity(0, cc, ctol, &level)) return fail(rc);
    cc->continuity = static_cast<char>(level);
    // Bit 0x80 takes the xy plane as given: the planarity search is skipped and the normal is +z.
    if (options & 0x80) {
        cc->planar = cc->xy_planar = 1;
        cc->plane_normal[0] = cc->plane_normal[1] = 0.0, cc->plane_normal[2] = 1.0;
    } else {
        int planar = 0, xy = 0;
        double d = 0.0;
        if (const KXX_CODE rc = gdx__GetCurvePlanarity(0, cc, tol, &planar, &xy, &d, cc->plane_normal))
            return fail(rc);
        cc->planar = static_cast<char>(planar), cc->xy_planar = static_cast<char>(xy);
    }
    // A negative level leaves closed at 0. Otherwise the first member's start is compared with the
    // last one's end.
    if (level >= 0) {
        double a[3], b[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, members[0], 0.0, 0, a))
            return fail(rc);
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, members[n - 1], 1.0, 0, b))
            return fail(rc);
        cc->closed = mth_GetDistance(3, a, b) <= tol;
    }
    if (orig != 0) mda_SetOrigDbptr(0, cc, orig);
    if (!(options & GDX_CONVERT_ENTER)) {
        result->entity = cc;
        return 0;
    }
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, cc, &ptr)) return fail(rc);
    result->db_ptr = ptr;
    return 0;
}
