// Until the drawing writer is built: the write is refused with the writer's text.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnff_FormatFile(int /*options*/, const char* /*file*/, DXFI_ENTITY_FUNC /*func*/) {
    return mpm__SetError(0, DXFI_TRELLIFORM_ERR, MPM_ERROR, "No drawing writer is available.");
}
