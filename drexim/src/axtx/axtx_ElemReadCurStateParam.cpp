// Current-state parameters of a host element, read through the host.
#include <cstdio>

#include "axtx/axtx_utils.h"
#include "host/callconv.h"
#include "host/model/routines.h"

namespace {
// Shared reader behind both typed entry points; size is the byte width of one item in values, 8
// for the double reader and 4 for the int one.
KXX_CODE Read(int element, const char* name, int size, void* values, int max, int* count,
              int model, const char* routine) {
    const host::Fixed<8> field(name);
    int ier = 0;
    *count = 0;
    // A nonzero return or a nonzero ier alone counts as failure, so both are tested.
    if (gyrepn(&model, &element, field.data(), &size, &max, values, count, &ier, field.size()) !=
            0 ||
        ier != 0) {
        // The 32 bytes hold a name of up to 23 characters between "GYREPN(" and ")"; snprintf cuts
        // a longer one.
        char call[32];
        std::snprintf(call, sizeof call, "GYREPN(%s)", name);
        return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, call,
                             routine);
    }
    return 0;
}
}  // namespace

KXX_CODE axtx_ElemReadDoubleCurStateParam(int element, const char* name, double* values, int max,
                                          int* count, int model) {
    return Read(element, name, 8, values, max, count, model, "axtx_ElemReadDoubleCurStateParam");
}
KXX_CODE axtx_ElemReadIntCurStateParam(int element, const char* name, int* values, int max,
                                       int* count, int model) {
    return Read(element, name, 4, values, max, count, model, "axtx_ElemReadIntCurStateParam");
}
