#include <cmath>
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

// Count fields come before the arrays they count: the count given, or -1 in the count table when
// the text gives none, so that the arrays are sized from their items.
KXX_CODE cfg__ProcessCount(void* /*entity*/, void* address, const DDF_FIELD* field) {
    if (cfg__Counts == nullptr) {
        cfg__Counts = otm_CreateTree(0, sizeof(CFG_COUNTREC), cfg__CompCounts, nullptr);
        if (cfg__Counts == nullptr) return cfg__OutputError(0, CFG__TREE_ERROR);
    }
    CFG_COUNTREC record{field, -1, address};
    std::int32_t value = 0;
    CFG_PARAM* param = cfg__FindParam(cfg__Params, ddf__Current->fld_names[field->name_index]);
    if (param != nullptr) {
        if (param->values->first == nullptr) return cfg__OutputError(0, CFG__GETL_ERROR);
        const CFG_VALUE* item = cfg__Item(param->values->first);
        const long line = param->line;
        if (item->type == CFG_ITEM_INTEGER) {
            value = item->value.i;
        } else if (item->type == CFG_ITEM_REAL) {
            cfg__OutputError(0, CFG_D_TO_I, line, param->name);
            const double t = std::trunc(item->value.d);
            value = t >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(t > 0 ? t : 0);
        } else if (item->type != CFG_ITEM_EMPTY) {
            cfg__OutputError(0, CFG_INVALID_COMBO, line, param->name);
        }
        param->used = 1;
        record.value = value;
        if (value < 0 || (item->type == CFG_ITEM_REAL && item->value.d <= -1.0)) {
            // No count below zero, written as an integer or as a real.
            cfg__OutputError(0, CFG_INVALID_COUNT, line, param->name);
            value = record.value = 0;
        } else if (cfg__CountBeyondText(value)) {
            // More elements than the text has characters: refused before anything is allocated
            // for it; the arrays it counts are sized by their items, as without a count.
            cfg__OutputError(0, CFG_INVALID_COUNT, line, param->name);
            value = 0;
            record.value = -1;
        }
        if (param->values->count > 1) {
            cfg__OutputError(0, CFG_DATA_IGNORED, line, param->name, 1L,
                             static_cast<long>(param->values->count));
        }
    }
    std::memcpy(address, &value, sizeof value);
    if (otm_AddObject(0, cfg__Counts, &record) == nullptr) {
        return cfg__OutputError(0, CFG__ADDT_ERROR);
    }
    return 0;
}
