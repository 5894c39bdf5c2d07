#include "kxelib/mda/mda_dir_int.h"

KXX_CODE mda_AllocateEntity2(int options, int model, MDA_TF tf, void** entity, MDA_PTR* ptr) {
    MDA_MODEL& m = mda__Model[model];
    const int tfi = ddf__LookupTFI(m.ddf, tf, true);
    if (tfi < 0) return KXX_STATUS_NO_TF;
    MDA_PTR handle = (options & MDA_USE_RESERVED) ? *ptr : MDA_NULL_PTR;
    if (options & MDA_USE_RESERVED) {
        if (KXX_CODE rc = mda__OwnReserved(model, handle); rc != 0) return rc;
    }
    if (KXX_CODE rc = mda__IssueHandle(options, model, &handle); rc != 0) return rc;
    const std::uint32_t number = mda_PtrNumber(handle);
    MDA_DIR_ENTRY* entry = mda__Entry(m, number);
    void* memory = nullptr;
    if (KXX_CODE rc = mda__MallocKind(0, m.ddf, tfi, &memory); rc != 0) {
        // The number goes back to the free list rather than naming an entity without memory.
        mda__InitEntry(m, entry, nullptr, tf, MDA_DELETED);
        entry->Dloc = m.free_list;
        m.free_list = static_cast<std::int32_t>(number);
        return rc;
    }
    mda__InitEntry(m, entry, memory, tf, MDA_NEW);
    auto* header = static_cast<MDA_ENTITY_HEADER*>(memory);
    header->TF = tf;
    header->TFI = static_cast<std::uint32_t>(tfi);
    header->db_ptr = handle;
    header->orig_db_ptr = handle;
    *entity = memory;
    *ptr = handle;

    // A memory-only model has no cache: no slot is asked for.
    const bool cached = !(options & MDA_ALLOC_NOCACHE) && m.cache_size != 0 &&
                        mda__TakeCacheSlot(model, entry, number);
    // The kind index comes from the model's dictionary: no range check before the append.
    if (KXX_CODE rc = mda__LinkIn(m.entity_lists, tfi, handle); rc != 0) return rc;
    ++m.entity_count;
    if (options & MDA_DEFAULTS) {
        if (KXX_CODE rc = mda_DefaultEntity(0, memory); rc != 0) return rc;
    }
    if (options & MDA_ALLOC_WRITE) {
        mda__ReleaseCacheSlot(m, entry);
        *entity = nullptr;
        return mda__SwapToDisk(0, handle);
    }
    // Without a cache slot the status word is known: stored, not read back (a read of it after a
    // write waits for that write).
    const std::uint32_t locked = MDA_RWLOCK | MDA_MODIFIED | (1u << kMdaLockShift);
    entry->status = cached ? entry->status | locked : MDA_NEW | locked;
    return 0;
}
