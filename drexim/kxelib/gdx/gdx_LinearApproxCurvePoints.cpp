/*
 * Approximates a curve by temporary polylines entered in its model, joins their points into one
 * malloc block for the caller, and deletes the polylines again whether or not the gathering
 * worked.
 */
#include <cstdlib>
#include <cstring>

#include "kxelib/gdx/gdx_int.h"

namespace {
bool gdx__IsApproxCurveTF(MDA_TF tf) {
    return gdx_IsCurveTF(tf) || tf == GDX_COMP_EDGE_CURVE_TF;
}
}  // namespace

KXX_CODE gdx_LinearApproxCurvePoints(int /*options*/, const gdx_approx_params* params,
                                     MDA_PTR curve, std::int32_t* count, double** points) {
    int type = 0, form = 0;
    if (curve == 0 || mda_ReadTypeForm(curve, &type, &form) != 0 ||
        !gdx__IsApproxCurveTF(ddf_MakeTF(type, form)))
        return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    int num_results = 0;
    GDX_OUT* results = nullptr;
    KXX_CODE rc = gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER | GDX_LINAPPROX_SPLIT, params, curve,
                                         mda_PtrModel(curve), &num_results, &results);
    // The members' polylines one after another, a joint point standing once for each member.
    double* gathered = nullptr;
    std::size_t total = 0;
    for (int i = 0; rc == 0 && i < num_results; ++i) {
        GdxLock lock;
        if ((rc = lock.lock(0, results[i].db_ptr)) != 0) break;
        const auto* poly = lock.as<const gdx_polyline>();
        // A zero or negative count adds nothing; if every polyline is empty, the call succeeds
        // with a count of 0 and null points.
        const std::size_t n = poly->num_of_pnts > 0 ? std::size_t(poly->num_of_pnts) : 0;
        if (n > 0) {
            // When realloc fails the old block is still valid, so gathered is replaced only after
            // the null check and can be freed below. Polylines of 3 and 2 points grow it to 9 and
            // then 15 doubles.
            auto* grown =
                static_cast<double*>(std::realloc(gathered, sizeof(double) * 3 * (total + n)));
            if (grown == nullptr) {
                rc = mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            } else {
                gathered = grown;
                std::memcpy(gathered + 3 * total, poly->points, sizeof(double) * 3 * n);
                total += n;
            }
        }
        rc = lock.close(rc, 0, __LINE__);
    }
    KXX_CODE cleanup = 0;
    // Runs over all results even after an error and after a failed delete, keeping the first
    // cleanup error. An earlier failure in rc takes precedence over it.
    for (int i = 0; i < num_results; ++i)
        if (gdx_DeleteEntity(0, results[i].db_ptr) != 0 && cleanup == 0)
            cleanup = gdx__CleanupError("gdx_LinearApproxCurvePoints", __LINE__);
    std::free(results);
    if (rc == 0 && cleanup != 0) rc = cleanup;
    if (rc != 0) {
        std::free(gathered);
        return rc;
    }
    *count = static_cast<std::int32_t>(total);
    *points = gathered;
    return 0;
}
