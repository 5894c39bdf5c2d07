#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__EvalOffsetCurvePnt(int options, MDA_PTR base, const double* normal, double distance,
                                 double t, double* point) {
    double D[2][3];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(options, base, t, 1, &D[0][0])) return rc;
    double T[3], side[3];
    mth_UnitizeVector(3, D[1], T);
    mth_CrossVector(normal, T, side);
    for (int c = 0; c < 3; ++c) point[c] = D[0][c] + distance * side[c];
    return 0;
}
