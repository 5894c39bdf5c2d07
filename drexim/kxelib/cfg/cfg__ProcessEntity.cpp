#include "kxelib/cfg/cfg_int.h"

namespace {

// int, double and vstring fields, scalars and arrays: the parameter's items in order, the
// dictionary default where the text gives none.
KXX_CODE cfg__ProcessValues(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field) {
    const std::size_t esize = ddf__ElementSize(field);
    CFG_PARAM* param = cfg__FindParam(cfg__Params, ddf__Current->fld_names[field->name_index]);
    auto* elements = static_cast<unsigned char*>(address);
    if (param == nullptr) {
        for (MDA_COUNT i = 0; i < count && elements != nullptr; ++i) {
            ddf_GetFieldDefault(field, elements + static_cast<std::size_t>(i) * esize);
        }
        return 0;
    }
    if ((field->flags & DDF_ARRAY) && field->ndims >= 2) {
        cfg__OutputError(0, CFG_MULT_DIM_ARRAY, static_cast<long>(param->line), param->name);
        return KXX_STATUS_STOP;
    }
    param->used = 1;
    MDA_COUNT n = count;
    if (field->flags & (DDF_PTRFIXED | DDF_UNSIZED)) {
        void* array = address;
        if (cfg__ProcessArray(entity, field, param, &n, &array) != 0) return KXX_STATUS_STOP;
        elements = static_cast<unsigned char*>(array);
    }
    OLM_NODE* node = param->values->first;
    for (MDA_COUNT i = 0; i < n && elements != nullptr; ++i) {
        unsigned char* element = elements + static_cast<std::size_t>(i) * esize;
        if (node == nullptr) {
            ddf_GetFieldDefault(field, element);
            continue;
        }
        if (cfg__StoreItem(entity, code, element, cfg__Item(node), param) != 0) {
            return KXX_STATUS_STOP;
        }
        node = node->next;
    }
    const int items = param->values->count;
    if (items > n) {
        cfg__OutputError(0, CFG_DATA_IGNORED, static_cast<long>(param->line), param->name,
                         static_cast<long>(n), static_cast<long>(items));
    }
    return 0;
}

}  // namespace

// Field-walk callback. While a structure parameter is being filled every notice goes to the
// structure rules; otherwise int, double, vstring, count and structure fields are filled and the
// others keep what the store gave the new entity.
KXX_CODE cfg__ProcessEntity(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field) {
    if (cfg__Struct.active) return cfg__ProcessStruct(entity, count, code, address, field);
    switch (code) {
        case DDF_INT:
        case DDF_DOUBLE:
        case DDF_VSTRING:
            return cfg__ProcessValues(entity, count, code, address, field);
        case MDA_WALK_COUNT:
            return cfg__ProcessCount(entity, address, field) == 0 ? 0 : KXX_STATUS_STOP;
        case MDA_WALK_BEGIN_STRUCT:
            return cfg__ProcessStruct(entity, count, code, address, field);
        default:
            return 0;
    }
}
