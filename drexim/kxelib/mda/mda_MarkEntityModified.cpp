#include "kxelib/mda/mda_int.h"

KXX_CODE mda_MarkEntityModified(int /*options*/, MDA_PTR ptr) {
    if (!mda__IsIssued(ptr)) return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    MDA_DIR_ENTRY* entry = mda__Entry(ptr);
    if (!(entry->status & MDA_RWLOCK)) return mpm__SetError(0, MDA_NOT_RWLOCKED, kMdaSeverity);
    entry->status |= MDA_MODIFIED;
    return 0;
}
