#include <initializer_list>

#include "kxelib/cfg/cfg_int.h"

KXX_CODE cfg_GetConfigEntity(std::int32_t model, MDA_TF tf, MDA_PTR* ptr) {
    *ptr = MDA_NULL_PTR;
    if (!cfg__ModelInUse(model)) return cfg__OutputError(0, CFG_INVALID_MODEL);
    OTM_TREE* entities = cfg__EntityTable(model);
    if (entities == nullptr) return cfg__OutputError(0, CFG__MOD_UDATA_ERROR);
    const CFG_ENTREC key{tf, MDA_NULL_PTR};
    if (const auto* record =
            static_cast<const CFG_ENTREC*>(otm_GetObject(OTM_QUIET, entities, &key))) {
        *ptr = record->ptr;
        return 0;
    }
    // Named as the current dictionary names the kind (else as the model's does).
    const char* name = "";
    for (const DDF* dictionary : {ddf__Current, mda__Model[model].ddf}) {
        if (dictionary == nullptr) continue;
        const int tfi = ddf_FindTF(dictionary->typeforms, dictionary->tf_count, tf);
        if (tfi >= 0) {
            name = dictionary->ent_names[tfi];
            break;
        }
    }
    return cfg__OutputError(0, CFG_ENT_NOT_FOUND, name, static_cast<long>(tf >> 16),
                            static_cast<long>(static_cast<std::int16_t>(tf & 0xFFFFu)));
}
