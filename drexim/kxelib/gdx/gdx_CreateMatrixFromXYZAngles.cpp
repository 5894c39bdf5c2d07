#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_CreateMatrixFromXYZAngles(int /*options*/, double ax, double ay, double az, double tx,
                                       double ty, double tz, double* out) {
    double sx, cx, sy, cy, sz, cz;
    mth_GetAngleSinCos(ax, &sx, &cx);
    mth_GetAngleSinCos(ay, &sy, &cy);
    mth_GetAngleSinCos(az, &sz, &cz);
    // Rx(ax) . Ry(ay) . Rz(az): about z first, then y, then x.
    const double r[12] = {cy * cz,
                          -cy * sz,
                          sy,
                          tx,
                          sx * sy * cz + cx * sz,
                          -sx * sy * sz + cx * cz,
                          -sx * cy,
                          ty,
                          -cx * sy * cz + sx * sz,
                          cx * sy * sz + sx * cz,
                          cx * cy,
                          tz};
    for (int i = 0; i < 12; ++i) out[i] = r[i];
    return 0;
}
