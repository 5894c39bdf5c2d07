/*
 * Fills one locked entity: picks the parameter tree of its section, walks the fields with
 * cfg__ProcessEntity, then reports the parameter names that fit no field. The walk reads its input
 * from cfg__Params and cfg__Struct, so both are set before it starts.
 */
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

// Model-walk callback: fills one configuration entity from its section's parameters.
int cfg__ProcessModel(MDA_PTR ptr) {
    void* entity = cfg__EntityMemory(ptr);
    if (entity == nullptr) {
        cfg__OutputError(0, CFG_LOCK_ERROR, static_cast<long>(ptr));
        return 1;
    }
    const auto* header = static_cast<const MDA_ENTITY_HEADER*>(entity);
    const DDF* dictionary = mda__Model[mda_PtrModel(ptr)].ddf;
    const int tfi = static_cast<int>(header->TFI);
    CFG_SECTION* section = cfg__Default;
    // A default section serves whatever the kind is; otherwise the kind's name is the key, cut to
    // 79 characters.
    if (section == nullptr) {
        CFG_SECTION key{};
        std::strncpy(key.name, dictionary->ent_names[tfi], kCfgNameLen - 1);
        section = static_cast<CFG_SECTION*>(otm_GetObject(OTM_QUIET, cfg__Sections, &key));
    }
    cfg__Params = section != nullptr ? section->params : nullptr;
    // A walk stopped inside a structure leaves the state active, which must not reach the next
    // entity.
    cfg__Struct = CFG_STRUCT_STATE{};
    if (mda_TraverseEntity(MDA_WALK_ALLOCATE, entity, cfg__ProcessEntity) != 0) {
        cfg__OutputError(0, CFG_TRAVERSE_ENT_ERROR, static_cast<long>(ptr));
        return 1;
    }
    if (cfg__Params == nullptr) return 0;
    cfg__Params->cursor = 0;
    while (auto* param = static_cast<CFG_PARAM*>(otm_CycleTree(0, cfg__Params))) {
        const DDF_FIELD* field = nullptr;
        // An unused parameter whose field exists, such as a float, passes without a report.
        if (!param->used && ddf_FindTFIField(tfi, param->name, &field) != 0) {
            cfg__OutputError(0, CFG_UNDEFINED_SYMBOL, static_cast<long>(param->line), param->name);
        }
    }
    return 0;
}
