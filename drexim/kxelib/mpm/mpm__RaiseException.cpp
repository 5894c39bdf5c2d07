/*
 * Looks up an exception's handler and calls it; with no tree, record or handler the raise does
 * nothing.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__RaiseException(int /*options*/, KXX_CODE exception, KXX_CODE code) {
    if (!mpm__ExceptionTree) return 0;
    MPM_EXCEPTION key{exception, nullptr};
    auto* record = static_cast<MPM_EXCEPTION*>(otm_GetObject(OTM_QUIET, mpm__ExceptionTree, &key));
    if (record && record->handler) record->handler(exception, code);
    return 0;
}
