/*
 * Builds a composite edge curve from an array of edge curve uses and flags it closed when the
 * start of the first use meets the end of the last. The array is attached only after both ends are
 * evaluated, so on an earlier failure it is still the caller's to free, as *taken tells.
 */
#include "kxelib/gcr/gcr_int.h"
#include "kxelib/gdx/gdx_topology.h"

namespace {
constexpr const char* kCompEdgeName = "gcr_CompEdgeCurve";

// The point of a use of an edge curve at normalised parameter t, in the use's direction.
KXX_CODE gcr__UsePoint(const gdx_surf_curve_use& use, double t, double* point) {
    // A use with sense 0 is evaluated reversed, so t = 0 is its start along the chain.
    const int options = GDX_EVAL_NORMALISED | (use.sense == 0 ? GDX_EC_REVERSED : 0);
    return gdx_EvalEdgeCurvePnt(options, use.edge_curve, t, point);
}
}  // namespace

KXX_CODE gcr__CompEdgeCurve(int options, MDA_PTR orig, int n, gdx_surf_curve_use* entries,
                            int model, MDA_PTR* out, bool* taken) {
    *out = 0;
    *taken = false;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    // Holds even under GCR_NO_CHECKS, because entries[0] is read below.
    if (n > 0 && entries == nullptr) return gcr__Fail(GCR_NULL_MEMPTR);
    if (!(options & GCR_NO_CHECKS)) {
        // A chain without entries has no ends to close.
        if (n < 1) return gcr__Fail(GCR_EDGE_CURVE_SURF_PTRS);
        for (int k = 0; k < n; ++k)
            if (entries[k].edge_curve == 0) return gcr__Fail(GCR_EDGE_CURVE_SURF_PTRS);
    }
    gdx_comp_edge_curve* cec = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_COMP_EDGE_CURVE_TF, &cec)) return rc;
    cec->num_of_edge_curves = n;
    cec->closed = 0;
    if (n > 0) {
        double start[3], end[3];
        // Only the two outer ends are compared; gaps between neighbouring entries go unnoticed.
        // With n = 1 both points come from the same edge curve.
        KXX_CODE rc = gcr__UsePoint(entries[0], 0.0, start);
        if (rc == 0) rc = gcr__UsePoint(entries[n - 1], 1.0, end);
        if (rc != 0) return gcr__Discard(cec, rc, kCompEdgeName, __LINE__);
        cec->closed = mth_GetDistance(3, start, end) <= gdx_Tol(MODEL_SPACE_PNT_TOL) ? 1 : 0;
    }
    if (entries != nullptr) {
        if (const KXX_CODE rc = mda_AddMemory(0, cec, entries, &cec->surf_curves))
            return gcr__Discard(cec, rc, kCompEdgeName, __LINE__);
        *taken = true;
    }
    return gcr__Enter(MDA_CREATE_BACKPTRS, cec, orig, kCompEdgeName, out);
}
