/*
 * Writes a body through the shared entity frame, with dnff__FormatModeler as its fill step.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatBody(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntBody, dnff__FormatModeler);
}
