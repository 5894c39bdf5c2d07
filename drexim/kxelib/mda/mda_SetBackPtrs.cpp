#include "kxelib/mda/mda_int.h"

namespace {
KXX_CODE mda__RebuildFailure = 0;  // first failure met inside the model walk

int mda__RecordChildren(MDA_PTR ptr) {
    mda__RebuildFailure = mda__SetBackPtrs(0, ptr);
    return mda__RebuildFailure != 0 ? 1 : 0;
}
}  // namespace

KXX_CODE mda_SetBackPtrs(int options, int model) {
    const bool all = (options & 0x100000) != 0;
    const int first = all ? 1 : model;
    const int last = all ? kMdaMaxModels : model;
    if (first < 0 || last > kMdaMaxModels) return 0;
    for (int m = first; m <= last; ++m) {
        MDA_MODEL& md = mda__Model[m];
        if (!md.in_use) continue;
        if (KXX_CODE rc = mda__FreeBackPtrs(0, m); rc != 0) return rc;
        if (KXX_CODE rc =
                mda_AllocateAppData2(MDA_APPDATA_ZERO, sizeof(MDA_BACKPTR), m, &md.backptr_table);
            rc != 0)
            return rc;
        md.backptrs = 1;
    }
    for (int m = first; m <= last; ++m) {
        if (!mda__Model[m].in_use) continue;
        mda__RebuildFailure = 0;
        mda_TraverseModel(0, m, mda__RecordChildren);
        if (mda__RebuildFailure != 0) return mda__RebuildFailure;
    }
    return 0;
}
