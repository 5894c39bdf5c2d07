#include "kxelib/mda/mda_dir_int.h"

KXX_CODE mda_TraverseModel(int options, int model, MDA_PTR_CALLBACK callback) {
    const MDA_MODEL& m = mda__Model[model];
    const std::int32_t issued = m.next_number;
    const bool down = (options & 1) != 0;
    for (std::int32_t i = 0; i < issued; ++i) {
        const auto n = static_cast<std::uint32_t>(down ? issued - 1 - i : i);
        if (mda__IsReservedBlock(m.directory[n >> kMdaDirBlockShift])) {
            // A whole block of numbers a restore skipped: passed over to its far end.
            const std::uint32_t within = n & (kMdaDirBlock - 1);
            i += static_cast<std::int32_t>(down ? within : kMdaDirBlock - 1 - within);
            continue;
        }
        if (mda__Entry(m, n)->status & (MDA_DELETED | MDA_RESERVED)) continue;
        if (callback(mda_MakePtr(model, n)) != 0) return KXX_STATUS_STOP;
    }
    return 0;
}
