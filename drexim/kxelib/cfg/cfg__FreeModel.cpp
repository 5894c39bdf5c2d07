#include "kxelib/cfg/cfg_int.h"

// Unlocks a configuration model's entities and deletes its entity table.
KXX_CODE cfg__FreeModel(int model) {
    if (!cfg__ModelInUse(model)) return cfg__OutputError(0, CFG_INVALID_MODEL);
    OTM_TREE* entities = cfg__EntityTable(model);
    if (entities == nullptr) return cfg__OutputError(0, CFG__MOD_UDATA_ERROR);
    entities->cursor = 0;
    while (auto* record = static_cast<CFG_ENTREC*>(otm_CycleTree(0, entities))) {
        if (mda_UnlockEntity(0, record->ptr) != 0) {
            entities->cursor = 0;
            return cfg__OutputError(0, CFG_UNLOCK_ERROR, static_cast<long>(record->ptr));
        }
    }
    if (otm_DeleteTree(0, entities) != 0) return cfg__OutputError(0, CFG__DELETET_ERROR);
    mda__Model[model].user_data = nullptr;
    return 0;
}
