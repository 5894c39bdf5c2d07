/*
 * Builds a polyline from points the caller keeps, by handing gcr_Polyline a private copy that it
 * attaches or frees. With checks off and n <= 0 the copy stays null.
 */
#include <cstring>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_Polyline2(int options, MDA_PTR orig, int n, const double* points, int model,
                       MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS) && n <= 0) return gcr__Fail(GCR_POLY_NUM_OF_PNTS);
    double* copy = nullptr;
    if (n > 0) {
        const std::size_t bytes = static_cast<std::size_t>(n) * 3 * sizeof(double);
        if (const KXX_CODE rc = mda_Malloc(0, nullptr, bytes, &copy)) return rc;
        std::memcpy(copy, points, bytes);
    }
    return gcr_Polyline(options, orig, n, copy, model, out);
}
