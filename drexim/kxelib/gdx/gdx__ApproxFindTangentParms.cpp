#include <utility>

#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__ApproxFindTangentParms(int /*options*/, const double* loop_parm_pnts, int n, int k,
                                     int d, double* low, double* high) {
    const auto at = [loop_parm_pnts](int i, int c) { return loop_parm_pnts[2 * i + c]; };
    const double c = at(k, d);
    if (c != 0.0 && c != 1.0) return 0;
    const int side = c == 0.0 ? 0 : 1, e = 1 - d;
    // The run of points on the line through k, cyclically.
    int i = k - 1 < 0 ? n - 1 : k - 1;
    while (i != k && at(i, d) == c) i = i - 1 < 0 ? n - 1 : i - 1;
    const int run_first = i + 1 >= n ? 0 : i + 1;
    low[side] = at(run_first, e);
    i = k + 1 >= n ? 0 : k + 1;
    while (i != k && at(i, d) == c) i = i + 1 >= n ? 0 : i + 1;
    const int run_last = i - 1 < 0 ? n - 1 : i - 1;
    high[side] = at(run_last, e);
    // A run from a corner leaves the rest of the line free.
    if (low[side] > 1.0) {
        low[side] -= 1.0;
    } else if (high[side] > 1.0) {
        high[side] -= 1.0;
    } else {
        if (low[side] == 0.0 || low[side] == 1.0) low[side] = 1.0 - low[side];
        if (high[side] == 0.0 || high[side] == 1.0) high[side] = 1.0 - high[side];
    }
    if (high[side] < low[side]) std::swap(low[side], high[side]);
    return 0;
}
