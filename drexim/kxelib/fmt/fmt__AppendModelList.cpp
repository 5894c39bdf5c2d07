/*
 * Finds the model in force and lists how many entities of each kind it holds, in the texts its
 * caller supplies.
 */
#include "kxelib/fmt/fmt_int.h"
#include "kxelib/mda/mda_int.h"

// The range is tested before the table is indexed; 0 means no model, as numbers start at 1.
int fmt__CurrentModel() {
    const int model = mda__CurModelNum;
    return model >= 1 && model <= kMdaMaxModels && mda__Model[model].in_use ? model : 0;
}

// Kinds in dictionary order, each with its count when it has entities, then the total.
void fmt__AppendModelList(MPM_CONVERSION* conv, const FMT_MODEL_LIST_TEXTS& texts) {
    const int model = fmt__CurrentModel();
    if (model == 0) {
        mpm_GetMessage(0, texts.nomodel, &conv->result);
        return;
    }
    MDA_MODEL_INFO info{};
    mda_GetModelInfo(model, &info);
    const DDF* dict = info.ddf;
    if (!texts.header_before_first) mpm_GetMessage(0, texts.header, &conv->result);
    int total = 0;
    for (int tfi = 0; dict != nullptr && info.entity_lists != nullptr && tfi < dict->tf_count;
         ++tfi) {
        const int count = info.entity_lists->counts[tfi];
        if (count <= 0) continue;
        // A total of 0 means no row has been written yet, since only positive counts are added. An
        // empty model therefore gets its total without this late header.
        if (texts.header_before_first && total == 0) {
            mpm_GetMessage(0, texts.header, &conv->result);
        }
        const char* name = dict->ent_names[tfi];
        // An empty description falls back to the kind's name.
        if (texts.by_description && dict->ent_descs != nullptr && dict->ent_descs[tfi][0] != '\0') {
            name = dict->ent_descs[tfi];
        }
        mpm_GetMessage(0, texts.count, &conv->result, name, count);
        total += count;
    }
    mpm_GetMessage(0, texts.total, &conv->result, total);
}
