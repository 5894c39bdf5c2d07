/*
 * Checks the section that names the host library and model: the library is required and both names
 * are expanded.
 */
#include "axtx/axtx.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE axtx__InitializeInitParams(VLKCFG_INITIALIZE* record) {
    if (record->dlname == nullptr) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_PARAMETER, MPM_ERROR, "dlname");
    }
    if (KXX_CODE code = axtx__ExpandField(record, &record->dlname); code != 0) return code;
    if (record->velka_model == nullptr) {
        // A missing model name is tolerated unless the run is set to deallocate its model.
        if (axtx_Deallocate == 1) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_PARAMETER, MPM_ERROR, "velka_model");
        }
        return 0;
    }
    return axtx__ExpandField(record, &record->velka_model);
}
