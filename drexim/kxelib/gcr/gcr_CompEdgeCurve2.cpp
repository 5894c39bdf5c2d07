/*
 * Pairs the caller's senses and edge curves into one block of entries and hands it to
 * gcr__CompEdgeCurve, staying responsible for the block until it is reported taken.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_CompEdgeCurve2(int options, MDA_PTR orig, int n, const std::int32_t* senses,
                            const MDA_PTR* edge_curves, int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    // Applies whatever the options, because the loops below index both arrays.
    if (n > 0 && (senses == nullptr || edge_curves == nullptr)) return gcr__Fail(GCR_NULL_MEMPTR);
    if (!(options & GCR_NO_CHECKS))
        for (int k = 0; k < n; ++k)
            if (edge_curves[k] == 0) return gcr__Fail(GCR_EDGE_CURVE_SURF_PTRS);
    gdx_surf_curve_use* entries = nullptr;
    if (n > 0) {
        const std::size_t bytes = sizeof(gdx_surf_curve_use) * static_cast<std::size_t>(n);
        if (const KXX_CODE rc = mda_Malloc(0, nullptr, bytes, &entries)) return rc;
        for (int k = 0; k < n; ++k) {
            entries[k].sense = static_cast<char>(senses[k] & 0xFF);
            entries[k].edge_curve = edge_curves[k];
        }
    }
    bool taken = false;
    const KXX_CODE rc = gcr__CompEdgeCurve(options, orig, n, entries, model, out, &taken);
    // A block that was taken is no longer this function's to free, even when the call fails later.
    if (rc != 0 && !taken) gcr__FreeBlock(entries);
    return rc;
}
