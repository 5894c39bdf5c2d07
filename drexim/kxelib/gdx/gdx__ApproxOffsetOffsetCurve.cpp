#include <algorithm>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_curvegeom.h"

// The offset of an offset curve over [t0, t1] of its parameter (its base's). Where both offsets
// are taken in one plane the two distances add up and the base is offset once, by its own
// tessellator; otherwise the offset curve's offset point is followed within the tolerance.
KXX_CODE gdx__ApproxOffsetOffsetCurve(int options, const gdx_offset_curve* inner, const double* N,
                                      double d, double t0, double t1) {
    // The inner offset exists over its own range only: the part of [t0, t1] within it, in the
    // order asked.
    const double lo = std::min(inner->t0, inner->t1), hi = std::max(inner->t0, inner->t1);
    const bool up = !(t1 < t0);
    double& start = up ? t0 : t1;
    double& end = up ? t1 : t0;
    start = std::max(start, lo);
    end = std::min(end, hi);
    double across[3];
    mth_CrossVector(inner->plane_normal, N, across);
    const double nn = mth_DotVector(3, N, N);
    if (nn > 0.0 && std::sqrt(mth_DotVector(3, across, across)) <= gdx_Tol(ZERO_TOL) * nn) {
        // Inner side d_i (N_i x T) = d_i k (N x T) with N_i = k N.
        double k = mth_DotVector(3, inner->plane_normal, N) / nn;
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, inner->curve)) return rc;
        // A polyline is offset along its unit normal: only the sides count.
        if (lock.tf() == GDX_POLYLINE_TF) k = k > 0.0 ? 1.0 : -1.0;
        return lock.close(
            gdx__ApproxOffsetCurve(options, lock.get(), N, d + k * inner->off_distance, t0, t1));
    }
    const MDA_PTR self = inner->hdr.db_ptr;
    int segs = 1;
    if (gdx_GetCurveNumSegs(0, inner, &segs) != 0 || segs < 1) segs = 1;
    std::vector<double> breaks;
    for (int s = 0; s <= segs; ++s) breaks.push_back(s == segs ? t1 : t0 + (t1 - t0) * s / segs);
    return gdx__ApproxSegments(gdx__ApproxData, breaks, [self, N, d](double t, double* p) {
        return gdx__EvalOffsetCurvePnt(0, self, N, d, t, p);
    });
}
