/*
 * Writes a solid through the corner fill shared with traces.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatSolid(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntSolid, dnff__WriteCorners);
}
