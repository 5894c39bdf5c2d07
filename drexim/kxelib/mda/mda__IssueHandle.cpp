/*
 * Allocates a new handle or, with MDA_USE_RESERVED, accepts the caller's only if it belongs to
 * this model and is still reserved.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__IssueHandle(int options, int model, MDA_PTR* ptr) {
    if (!(options & MDA_USE_RESERVED)) return mda__AllocatePtr(model, ptr);
    const MDA_MODEL& m = mda__Model[model];
    const std::uint32_t n = mda_PtrNumber(*ptr);
    if (mda_PtrModel(*ptr) != model || n == 0 || n >= static_cast<std::uint32_t>(m.next_number) ||
        mda__Entry(m, n)->status != MDA_RESERVED)
        return mpm__SetError(0, MDA_PTR_ALREADY_CREATED, kMdaSeverity, *ptr);
    return 0;
}
