/*
 * Copies the caller's arrays into free-standing blocks and passes the copies to gcr_CompCurve,
 * which owns them from that call on. The caller's arrays are only read.
 */
#include <cstring>

#include "kxelib/gcr/gcr_int.h"

namespace {
// A free-standing copy of `count` elements, or null for none.
template <class T>
KXX_CODE gcr__CopyArray(const T* source, int count, T** copy) {
    *copy = nullptr;
    if (source == nullptr || count <= 0) return 0;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
    if (const KXX_CODE rc = mda_Malloc(0, nullptr, bytes, copy)) return rc;
    std::memcpy(*copy, source, bytes);
    return 0;
}
}  // namespace

KXX_CODE gcr_CompCurve2(int options, MDA_PTR orig, const double* tolerances, int n,
                        const MDA_PTR* curves, const char* senses, const double* parms, int model,
                        MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    // Tested ahead of the copying, so that a rejected count allocates nothing.
    if (!(options & GCR_NO_CHECKS) && n <= 0) return gcr__Fail(GCR_COMP_CURVE_NUM_CURVES);
    MDA_PTR* members = nullptr;
    char* sense = nullptr;
    double* parm = nullptr;
    KXX_CODE rc = gcr__CopyArray(curves, n, &members);
    if (rc == 0) rc = gcr__CopyArray(senses, n, &sense);
    if (rc == 0) rc = gcr__CopyArray(parms, n, &parm);
    // parm needs no free here: its copy is the last step, so a failure means no block was made for
    // it.
    if (rc != 0) {
        gcr__FreeBlock(members);
        gcr__FreeBlock(sense);
        return rc;
    }
    // A failure in this call must not free the copies again, since gcr_CompCurve disposes of them
    // itself.
    return gcr_CompCurve(options, orig, tolerances, n, members, sense, parm, model, out);
}
