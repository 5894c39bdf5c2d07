#include "kxelib/mda/mda_dir_int.h"

namespace {
// State of the replacement in progress.
MDA_PTR mda__ReplaceTarget = 0;
KXX_CODE mda__ReplaceFailure = 0;

KXX_CODE mda__MoveChildren(void* entity, MDA_COUNT count, int code, void* address,
                           const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    const MDA_PTR moved = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
    const auto* children = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        if (children[i] == MDA_NULL_PTR) continue;
        KXX_CODE rc = mda_DeletePtr(moved, children[i]);
        if (rc == 0) rc = mda_AddPtr(mda__ReplaceTarget, children[i], nullptr);
        if (rc != 0) {
            mda__ReplaceFailure = rc;
            return KXX_STATUS_STOP;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE mda_ReplaceDbptr(int /*options*/, MDA_PTR moved, MDA_PTR target) {
    const int model = mda_PtrModel(moved);
    if (mda_PtrModel(target) != model) return mpm__SetError(0, MDA_MODELS_DIFFER, kMdaSeverity);
    if (!mda__IsIssued(target) || mda__Entry(target)->status != MDA_RESERVED)
        return mpm__SetError(0, MDA_ENTITY_NOT_DELETED, kMdaSeverity);
    if (!mda_IsValidDbptr(moved) || (mda__Entry(moved)->status & MDA_RWLOCK))
        return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    if (KXX_CODE rc = mda__OwnReserved(model, target); rc != 0) return rc;

    MDA_MODEL& m = mda__Model[model];
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, moved, &entity); rc != 0) return rc;
    auto* header = static_cast<MDA_ENTITY_HEADER*>(entity);
    if (m.ddf->ent_info[header->TFI] & DDF_INFO_HASPTRS) {
        mda__ReplaceTarget = target;
        mda__ReplaceFailure = 0;
        mda_TraverseEntity(0, entity, mda__MoveChildren);
        if (mda__ReplaceFailure != 0) {
            mda_UnlockEntity(0, moved);
            return mda__ReplaceFailure;
        }
    }
    header->db_ptr = target;
    if (header->orig_db_ptr == moved) header->orig_db_ptr = target;
    const int tfi = static_cast<int>(header->TFI);
    if (KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, moved); rc != 0) return rc;

    if (KXX_CODE rc = mda_RemoveFromEntityList(m.entity_lists, tfi, moved); rc != 0) return rc;
    if (KXX_CODE rc = mda_AddToEntityList(m.entity_lists, tfi, target); rc != 0) return rc;
    mda__CallEntityCallbacks(m, MDA_EVENT_DELETED, moved);

    MDA_DIR_ENTRY* from = mda__Entry(m, mda_PtrNumber(moved));
    MDA_DIR_ENTRY* to = mda__Entry(m, mda_PtrNumber(target));
    if ((from->status & MDA_INCACHE) && m.cache != nullptr) {
        const std::uint32_t slot = from->status & MDA_SLOT_MASK;
        if (static_cast<std::int32_t>(slot) < m.cache_size)
            m.cache[slot] = MDA_CACHE_SLOT{&to->status, mda_PtrNumber(target)};
    }
    *to = *from;
    from->Mloc = nullptr;
    from->status = MDA_DELETED;
    from->Dloc = m.free_list;
    m.free_list = static_cast<std::int32_t>(mda_PtrNumber(moved));
    return 0;
}
