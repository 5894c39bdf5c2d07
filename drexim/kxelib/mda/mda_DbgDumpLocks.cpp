#include "kxelib/mda/mda_dbg_int.h"

namespace {
int mda__DbgDumpLocked(MDA_PTR ptr) {
    if (mda__Entry(ptr)->status & MDA_RWLOCK) mda_DbgDumpDirEntry(0, ptr);
    return 0;
}
}  // namespace

KXX_CODE mda_DbgDumpLocks(int /*options*/, int model) {
    if (model == 0 || !mda__DbgModelInUse(model)) return 0;
    mda_TraverseModel(0, model, mda__DbgDumpLocked);
    return 0;
}
