/*
 * Keeps the newest code and severity in the process-wide state.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__SetGlobal(int /*options*/, KXX_CODE code, KXX_CODE severity) {
    mpm__LastError = code;
    mpm__LastErrorLevel = severity;
    return 0;
}
