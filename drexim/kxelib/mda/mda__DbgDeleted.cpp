#include "kxelib/mda/mda_dbg_int.h"

bool mda__DbgDeleted(MDA_PTR ptr, const MDA_DIR_ENTRY* entry) {
    if (!(entry->status & MDA_DELETED)) return false;
    mpm_Fprintf(mda__DbgFile, "Entity %<PTR> (%<PTR2>) has been deleted.\n", ptr, ptr);
    return true;
}
