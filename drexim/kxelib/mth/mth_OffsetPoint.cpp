/*
 * Moves p by a polar offset in x and y, angle in radians, keeping z.
 */
#include "kxelib/mth/mth_int.h"

KXX_CODE mth_OffsetPoint(const double* p, double angle, double distance, double* out) {
    out[0] = p[0] + distance * std::cos(angle);
    out[1] = p[1] + distance * std::sin(angle);
    out[2] = p[2];
    return 0;
}
