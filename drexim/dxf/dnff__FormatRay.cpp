/*
 * Writes a ray with the same two-point fill as lines.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatRay(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntRay, dnff__WriteTwoPoints);
}
