/*
 * Gives each CCO of the list a box in the frame of the given origin and axes, as six doubles:
 * three minima, then three maxima. The boxes enclose the points from gcc__CCOApproxLocal, not the
 * exact curves, so a curve may bulge slightly past its box. The caller frees the array.
 */
#include <algorithm>
#include <cstdlib>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gcc__CCOListBoundBoxes(int /*options*/, const CCO_LIST* list, const double* origin,
                                const double* x_axis, const double* y_axis, const double* z_axis,
                                std::int32_t* count, double** boxes) {
    double matrix[12];
    if (const KXX_CODE rc = mth_MatrixGlobalToLocalSys(0, x_axis, y_axis, z_axis, origin, matrix))
        return rc;
    const std::int32_t n = list->num_ccos > 0 ? list->num_ccos : 0;
    auto* out = static_cast<double*>(std::malloc(sizeof(double) * 6 * (n > 0 ? n : 1)));
    if (out == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t curves = 0, num_points = 0, *counts = nullptr;
        double* points = nullptr;
        if (const KXX_CODE rc = gcc__CCOApproxLocal(0, &list->ccos[i], matrix, &curves, &counts,
                                                    &num_points, &points)) {
            std::free(out);
            return rc;
        }
        // A CCO without points keeps an empty box at the frame's origin.
        std::fill(out + 6 * i, out + 6 * i + 6, 0.0);
        // The CCO at index 2 has its minima in out[12] to out[14] and its maxima in out[15] to
        // out[17].
        mth_FindMinMaxCoord(0, 3, num_points, points, out + 6 * i, out + 6 * i + 3);
        std::free(counts);
        std::free(points);
    }
    *count = n;
    *boxes = out;
    return 0;
}
