/*
 * Deletes an entity only when it has no parents; one still in use is left alone and reported as
 * success.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_DeleteEntity(int options, MDA_PTR ptr) {
    if (ptr == 0) return 0;
    if (!gdx__IsGdxModel(mda_PtrModel(ptr))) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    std::int32_t parents = 0;
    if (const KXX_CODE rc = mda_GetParentCount(0, ptr, &parents)) return rc;
    if (parents > 0) return 0;
    if (!(options & GDX_KEEP_CHILDREN)) {
        void* entity = nullptr;
        if (const KXX_CODE rc = mda_LockEntity(0, ptr, &entity)) return rc;
        if (!gdx__KindHoldsRefs(gdx__EntityTF(entity))) {
            mda_UnlockEntity(0, ptr);
        } else {
            // The children are walked while the entity is still locked and readable, before its
            // own pointer is freed; a failed walk leaves the entity in place.
            const KXX_CODE walked = mda_TraverseEntity(0, entity, gdx__DeleteEntityGDXData);
            if (walked != 0) {
                mda_UnlockEntity(0, ptr);
                return walked;
            }
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        }
    }
    return mda__FreePtr(0, ptr);
}
