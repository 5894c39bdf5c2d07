/*
 * Refuses a run whose target already exists when overwriting is switched off. The direction picks
 * the target: the exchange file for an export, otherwise the host model, looked up in its library
 * through axtx__ResolveLibrary.
 */
#include <cstring>

#include "axtx/axtx.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/ugn/ugn.h"

KXX_CODE axtx__CheckOverwrite() {
    const VLKCFG_GENERAL* g = axtx_CfgGeneral;
    // Just an explicit "no" forbids overwriting; a missing section or value permits it.
    if (g == nullptr || g->overwrite == nullptr || std::strcmp(g->overwrite, "no") != 0) return 0;
    if (!axtx__CheckDirection("export")) {
        const VLKCFG_INITIALIZE* init = axtx_CfgInitialize;
        // Without a model name there is no target to protect.
        if (init == nullptr || init->velka_model == nullptr || init->velka_model[0] == '\0') {
            return 0;
        }
        host::Fixed<8> ddname;
        if (KXX_CODE code = axtx__ResolveLibrary(init->dlname, ddname); code != 0) return code;
        const auto name = host::Fixed<host::kModelNameLen>::make(init->velka_model);
        if (!name) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_PARAM_ERR, MPM_ERROR, "velka_model");
        }
        int elements = 0, words = 0, date = 0, time = 0, ier = 0;
        gimdat(ddname.data(), name->data(), &elements, &words, &date, &time, &ier, ddname.size(),
               name->size());
        // The lookup succeeded, so a model of that name is there. A nonzero ier lets the run go
        // on.
        if (ier == 0) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_FILE_OVERWRITE, MPM_ERROR, init->velka_model);
        }
        return 0;
    }
    if (g->exchange_file != nullptr && ugn_FileExist(0, g->exchange_file)) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_FILE_OVERWRITE, MPM_ERROR, g->exchange_file);
    }
    return 0;
}
