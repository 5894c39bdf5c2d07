#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_cbs_approx_int.h"

namespace {
// The working copy and the pieces it is split into, deleted however the tessellation ends.
struct GdxCBSWork {
    MDA_PTR copy = 0;
    MDA_PTR* pieces = nullptr;
    std::int32_t count = 0;

    // 0, or the clean-up error when a deletion fails.
    KXX_CODE clean() {
        bool failed = false;
        for (std::int32_t i = 0; i < count; ++i)
            if (pieces[i] != 0 && gdx_DeleteEntity(0, pieces[i]) != 0) failed = true;
        std::free(pieces);
        pieces = nullptr, count = 0;
        if (copy != 0 && gdx_DeleteEntity(0, copy) != 0) failed = true;
        copy = 0;
        return failed ? mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "gdx__ApproxCBS", 118) : 0;
    }
    ~GdxCBSWork() { clean(); }
};

KXX_CODE gdx__ApproxCBSWork(const gdx_curve_bounded_surf* cbs, GdxCBSWork* w, double* deviation) {
    const gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const double tol = ws->tolerance;
    const MDA_PTR self = cbs->hdr.db_ptr;
    if (const KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(self), self, &w->copy)) return rc;
    int bound_status = 0;
    if (const KXX_CODE rc = gdx_CBSBoundSurf(0, w->copy, &bound_status)) return rc;
    if (const KXX_CODE rc = gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, tol, 10, 3, w->copy))
        return rc;
    if (cbs->implicit_outer != 0) {
        // The natural boundary never crosses a seam: nothing to repair or split.
        if (const KXX_CODE rc = gdx_CBSRemoveImplicit(0, w->copy)) return rc;
    } else {
        int closed = 1;
        if (const KXX_CODE rc = gdx_CBSImproveModelCECCont(1, &w->copy, &closed)) return rc;
        if (closed == 0) mpm__SetError(0, GDX_UNCLOSED_LOOP, MPM_WARNING);
        int seam_status = 0;
        if (const KXX_CODE rc = gdx_CBSRemoveSeamCrossing(0, w->copy, tol, 10, 3, &seam_status,
                                                          &w->pieces, &w->count))
            return rc;
    }
    std::vector<MDA_PTR> work;
    if (w->count > 0)
        work.assign(w->pieces, w->pieces + w->count);
    else
        work.push_back(w->copy);
    for (const MDA_PTR e : work) {
        if (const KXX_CODE rc = gdx__CBSChangeModPrefFlag(0, 0, e)) return rc;
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, e, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
        const auto* piece = lock.as<const gdx_curve_bounded_surf>();
        double d = 0.0;
        const gdx_approx_data* cur = gdx__ApproxData;
        const KXX_CODE rc = cur != nullptr && cur->settings->facets == 1
                                ? gdx__ApproxCBSAsFacets(0, piece, &d)
                                : gdx__ApproxCBSAsMesh(0, piece, &d);
        if (rc == 0 && *deviation < d) *deviation = d;
        if (const KXX_CODE closed = lock.close(rc)) return closed;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx__ApproxCBS(int /*options*/, const gdx_curve_bounded_surf* cbs, double* deviation) {
    *deviation = 0.0;
    GdxCBSWork work;
    const KXX_CODE rc = gdx__ApproxCBSWork(cbs, &work, deviation);
    const KXX_CODE cleaned = work.clean();
    return cleaned != 0 ? cleaned : rc;
}
