// The export's stacks of nested details and dittos.
#include <cmath>

#include "axtx/axtx_utils.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"

int axtx_VlkModel = 0;
OLM_LIST* axtx_DetailStack = nullptr;
OLM_LIST* axtx_DittoStack = nullptr;

KXX_CODE axtx__PushDetailStack(int detail) {
    if (axtx_DetailStack == nullptr || !olm_AddObject(0, axtx_DetailStack, OLM_FIRST, &detail)) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_MALLOC_ERR, MPM_ERROR);
    }
    return 0;
}

KXX_CODE axtx__PopDetailStack() {
    if (axtx_DetailStack != nullptr && axtx_DetailStack->count >= 2) {
        olm_RemoveObject(0, axtx_DetailStack, OLM_FIRST);
        const int* top = static_cast<const int*>(olm_GetObject(0, axtx_DetailStack, OLM_FIRST));
        int ier = 0;
        if (gicdet(&axtx_VlkModel, top, &ier) != 0 || ier != 0) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier,
                                 "gicdet", "axtx__PopDetailStack");
        }
        return 0;
    }
    if (axtx_DetailStack != nullptr) olm_RemoveAll(0, axtx_DetailStack);
    int ier = 0;
    if (gicmas(&axtx_VlkModel, &ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gicmas",
                             "axtx__PopDetailStack");
    }
    return 0;
}

namespace {

// 1/v, or 0 for an axis collapsed to nothing.
double Reciprocal(double v) { return std::fabs(v) < 1e-13 ? 0.0 : 1.0 / v; }

}  // namespace

KXX_CODE axtx__PushDittoStack(const double* placement) {
    double m[12];
    for (int i = 0; i < 12; ++i) m[i] = placement[i];
    // The working matrix carries the ditto's scales. A turned ditto's diagonal does not hold
    // them (a quarter turn has zeros there), so it takes the lengths of its axes and drops the
    // turn.
    if (m[1] != 0.0 || m[4] != 0.0) {
        m[0] = std::hypot(m[0], m[4], m[8]);
        m[5] = std::hypot(m[1], m[5], m[9]);
        m[1] = m[4] = m[8] = m[9] = 0.0;
    }
    m[0] = Reciprocal(m[0]);
    m[5] = Reciprocal(m[5]);
    m[3] *= m[0];
    m[7] *= m[5];
    double inverse[12];
    gdx_InvertMatrix(0, m, inverse);
    if (axtx_DittoStack == nullptr || !olm_AddObject(0, axtx_DittoStack, OLM_FIRST, inverse)) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_MALLOC_ERR, MPM_ERROR);
    }
    return 0;
}

KXX_CODE axtx__PopDittoStack() {
    if (axtx_DittoStack != nullptr && axtx_DittoStack->count > 0) {
        olm_RemoveObject(0, axtx_DittoStack, OLM_FIRST);
    }
    return 0;
}
