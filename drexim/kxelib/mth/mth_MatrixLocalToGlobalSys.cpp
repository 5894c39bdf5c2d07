#include "kxelib/mth/mth_int.h"

// Rows (X_r, Y_r, Z_r, O_r) of the unit axes; the axes are not made orthogonal. Bit 1 adds the
// row 0 0 0 1. The first axis that cannot be made a unit vector ends it, nothing written.
KXX_CODE mth_MatrixLocalToGlobalSys(std::int32_t options, const double* x_axis,
                                    const double* y_axis, const double* z_axis,
                                    const double* origin, double* out) {
    double x[3];
    double y[3];
    double z[3];
    if (const KXX_CODE rc = mth_UnitizeVector(3, x_axis, x)) return rc;
    if (const KXX_CODE rc = mth_UnitizeVector(3, y_axis, y)) return rc;
    if (const KXX_CODE rc = mth_UnitizeVector(3, z_axis, z)) return rc;
    for (int r = 0; r < 3; ++r) {
        out[4 * r + 0] = x[r];
        out[4 * r + 1] = y[r];
        out[4 * r + 2] = z[r];
        out[4 * r + 3] = origin[r];
    }
    if (options & 1) {
        out[12] = 0.0;
        out[13] = 0.0;
        out[14] = 0.0;
        out[15] = 1.0;
    }
    return 0;
}
