#pragma once
// Private helpers of the tessellation engine.
#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_int.h"

// Records the end of the polyline that ends at the current point count.
inline KXX_CODE gdx__ApproxEndSeg(gdx_approx_data* ws) {
    if (static_cast<std::size_t>(ws->num_of_segs) >= ws->seg_ends.size() &&
        !ws->seg_ends.resize(2 * ws->seg_ends.size() + 1, ws->num_of_segs)) {
        gdx__FreeApprox();
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->seg_ends[ws->num_of_segs++] = ws->num_of_pnts;
    return 0;
}

// Appends one facet edge from point a of the previous row to point b of the current one.
inline KXX_CODE gdx__ApproxAddFacetEdge(gdx_approx_data* ws, int a, int b) {
    while (ws->num_of_facet_edges + 1 > ws->facet_edge_capacity)
        if (const KXX_CODE rc = gdx__ResizeApproxPolyEdge()) return rc;
    ws->facet_edges[2 * ws->num_of_facet_edges] = a;
    ws->facet_edges[2 * ws->num_of_facet_edges + 1] = b;
    ++ws->num_of_facet_edges;
    return 0;
}

// Records the end of the facet strip that ends at the current edge count.
inline KXX_CODE gdx__ApproxEndStrip(gdx_approx_data* ws) {
    if (static_cast<std::size_t>(ws->num_of_strips) >= ws->strip_ends.size() &&
        !ws->strip_ends.resize(2 * ws->strip_ends.size() + 1, ws->num_of_strips)) {
        gdx__FreeApprox();
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->strip_ends[ws->num_of_strips++] = ws->num_of_facet_edges;
    return 0;
}

// The parameter of the point stored last, normalised over [t0, t1]; the parameter points are
// made at the first one.
inline KXX_CODE gdx__PutCurveParm(gdx_approx_data* ws, double t, double t0, double t1) {
    if (!ws->parm_points.present())
        if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    const double range = t1 - t0;
    double u = 0.0;
    if (range > 0.0) u = std::clamp((t - t0) / range, 0.0, 1.0);
    ws->parm(ws->num_of_pnts - 1)[0] = u;
    return 0;
}

// Room for n more points; more than a workspace can count is refused before any growth.
inline KXX_CODE gdx__ApproxReserve(gdx_approx_data* ws, long long n) {
    if (!(ws->num_of_pnts + n <= 0x7fffffff)) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    while (ws->num_of_pnts + n > ws->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    return 0;
}

// Lowers MODEL_SPACE_PNT_TOL to a hundredth of a finer chord tolerance for as long as it lives,
// and puts the value back however the approximation ends. A tolerance not above 0 (refused, or
// taken as none under points per segment) leaves it: below 0 it would match no point at all.
class GdxApproxPointTol {
  public:
    explicit GdxApproxPointTol(double tolerance) {
        double& tol = gdx__Tolerances[MODEL_SPACE_PNT_TOL];
        if (tolerance > 0.0 && tolerance < tol) {
            saved_ = tol;
            tol = tolerance * 0.01;
        }
    }
    GdxApproxPointTol(const GdxApproxPointTol&) = delete;
    GdxApproxPointTol& operator=(const GdxApproxPointTol&) = delete;
    ~GdxApproxPointTol() {
        if (saved_ >= 0.0) gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved_;
    }

  private:
    double saved_ = -1.0;
};

inline double gdx__Dist2(const double* a, const double* b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// The merging point adder on the workspace ws, here for the inner loops of the tessellators to
// take inline: a point that continues the last chord almost straight replaces the last point;
// one that coincides with it is merged into it.
inline KXX_CODE gdx__AddPointIfNotColinIn(gdx_approx_data* ws, const double* q, double tol) {
    const int k = ws->num_of_pnts - ws->run_start;
    const double zero = gdx_Tol(ZERO_TOL);
    if (k >= 2 && !(tol == 0.0 && ws->method == GDX_APPROX_PER_SEG)) {
        const double* p0 = ws->point(ws->num_of_pnts - 2);
        double* p1 = ws->point(ws->num_of_pnts - 1);
        double d1d2 = 0.0;
        for (int c = 0; c < 3; ++c) d1d2 += (p0[c] - p1[c]) * (p1[c] - q[c]);
        if (d1d2 > kGdxEpsilon) {
            double foot[3], parameter = 0.0;
            const double dist = mth_PointToLineDistProjParm(0, 3, p1, p0, q, foot, &parameter);
            double m[3];
            for (int c = 0; c < 3; ++c) m[c] = 0.5 * (p0[c] + q[c]);
            const double a = std::sqrt(gdx__Dist2(m, q));
            const double b = std::sqrt(gdx__Dist2(foot, m));
            if (a - b <= zero) return 0;
            // Half the tolerance: the chords the merge joins may stray by up to the tolerance
            // themselves, and the joined chord must still hold to it.
            if (a / (a - b) * dist < 0.5 * tol) {
                for (int c = 0; c < 3; ++c) p1[c] = q[c];
                return 0;
            }
        }
    }
    if (k >= 1 && ws->settings->drop_coincident != 0) {
        double* p1 = ws->point(ws->num_of_pnts - 1);
        if (std::sqrt(gdx__Dist2(q, p1)) <= zero) {
            if (k > 1)
                for (int c = 0; c < 3; ++c) p1[c] = q[c];
            return 0;
        }
        if (k == 2 && std::sqrt(gdx__Dist2(p1, ws->point(ws->num_of_pnts - 2))) <= zero)
            --ws->num_of_pnts;
    }
    if (ws->num_of_pnts >= ws->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    double* dst = ws->point(ws->num_of_pnts++);
    for (int c = 0; c < 3; ++c) dst[c] = q[c];
    return 0;
}

// Squared distance of q from the segment a-b.
inline double gdx__SegmentDist2(const double* a, const double* b, const double* q) {
    double ab[3], aq[3], len2 = 0.0, dot = 0.0;
    for (int c = 0; c < 3; ++c) {
        ab[c] = b[c] - a[c], aq[c] = q[c] - a[c];
        len2 += ab[c] * ab[c], dot += ab[c] * aq[c];
    }
    const double s = len2 > 0.0 ? std::clamp(dot / len2, 0.0, 1.0) : 0.0;
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) d2 += (aq[c] - s * ab[c]) * (aq[c] - s * ab[c]);
    return d2;
}

// A chord whose midpoint matches the curve's may still cross it, as over an inflection that
// sits in the middle of the piece: the curve's quarter points must lie within the tolerance of
// the chord as well. eval(t, point) gives a point, non-zero when it cannot.
template <class F>
bool gdx__QuartersNearChord(F&& eval, double t0, double t1, const double* P0, const double* P1,
                            double tol_sq) {
    for (const double f : {0.25, 0.75}) {
        double Q[3];
        if (eval(t0 + f * (t1 - t0), Q) != 0) continue;
        if (!(gdx__SegmentDist2(P0, P1, Q) <= tol_sq)) return false;
    }
    return true;
}

// The chord test of a piece [ta, tb] of a curve or line with end points Pa and Pb: its point at
// the parameter middle (written to tm and Pm) within the tolerance of the chord's middle, and its
// quarter points near the chord. eval(t, point) gives a point, non-zero when it cannot.
template <class F>
bool gdx__MidChordMet(F&& eval, double ta, double tb, const double* Pa, const double* Pb,
                      double* tm, double* Pm) {
    double M[3];
    for (int c = 0; c < 3; ++c) M[c] = (Pa[c] + Pb[c]) * 0.5;
    *tm = (ta + tb) * 0.5;
    if (eval(*tm, Pm) != 0) return false;
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(gdx__Dist2(M, Pm) <= tol_sq)) return false;
    return gdx__QuartersNearChord(eval, ta, tb, Pa, Pb, tol_sq);
}

// Adds the points of the piece from *ta to tb by halving its first part while met(ta, tb, Pa, Pb,
// &tm, Pm) refuses it; add(P, t) takes the start of every piece that stands. Leaves *ta = tb and
// Pa = Pb. The depth stays within the halvings CONVERGE_TOL allows.
template <class M, class A>
KXX_CODE gdx__SubDivPiece(M&& met, A&& add, double* ta, double tb, double* Pa, const double* Pb) {
    for (;;) {
        double tm = 0.0, Pm[3];
        if (met(*ta, tb, Pa, Pb, &tm, Pm)) {
            if (const KXX_CODE rc = add(Pa, *ta)) return rc;
            std::copy(Pb, Pb + 3, Pa);
            *ta = tb;
            return 0;
        }
        if (!(tm - *ta >= gdx_Tol(CONVERGE_TOL) && tm < tb))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__SubDivPiece(met, add, ta, tm, Pa, Pm)) return rc;
    }
}

// Records a grid of nu x nv points written from the current point count on, row i (u list)
// by column j (v list): their parameter points, one polyline per row, and the facet edges and
// strip that join each row to the one before.
KXX_CODE gdx__ApproxGridRows(gdx_approx_data* ws, const double* ul, int nu, const double* vl,
                             int nv);

// A workspace pushed on the current one: popped on the way out while it is still current (a
// failed growth has popped it already).
class GdxScratchApprox {
  public:
    GdxScratchApprox() = default;
    GdxScratchApprox(const GdxScratchApprox&) = delete;
    GdxScratchApprox& operator=(const GdxScratchApprox&) = delete;
    ~GdxScratchApprox() { pop(); }
    // A copy of the current one's settings.
    KXX_CODE push() {
        if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
        ws_ = gdx__ApproxData;
        return 0;
    }
    // A new one with the default settings (gdx_AllocateApprox with GDX_APPROX_KEEP).
    KXX_CODE push(int capacity, int increment, const EAM_ATTR_INFO* info) {
        if (const KXX_CODE rc = gdx_AllocateApprox(GDX_APPROX_KEEP, capacity, increment, 0, info))
            return rc;
        ws_ = gdx__ApproxData;
        return 0;
    }
    gdx_approx_data* get() const { return gdx__ApproxData == ws_ ? ws_ : nullptr; }
    void pop() {
        if (ws_ != nullptr && gdx__ApproxData == ws_) gdx__FreeApprox();
        ws_ = nullptr;
    }

  private:
    gdx_approx_data* ws_ = nullptr;
};
