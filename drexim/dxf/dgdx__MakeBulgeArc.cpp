/*
 * Builds the counter-clockwise arc about center from start to end, measuring angles and radius in
 * x and y alone and taking the depth from center's z.
 */
#include <numbers>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__MakeBulgeArc(int options, MDA_PTR orig, const double* matrix, const double* center,
                            const double* start, const double* end, int model, MDA_PTR* out) {
    *out = 0;
    if (!(options & GCR_NO_CHECKS) && !gdx__IsGdxModel(model))
        return mpm__SetError(0, GCR_INVALID_MODEL, MPM_ERROR);
    const double a1 = mth_GetAtan2(start[1] - center[1], start[0] - center[0]);
    double a2 = mth_GetAtan2(end[1] - center[1], end[0] - center[0]);
    // The end angle may not lie below the start: 90 to 0 degrees becomes 90 to 360, a sweep of
    // 270.
    if (a1 > a2) a2 += 2.0 * std::numbers::pi;
    const double radius = mth_GetDistance(2, center, start);
    return gcr_Arc(options, orig, center, center[2], radius, a1, a2, matrix, model, out);
}
