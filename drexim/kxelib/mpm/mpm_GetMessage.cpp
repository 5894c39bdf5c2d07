/*
 * Appends the message to *text, which must be null or heap-allocated, since it is grown by
 * realloc.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm_GetMessage(int options, KXX_CODE code, char** text, ...) {
    va_list args;
    va_start(args, text);
    mpm__GetMessage(options, code, text, &args);
    va_end(args);
    return 0;
}
