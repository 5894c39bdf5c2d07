#include "kxelib/cfg/cfg_int.h"

// The entity table of a model this parser allocated, or none.
OTM_TREE* cfg__EntityTable(int model) {
    if (!cfg__ModelInUse(model) || cfg__Models == nullptr) return nullptr;
    for (OLM_NODE* node = cfg__Models->first; node != nullptr; node = node->next) {
        if (*static_cast<const std::int32_t*>(olm_Object(node)) == model) {
            return static_cast<OTM_TREE*>(mda__Model[model].user_data);
        }
    }
    return nullptr;
}
