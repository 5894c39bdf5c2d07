// The arbitrary-axis rule: near the world Z axis the OCS X axis comes from world Y x N, elsewhere
// from world Z x N.
#include <cmath>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__DXFExtVecToGDXMtx(int /*options*/, const double* extrusion, double* matrix) {
    mth_GetIdentMatrix(3, 4, matrix);
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    if (mth_GetVectorMag(3, extrusion) <= tol) return 0;
    double n[3];
    mth_UnitizeVector(3, extrusion, n);
    constexpr double kArbitraryBound = 1.0 / 64.0;
    const double world_y[3] = {0, 1, 0};
    const double world_z[3] = {0, 0, 1};
    double ax[3];
    const bool near_z = std::fabs(n[0]) < kArbitraryBound && std::fabs(n[1]) < kArbitraryBound;
    mth_CrossVector(near_z ? world_y : world_z, n, ax);
    if (mth_GetVectorMag(3, ax) < tol) return 0;
    mth_UnitizeVector(3, ax, ax);
    double ay[3];
    mth_CrossVector(n, ax, ay);
    if (mth_GetVectorMag(3, ay) < tol) return 0;
    mth_UnitizeVector(3, ay, ay);
    for (int r = 0; r < 3; ++r) {
        matrix[4 * r + 0] = ax[r];
        matrix[4 * r + 1] = ay[r];
        matrix[4 * r + 2] = n[r];
        matrix[4 * r + 3] = 0.0;
    }
    return 0;
}
