#include <cstdlib>

#include "kxelib/cfg/cfg_int.h"

// Takes the entities of a configuration model out again, unwritten; an entity that cannot be
// unlocked stays in the entity table for cfg_Terminate.
KXX_CODE cfg__DiscardEntities(int model) {
    OTM_TREE* entities = cfg__EntityTable(model);
    if (entities == nullptr) return cfg__OutputError(0, CFG__MOD_UDATA_ERROR);
    int count = 0;
    auto* records = static_cast<CFG_ENTREC*>(otm_GetArray(0, entities, &count));
    KXX_CODE result = 0;
    for (int i = 0; i < count; ++i) {
        if (mda_UnlockEntity(MDA_UNLOCK_DISCARD | MDA_UNLOCK_DELETE, records[i].ptr) != 0) {
            if (result == 0)
                result = cfg__OutputError(0, CFG_UNLOCK_ERROR, static_cast<long>(records[i].ptr));
            continue;
        }
        otm_RemoveObject(0, entities, &records[i]);
    }
    std::free(records);
    return result;
}
