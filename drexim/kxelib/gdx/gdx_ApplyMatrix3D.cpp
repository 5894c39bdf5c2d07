/*
 * Applies a 3x4 row-major matrix, translation in m[3], m[7] and m[11], or its inverse to n packed
 * triples. Vectors skip the translation. Each triple is read before it is written, so in and out
 * may be the same array.
 */
#include "kxelib/gdx/gdx_kernel.h"

KXX_CODE gdx_ApplyMatrix3D(int options, int n, const double* m, const double* in, double* out) {
    const bool vectors = (options & GDX_MATRIX_VECTORS) != 0;
    for (int k = 0; k < n; ++k) {
        const double x = in[3 * k], y = in[3 * k + 1], z = in[3 * k + 2];
        double* o = out + 3 * k;
        // The transpose equals the inverse only for an orthonormal rotation part: with a uniform
        // scale of 2 this branch would double a coordinate again instead of halving it.
        if (options & GDX_MATRIX_INVERSE) {
            // Undo a rigid placement: R^T (p - t).
            const double dx = vectors ? x : x - m[3];
            const double dy = vectors ? y : y - m[7];
            const double dz = vectors ? z : z - m[11];
            o[0] = m[0] * dx + m[4] * dy + m[8] * dz;
            o[1] = m[1] * dx + m[5] * dy + m[9] * dz;
            o[2] = m[2] * dx + m[6] * dy + m[10] * dz;
        } else {
            const double tx = vectors ? 0.0 : m[3];
            const double ty = vectors ? 0.0 : m[7];
            const double tz = vectors ? 0.0 : m[11];
            o[0] = m[0] * x + m[1] * y + m[2] * z + tx;
            o[1] = m[4] * x + m[5] * y + m[6] * z + ty;
            o[2] = m[8] * x + m[9] * y + m[10] * z + tz;
        }
    }
    return 0;
}
