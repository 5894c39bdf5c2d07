#include <cmath>

#include "kxelib/gdx/gdx_approx_kinds.h"

namespace {
// N x T for the unit direction T of the segment P -> Q; where N runs along the segment, (0, 0, 1)
// and then (1, 0, 0) stand in for it. A segment of no length has no side.
void gdx__OffsetPolySide(const double* N, const double* P, const double* Q, double* side) {
    double T[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
    mth_UnitizeVector(3, T, T);
    static const double kZ[3] = {0.0, 0.0, 1.0}, kX[3] = {1.0, 0.0, 0.0};
    const double ztol = gdx_Tol(ZERO_TOL);
    const double* n = N;
    if (!(1.0 - std::fabs(mth_DotVector(3, n, T)) > ztol)) n = kZ;
    if (!(1.0 - std::fabs(mth_DotVector(3, n, T)) > ztol)) n = kX;
    mth_CrossVector(n, T, side);
}

// The segment that carries position t: the one leaving its vertex, the last one at the end, and
// past a segment of no length the next one that has a length (or the one before).
int gdx__OffsetPolySegment(const std::vector<char>& has_length, double t) {
    const int segs = static_cast<int>(has_length.size());
    const int j = std::clamp(static_cast<int>(std::floor(t)), 0, segs - 1);
    for (int k = j; k < segs; ++k)
        if (has_length[k]) return k;
    for (int k = j - 1; k >= 0; --k)
        if (has_length[k]) return k;
    return -1;
}
}  // namespace

// The offset of a polyline: each segment moved by d along N x its direction. By a number of
// points, the points are spread evenly over the range and each moved with the segment it lies
// on; otherwise the segments' ends are offset, and where two segments' offsets part at a corner
// by more than the tolerance the offset breaks there, as the offset of a composite does.
KXX_CODE gdx__ApproxOffsetPolyline(int /*options*/, const gdx_polyline* pl, const double* N, double d,
                                   double t0, double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = pl->num_of_pnts;
    const double* P = pl->points;
    std::vector<char> has_length(std::max(n - 1, 0));
    bool any = false;
    for (int i = 0; i + 1 < n; ++i)
        any |= (has_length[i] = gdx__Dist2(P + 3 * i, P + 3 * i + 3) > 0.0);
    if (!any) return mpm__SetError(0, GDX_OFFSETISPNT, MPM_ERROR);
    double Nu[3];
    mth_UnitizeVector(3, N, Nu);
    const bool facets = ws->settings->facets == 1 && pl->planar != 0;
    if (facets)
        if (const KXX_CODE rc = gdx_AllocateApproxFacetEdges()) return rc;
    const int first = ws->num_of_pnts;
    const double lo = std::max(std::min(t0, t1), 0.0), hi = std::min(std::max(t0, t1), n - 1.0);
    // A range that is not a number or misses the polyline has no offset to give.
    if (std::isnan(t0) || std::isnan(t1) || !(lo <= hi))
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const auto offset_at = [&](double t, int j, double* out) {
        const double f = std::clamp(t - j, 0.0, 1.0);
        const double* A = P + 3 * j;
        double side[3];
        gdx__OffsetPolySide(Nu, A, A + 3, side);
        for (int c = 0; c < 3; ++c) out[c] = A[c] + f * (A[c + 3] - A[c]) + d * side[c];
    };
    if (ws->method == GDX_APPROX_NUM_PNTS) {
        const int count = ws->settings->num_of_pnts;
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, count)) return rc;
        for (int i = 0; i < count; ++i) {
            const double u = gdx__StepValue(i, count), t = lo + u * (hi - lo);
            offset_at(t, gdx__OffsetPolySegment(has_length, t), ws->point(ws->num_of_pnts));
            ++ws->num_of_pnts;
            if (const KXX_CODE rc = gdx_AddApproxCurveParmPoint(u, 0.0, 1.0)) return rc;
        }
    } else if (lo == hi) {
        // A range of no length: the one offset point there.
        double Q[3];
        offset_at(lo, gdx__OffsetPolySegment(has_length, lo), Q);
        if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(Q, ws->tolerance, lo, lo, hi)) return rc;
    } else {
        // Points per segment with no tolerance: each segment's piece in equal steps.
        const int steps = ws->method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0
                              ? std::max(ws->settings->pnts_per_seg - 1, 1)
                              : 1;
        bool started = false;
        for (int i = 0; i + 1 < n; ++i) {
            const double a = std::max(lo, double(i)), b = std::min(hi, double(i + 1));
            if (!(b > a) || !has_length[i]) continue;
            for (int k = 0; k <= steps; ++k) {
                const double t = k == steps ? b : a + (b - a) * k / steps;
                double Q[3];
                offset_at(t, i, Q);
                if (k == 0 && started) {
                    if (std::sqrt(gdx__Dist2(ws->point(ws->num_of_pnts - 1), Q)) <= ws->tolerance)
                        --ws->num_of_pnts;  // this segment's first point takes its place
                    else if (const KXX_CODE rc = gdx__ApproxEndSeg(ws))
                        return rc;
                    else
                        ws->run_start = ws->num_of_pnts;
                }
                if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(Q, ws->tolerance, t, lo, hi))
                    return rc;
            }
            started = true;
        }
    }
    if (facets) {
        if (const KXX_CODE rc = gdx__ApproxAddFacetEdge(ws, first, ws->num_of_pnts - 1)) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndStrip(ws)) return rc;
    }
    return 0;
}
