/*
 * Builds a spline curve entity from per-segment coefficients and optional breakpoints, taking over
 * both blocks. The coefficients are attached first because the planarity flag is read from them;
 * the breakpoints follow, and near-empty segments are then squeezed out. Without breakpoints,
 * segment s runs from s to s + 1.
 */
#include <algorithm>
#include <cmath>

#include "kxelib/gcr/gcr_int.h"

namespace {
// 1 unless some segment's z polynomial is not zero.
char gcr__SplineXYPlanar(const gdx_spline_curve* spline) {
    const int order = spline->order;
    for (int s = 0; s < spline->nsegs; ++s) {
        // A row holds order coefficients per coordinate with z last, so for degree 3 (order 4) z
        // starts at index 8.
        const double* z = spline->xyz_coefs[s] + 2 * order;
        if (std::fabs(z[0]) > gdx_Tol(COPLANAR_TOL)) return 0;
        for (int j = 1; j < order; ++j)
            if (std::fabs(z[j]) > gdx_Tol(ZERO_TOL)) return 0;
    }
    return 1;
}

// Drops the segments whose parameter interval is shorter than KNOT_TOL. The segment moving into
// the place of a removed one is looked at again; the last segment always stays.
void gcr__RemoveShortSegments(gdx_spline_curve* spline) {
    const std::size_t row = static_cast<std::size_t>(spline->order) * 3;
    double* t = spline->t;
    int s = 0;
    while (s < spline->nsegs && spline->nsegs > 1) {
        if (std::fabs(t[s + 1] - t[s]) >= gdx_Tol(KNOT_TOL)) {
            ++s;
            continue;
        }
        // Drops the segment's end breakpoint, so the next segment starts at t[s]. With t = {0, 1,
        // 1, 2} and s = 1, t[3] moves to t[2] and leaves {0, 1, 2}. For the last segment nothing
        // moves and the curve ends at t[s].
        std::copy(t + s + 2, t + spline->nsegs + 1, t + s + 1);
        // Contents are copied down and row pointers left alone, so the array keeps its allocated
        // layout.
        for (int r = s; r + 1 < spline->nsegs; ++r)
            std::copy(spline->xyz_coefs[r + 1], spline->xyz_coefs[r + 1] + row,
                      spline->xyz_coefs[r]);
        --spline->nsegs;
    }
}
}  // namespace

KXX_CODE gcr_SplineCurve(int options, MDA_PTR orig, int degree, int nsegs, double* breakpoints,
                         double** coefs, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_SplineCurve";
    *out = 0;
    KXX_CODE rc = gcr__CheckModel(options, model);
    if (rc == 0 && !(options & GCR_NO_CHECKS)) {
        if (degree < 1 || degree > GDX_MAX_DEG)
            rc = gcr__Fail(GCR_SPLINE_DEGREE);
        else if (nsegs < 1)
            rc = gcr__Fail(GCR_SPLINE_NUM_OF_SEGS);
    }
    gdx_spline_curve* spline = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_SPLINE_CURVE_TF, &spline);
    if (rc == 0) rc = mda_AddMemory(MDA_ADD_ARRAY, spline, coefs, &spline->xyz_coefs);
    if (rc != 0) {
        // Attaching coefs is the last step above, so on any failure both blocks are still
        // free-standing.
        gcr__FreeBlock(coefs, MDA_FREE_ARRAY);
        gcr__FreeBlock(breakpoints);
        return spline != nullptr ? gcr__Discard(spline, rc, kName, __LINE__) : rc;
    }
    spline->type = static_cast<char>(degree <= 3 ? degree : 6);
    spline->nsegs = nsegs;
    spline->degree = degree;
    spline->order = degree + 1;
    // Needs order, nsegs and the coefficients set. It runs before short segments are removed, so
    // their z counts too.
    spline->xy_planar = gcr__SplineXYPlanar(spline);
    if (breakpoints != nullptr) {
        if ((rc = mda_AddMemory(0, spline, breakpoints, &spline->t)) != 0) {
            // The coefficients already belong to the spline and go with it; only the breakpoints
            // need their own free.
            gcr__FreeBlock(breakpoints);
            return gcr__Discard(spline, rc, kName, __LINE__);
        }
        gcr__RemoveShortSegments(spline);
    } else {
        const std::size_t bytes = static_cast<std::size_t>(nsegs + 1) * sizeof(double);
        if ((rc = mda_Malloc(0, spline, bytes, &spline->t)) != 0)
            return gcr__Discard(spline, rc, kName, __LINE__);
        for (int i = 0; i <= nsegs; ++i) spline->t[i] = i;
    }
    return gcr__Enter(0, spline, orig, kName, out);
}
