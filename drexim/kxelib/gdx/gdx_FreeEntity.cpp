/*
 * Frees an entity of a GDX model after running gdx__DeleteEntityGDXData through mda_TraverseEntity
 * for kinds that hold references, unless GDX_KEEP_CHILDREN is set; a null entity succeeds.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_FreeEntity(int options, void* entity) {
    if (entity == nullptr) return 0;
    if (!gdx__IsGdxModel(gdx__EntityModel(entity)))
        return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    if (!(options & GDX_KEEP_CHILDREN) && gdx__KindHoldsRefs(gdx__EntityTF(entity))) {
        if (const KXX_CODE rc = mda_TraverseEntity(0, entity, gdx__DeleteEntityGDXData)) return rc;
    }
    return mda_FreeEntity(0, entity);
}
