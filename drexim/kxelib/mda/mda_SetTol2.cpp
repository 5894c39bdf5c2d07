#include "kxelib/mda/mda_int.h"

void mda_SetTol2(int model, const char* name, double value) {
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use) return;
    MDA_MODEL& m = mda__Model[model];
    MDA_TOLERANCE key = mda__TolKey(name);
    if (auto* node = static_cast<MDA_TOLERANCE*>(otm_GetObject(OTM_QUIET, m.tolerances, &key))) {
        node->value = value;
        return;
    }
    key.value = value;
    otm_AddObject(0, m.tolerances, &key);
}
