// A data stream of an item that the kit cannot hand out: the item is kept without that data.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

void dnfp__WarnIncomplete(const char* what, const AdHandle& handle) {
    char text[kDnfpHandleText];
    adBinaryObjhandleToAscii(&handle, text);
    mpm__IssueError(0, DNFP_INCOMPLETE_DATA, MPM_WARNING, what, text);
}
