#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetParentCount(int /*options*/, MDA_PTR ptr, std::int32_t* count) {
    *count = 0;
    const int model = mda_PtrModel(ptr);
    if (ptr == MDA_NULL_PTR || model < 1 || model > kMdaMaxModels) return 0;
    MDA_APP_DATA* table = mda__Model[model].backptr_table;
    if (table == nullptr) return 0;
    MDA_BACKPTR record{};
    if (mda_ReadAppData(table, ptr, &record) != 0) return 0;
    if (record.kind == MDA_BACKPTR_ONE) *count = 1;
    if (record.kind == MDA_BACKPTR_LIST) *count = record.list->count;
    return 0;
}
