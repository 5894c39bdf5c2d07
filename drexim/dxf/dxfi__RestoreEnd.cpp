// After a saved model is restored into the model: the header entity that came with it becomes the
// model's header, locked for writing as the one made at allocation was.
#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

KXX_CODE dxfi__RestoreEnd(int /*options*/, int model) {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(model);
    if (info == nullptr || info->hdr_ptr != 0) return 0;
    MDA_ENTITY_LIST* lists = mda__Model[model].entity_lists;
    const DDF* dict = mda__Model[model].ddf;
    const int tfi = lists != nullptr && dict != nullptr
                        ? ddf_FindTF(dict->typeforms, dict->tf_count, DXF_HEADER_TF)
                        : -1;
    if (tfi < 0 || lists->counts[tfi] <= 0) return 0;
    lists->cursors[tfi] = lists->heads[tfi];
    MDA_PTR ptr = 0;
    if (mda_CycleEntityList(lists, tfi, &ptr) != 0) return 0;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, ptr, &entity); rc != 0) return rc;
    info->hdr_ptr = ptr;
    info->hdr_addr = static_cast<dxf_header*>(entity);
    return 0;
}
