#include "kxelib/mda/mda_dbg_int.h"

namespace {
KXX_CODE mda__DbgListVisit(void* /*entity*/, MDA_COUNT count, int code, void* address,
                           const DDF_FIELD* field) {
    const char* keyword = code >= 0 && code < DDF_NUM_TYPES ? ddf__FldData[code].keyword : "";
    std::fprintf(mda__DbgFile, "%d: ", ++mda__DbgCallNum);
    std::fprintf(mda__DbgFile, "cnt=%d, %s %s, fld=%p, data=%p, taddr=%p\n",
                 static_cast<int>(count), keyword, mda__DbgFieldName(field, "**No name**"),
                 static_cast<const void*>(field), address, mda__TraverseAddr);
    return 0;
}
}  // namespace

KXX_CODE mda_DbgTraverseEntity(int /*options*/, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    const MDA_DIR_ENTRY* entry = mda__DbgEntry(ptr);
    if (entry == nullptr || mda__DbgDeleted(ptr, entry)) return 0;
    void* entity = nullptr;
    if (mda_LockEntity(MDA_LOCK_WRITE, ptr, &entity) != 0) return 0;
    mda__DbgCallNum = 0;
    mda_TraverseEntity(0, entity, mda__DbgListVisit);
    mda_UnlockEntity(0, ptr);
    return 0;
}
