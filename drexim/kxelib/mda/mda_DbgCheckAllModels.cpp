#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgCheckAllModels(int options) {
    if (options & MDA_DBG_NOTHING) return 0;
    KXX_CODE result = 0;
    for (int m = 1; m <= kMdaMaxModels; ++m) {
        const MDA_MODEL& md = mda__Model[m];
        if (!md.in_use) continue;
        MDA_MODEL_INFO info{};
        if (KXX_CODE rc = mda_GetModelInfo(m, &info); rc != 0) return rc;
        if (options & MDA_DBG_PRINT_MODELS) {
            // Deleted numbers wait on the model's free list, each entry naming the next.
            long deleted = 0;
            for (std::int32_t n = md.free_list;
                 n > 0 && n < md.next_number && deleted < md.next_number;
                 n = static_cast<std::int32_t>(mda__Entry(md, static_cast<std::uint32_t>(n))->Dloc))
                ++deleted;
            std::fprintf(mda__DbgFile,
                         "Checking model %d \"%s\" (%ld ents, %ld deleted, %ld locked)\n", m,
                         info.name[0] != '\0' ? info.name : "*** Not Named ***",
                         static_cast<long>(info.entity_count), deleted,
                         static_cast<long>(mda_DbgGetLockedCount(0, m)));
        }
        const KXX_CODE rc = mda_DbgCheckBackPtrs(0, m);
        if (result == 0) result = rc;
    }
    return result;
}
