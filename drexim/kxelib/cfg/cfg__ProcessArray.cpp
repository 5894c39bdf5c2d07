#include <cstring>

#include "kxelib/cfg/cfg_int.h"

namespace {

// A block of n elements owned by the entity, in the slot the walker published.
KXX_CODE cfg__AllocateArray(void* entity, const DDF_FIELD* field, MDA_COUNT n, void** array) {
    void* slot = mda__TraverseAddr;
    *array = nullptr;
    if (n <= 0 || slot == nullptr) return 0;
    const std::size_t esize = ddf__ElementSize(field);
    const KXX_CODE rc = (field->flags & DDF_VARIABLE)
                            ? mda_MallocArray(0, entity, esize, slot, 1, static_cast<int>(n))
                            : mda_Malloc(0, entity, esize * static_cast<std::size_t>(n), slot);
    if (rc != 0) return cfg__OutputError(0, CFG_MALLOC_ERROR);
    std::memcpy(array, slot, sizeof *array);
    return 0;
}

}  // namespace

// PTRFIXED and UNSIZED arrays: an UNSIZED array, or one whose count the text does not give, is
// sized by its items; a counted one keeps the array the walker made for its count.
KXX_CODE cfg__ProcessArray(void* entity, const DDF_FIELD* field, const CFG_PARAM* param,
                           MDA_COUNT* count, void** address) {
    const MDA_COUNT items = param->values != nullptr ? param->values->count : 0;
    if (field->flags & DDF_UNSIZED) {
        *count = items;
        return cfg__AllocateArray(entity, field, items, address);
    }
    const DDF_FIELD* count_field = nullptr;
    const auto* header = static_cast<const MDA_ENTITY_HEADER*>(entity);
    CFG_COUNTREC key{};
    const CFG_COUNTREC* record = nullptr;
    if (ddf_GetPFixedCount(header->TF, field, &count_field) == 0 && cfg__Counts != nullptr) {
        key.field = count_field;
        record = static_cast<const CFG_COUNTREC*>(otm_GetObject(OTM_QUIET, cfg__Counts, &key));
    }
    if (record == nullptr) return cfg__OutputError(0, CFG__ARRAY_ERROR, param->name);
    if (record->value != -1) return 0;
    *count = items;
    std::memcpy(record->location, &items, sizeof items);
    return cfg__AllocateArray(entity, field, items, address);
}
