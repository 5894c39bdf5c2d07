/*
 * Prints one audit message from the kit and returns 1.
 */
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

int dnfp__AuditHook(const char* text) {
    mpm_Printf("Trelliform Audit: %s\n", text);
    return 1;
}
