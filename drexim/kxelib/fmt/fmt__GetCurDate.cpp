/*
 * Cuts the date from ctime's fixed columns: "Wed Jan  2 10:20:30 1980" becomes "Wed, Jan  2,
 * 1980".
 */
#include <ctime>

#include "kxelib/fmt/fmt_int.h"

int fmt__GetCurDate(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    char text[32];
    fmt__TimeText(text);
    mpm_GetMessage(0, FMT_CURDATE, &conv->result, text, text + 4, text + 8, text + 20);
    return 0;
}
