#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// Each continuity segment of a clamped curve gets a share of the parameter range in proportion to
// the length of its control polygon.
KXX_CODE gdx__ImproveNurbCurveParameters(int /*options*/, gdx_nurb_curve* curve, int* changed) {
    *changed = 0;
    const int p = curve->degree, L = curve->num_of_knots - 1;
    double* U = curve->knots;
    if (p < 1 || L < 2 * p + 1 || U[0] != U[p] || U[L - p] != U[L]) return 0;
    struct Segment {
        int start, start_mult, end, end_mult;
        double start_value;
        int first_pt, last_pt;
        double length;
    };
    std::vector<Segment> segs;
    Segment cur{0, p + 1, 0, 0, U[0], 0, 0, 0.0};
    for (int i = p + 1; i <= L;) {
        int m = 1;
        while (i + m <= L && U[i + m] == U[i]) ++m;
        if (m >= p || i + m > L) {
            cur.end = i, cur.end_mult = m, cur.last_pt = i - 1;
            segs.push_back(cur);
            cur = Segment{i, m, 0, 0, U[i], i + m - p - 1, 0, 0.0};
        }
        i += m;
    }
    if (segs.size() < 2) return 0;
    double total = 0.0;
    for (Segment& s : segs) {
        double prev[3], pt[3];
        gdx__GetNurbCurveCtrlPoint(curve, s.first_pt, prev);
        for (int j = s.first_pt + 1; j <= s.last_pt; ++j) {
            gdx__GetNurbCurveCtrlPoint(curve, j, pt);
            s.length += std::sqrt(mth_GetSquaredDistance(3, prev, pt));
            for (int d = 0; d < 3; ++d) prev[d] = pt[d];
        }
        total += s.length;
    }
    // A curve whose control points all coincide has no lengths to share out.
    if (!(total > 0.0)) return 0;
    const double range = U[L] - U[0];
    const double old_bounds[2] = {curve->bounds[0], curve->bounds[1]};
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const Segment& s = segs[k];
        const bool last = k + 1 == segs.size();
        double len = range * s.length / total;
        if (len < gdx_Tol(KNOT_TOL)) len = 0.97 * gdx_Tol(KNOT_TOL);
        const double os = s.start_value, oe = U[s.end];
        const double ns = U[s.start], ne = ns + len;
        const auto map = [&](double t) { return oe > os ? ns + (t - os) * (ne - ns) / (oe - os) : ns; };
        for (int j = s.start + s.start_mult; j < s.end; ++j) U[j] = map(U[j]);
        for (int b = 0; b < 2; ++b) {
            if (old_bounds[b] > os && old_bounds[b] < oe)
                curve->bounds[b] = map(old_bounds[b]);
            else if (old_bounds[b] == oe && !last)
                curve->bounds[b] = ne;
        }
        if (!last)
            for (int j = s.end; j < s.end + s.end_mult; ++j) U[j] = ne;
    }
    *changed = 1;
    return 0;
}
