#include <algorithm>

#include "kxelib/mth/mth_int.h"

// L.R.L^-1 with L the axis system (u, v, a) at the origin point and R the turn about its Z axis:
// right-handed about the axis direction. 3 x 4, or 4 x 4 with bit 1.
KXX_CODE mth_MatrixRotateAboutAxis(std::int32_t options, const double* origin, const double* axis,
                                   double angle, double* out) {
    double a[3];
    double u[3];
    double v[3];
    if (const KXX_CODE rc = mth_UnitizeVector(3, axis, a)) return rc;
    if (const KXX_CODE rc = mth_FindTwoPerpAxesToAxis(0, a, u, v)) return rc;
    double l[16];
    if (const KXX_CODE rc = mth_MatrixLocalToGlobalSys(1, u, v, a, origin, l)) return rc;
    double r[16];
    mth_GetIdentMatrix(4, 4, r);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    r[0] = c;
    r[1] = -s;
    r[4] = s;
    r[5] = c;
    double t[16];
    mth_MatrixProduct(0, 4, 4, 4, l, r, t);
    if (const KXX_CODE rc = mth_MatrixInverse(0, 4, l, l)) return rc;
    double result[16];
    mth_MatrixProduct(0, 4, 4, 4, t, l, result);
    std::copy_n(result, (options & 1) ? 16 : 12, out);
    return 0;
}
