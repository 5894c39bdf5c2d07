#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// The outer envelope of the boxes along one local coordinate; gaps between them are ignored.
KXX_CODE gdx__BoxEnvelope(int num_boxes, const double* boxes, int coordinate, double* lo,
                          double* hi) {
    std::int32_t count = 0;
    double* ranges = nullptr;
    if (const KXX_CODE rc = mth_FindActiveRanges(0, num_boxes, boxes, coordinate, &count, &ranges))
        return rc;
    *lo = ranges[0];
    *hi = ranges[2 * count - 1];
    std::free(ranges);
    // A boundary point that is not a number would leave the surface without a usable extent.
    if (!std::isfinite(*lo) || !std::isfinite(*hi)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    return 0;
}
}  // namespace

KXX_CODE gdx__SurfaceBound(int /*options*/, MDA_PTR surf, const double* origin, double gen_extent,
                           int num_boxes, const double* boxes, int* changed) {
    *changed = 0;
    constexpr double kMargin = 0.05;
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(surf, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    double lo = 0.0, hi = 0.0;
    if (const KXX_CODE rc =
            gdx__BoxEnvelope(num_boxes, boxes, tf == GDX_PLANE_TF ? 0 : 2, &lo, &hi))
        return rc;
    if (tf == GDX_PLANE_TF) {
        double lo2 = 0.0, hi2 = 0.0;
        if (const KXX_CODE rc = gdx__BoxEnvelope(num_boxes, boxes, 1, &lo2, &hi2)) return rc;
        return gdx__PlaneBound(0, surf, kMargin, lo, hi, lo2, hi2, changed);
    }
    if (tf == GDX_CONE_TF) return gdx__ConeBound(0, surf, kMargin, lo, hi, changed);
    if (tf == GDX_CYLINDER_TF) return gdx__CylinderBound(0, surf, kMargin, lo, hi, changed);
    // The generating curve reaches along the extrusion too: the boundary's range widens by it.
    if (tf == GDX_EXT_SURF_TF)
        return gdx__ExtSurfBound(0, surf, origin, kMargin, lo - gen_extent, hi + gen_extent, changed);
    return 0;
}
