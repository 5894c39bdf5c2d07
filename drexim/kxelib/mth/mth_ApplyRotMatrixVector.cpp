/*
 * Multiplies a row-major 3 x 3 matrix, or its transpose, by a vector. The components of v are
 * copied first, so writing out[0] cannot spoil the later sums when out is v.
 */
#include "kxelib/mth/mth_int.h"

// Bit 8 applies the transpose, the inverse of a rotation.
KXX_CODE mth_ApplyRotMatrixVector(std::int32_t options, const double* m, const double* v,
                                  double* out) {
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    if (options & 8) {
        out[0] = m[0] * x + m[3] * y + m[6] * z;
        out[1] = m[1] * x + m[4] * y + m[7] * z;
        out[2] = m[2] * x + m[5] * y + m[8] * z;
    } else {
        out[0] = m[0] * x + m[1] * y + m[2] * z;
        out[1] = m[3] * x + m[4] * y + m[5] * z;
        out[2] = m[6] * x + m[7] * y + m[8] * z;
    }
    return 0;
}
