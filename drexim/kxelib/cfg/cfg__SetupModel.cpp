/*
 * Decides which entities a configuration model gets from the parsed sections. cfg__SetupModel
 * matches kinds to sections by name, cfg__AllocateEntity creates and records one entity per match
 * and marks the section found, and a last pass reports the sections left unmarked. The section
 * table must be complete before the call; the fields are not filled here.
 */
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

namespace {

CFG_SECTION* cfg__FindSection(const char* name) {
    // The zeroed key keeps its last byte as terminator when a name of 80 or more characters is
    // cut.
    CFG_SECTION key{};
    std::strncpy(key.name, name, kCfgNameLen - 1);
    return static_cast<CFG_SECTION*>(otm_GetObject(OTM_QUIET, cfg__Sections, &key));
}

// A locked entity of the kind, kept in the model's entity table.
KXX_CODE cfg__AllocateEntity(int model, MDA_TF tf, CFG_SECTION* section) {
    void* memory = nullptr;
    MDA_PTR ptr = MDA_NULL_PTR;
    if (mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tf, &memory, &ptr) != 0) {
        return cfg__OutputError(0, CFG_MALLOC_ERROR);
    }
    const CFG_ENTREC record{tf, ptr};
    // The model's user_data must already hold the entity table.
    auto* entities = static_cast<OTM_TREE*>(mda__Model[model].user_data);
    if (otm_AddObject(0, entities, &record) == nullptr) return cfg__OutputError(0, CFG__ADDT_ERROR);
    section->found = 1;
    return 0;
}

}  // namespace

// One entity per section named like a kind of the dictionary; a dictionary of one kind takes the
// parameters of a text without headers.
KXX_CODE cfg__SetupModel(int model, const DDF* dictionary) {
    const int kinds = dictionary->tf_count;
    if (kinds <= 0) return cfg__OutputError(0, CFG_NO_ENTITIES);
    if (kinds == 1) {
        const char* name = dictionary->ent_names[0];
        CFG_SECTION* section = cfg__Default != nullptr ? cfg__Default : cfg__FindSection(name);
        // With a single kind a missing section is an error, while with several the kind is just
        // left out.
        if (section == nullptr) return cfg__OutputError(0, CFG_ENT_WO_SECTION, name);
        if (KXX_CODE rc = cfg__AllocateEntity(model, dictionary->typeforms[0], section); rc != 0) {
            return rc;
        }
    } else {
        // A text without headers does not tell which of several kinds it means.
        if (cfg__Default != nullptr) return cfg__OutputError(0, CFG_INVALID_DEFAULT);
        for (int tfi = 0; tfi < kinds; ++tfi) {
            CFG_SECTION* section = cfg__FindSection(dictionary->ent_names[tfi]);
            if (section == nullptr) continue;
            if (KXX_CODE rc = cfg__AllocateEntity(model, dictionary->typeforms[tfi], section);
                rc != 0) {
                return rc;
            }
        }
    }
    cfg__Sections->cursor = 0;
    while (auto* section = static_cast<CFG_SECTION*>(otm_CycleTree(0, cfg__Sections))) {
        // Reported only: the return value stays 0 and the entities built are kept.
        if (!section->found) {
            cfg__OutputError(0, CFG_INVALID_SECTION, static_cast<long>(section->line),
                             section->name);
        }
    }
    return 0;
}
