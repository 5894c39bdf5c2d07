/*
 * Formats an XLINE through the shared entity frame, with dnff__WriteTwoPoints setting its points.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatXline(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntXline, dnff__WriteTwoPoints);
}
