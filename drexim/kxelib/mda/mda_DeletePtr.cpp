#include "kxelib/mda/mda_int.h"

KXX_CODE mda_DeletePtr(MDA_PTR parent, MDA_PTR child) {
    const int model = mda_PtrModel(child);
    if (mda_PtrNumber(child) == 0 || model < 1 || model > kMdaMaxModels) return 0;
    MDA_MODEL& m = mda__Model[model];
    if (!m.backptrs) return 0;
    if (m.backptr_table == nullptr) return mpm__SetError(0, MDA_NO_BACKPTRS, kMdaSeverity);
    MDA_BACKPTR record{};
    if (KXX_CODE rc = mda_ReadAppData(m.backptr_table, child, &record); rc != 0) return rc;
    if (record.kind == MDA_BACKPTR_ONE && record.parent == parent) {
        record = MDA_BACKPTR{};
        return mda_WriteAppData(m.backptr_table, child, &record);
    }
    if (record.kind == MDA_BACKPTR_LIST) {
        // One pass from the first parent: the removal leaves the found entry current.
        record.list->cursor = 0;
        while (const auto* p = static_cast<const MDA_PTR*>(olm_CycleList(0, record.list))) {
            if (*p != parent) continue;
            if (olm_RemoveObject(0, record.list, OLM_CURRENT) != 0)
                return mpm__SetError(0, MDA_PAR_LIST_ERR, kMdaSeverity);
            if (record.list->count == 0) {
                olm_DeleteList(0, record.list);
                record = MDA_BACKPTR{};
            }
            return mda_WriteAppData(m.backptr_table, child, &record);
        }
    }
    return mpm__SetError(0, MDA_PAR_NOT_FOUND, kMdaSeverity);
}
