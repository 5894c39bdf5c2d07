/*
 * Snaps nearly equal knots to common values in place, first to the two ends of the range and then
 * cluster by cluster, and reports through *changed whether a value moved.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_MakeKnotsEqual(int /*options*/, int count, double* knots, const double* range,
                            double tol, int* changed) {
    const double a = range[0], b = range[1];
    *changed = 0;
    const auto set = [&](double& k, double v) {
        if (k != v) *changed = 1;
        k = v;
    };
    for (int i = 0; i < count; ++i) {
        if (std::fabs(knots[i] - a) <= tol && knots[i] < b)
            set(knots[i], a);
        else if (knots[i] > a)
            break;
    }
    for (int i = count - 1; i >= 0; --i) {
        if (std::fabs(knots[i] - b) <= tol && knots[i] > a)
            set(knots[i], b);
        else if (knots[i] < b)
            break;
    }
    // Clusters are measured from their first knot: inside the range and with tol 0.1, the knots
    // 1.0, 1.08, 1.15 become 1.0, 1.0, 1.15.
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && std::fabs(knots[j] - knots[i]) <= tol) ++j;
        if (knots[i] != a && knots[i] != b && knots[i] != knots[j - 1])
            for (int q = i + 1; q < j; ++q) set(knots[q], knots[i]);
        i = j;
    }
    return 0;
}
