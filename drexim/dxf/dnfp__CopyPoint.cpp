/*
 * Writes three doubles, so the target needs room for x, y and z.
 */
#include "dxf/dnfp.h"

void dnfp__CopyPoint(const AdPoint& from, double* to) {
    to[0] = from.x;
    to[1] = from.y;
    to[2] = from.z;
}
