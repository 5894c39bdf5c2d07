#include "kxelib/mda/mda_int.h"

int mda_IsDeleted(MDA_PTR ptr) {
    if (!mda__IsIssued(ptr)) return 0;
    return (mda__Entry(ptr)->status & MDA_DELETED) ? 1 : 0;
}
