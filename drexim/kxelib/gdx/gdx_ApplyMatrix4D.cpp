/*
 * Transforms n four-component points through gdx_ApplyMatrix3D, one at a time, and carries each
 * fourth component over unchanged.
 */
#include "kxelib/gdx/gdx_kernel.h"

KXX_CODE gdx_ApplyMatrix4D(int options, int n, const double* m, int rational, const double* in,
                           double* out) {
    // With no translation the map is linear, so weighted coordinates can be multiplied as they
    // stand and the division is saved.
    const bool moves =
        (options & GDX_MATRIX_VECTORS) != 0 || m[3] != 0.0 || m[7] != 0.0 || m[11] != 0.0;
    for (int k = 0; k < n; ++k) {
        const double* p = in + 4 * k;
        double* o = out + 4 * k;
        const double w = p[3];
        // For example, (4, 0, 0) with w = 2 is the point x = 2; moved by 1 it is 3, stored as 6.
        // Adding 1 to the weighted 4 would give 5, which is x = 2.5.
        if (rational && moves && w != 1.0) {
            // A translation acts on the Cartesian point, not on the weighted one.
            double c[3] = {p[0] / w, p[1] / w, p[2] / w};
            gdx_ApplyMatrix3D(options, 1, m, c, c);
            o[0] = c[0] * w;
            o[1] = c[1] * w;
            o[2] = c[2] * w;
        } else {
            double c[3] = {p[0], p[1], p[2]};
            gdx_ApplyMatrix3D(options, 1, m, c, o);
        }
        o[3] = w;
    }
    return 0;
}
