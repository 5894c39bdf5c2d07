/*
 * Passes ctime's text from column 11; CURTIME's %.8s ends it after the seconds.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetCurTime(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    char text[32];
    fmt__TimeText(text);
    mpm_GetMessage(0, FMT_CURTIME, &conv->result, text + 11);
    return 0;
}
