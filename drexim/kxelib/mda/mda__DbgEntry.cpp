#include "kxelib/mda/mda_dbg_int.h"

MDA_DIR_ENTRY* mda__DbgEntry(MDA_PTR ptr) {
    if (mda__IsIssued(ptr)) return mda__Entry(ptr);
    mda__DbgIssue(MDA_INVALID_PTR, MPM_ERROR);
    return nullptr;
}
