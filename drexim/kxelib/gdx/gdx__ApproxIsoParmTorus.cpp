#include <algorithm>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// One iso-parameter line over the whole parameter rectangle (option 1: the values are fractions
// of it). A line asked from the larger value to the smaller is the line the other way round.
KXX_CODE gdx__ApproxIsoParmTorus(int options, const gdx_torus* s, int selector, double value,
                          double start, double end) {
    constexpr double pi = std::numbers::pi;
    const double rect[4] = {0.0, options & 1 ? 1.0 : 2.0 * pi, 0.0, options & 1 ? 1.0 : 2.0 * pi};
    if (!(end < start)) return gdx__ApproxIsoParmTrimTorus(options, s, rect, selector, value, start, end);
    gdx_approx_data* ws = gdx__ApproxData;
    const int first = ws->num_of_pnts;
    if (const KXX_CODE rc = gdx__ApproxIsoParmTrimTorus(options, s, rect, selector, value, end, start))
        return rc;
    for (int i = first, j = ws->num_of_pnts - 1; i < j; ++i, --j) {
        std::swap_ranges(ws->point(i), ws->point(i) + 3, ws->point(j));
        if (ws->parm_points.present()) std::swap_ranges(ws->parm(i), ws->parm(i) + 2, ws->parm(j));
    }
    return 0;
}
