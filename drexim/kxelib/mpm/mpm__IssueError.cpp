/*
 * Posts an error to be printed at once instead of stacked, with mpm__Compose building it and
 * mpm__Deliver sending it out.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__IssueError(int options, KXX_CODE code, KXX_CODE severity, ...) {
    MPM__POST post(options, code, severity, true);
    va_list args;
    va_start(args, severity);
    mpm__Compose(post, &args);
    va_end(args);
    return mpm__Deliver(post);
}
