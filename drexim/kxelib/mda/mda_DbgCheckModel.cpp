#include "kxelib/mda/mda_dbg_int.h"

namespace {
int mda__DbgCheckOne(MDA_PTR ptr) {
    mda_DbgCheckEntity(ptr);
    return 0;
}
}  // namespace

KXX_CODE mda_DbgCheckModel(int /*options*/, int model) {
    if (model == 0) return 0;
    if (!mda__DbgModelInUse(model)) return MDA_INVALID_MODEL;
    mda_TraverseModel(0, model, mda__DbgCheckOne);
    return 0;
}
