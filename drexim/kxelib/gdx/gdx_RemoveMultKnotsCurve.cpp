#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_RemoveMultKnotsCurve(int /*options*/, gdx_nurb_curve* curve, int* changed) {
    *changed = 0;
    const int order = curve->order, nk = curve->num_of_knots, np = curve->num_of_ctrl_pts;
    int groups = 0;
    double* values = nullptr;
    int* mult = nullptr;
    if (const KXX_CODE rc = gdx_GetKnotInfo(0, nk, curve->knots, &groups, &values, &mult))
        return rc;
    std::vector<char> drop_knot(nk, 0), drop_point(np, 0);
    bool excess = false, broken = false;
    for (int g = 0, start = 0; g < groups; start += mult[g], ++g) {
        const int e = mult[g] - order;
        if (e > 0) {
            excess = true;
            // The first e copies go, and the points at the same positions.
            for (int q = start; q < start + e; ++q) {
                drop_knot[q] = 1;
                if (q < np) drop_point[q] = 1;
            }
        }
        if (g > 0 && g < groups - 1 && mult[g] >= order) broken = true;
    }
    std::free(values);
    std::free(mult);
    if (excess) {
        std::vector<double> knots, pts;
        for (int i = 0; i < nk; ++i)
            if (!drop_knot[i]) knots.push_back(curve->knots[i]);
        for (int i = 0; i < np; ++i)
            if (!drop_point[i])
                pts.insert(pts.end(), curve->ctrl_pts + 4 * i, curve->ctrl_pts + 4 * i + 4);
        if (const KXX_CODE rc =
                gdx__SetNurbArrays(curve, static_cast<int>(knots.size()), knots.data(),
                                   static_cast<int>(pts.size() / 4), pts.data()))
            return rc;
        *changed = 1;
    }
    if (broken) {
        if (const KXX_CODE rc = gdx_DiscontToContNurbCurve(0, curve)) return rc;
        *changed = 1;
    }
    return 0;
}
