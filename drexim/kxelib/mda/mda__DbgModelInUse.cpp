#include "kxelib/mda/mda_dbg_int.h"

bool mda__DbgModelInUse(int model) {
    if (model >= 1 && model <= kMdaMaxModels && mda__Model[model].in_use) return true;
    mda__DbgIssue(MDA_INVALID_MODEL, MPM_ERROR);
    return false;
}
