#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Maps a global point g to its local coordinates M.(g, 1): 3 x 4, or 4 x 4 with bit 1.
KXX_CODE mth_MatrixGlobalToLocalSys(std::int32_t options, const double* x_axis,
                                    const double* y_axis, const double* z_axis,
                                    const double* origin, double* out) {
    double m[16];
    if (const KXX_CODE rc = mth_MatrixLocalToGlobalSys(1, x_axis, y_axis, z_axis, origin, m)) {
        return rc;
    }
    if (const KXX_CODE rc = mth_MatrixInverse(0, 4, m, m)) return rc;
    std::copy_n(m, (options & 1) ? 16 : 12, out);
    return 0;
}
