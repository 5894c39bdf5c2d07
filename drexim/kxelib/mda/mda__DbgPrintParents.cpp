#include <cstdlib>

#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda__DbgPrintParents(MDA_PTR ptr) {
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    if (KXX_CODE rc = mda_GetParents(0, ptr, &count, &parents); rc != 0) return rc;
    if (count > 0) {
        mpm_Fprintf(mda__DbgFile, "\nEntity is referenced %ld time(s) by:\n",
                    static_cast<long>(count));
        for (std::int32_t i = 0; i < count; ++i)
            mpm_Fprintf(mda__DbgFile, "   %<PTR> (%<PTR2>)\n", parents[i], parents[i]);
    }
    std::free(parents);
    return 0;
}
