#include "kxelib/cfg/cfg_int.h"

// Frees every configuration model with its entities, and what an abandoned parse left.
KXX_CODE cfg_Terminate() {
    cfg__CloseFile();
    cfg__CleanConfig();
    if (cfg__Models == nullptr) return 0;
    for (OLM_NODE* node = cfg__Models->first; node != nullptr; node = node->next) {
        const std::int32_t model = *static_cast<const std::int32_t*>(olm_Object(node));
        if (cfg__FreeModel(model) == 0) mda_FreeModel(0, model);
    }
    KXX_CODE result = 0;
    if (olm_DeleteList(0, cfg__Models) != 0) result = cfg__OutputError(0, CFG__DELETEL_ERROR);
    cfg__Models = nullptr;
    return result;
}
