/*
 * Tessellates a surface through point evaluation alone, in normalised u and v. The mesh path
 * writes iso lines in both directions and ends a segment after each. The facet path runs trial iso
 * lines, keeps just their merged parameters, rewinds the workspace and evaluates a grid over those
 * values. Both rely on gdx__ApproxIsoLine, which appends to the current workspace, so the point
 * count and run_start are shared state that the callers must set and restore.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
struct Iso {
    const void* surface;
    int direction;  // 0: u fixed, the line runs in v
    double value;   // normalised
};

KXX_CODE gdx__IsoPoint(const Iso& iso, double t, double* P) {
    const double u = iso.direction == 0 ? iso.value : t, v = iso.direction == 0 ? t : iso.value;
    return gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, iso.surface, u, v, P);
}

KXX_CODE gdx__AddIsoPoint(const Iso& iso, const double* P, double t, double tol) {
    const double u = iso.direction == 0 ? iso.value : t, v = iso.direction == 0 ? t : iso.value;
    return gdx__AddApproxPointSurfParm(P, tol, u, v, 0.0, 0.0, 1.0, 1.0);
}

// The points of (ta, tb] by halving while the chord's midpoint lies off the line's midpoint.
KXX_CODE gdx__SubDivIso(const Iso& iso, double ta, const double* A, double tb, const double* B) {
    const double tm = 0.5 * (ta + tb);
    double M[3], C[3];
    if (const KXX_CODE rc = gdx__IsoPoint(iso, tm, M)) return rc;
    for (int c = 0; c < 3; ++c) C[c] = 0.5 * (A[c] + B[c]);
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    const auto eval = [&iso](double t, double* Q) { return gdx__IsoPoint(iso, t, Q); };
    // Written as a negated comparison so that a distance that is not a number counts as too far
    // and leads to a split, never to an accepted point.
    if (!(gdx__Dist2(C, M) <= tol_sq) || !gdx__QuartersNearChord(eval, ta, tb, A, B, tol_sq)) {
        // Bounds the recursion: it fails once half the piece is shorter than CONVERGE_TOL, or once
        // rounding puts the midpoint on tb.
        if (!(tm - ta >= gdx_Tol(CONVERGE_TOL) && tm < tb))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        // The left half goes first so that points are added in rising t. A piece from 0 to 0.125
        // split once adds 0.0625 and then 0.125; its start was added by the caller or the piece
        // before.
        if (const KXX_CODE rc = gdx__SubDivIso(iso, ta, A, tm, M)) return rc;
        return gdx__SubDivIso(iso, tm, M, tb, B);
    }
    return gdx__AddIsoPoint(iso, B, tb, gdx__ApproxData->tolerance);
}

// One iso line from 0 to 1 by the workspace's method.
KXX_CODE gdx__ApproxIsoLine(const Iso& iso) {
    const gdx_approx_data* ws = gdx__ApproxData;
    double A[3];
    if (const KXX_CODE rc = gdx__IsoPoint(iso, 0.0, A)) return rc;
    if (const KXX_CODE rc = gdx__AddIsoPoint(iso, A, 0.0, 0.0)) return rc;
    if (ws->method == GDX_APPROX_CHORD) {
        // Eight first pieces keep the midpoint test from being fooled by a closed line.
        constexpr int kPieces = 8;
        for (int i = 1; i <= kPieces; ++i) {
            const double ta = double(i - 1) / kPieces, tb = i == kPieces ? 1.0 : double(i) / kPieces;
            double B[3];
            if (const KXX_CODE rc = gdx__IsoPoint(iso, tb, B)) return rc;
            if (const KXX_CODE rc = gdx__SubDivIso(iso, ta, A, tb, B)) return rc;
            for (int c = 0; c < 3; ++c) A[c] = B[c];
        }
        return 0;
    }
    const int n = std::max(2, ws->method == GDX_APPROX_PER_SEG ? ws->settings->pnts_per_seg
                                                               : ws->settings->num_of_pnts);
    for (int i = 1; i < n; ++i) {
        // With n = 5 the values are 0.25, 0.5, 0.75 and 1. The last is set outright so that
        // rounding can't stop the line short of the border.
        const double t = i == n - 1 ? 1.0 : double(i) / (n - 1);
        double P[3];
        if (const KXX_CODE rc = gdx__IsoPoint(iso, t, P)) return rc;
        if (const KXX_CODE rc = gdx__AddIsoPoint(iso, P, t, ws->method == GDX_APPROX_NUM_PNTS ||
                                                                    ws->method == GDX_APPROX_NUM_OR_LINEAR
                                                                ? 0.0
                                                                : ws->tolerance))
            return rc;
    }
    return 0;
}

KXX_CODE gdx__SampledMesh(const void* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int P0 = ws->num_of_pnts;
    ws->run_start = P0;
    for (int direction = 0; direction < 2; ++direction) {
        const int count = direction == 0 ? ws->u_mesh_curves : ws->v_mesh_curves;
        for (int k = 0; k < count; ++k) {
            // Three curves lie at 0, 0.5 and 1. A single curve lies at 1, and testing for the last
            // one first avoids dividing by zero.
            const Iso iso{s, direction, k == count - 1 ? 1.0 : double(k) / (count - 1)};
            if (const KXX_CODE rc = gdx__ApproxIsoLine(iso)) return rc;
            if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
            ws->run_start = ws->num_of_pnts;
        }
    }
    ws->run_start = P0;
    return 0;
}

// The running parameters of trial iso lines at both ends and the middle, merged.
KXX_CODE gdx__SampledList(const void* s, int direction, std::vector<double>* list) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int P0 = ws->num_of_pnts, L0 = ws->num_of_segs, R0 = ws->run_start;
    // With u fixed it is v that runs, so direction 0 merges the second parameter of each pair and
    // direction 1 the first.
    const int running = direction == 0 ? 1 : 0;
    double* merged = nullptr;
    int count = 0;
    KXX_CODE rc = 0;
    for (const double value : {0.0, 0.5, 1.0}) {
        ws->run_start = P0;
        rc = gdx__ApproxIsoLine(Iso{s, direction, value});
        // If another workspace is current, the saved counts no longer apply to it, so only the
        // merged list is released.
        if (gdx__ApproxData != ws) {
            std::free(merged);
            return rc;
        }
        if (rc == 0 && ws->num_of_pnts > P0)
            rc = gdx__ParmMerge(ws->num_of_pnts - P0, ws->parm(P0), running == 0 ? 1 : 2, &count,
                                &merged);
        // Drops the trial points whether or not the line succeeded. Each trial starts at P0 again,
        // and only the merged parameters outlive it.
        ws->num_of_pnts = P0;
        ws->num_of_segs = L0;
        if (rc != 0) break;
    }
    ws->run_start = R0;
    if (rc == 0) {
        list->assign(merged, merged + count);
        if (list->size() < 2) *list = {0.0, 1.0};
        // The ends are pinned to exactly 0 and 1 so that the grid reaches the borders of the
        // surface.
        list->front() = 0.0;
        list->back() = 1.0;
    }
    std::free(merged);
    return rc;
}

KXX_CODE gdx__SampledFacets(const void* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int T0 = ws->point_type;
    if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    // The trial lines are run for their parameters, so storage for these is set up beforehand. The
    // caller's point type comes back after both lists, on failure too, as long as this workspace
    // is still current.
    ws->point_type = 2;
    std::vector<double> ul, vl;
    // Direction 1 holds v fixed and so gives the u values; direction 0 gives the v values.
    KXX_CODE rc = gdx__SampledList(s, 1, &ul);
    if (rc == 0) rc = gdx__SampledList(s, 0, &vl);
    if (gdx__ApproxData != ws) return rc;
    ws->point_type = T0;
    if (rc != 0) return rc;
    const int nu = static_cast<int>(ul.size()), nv = static_cast<int>(vl.size());
    // Nine u values and five v values need 45 points, and row i starts at f + 5 * i.
    if (const KXX_CODE grc = gdx__ApproxReserve(ws, static_cast<long long>(nu) * nv)) return grc;
    const int f = ws->num_of_pnts;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            if (const KXX_CODE erc = gdx__EvalSurfacePnt(GDX_EVAL_NORMALISED, s, ul[i], vl[j],
                                                         ws->point(f + i * nv + j)))
                return erc;
    return gdx__ApproxGridRows(ws, ul.data(), nu, vl.data(), nv);
}
}  // namespace

KXX_CODE gdx__ApproxSampledSurf(int /*options*/, const void* surface) {
    double bounds[4];
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, surface, bounds)) return rc;
    // Normalised parameters need a finite range. The negated test also turns away bounds that are
    // infinite or not a number.
    for (const double b : bounds)
        if (!(std::fabs(b) < kGdxUnbounded)) return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    return gdx__ApproxData->settings->facets == 1 ? gdx__SampledFacets(surface)
                                                  : gdx__SampledMesh(surface);
}
