/*
 * Detaches an entity from all its parents and, with GDX_DETACH_DELETE, then deletes it. Detaching
 * must come first, since gdx_DeleteEntity does nothing while a parent remains.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx_DeleteEntityFromParents(int options, MDA_PTR entity) {
    if (entity == 0) return 0;
    if (!gdx__IsGdxModel(mda_PtrModel(entity)))
        return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    if (!(options & (GDX_DETACH_DELETE | GDX_DETACH_ONLY)))
        return mpm__SetError(0, GDX_INVALID_OPTION, MPM_ERROR);
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    if (const KXX_CODE rc = mda_GetParents(0, entity, &count, &parents)) return rc;
    KXX_CODE rc = 0;
    for (std::int32_t i = 0; i < count && rc == 0; ++i) {
        // A parent that no longer holds the entity has nothing to give up.
        rc = mda_ModifyParents(0, 1, &parents[i], entity, 0);
        if (rc == MDA_CHILD_NOT_FOUND) rc = 0;
    }
    std::free(parents);
    if (rc != 0) return rc;
    // Detaching may already have deleted the entity, so that is checked before it is touched
    // again.
    if ((options & GDX_DETACH_DELETE) && !mda_IsDeleted(entity)) return gdx_DeleteEntity(0, entity);
    return 0;
}
