/*
 * Counts the structures in a value list and allocates room for them through the slot in
 * mda__TraverseAddr; with no structures or no slot it allocates nothing and succeeds.
 */
#include "kxelib/cfg/cfg_int.h"

KXX_CODE cfg__ProcessStructArray(void* entity, const DDF_FIELD* field, const CFG_PARAM* param,
                                 std::int32_t* count) {
    *count = cfg__CountNumStructs(param->values);
    void* slot = mda__TraverseAddr;
    if (*count <= 0 || slot == nullptr) return 0;
    const std::size_t size = ddf__ElementSize(field) * static_cast<std::size_t>(*count);
    if (mda_Malloc(0, entity, size, slot) != 0) return cfg__OutputError(0, CFG_MALLOC_ERROR);
    return 0;
}
