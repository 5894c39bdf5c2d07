#include "kxelib/mda/mda_int.h"

namespace {
// What deleting an entity asks of its references and of its model's functions: back pointers
// checked and removed, the deleted functions called, its own parent record emptied. Out of line:
// a model without back pointers or such functions skips it all.
[[gnu::noinline]] KXX_CODE mda__UnlinkDeleted(int options, MDA_PTR ptr, MDA_MODEL& m) {
    MDA_BACKPTR record{};
    if (m.backptr_table != nullptr) {
        if (KXX_CODE rc = mda_ReadAppData(m.backptr_table, ptr, &record); rc != 0) return rc;
    }
    if (m.backptrs) {
        if (!(options & 2) && record.kind != MDA_BACKPTR_NONE)
            return mpm__SetError(0, MDA_HAS_PARENTS, kMdaSeverity);
        if (!(options & 4)) {
            if (KXX_CODE rc = mda_DeleteBackPtrs(0, ptr); rc != 0) return rc;
        }
    }
    mda__CallEntityCallbacks(m, MDA_EVENT_DELETED, ptr);
    if (record.kind != MDA_BACKPTR_NONE && !(options & (4 | 8))) {
        if (record.kind == MDA_BACKPTR_LIST) olm_DeleteList(0, record.list);
        record = MDA_BACKPTR{};
        if (KXX_CODE rc = mda_WriteAppData(m.backptr_table, ptr, &record); rc != 0) return rc;
    }
    return 0;
}
}  // namespace

KXX_CODE mda__FreePtr(int options, MDA_PTR ptr) {
    MDA_DIR_ENTRY* entry = mda__LiveEntry(ptr);
    if (entry == nullptr) return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    const int model = mda_PtrModel(ptr);
    const std::uint32_t number = mda_PtrNumber(ptr);
    MDA_MODEL& m = mda__Model[model];
    if (m.backptr_table != nullptr || m.backptrs ||
        m.entity_callbacks[MDA_EVENT_DELETED] != nullptr) {
        // The paging file's memory for the free is taken before the entity is unlinked: a
        // refused free leaves the entity whole, not cut from its parents.
        if (!mda__MemoryOnly(m) && entry->Dloc != kMdaNotWritten) {
            if (KXX_CODE rc = dof_ReserveFree(m.paging, entry->Dloc); rc != 0) return rc;
        }
        if (KXX_CODE rc = mda__UnlinkDeleted(options, ptr, m); rc != 0) return rc;
    }
    if (mda__MemoryOnly(m)) {
        if (entry->Dloc != 0) mda__FreeChain(mda__Block(reinterpret_cast<void*>(entry->Dloc)));
    } else if (entry->Dloc != kMdaNotWritten) {
        if (KXX_CODE rc = dof_FreeBlock(m.paging, entry->Dloc); rc != 0)
            return rc;
    }
    if (entry->Mloc != nullptr && !(options & 1)) mda__FreeChain(mda__Block(entry->Mloc));
    mda__ReleaseCacheSlot(m, entry);
    const MDA_TF tf = entry->TF;
    entry->Mloc = nullptr;
    if (options & MDA_USE_RESERVED) {
        entry->status = MDA_RESERVED;
        entry->Dloc = mda__MemoryOnly(m) ? 0 : kMdaNotWritten;
    } else {
        entry->status = MDA_DELETED;
        entry->Dloc = m.free_list;
        m.free_list = static_cast<std::int32_t>(number);
    }
    --m.entity_count;
    const int tfi = ddf__LookupTFI(m.ddf, tf, true);
    MDA_ENTITY_LIST* lists = m.entity_lists;
    if (!mda__ListHasMembers(lists, tfi)) return mda__ClearAppRecords(options, ptr);
    if (KXX_CODE rc = mda__LinkOut(lists, tfi, ptr); rc != 0) return rc;
    return mda__ClearAppRecords(options, ptr, lists->links);  // the unlink cleared the link record
}
