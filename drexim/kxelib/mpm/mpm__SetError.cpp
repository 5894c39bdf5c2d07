/*
 * Composes a posting from the variadic arguments and delivers it after ending the list.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__SetError(int options, KXX_CODE code, KXX_CODE severity, ...) {
    MPM__POST post(options, code, severity, false);
    va_list args;
    va_start(args, severity);
    mpm__Compose(post, &args);
    va_end(args);
    return mpm__Deliver(post);
}
