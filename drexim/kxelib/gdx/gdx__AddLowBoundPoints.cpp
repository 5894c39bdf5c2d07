#include <cmath>

#include "kxelib/gdx/gdx_cbs_int.h"

void gdx__AddLowBoundPoints(int count, int first, int last, double eps, int outer_size,
                            const double* records, const double* uv, const double* xyz) {
    GdxBoundLine line(records, uv, xyz, outer_size);
    if (count < 1 || first > last) {
        line.end_polyline();
        return;
    }
    for (int i = first; i <= last; ++i) {
        if (i > first && line.v(i) - line.v(i - 1) < eps) continue;  // one point for a cluster
        if (i == first || line.neighbours(line.index(i - 1), line.index(i))) {
            line.write(i);
            continue;
        }
        // The run along the bound goes on where the loop reached the previous point along it.
        const int q = line.before(line.index(i - 1));
        if (std::fabs(line.loop_u(q) - line.u(i - 1)) <= eps) {
            line.write(i);
            continue;
        }
        // A point where the bound passes onto an inner loop at the same v starts the next run
        // as it ends this one.
        if (!line.on_outer(i) && i + 1 <= last && line.v(i + 1) - line.v(i) < eps) line.write(i);
        line.end_polyline();
        line.write(i);
    }
    line.end_polyline();
}
