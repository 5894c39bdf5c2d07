#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgSaveModel(int /*options*/, const char* file, int model) {
    if (model == 0) return 0;
    if (!mda__DbgModelInUse(model)) return MDA_INVALID_MODEL;
    return mda_SaveModel(MDA_SM_OVERWRITE, file, 1, &model);
}
