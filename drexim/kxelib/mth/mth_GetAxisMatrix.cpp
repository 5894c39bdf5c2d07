#include "kxelib/mth/mth_int.h"

// The cosine is snapped first here (with <=), unlike mth_GetAngleSinCos; the conversions of
// surfaces of revolution depend on these exact values at quarter turns. A zero axis gives no
// rotation: MTH_ZERO_VECTOR, out untouched.
KXX_CODE mth_GetAxisMatrix(const double* axis, double angle, double* out) {
    const double mag = mth_GetVectorMag(3, axis);
    if (!(mag > kMthZeroTol)) return MTH_ZERO_VECTOR;
    const double x = axis[0] / mag;
    const double y = axis[1] / mag;
    const double z = axis[2] / mag;
    double s = std::sin(angle);
    double c = std::cos(angle);
    if (std::fabs(c) <= kMthZeroTol) {
        c = 0.0;
        s = s < 0.0 ? -1.0 : 1.0;
    } else if (std::fabs(s) <= kMthZeroTol) {
        s = 0.0;
        c = c < 0.0 ? -1.0 : 1.0;
    }
    const double t = 1.0 - c;
    out[0] = x * x + c * (1.0 - x * x);
    out[1] = x * y * t - z * s;
    out[2] = x * z * t + y * s;
    out[3] = x * y * t + z * s;
    out[4] = y * y + c * (1.0 - y * y);
    out[5] = y * z * t - x * s;
    out[6] = z * x * t - y * s;
    out[7] = y * z * t + x * s;
    out[8] = z * z + c * (1.0 - z * z);
    return 0;
}
