#include "kxelib/mda/mda_int.h"
#include "kxelib/mda/mda_plan_int.h"

namespace {
KXX_CODE mda__DeleteFailure = 0;  // first failure met inside the walk

KXX_CODE mda__DropChildren(void* entity, MDA_COUNT count, int code, void* address,
                           const DDF_FIELD* /*field*/) {
    if (code != DDF_PTR || address == nullptr) return 0;
    const MDA_PTR parent = static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr;
    const auto* children = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i) {
        if (children[i] == MDA_NULL_PTR || mda_IsDeleted(children[i])) continue;
        if (KXX_CODE rc = mda_DeletePtr(parent, children[i]); rc != 0) {
            mda__DeleteFailure = rc;
            return KXX_STATUS_STOP;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE mda_DeleteBackPtrs(int /*options*/, MDA_PTR ptr) {
    const MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    if (m.backptr_table == nullptr) return 0;
    const int tfi = ddf_FindTF(m.ddf->typeforms, m.ddf->tf_count, mda__Entry(ptr)->TF);
    if (tfi < 0 || !(m.ddf->ent_info[tfi] & DDF_INFO_HASPTRS)) return 0;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
    mda__DeleteFailure = 0;
    const MdaRefVisitor drop = [](MDA_PTR parent, MDA_PTR child) {
        return mda_IsDeleted(child) ? KXX_CODE{0} : mda_DeletePtr(parent, child);
    };
    // The references are where the kind's records place them, unless a slot holds a block.
    if (static_cast<MDA_ENTITY_HEADER*>(entity)->db_ptr != ptr ||
        !mda__PlannedRefs(m.ddf, entity, drop, &mda__DeleteFailure))
        mda_TraverseEntity(0, entity, mda__DropChildren);
    const KXX_CODE failure = mda__DeleteFailure;
    mda_UnlockEntity(0, ptr);
    return failure;
}
