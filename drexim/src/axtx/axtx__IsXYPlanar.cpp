// Whether an extrusion direction is the Z axis, up or down.
#include <cmath>

#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "kxelib/mth/mth.h"

int axtx__IsXYPlanar(double* extrusion) {
    extrusion[2] = std::fabs(extrusion[2]);
    if (mth_UnitizeVector(3, extrusion, extrusion) != 0) return 1;
    static constexpr double kZ[3] = {0.0, 0.0, 1.0};
    return mth_CompareVector(3, extrusion, kZ, axtx_TOLPT) ? 1 : 0;
}
