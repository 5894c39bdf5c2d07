// The layer tree of a parsed model: copies of its layer entries by name, without case as DXF
// compares table names, the first entry of a name kept. The tree of an earlier parse is deleted here, its last user being gone.
#include <strings.h>

#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {
int CompareLayerNames(const void* key, const void* object) {
    return ::strcasecmp(static_cast<const dxf_layer_table_data*>(key)->entry_name,
                        static_cast<const dxf_layer_table_data*>(object)->entry_name);
}

KXX_CODE AddTableEntries(MDA_PTR table_ptr) {
    void* table = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, table_ptr, &table); rc != 0) return rc;
    const auto* t = static_cast<const dxf_layer_table*>(table);
    for (MDA_COUNT i = 0; i < t->num_entries && t->table_data != nullptr; ++i) {
        void* entry = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, t->table_data[i], &entry); rc != 0) {
            mda_UnlockEntity(0, table_ptr);
            return rc;
        }
        // The tree copies a layer entry's whole record; an entity of another kind is no layer.
        if (dxfi__Header(entry)->TF != DXF_LAYER_TABLE_DATA_TF) {
            if (KXX_CODE rc = mda_UnlockEntity(0, t->table_data[i]); rc != 0) {
                mda_UnlockEntity(0, table_ptr);
                return rc;
            }
            continue;
        }
        if (otm_AddObject(0, dxfi__LayerTree, entry) == nullptr) {
            mda_UnlockEntity(0, t->table_data[i]);
            mda_UnlockEntity(0, table_ptr);
            return OTM_NOMEMORY;
        }
        if (KXX_CODE rc = mda_UnlockEntity(0, t->table_data[i]); rc != 0) {
            mda_UnlockEntity(0, table_ptr);
            return rc;
        }
    }
    return mda_UnlockEntity(0, table_ptr);
}
}  // namespace

KXX_CODE dxfi_CreateLayerTable(int /*options*/, int model) {
    if (dxfi__LayerTree != nullptr) otm_DeleteTree(0, dxfi__LayerTree);
    ++dxfi__LayerTreesMade;
    dxfi__LayerTree = otm_CreateTree(0, sizeof(dxf_layer_table_data), CompareLayerNames, nullptr);
    if (dxfi__LayerTree == nullptr) return mpm__SetError(0, DXFI_MALLOC_ERROR, MPM_FATAL);
    const int saved = mda__CurModelNum;
    mda_SetCurModel(model);
    KXX_CODE rc = 0;
    MDA_ENTITY_LIST* lists = mda__CurModel != nullptr ? mda__CurModel->entity_lists : nullptr;
    const int tfi = lists != nullptr ? ddf_FindTF(mda__CurModel->ddf->typeforms,
                                                  mda__CurModel->ddf->tf_count, DXF_LAYER_TABLE_TF)
                                     : -1;
    if (tfi >= 0 && lists->counts[tfi] > 0) {
        lists->cursors[tfi] = lists->heads[tfi];
        MDA_PTR table = 0;
        while (rc == 0 && mda_CycleEntityList(lists, tfi, &table) == 0) rc = AddTableEntries(table);
    }
    mda_SetCurModel(saved);
    return rc;
}
