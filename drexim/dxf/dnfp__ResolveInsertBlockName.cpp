// Inserts and dimensions held the block header's handle text until the blocks existed; now they
// take the block's name.
#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mda/mda_int.h"

namespace {

bool IsBlock(MDA_TF tf) {
    return tf == DXF_BLOCK_TF || tf == DXF_BLOCK_EXT_TF;
}

template <class T, std::size_t N>
KXX_CODE Resolve(int tfi, char (T::*name)[N]) {
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[tfi] <= 0) return 0;
    lists->cursors[tfi] = lists->heads[tfi];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, tfi, &ptr) == 0) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, ptr, &e); rc != 0) return rc;
        auto* item = static_cast<T*>(e);
        (item->*name)[0] = '\0';
        KXX_CODE rc = 0;
        // Only a block's record holds a name: a handle of another kind gives none.
        int type = 0, form = 0;
        if (item->block != 0 && mda_IsValidDbptr(item->block) &&
            mda_ReadTypeForm(item->block, &type, &form) == 0 &&
            IsBlock(ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)))) {
            void* b = nullptr;
            rc = mda_LockEntity(0, item->block, &b);
            if (rc == 0) {
                dxfi__CopyName(item->*name, N, static_cast<dxf_block*>(b)->bname);
                rc = mda_UnlockEntity(0, item->block);
            }
        }
        const KXX_CODE unlock = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        if (rc != 0) return rc;
        if (unlock != 0) return unlock;
    }
    return 0;
}

}  // namespace

KXX_CODE dnfp__ResolveInsertBlockName(int /*options*/) {
    if (KXX_CODE rc = Resolve(DXF_INSERT_TFI, &dxf_insert::name); rc != 0) return rc;
    return Resolve(DXF_DIMENSION_TFI, &dxf_dimension::bname);
}
