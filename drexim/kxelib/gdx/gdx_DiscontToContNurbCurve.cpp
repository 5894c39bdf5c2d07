#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// A run of more than p equal interior knots breaks the curve: its two end points become one at
// their midpoint and one copy of the knot goes.
KXX_CODE gdx_DiscontToContNurbCurve(int /*options*/, gdx_nurb_curve* curve) {
    const int p = curve->degree;
    std::vector<double> U(curve->knots, curve->knots + curve->num_of_knots);
    std::vector<double> P(curve->ctrl_pts, curve->ctrl_pts + 4 * curve->num_of_ctrl_pts);
    bool changed = false;
    for (int i = p + 1; i < static_cast<int>(P.size() / 4);) {
        int j = i;
        while (j < static_cast<int>(U.size()) && U[j] == U[i]) ++j;
        if (j - i > p) {
            double* a = &P[4 * (j - p - 2)];
            const double* b = &P[4 * (j - p - 1)];
            for (int c = 0; c < 4; ++c) a[c] = 0.5 * (a[c] + b[c]);
            P.erase(P.begin() + 4 * (j - p - 1), P.begin() + 4 * (j - p));
            U.erase(U.begin() + i);
            changed = true;
            continue;  // the run may still be too long
        }
        i = j;
    }
    if (!changed) return 0;
    return gdx__SetNurbArrays(curve, static_cast<int>(U.size()), U.data(),
                              static_cast<int>(P.size() / 4), P.data());
}
