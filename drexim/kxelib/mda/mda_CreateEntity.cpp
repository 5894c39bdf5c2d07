#include "kxelib/mda/mda_dir_int.h"

KXX_CODE mda_CreateEntity(int options, void* entity, MDA_PTR* ptr) {
    if (entity == nullptr) return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    const int model = mda_PtrModel(header->db_ptr);
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, kMdaSeverity);
    MDA_MODEL& m = mda__Model[model];
    MDA_PTR handle = (options & MDA_USE_RESERVED) ? *ptr : MDA_NULL_PTR;
    if (options & MDA_USE_RESERVED) {
        if (KXX_CODE rc = mda__OwnReserved(model, handle); rc != 0) return rc;
    }
    if (KXX_CODE rc = mda__IssueHandle(options, model, &handle); rc != 0) return rc;
    const std::uint32_t number = mda_PtrNumber(handle);
    MDA_DIR_ENTRY* entry = mda__Entry(m, number);
    mda__InitEntry(m, entry, entity, header->TF, 0);
    if (mda_PtrNumber(header->orig_db_ptr) == 0) header->orig_db_ptr = handle;
    header->db_ptr = handle;
    *ptr = handle;

    mda__CallEntityCallbacks(m, MDA_EVENT_CREATED, handle);
    if (KXX_CODE rc = mda_AddToEntityList(m.entity_lists, static_cast<int>(header->TFI), handle);
        rc != 0)
        return rc;
    ++m.entity_count;

    const bool cached = mda__TakeCacheSlot(model, entry, number);
    if (options & MDA_CREATE_LOCKED) {
        entry->status |= MDA_NEW | MDA_MODIFIED | MDA_RWLOCK | (1u << kMdaLockShift);
    } else if (KXX_CODE rc = mda__SwapToDisk(cached ? 1 : 0, handle); rc != 0) {
        return rc;
    }
    if (options & MDA_CREATE_BACKPTRS) return mda__SetBackPtrs(0, handle);
    return 0;
}
