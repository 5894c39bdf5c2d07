/*
 * Writes a 3D line through the shared frame and two-point filler.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__Format3DLine(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEnt3dLine, dnff__WriteTwoPoints);
}
