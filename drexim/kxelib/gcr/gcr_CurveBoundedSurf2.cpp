/*
 * Copies the caller's bound handles into a free-standing block for gcr_CurveBoundedSurf, which
 * owns the copy and frees it when its checks fail.
 */
#include <cstring>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_CurveBoundedSurf2(int options, MDA_PTR orig, MDA_PTR surf, int implicit_outer,
                               int first_is_outer, int num_bounds, const MDA_PTR* bounds,
                               int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(0, model)) return rc;
    if (num_bounds > 0 && bounds == nullptr) return gcr__Fail(GCR_NULL_MEMPTR);
    MDA_PTR* copy = nullptr;
    // With no bounds the copy stays null, which gcr_CurveBoundedSurf accepts for a count of 0.
    if (num_bounds > 0) {
        const std::size_t bytes = sizeof(MDA_PTR) * static_cast<std::size_t>(num_bounds);
        if (const KXX_CODE rc = mda_Malloc(0, nullptr, bytes, &copy)) return rc;
        std::memcpy(copy, bounds, bytes);
    }
    return gcr_CurveBoundedSurf(options, orig, surf, implicit_outer, first_is_outer, num_bounds,
                                copy, model, out);
}
