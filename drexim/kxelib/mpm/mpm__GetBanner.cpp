/*
 * Appends the severity's message, filled in with the code's name, and then the stars.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__GetBanner(int /*options*/, KXX_CODE code, KXX_CODE severity, char** text) {
    mpm_GetMessage(0, severity, text, mpm_GetMsgName(code));
    mpm_GetMessage(0, MPM__STARS, text);
    return 0;
}
