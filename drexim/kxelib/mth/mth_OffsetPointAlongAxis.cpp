/*
 * Moves p by distance along the unitized axis, so the axis length does not matter; on failure out
 * stays unwritten.
 */
#include "kxelib/mth/mth_int.h"

KXX_CODE mth_OffsetPointAlongAxis(std::int32_t /*options*/, const double* p, double distance,
                                  const double* axis, double* out) {
    double u[3];
    if (const KXX_CODE rc = mth_UnitizeVector(3, axis, u)) return rc;
    for (int i = 0; i < 3; ++i) out[i] = p[i] + distance * u[i];
    return 0;
}
