// The frame every per-kind parser shares.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__ParseEntity(MDA_TF tf, MDA_TF ext_tf, DNFP_FILL fill, MDA_PTR* ptr, bool defaults) {
    *ptr = 0;
    // The kind's own fields may fetch further entities (an INSERT's attributes) into the kit
    // records, so the item's handle is kept first.
    const AdHandle handle = dnfp_g.enthdr->handle;
    const AdHandle owner = dnfp_g.enthdr->owner;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_MallocEntity2(0, mda__CurModelNum, tf, &entity); rc != 0) return rc;
    dxf_any* any = dxfi__Entity(entity);
    KXX_CODE rc = defaults ? mda_DefaultEntity(0, entity) : 0;
    if (rc == 0) rc = dnfp__MapSubent(&any->dxfhdr);
    if (rc == 0) rc = dnfp__MapExtEntData(&any->dxfxed, entity, 0);
    if (rc == 0) rc = fill(entity);
    if (rc == 0 && ext_tf != 0 && any->dxfhdr.thickness != 0.0) rc = mda_SetTF(entity, ext_tf);
    if (rc == 0) rc = dnfp__CreateEntity(0, &handle, &owner, entity, ptr);
    // Entered only when the store gave the entity the handle: an item whose drawing handle is
    // taken already is dropped, and the handle names the earlier one.
    const bool entered = rc == 0 && *ptr != 0 && dxfi__Header(entity)->db_ptr == *ptr;
    if (!entered) {
        if (rc != 0) *ptr = 0;
        if (mda_FreeEntity(0, entity) != 0)
            return mpm__SetError(0, 6, MPM_ERROR, "dnfp__ParseEntity", __LINE__);
        return rc;
    }
    if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(*ptr, entity);
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, *ptr) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnfp__ParseEntity", __LINE__);
    return 0;
}
