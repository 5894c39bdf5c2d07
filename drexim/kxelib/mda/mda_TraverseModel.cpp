#include "kxelib/mda/mda_int.h"

KXX_CODE mda_TraverseModel(int options, int model, MDA_PTR_CALLBACK callback) {
    const MDA_MODEL& m = mda__Model[model];
    const std::int32_t issued = m.next_number;
    for (std::int32_t i = 0; i < issued; ++i) {
        const auto n = static_cast<std::uint32_t>((options & 1) ? issued - 1 - i : i);
        if (mda__Entry(m, n)->status & (MDA_DELETED | MDA_RESERVED)) continue;
        if (callback(mda_MakePtr(model, n)) != 0) return KXX_STATUS_STOP;
    }
    return 0;
}
