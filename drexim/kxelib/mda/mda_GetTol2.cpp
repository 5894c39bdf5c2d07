#include "kxelib/mda/mda_int.h"

double mda_GetTol2(int model, const char* name) {
    // A model out of the table, or freed, has no tolerances of its own.
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use) return kMdaDefaultTol;
    MDA_MODEL& m = mda__Model[model];
    MDA_TOLERANCE key = mda__TolKey(name);
    const auto* node = static_cast<MDA_TOLERANCE*>(otm_GetObject(OTM_QUIET, m.tolerances, &key));
    return node != nullptr ? node->value : m.default_tol;
}
