/*
 * Writes the points of a bound as polylines, breaking the line where two successive points are not
 * joined along the loop or by a run on the outer loop. Points must come in ascending v, since the
 * cluster test uses a signed difference.
 */
#include <cmath>

#include "kxelib/gdx/gdx_cbs_int.h"

void gdx__AddHighBoundPoints(int count, int first, int last, double eps, int outer_size,
                             const double* records, const double* uv, const double* xyz) {
    GdxBoundLine line(records, uv, xyz, outer_size);
    if (count < 1 || first > last) {
        line.end_polyline();
        return;
    }
    bool just_ended = false;
    const auto end = [&] {
        line.end_polyline();
        just_ended = true;
    };
    for (int i = first; i <= last; ++i) {
        // Each point is measured against its direct predecessor, even a skipped one: with eps 0.1,
        // v values 0, 0.06 and 0.12 leave only the first.
        if (i > first && line.v(i) - line.v(i - 1) < eps) continue;  // one point for a cluster
        if (i == first) {
            line.write(i);
            continue;
        }
        const int p = line.index(i - 1);
        if (line.neighbours(p, line.index(i))) {
            line.write(i);
            just_ended = false;
            continue;
        }
        if (line.on_outer(i) && line.on_outer(i - 1)) {
            // The run ends where the loop leaves the bound after the previous point.
            if (std::fabs(line.loop_u(line.after(p)) - line.u(i - 1)) > eps &&
                !(just_ended && std::fabs(line.loop_u(line.before(p)) - line.u(i - 1)) <= eps))
                end();
            line.write(i);
            continue;
        }
        // When a cluster starts at i, the point both closes this run and opens the next, so it is
        // written on each side of the break.
        if (i + 1 <= last && line.v(i + 1) - line.v(i) < eps) {
            line.write(i);
            just_ended = false;
        }
        if (!just_ended) end();
        line.write(i);
    }
    line.end_polyline();
}
