#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgDumpTols(int /*options*/, int model) {
    if (model == 0 || !mda__DbgModelInUse(model)) return 0;
    OTM_TREE* tols = mda__Model[model].tolerances;
    while (const auto* t = static_cast<const MDA_TOLERANCE*>(otm_CycleTree(0, tols)))
        std::fprintf(mda__DbgFile, "%s = %g\n", t->name, t->value);
    std::fprintf(mda__DbgFile, "\n\n");
    return 0;
}
