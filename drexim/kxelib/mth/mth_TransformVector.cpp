#include "kxelib/mth/mth_int.h"

// out = M.(v, 0): the origin column does not act on a vector; out may be v.
KXX_CODE mth_TransformVector(std::int32_t /*options*/, const double* v, const double* m,
                             double* out) {
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z;
    out[1] = m[4] * x + m[5] * y + m[6] * z;
    out[2] = m[8] * x + m[9] * y + m[10] * z;
    return 0;
}
