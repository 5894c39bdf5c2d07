/*
 * Stores a child reference in a parent's field and, where the child's model keeps back pointers,
 * records the parent under the child. The field is written first, so it holds the child even when
 * the recording is skipped or fails.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda_AddPtr(MDA_PTR parent, MDA_PTR child, MDA_PTR* field) {
    if (field != nullptr) *field = child;
    const int model = mda_PtrModel(child);
    if (model < 1 || model > kMdaMaxModels) return 0;
    MDA_MODEL& m = mda__Model[model];
    if (!m.backptrs || mda_PtrNumber(child) == 0 || mda_PtrNumber(parent) == 0) return 0;
    // The table is made on the first recorded reference and zeroed, so a child not seen before
    // reads as MDA_BACKPTR_NONE.
    if (m.backptr_table == nullptr) {
        if (KXX_CODE rc = mda_AllocateAppData2(MDA_APPDATA_ZERO, sizeof(MDA_BACKPTR), model,
                                               &m.backptr_table);
            rc != 0)
            return rc;
    }
    MDA_BACKPTR record{};
    if (KXX_CODE rc = mda_ReadAppData(m.backptr_table, child, &record); rc != 0) return rc;
    if (record.kind == MDA_BACKPTR_NONE) {
        record.kind = MDA_BACKPTR_ONE;
        record.parent = parent;
    } else {
        // The record itself has room for one parent: with A recorded, adding B turns it into the
        // list A, B. Parents are not compared, so adding A twice lists it twice.
        if (record.kind == MDA_BACKPTR_ONE) {
            const MDA_PTR former = record.parent;
            OLM_LIST* list = olm_CreateList(0, sizeof(MDA_PTR), 5, nullptr);
            if (list == nullptr || olm_AddObject(0, list, OLM_LAST, &former) == nullptr) {
                if (list != nullptr) olm_DeleteList(0, list);
                return mpm__SetError(0, MDA_PAR_LIST_ERR, kMdaSeverity);
            }
            record.kind = MDA_BACKPTR_LIST;
            record.list = list;
        }
        if (olm_AddObject(0, record.list, OLM_LAST, &parent) == nullptr)
            return mpm__SetError(0, MDA_PAR_LIST_ERR, kMdaSeverity);
    }
    return mda_WriteAppData(m.backptr_table, child, &record);
}
