#include "kxelib/mda/mda_dbg_int.h"

namespace {
std::int32_t mda__DbgLocked = 0;

int mda__DbgCountLocked(MDA_PTR ptr) {
    if (mda__Entry(ptr)->status & MDA_RWLOCK) ++mda__DbgLocked;
    return 0;
}
}  // namespace

std::int32_t mda_DbgGetLockedCount(int /*options*/, int model) {
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use) return 0;
    mda__DbgLocked = 0;
    mda_TraverseModel(0, model, mda__DbgCountLocked);
    return mda__DbgLocked;
}
