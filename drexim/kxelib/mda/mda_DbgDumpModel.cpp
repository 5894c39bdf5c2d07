#include "kxelib/mda/mda_dbg_int.h"

namespace {
int mda__DbgDumpOne(MDA_PTR ptr) {
    mda_DbgDumpEntity(0, ptr);
    std::fprintf(mda__DbgFile, "\n\n");
    return 0;
}
}  // namespace

KXX_CODE mda_DbgDumpModel(int /*options*/, int model) {
    if (model == 0 || !mda__DbgModelInUse(model)) return 0;
    mda_TraverseModel(0, model, mda__DbgDumpOne);
    return 0;
}
