#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_CreateMatrixFromAxisAngle(int /*options*/, const double* point, const double* axis,
                                       double angle, double* out) {
    mth_GetIdentMatrix(3, 4, out);
    const double ztol = gdx_Tol(ZERO_TOL);
    if (std::fabs(angle) <= ztol) return 0;

    double u[3];
    mth_UnitizeVector(3, axis, u);
    const double d = std::sqrt(u[1] * u[1] + u[2] * u[2]);

    double t[12], tinv[12], rx[12], ry[12], rz[12], rxinv[12], ryinv[12];
    mth_GetIdentMatrix(3, 4, t);
    t[3] = -point[0];
    t[7] = -point[1];
    t[11] = -point[2];
    mth_GetIdentMatrix(3, 4, tinv);
    tinv[3] = point[0];
    tinv[7] = point[1];
    tinv[11] = point[2];

    // Turn the axis into the xz plane, then onto z.
    mth_GetIdentMatrix(3, 4, rx);
    if (d > ztol) {
        rx[5] = u[2] / d;
        rx[6] = -u[1] / d;
        rx[9] = u[1] / d;
        rx[10] = u[2] / d;
    }
    const double ryv[12] = {d, 0.0, -u[0], 0.0, 0.0, 1.0, 0.0, 0.0, u[0], 0.0, d, 0.0};
    for (int i = 0; i < 12; ++i) ry[i] = ryv[i];
    gdx_CreateMatrixFromXYZAngles(0, 0.0, 0.0, angle, 0.0, 0.0, 0.0, rz);
    gdx_InvertMatrix(0, rx, rxinv);
    gdx_InvertMatrix(0, ry, ryinv);

    // T^-1 . Rx^-1 . Ry^-1 . Rz . Ry . Rx . T
    gdx_ConcatMatrix(0, tinv, rxinv, out);
    gdx_ConcatMatrix(0, out, ryinv, out);
    gdx_ConcatMatrix(0, out, rz, out);
    gdx_ConcatMatrix(0, out, ry, out);
    gdx_ConcatMatrix(0, out, rx, out);
    gdx_ConcatMatrix(0, out, t, out);
    return 0;
}
