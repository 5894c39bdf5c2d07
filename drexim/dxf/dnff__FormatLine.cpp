/*
 * Writes a line from its two points through the shared frame.
 */
#include "dxf/dnff.h"

KXX_CODE dnff__FormatLine(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntLine, dnff__WriteTwoPoints);
}
