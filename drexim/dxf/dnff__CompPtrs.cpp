/*
 * Orders tree nodes by pointer alone; comparing instead of subtracting avoids wraparound.
 */
#include "dxf/dnff.h"

int dnff__CompPtrs(const void* key, const void* node) {
    const MDA_PTR a = static_cast<const DNFF_PTR_NODE*>(key)->ptr;
    const MDA_PTR b = static_cast<const DNFF_PTR_NODE*>(node)->ptr;
    return a < b ? -1 : a > b ? 1 : 0;
}
