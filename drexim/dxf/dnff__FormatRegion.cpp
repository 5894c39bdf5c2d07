/*
 * Writes a region, whose modeler lines dnff__FormatModeler streams.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatRegion(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntRegion, dnff__FormatModeler);
}
