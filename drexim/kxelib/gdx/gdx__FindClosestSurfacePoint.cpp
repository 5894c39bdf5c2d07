/*
 * Picks candidate parameters for the surface point closest to P from a grid of sampled points,
 * numbered so that v steps by 1 and u by nv. A single cell is solved from its four edges, a strip
 * by projecting P on each rung and refining in the next cell, and a larger grid by ranking its
 * points. The strip and the grid collect candidates in the caller's arrays through
 * GdxCandidateList and stop collecting once one is closer than sqtol. The flags mark boundaries
 * collapsed to a point, in the order u low, u high, v low, v high.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// The sorted candidate list over the caller's arrays.
struct GdxCandidateList {
    int capacity;
    double* parms;
    int* count;
    int* index;
    double* dist;
    // Before the first entry strictly farther; a full list drops its last one.
    void Insert(double d, int k, double u, double v) {
        // With a capacity of 3 and distances 1, 4, 9, a new 4 goes in at index 2, behind its
        // equal, and the 9 is dropped. A NaN distance finds no larger entry and is not stored.
        int at = 0;
        while (at < capacity && !(dist[at] > d)) ++at;
        if (at == capacity) return;
        // Shifting runs from the end backwards so that no entry is overwritten before it has been
        // copied.
        for (int i = capacity - 1; i > at; --i) {
            dist[i] = dist[i - 1], index[i] = index[i - 1];
            parms[2 * i] = parms[2 * i - 2], parms[2 * i + 1] = parms[2 * i - 1];
        }
        dist[at] = d, index[at] = k, parms[2 * at] = u, parms[2 * at + 1] = v;
        if (*count < capacity) ++*count;
    }
};

// The foot of P on the segment a-b clamped to it: parameter and squared distance.
void gdx__SegmentFoot(const double* points, int a, int b, const double* P, double* t, double* d2) {
    double foot[3];
    mth_PointToLine(0, points + 3 * a, points + 3 * b, P, foot, t);
    if (*t <= 0.0) {
        *t = 0.0;
        std::copy_n(points + 3 * a, 3, foot);
    } else if (*t >= 1.0) {
        *t = 1.0;
        std::copy_n(points + 3 * b, 3, foot);
    }
    *d2 = mth_GetSquaredDistance(3, foot, P);
}
}  // namespace

KXX_CODE gdx__FindClosestSurfacePoint(int /*options*/, const void* surface, int N, int nu, int nv,
                                      const double* points, const double* parms, const int* flags,
                                      const double* P, double sqtol, int capacity, double* cparms,
                                      int* count, int* cindex, double* cdist) {
    GdxCandidateList list{capacity, cparms, count, cindex, cdist};
    // Insert depends on this fill: it compares against all slots up to the capacity, so unused
    // ones must count as farther than a real candidate.
    for (int i = 0; i < capacity; ++i) cdist[i] = kGdxUnbounded, cindex[i] = -1;
    *count = 0;
    const auto U = [&](int k) { return parms[2 * k]; };
    const auto V = [&](int k) { return parms[2 * k + 1]; };

    if (nu == 2 && nv == 2) {
        // One cell: the feet of P on the lines of its four edges.
        *count = 1;
        // Points 0 to 3 are the corners (0,0), (0,1), (1,0), (1,1) in (u, v), so the edges are u =
        // 0, v = 0, u = 1, v = 1 in turn. This branch works in fractions of the cell and does not
        // read parms.
        const int edges[4][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 3}};
        double t[4], d[4];
        for (int e = 0; e < 4; ++e) {
            double foot[3];
            mth_PointToLine(0, points + 3 * edges[e][0], points + 3 * edges[e][1], P, foot, &t[e]);
            d[e] = mth_GetSquaredDistance(3, foot, P);
        }
        const double at_edge[4][2] = {{0.0, t[0]}, {t[1], 0.0}, {1.0, t[2]}, {t[3], 1.0}};
        const double ztol = gdx_Tol(ZERO_TOL);
        double u = 0.5, v = 0.5;
        int on = 0;
        while (on < 4 && !(d[on] < ztol)) ++on;
        if (on < 4) {
            u = at_edge[on][0], v = at_edge[on][1];
        } else if (flags[0] || flags[1]) {
            // With a side of constant u collapsed, the feet on v = 0 and v = 1 are weighed by
            // squared distance: d[1] = 1 and d[3] = 3 give v = 0.25 and u = 0.75 * t[1] + 0.25 *
            // t[3].
            const double w = d[1] / (d[1] + d[3]);
            v = w, u = (1 - w) * t[1] + w * t[3];
        } else if (flags[2] || flags[3]) {
            const double w = d[0] / (d[0] + d[2]);
            u = w, v = (1 - w) * t[0] + w * t[2];
        } else {
            // The lines joining opposite feet are crossed: t = {0.2, 0.5, 0.4, 0.5} gives u = 0.5,
            // v = 0.3. If they are parallel, the centre set above stands.
            const double a[2] = {0.0, t[0]}, da[2] = {1.0, t[2] - t[0]};
            const double b[2] = {t[1], 0.0}, db[2] = {t[3] - t[1], 1.0};
            double s, r, x[2];
            if (mth_Intersect2DLines(2, gdx_Tol(PARALLEL_LINES_TOL), a, da, b, db, &s, &r, x) == 0)
                u = x[0], v = x[1];
        }
        cparms[0] = std::clamp(u, 0.0, 1.0), cparms[1] = std::clamp(v, 0.0, 1.0);
        return 0;
    }

    if (nu == 2 || nv == 2) {
        // A strip: the closest point of each rung (a column of two rows, or a row of two
        // columns), then refined in the cell that follows it.
        const bool two_rows = nu == 2;
        const int rungs = two_rows ? nv : nu, next_u = two_rows ? nv : 2;
        for (int r = 0; r < rungs; ++r) {
            const int k = two_rows ? r : 2 * r, far = two_rows ? k + nv : k + 1;
            double t, d2;
            gdx__SegmentFoot(points, k, far, P, &t, &d2);
            const double u = two_rows ? (1 - t) * U(k) + t * U(far) : U(k);
            const double v = two_rows ? V(k) : (1 - t) * V(k) + t * V(far);
            list.Insert(d2, k, u, v);
            if (cdist[0] < sqtol) break;
        }
        KXX_CODE status = 0;
        for (int i = 0; i < *count; ++i) {
            const int k = cindex[i];
            // The last rung has no cell after it: for nu = 2 and nv = 5, k = 4 gives 4 + 5 + 1 =
            // 10, which is not below N = 10.
            if (k + next_u + 1 < N) {
                double uv[2], d2;
                status = gdx__FindClosestQuadPoint(k, k + next_u, k + 1, k + next_u + 1, surface,
                                                   P, points, parms, uv, &d2);
                if (status) return status;
                if (d2 < cdist[i]) cdist[i] = d2, cparms[2 * i] = uv[0], cparms[2 * i + 1] = uv[1];
            }
            // The index served to find the cell; strip candidates leave with -1, while those of a
            // full grid keep their point number.
            cindex[i] = -1;
        }
        return status;
    }

    // Every grid point off the collapsed boundaries.
    for (int k = 0; k < N; ++k) {
        // Points on a collapsed boundary coincide and would fill the list with copies of one
        // place. With nv = 4, k = 4 is on the v low side, k = 7 on the v high side and k = 0 to 3
        // on the u low side.
        if ((flags[2] && k % nv == 0) || (flags[3] && (k + 1) % nv == 0) || (flags[0] && k < nv) ||
            (flags[1] && k >= N - nv))
            continue;
        list.Insert(mth_GetSquaredDistance(3, points + 3 * k, P), k, U(k), V(k));
        if (cdist[0] < sqtol) break;
    }
    return 0;
}
