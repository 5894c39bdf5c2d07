#include "kxelib/mda/mda_int.h"

KXX_CODE mda_ReserveEntity2(int /*options*/, int model, MDA_PTR* ptr) {
    MDA_MODEL& m = mda__Model[model];
    if (KXX_CODE rc = mda__AllocatePtr(model, ptr); rc != 0) return rc;
    mda__InitEntry(m, mda__Entry(m, mda_PtrNumber(*ptr)), nullptr, 0, MDA_RESERVED);
    return 0;
}
