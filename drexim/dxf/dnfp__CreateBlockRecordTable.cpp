// The block record table: one entry per block made, in the order the blocks were made.
#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__CreateBlockRecordTable() {
    // A drawing without blocks gets no table at all, and that counts as success.
    if (dnfp__BlockList == nullptr || dnfp__BlockList->count == 0) return 0;
    void* container = nullptr;
    const int model = mda__CurModelNum;
    if (KXX_CODE rc = mda_MallocEntity2(0, model, DXF_BLOCK_RECORD_TABLE_TF, &container); rc != 0)
        return rc;
    auto* table = static_cast<dxf_block_record_table*>(container);
    std::strcpy(table->name, "BLOCK_RECORD");
    table->num_entries = static_cast<MDA_COUNT>(dnfp__BlockList->count);
    // The pointer array belongs to the container and has one slot per block, so 3 blocks take 3 *
    // sizeof(MDA_PTR) bytes. If this fails, the loop does not start and the container is freed
    // below.
    KXX_CODE rc = mda_Malloc(0, container, std::size_t(table->num_entries) * sizeof(MDA_PTR),
                             &table->table_data);
    // The walk goes on from the list's current position, so it is first set back to the start.
    dnfp__BlockList->current = dnfp__BlockList->first;
    for (MDA_COUNT i = 0; rc == 0 && i < table->num_entries; ++i) {
        auto* rec = static_cast<DNFP_BLOCK_RECORD*>(olm_CycleList(0, dnfp__BlockList));
        if (rec == nullptr) break;
        void* e = nullptr;
        if ((rc = mda_MallocEntity2(0, model, DXF_BLOCK_RECORD_TABLE_DATA_TF, &e)) != 0) break;
        auto* entry = static_cast<dxf_block_record_table_data*>(e);
        dxfi__CopyName(entry->entry_handle, sizeof entry->entry_handle, rec->handle);
        dxfi__CopyName(entry->block_name, sizeof entry->block_name, rec->name);
        entry->block_ptr = rec->db_ptr;
        // Entries go in under a null handle; the block's own handle is kept only as text in
        // entry_handle.
        const AdHandle none{};
        MDA_PTR ptr = 0;
        rc = dnfp__CreateEntity(0, &none, &none, e, &ptr);
        if (rc != 0) {
            // The entry did not get into the model, so it is still owned here. The nonzero rc then
            // leads to the container being freed too.
            mda_FreeEntity(0, e);
            break;
        }
        table->table_data[i] = ptr;
        // The callback sees the entry while it is still locked, before the unlock marks it
        // modified.
        if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(ptr, e);
        rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    }
    MDA_PTR ptr = 0;
    if (rc == 0) {
        const AdHandle* controls = adCtrlObjhandlePtr(dnfp_g.dwg);
        dnfp__CheckKit();
        // Without an array of control handles the table is entered under a null handle.
        const AdHandle control = controls != nullptr ? controls[kTblBlock] : AdHandle{};
        rc = dnfp__CreateEntity(0, &control, &control, container, &ptr);
    }
    // dnfp__CreateEntity also returns 0 when the handle already leads to a valid entity, and then
    // ptr names that one, not this container. The db_ptr comparison catches this case, and the
    // unused container is freed while 0 is returned.
    if (rc != 0 || ptr == 0 || dxfi__Header(container)->db_ptr != ptr) {
        mda_FreeEntity(0, container);
        return rc;
    }
    if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(ptr, container);
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnfp__CreateBlockRecordTable", __LINE__);
    return 0;
}
