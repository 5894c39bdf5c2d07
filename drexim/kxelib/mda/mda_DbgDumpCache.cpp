#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgDumpCache(int /*options*/, int model) {
    if (model == 0 || !mda__DbgModelInUse(model)) return 0;
    const MDA_MODEL& m = mda__Model[model];
    int used = 0;
    for (int s = 0; s < m.cache_size; ++s) {
        const std::uint32_t number = m.cache[s].number;
        if (number == 0) continue;
        std::fprintf(mda__DbgFile, "Cache Entry %d, db_ptr #%d:%ld\n", s, model,
                     static_cast<long>(number));
        mda_DbgDumpDirEntry(0, mda_MakePtr(model, number));
        ++used;
    }
    std::fprintf(mda__DbgFile, "\n\nCache size = %d entries, %d in use\n", m.cache_size, used);
    return 0;
}
