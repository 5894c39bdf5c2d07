/*
 * Merges two ascending sequences in one pass into a fresh array, then replaces the caller's list
 * and count.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_approx_int.h"

// Merges one coordinate of ascending parameter points into an ascending list; of two values
// closer than PARM_SPACE_PNT_TOL only the list's stays.
KXX_CODE gdx__ParmMerge(int count, const double* parm_points, int coordinate, int* list_count,
                        double** list) {
    const int c = coordinate == 1 ? 0 : 1;
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const int n = *list_count;
    const double* old = *list;
    // At least one element is requested, since malloc of zero bytes may return null and look like
    // a failure. On a real failure the caller's list is untouched.
    auto* merged = static_cast<double*>(std::malloc(sizeof(double) * std::max(n + count, 1)));
    if (merged == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    int i = 0, j = 0, k = 0;
    while (i < n && j < count) {
        const double a = old[i], b = parm_points[2 * j + c];
        if (b < a - tol) {
            merged[k++] = b, ++j;
        } else if (a < b - tol) {
            merged[k++] = a, ++i;
        } else {
            // With tolerance 0.01, list 0, 1 and points 0.005, 0.5 give 0, 0.5, 1.
            merged[k++] = a, ++i, ++j;
        }
    }
    while (i < n) merged[k++] = old[i++];
    while (j < count) merged[k++] = parm_points[2 * j++ + c];
    // If shrinking fails, realloc leaves merged valid, so it is used at full size.
    auto* exact = static_cast<double*>(std::realloc(merged, sizeof(double) * std::max(k, 1)));
    std::free(*list);
    *list = exact != nullptr ? exact : merged;
    *list_count = k;
    return 0;
}
