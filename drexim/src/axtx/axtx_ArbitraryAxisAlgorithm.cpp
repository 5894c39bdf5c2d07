// The axes of a DXF object coordinate system from its extrusion direction.
#include <cstring>

#include "axtx/axtx_utils.h"
#include "kxelib/mth/mth.h"

KXX_CODE axtx_ArbitraryAxisAlgorithm(double* extrusion, double* matrix) {
    if (KXX_CODE code = mth_UnitizeVector(3, extrusion, extrusion); code != 0) return code;
    // Directions near the world Z axis take their X axis from world Y, all others from world Z.
    constexpr double kNearZ = 1.0 / 64.0;
    static constexpr double kWorldY[3] = {0.0, 1.0, 0.0}, kWorldZ[3] = {0.0, 0.0, 1.0};
    const bool near_z = extrusion[0] > -kNearZ && extrusion[0] < kNearZ &&
                        extrusion[1] > -kNearZ && extrusion[1] < kNearZ;
    double ax[3], ay[3];
    mth_CrossVector(near_z ? kWorldY : kWorldZ, extrusion, ax);
    if (KXX_CODE code = mth_UnitizeVector(3, ax, ax); code != 0) return code;
    mth_CrossVector(extrusion, ax, ay);
    if (KXX_CODE code = mth_UnitizeVector(3, ay, ay); code != 0) return code;
    const double rows[12] = {ax[0],        ax[1],        ax[2],        0.0, ay[0], ay[1], ay[2], 0.0,
                             extrusion[0], extrusion[1], extrusion[2], 0.0};
    std::memcpy(matrix, rows, sizeof rows);
    return 0;
}
