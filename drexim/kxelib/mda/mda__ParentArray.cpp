/*
 * Collects an entity's recorded parents into a malloc array that the caller must free, optionally
 * only those of one type. No parents is a success with a zero count and a null array.
 */
#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__ParentArray(MDA_PTR ptr, MDA_TF tf, bool by_tf, std::int32_t* count,
                          MDA_PTR** parents) {
    *count = 0;
    *parents = nullptr;
    const int model = mda_PtrModel(ptr);
    if (mda_PtrNumber(ptr) == 0 || model < 1 || model > kMdaMaxModels) return 0;
    MDA_APP_DATA* table = mda__Model[model].backptr_table;
    if (table == nullptr) return 0;
    MDA_BACKPTR record{};
    if (KXX_CODE rc = mda_ReadAppData(table, ptr, &record); rc != 0) return rc;
    std::int32_t recorded = 0;
    if (record.kind == MDA_BACKPTR_ONE) recorded = 1;
    if (record.kind == MDA_BACKPTR_LIST) recorded = record.list->count;
    if (recorded == 0) return 0;
    // Sized for the unfiltered count, so keep needs no bounds check.
    auto* out = static_cast<MDA_PTR*>(std::malloc(sizeof(MDA_PTR) * recorded));
    if (out == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    std::int32_t n = 0;
    auto keep = [&](MDA_PTR parent) {
        // Issue is tested before the entry is read, as a recorded parent may no longer be live.
        if (by_tf && !(mda__IsIssued(parent) && mda__Entry(parent)->TF == tf)) return;
        out[n++] = parent;
    };
    if (record.kind == MDA_BACKPTR_ONE) {
        keep(record.parent);
    } else {
        for (OLM_NODE* node = record.list->first; node != nullptr; node = node->next)
            keep(*static_cast<const MDA_PTR*>(olm_Object(node)));
    }
    // When the filter drops them all, the result matches that of an entity without parents.
    if (n == 0) {
        std::free(out);
        return 0;
    }
    *count = n;
    *parents = out;
    return 0;
}
