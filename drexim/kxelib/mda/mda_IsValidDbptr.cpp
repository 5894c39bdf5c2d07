#include "kxelib/mda/mda_int.h"

int mda_IsValidDbptr(MDA_PTR ptr) {
    if (!mda__IsIssued(ptr)) return 0;
    return (mda__Entry(ptr)->status & (MDA_DELETED | MDA_RESERVED)) ? 0 : 1;
}
