#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgSaveEntity(int /*options*/, const char* file, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    return mda_SaveEntities(MDA_SM_OVERWRITE, file, 1, &ptr);
}
