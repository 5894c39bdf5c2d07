/*
 * Writes a 3D solid through the shared frame and modeler filler.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__Format3DSolid(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEnt3dSolid, dnff__FormatModeler);
}
