/*
 * Writes a trace through the corner fill shared with solids.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatTrace(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntTrace, dnff__WriteCorners);
}
