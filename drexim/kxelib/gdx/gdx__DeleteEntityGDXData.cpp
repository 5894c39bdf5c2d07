#include "kxelib/gdx/gdx_int.h"

// Releases the references of one field: a child left without parents is deleted with it.
// Children in models of another kind (native references of attributes) are not deleted.
KXX_CODE gdx__DeleteEntityGDXData(void* entity, MDA_COUNT count, int code, void* address,
                                  const DDF_FIELD* /*field*/) {
    if (code == MDA_WALK_SUBENT) return KXX_STATUS_SKIP;
    if (code != DDF_PTR || count < 1 || address == nullptr) return 0;
    const MDA_PTR self = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
    const bool entered = mda_PtrNumber(self) != 0;
    auto* refs = static_cast<MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        const MDA_PTR child = refs[i];
        if (child == 0) continue;
        std::int32_t parents = 0;
        KXX_CODE rc = mda_GetParentCount(0, child, &parents);
        if (rc == 0 && parents >= 1 && entered) rc = mda_ModifyPtr(self, 0, &refs[i]);
        if (rc == 0 && gdx__IsGdxModel(mda_PtrModel(child))) rc = gdx_DeleteEntity(0, child);
        if (rc != 0) {
            mpm_DumpStack(0);
            return KXX_STATUS_STOP;
        }
    }
    return 0;
}
