#include <cmath>
#include <numbers>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// Every bound's model curves must run on without a break, or its angular sweep means nothing.
KXX_CODE gdx__CheckModelLoopsContinuous(MDA_PTR cbs, const CCO_LIST& list) {
    for (std::int32_t i = 0; i < list.num_ccos; ++i) {
        GccCCOList pieces;
        if (const KXX_CODE rc = gcc__CCOSplitAtDiscont(0, cbs, gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                       &list.ccos[i], &pieces.list))
            return rc;
        if (pieces.list.num_ccos != 1)
            return mpm__SetError(0, GDX_MODEL_LOOP_NOT_CONT, MPM_ERROR);
    }
    return 0;
}

// The base surface turned by angle about its axis, in place of the old one under cbs. The copy is
// deep, so that turning it leaves the old surface and whatever it shares with others as it was.
KXX_CODE gdx__PutRotatedSurf(MDA_PTR cbs, MDA_PTR surf, const double* axis_pnt,
                             const double* axis_vec, double angle) {
    MDA_PTR turned = 0;
    if (const KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(surf), surf, &turned)) return rc;
    KXX_CODE rc = gdx_SurfaceRotate(0, axis_pnt, axis_vec, angle, turned);
    if (rc == 0) rc = gdx_CBSReplaceSurf(0, cbs, surf, turned);
    if (rc != 0) {
        gdx_DeleteEntity(0, turned);
        return rc;
    }
    // A surface that something else still holds stays for it.
    return gdx_DeleteEntity(0, surf);
}
KXX_CODE CBSRotateSurfFromSeamBody(int /*options*/, MDA_PTR cbs, int* status, int* flag,
                                   int* count) {
    *count = -1;
    MDA_PTR surf = 0;
    int implicit_outer = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, cbs, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
        const auto* s = lock.as<const gdx_curve_bounded_surf>();
        surf = s->surf;
        implicit_outer = s->implicit_outer;
        if (const KXX_CODE rc = lock.release(0, __LINE__)) return rc;
    }
    int revolved = 0, gen_kind = 0, planar = 0;
    double sweep = 0.0, axis_pnt[3] = {}, axis_vec[3] = {}, ref_dir[3] = {};
    if (const KXX_CODE rc = gdx_SurfaceGetRevolveParms(0, surf, &revolved, &sweep, axis_pnt,
                                                       axis_vec, &gen_kind, &planar, ref_dir))
        return rc;
    if (revolved == 0 || planar == 0) {
        *status = 4;
        return 0;
    }
    const double angle_tol = gdx_Tol(ANGLE_TOL);
    if (sweep < 2 * std::numbers::pi - angle_tol) {
        *status = 1;
        return 0;
    }
    if (implicit_outer != 0) {
        *status = 2;
        return 0;
    }
    GccCCOList loops;
    if (const KXX_CODE rc = gcc__GDXCBSToCCOList(GCC_MODEL_CCO, cbs, &loops.list)) return rc;
    if (const KXX_CODE rc = gdx__CheckModelLoopsContinuous(cbs, loops.list)) return rc;
    int ok = 0;
    double angle = 0.0;
    if (const KXX_CODE rc = gcc__CCOListRotateAngleModel(0, &loops.list, axis_pnt, axis_vec,
                                                         ref_dir, &ok, &angle, flag, count))
        return rc;
    if (ok == 0) {
        *status = 3;
        return 0;
    }
    // The seam lies in a free gap already.
    if (std::fabs(angle) < angle_tol) {
        *status = 2;
        return 0;
    }
    if (const KXX_CODE rc = gdx__PutRotatedSurf(cbs, surf, axis_pnt, axis_vec, angle)) return rc;
    *status = 0;
    // The parameter curves belong to the parameterisation before the turn.
    return gdx_CBSDeleteParmCurves(0, cbs);
}
}  // namespace

KXX_CODE gdx_CBSRotateSurfFromSeam(int options, MDA_PTR cbs, int* status, int* flag, int* count) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return CBSRotateSurfFromSeamBody(options, cbs, status, flag, count); });
}
