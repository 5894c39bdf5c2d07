#include "kxelib/mth/mth_int.h"

// out = M.(p, 1); out may be p.
KXX_CODE mth_TransformPoint(std::int32_t /*options*/, const double* p, const double* m,
                            double* out) {
    const double x = p[0];
    const double y = p[1];
    const double z = p[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
    out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
    out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
    return 0;
}
