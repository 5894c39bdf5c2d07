/*
 * Groups an ascending knot vector into distinct values and multiplicities, in two arrays that the
 * caller must free.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetKnotInfo(int /*options*/, int count, const double* knots, int* distinct,
                         double** values, int** multiplicities) {
    // At least one element is requested, because malloc of zero bytes may return null and would
    // look like a failure.
    auto* v = static_cast<double*>(std::malloc(sizeof(double) * (count > 0 ? count : 1)));
    auto* mult = static_cast<int*>(std::malloc(sizeof(int) * (count > 0 ? count : 1)));
    if (v == nullptr || mult == nullptr) {
        std::free(v);
        std::free(mult);
        *values = nullptr;
        *multiplicities = nullptr;
        return mpm__SetError(0, GDX_NOMEMORY, MPM_ERROR);
    }
    const double tol = gdx_Tol(KNOT_TOL);
    int groups = 0;
    // Each knot is compared with the first of its group, so small steps cannot chain: with a
    // tolerance of 0.1, the knots 0, 0.08 and 0.16 form two groups, of 2 and 1.
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && knots[j] - knots[i] <= tol) ++j;
        v[groups] = knots[i];
        mult[groups] = j - i;
        ++groups;
        i = j;
    }
    *distinct = groups;
    *values = v;
    *multiplicities = mult;
    return 0;
}
