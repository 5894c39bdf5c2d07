// A missing import or export section: created in the configuration model and given its defaults.
#include "axtx/axtx.h"

// Holds -1 while there is no configuration model; it must be set before a section is created.
int axtx_CfgModel = -1;

namespace {
template <typename Record>
KXX_CODE Create(MDA_TF tf, MDA_PTR* ptr, Record** record) {
    // On failure the record pointer is left unset, so callers return before using it.
    void* entity = nullptr;
    if (KXX_CODE code = mda_AllocateEntity2(MDA_ALLOC_NOCACHE, axtx_CfgModel, tf, &entity, ptr);
        code != 0) {
        return code;
    }
    *record = static_cast<Record*>(entity);
    return 0;
}
}  // namespace

KXX_CODE axtx__UseDefaultImportParams(MDA_PTR* ptr) {
    VLKCFG_IMPORT* record = nullptr;
    if (KXX_CODE code = Create(AXTX_TF_IMPORT, ptr, &record); code != 0) return code;
    // Set before the defaults are filled in, so the section stays reachable even if filling them
    // fails.
    axtx_CfgInput = record;
    return axtx__InitializeImportParams(*ptr, record);
}

KXX_CODE axtx__UseDefaultExportParams(MDA_PTR* ptr) {
    VLKCFG_EXPORT* record = nullptr;
    if (KXX_CODE code = Create(AXTX_TF_EXPORT, ptr, &record); code != 0) return code;
    axtx_CfgOutput = record;
    // The start model has no default, so a null one makes this return an error.
    return axtx__InitializeExportParams(*ptr, record);
}

// Answers 12 when there is no export section or its version is still 0.
int axtx__GetFileVersion() {
    if (axtx_CfgOutput == nullptr || axtx_CfgOutput->autocad_version == 0) return 12;
    return axtx_CfgOutput->autocad_version;
}
