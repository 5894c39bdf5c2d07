#include <cmath>
#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
double gdx__Sign(double x) { return x < 0.0 ? -1.0 : 1.0; }

// One closed loop of n points (the last repeating the first) walked around past its seam.
struct gdx__Loop2D {
    const double* p;
    int n;
    const double* at(int i) const { return p + 2 * i; }
    int before(int i) const { return i - 1 < 0 ? n - 2 : i - 1; }
    int after(int i) const { return i + 1 > n - 1 ? 1 : i + 1; }
    // From i, the first point whose u differs from i's by more than tol, walking one way.
    int walk_off_u(int i, bool forward, double tol) const {
        int k = i;
        for (int steps = 0; steps < n; ++steps) {
            k = forward ? after(k) : before(k);
            if (std::fabs(at(k)[0] - at(i)[0]) > tol) break;
        }
        return k;
    }
};

// The record arrays of one call: grown together, handed back as they stand.
struct gdx__Hits {
    std::int32_t* capacity;
    std::int32_t count = 0;
    double** records;
    std::int32_t** loop_index;
    int num_loops;

    KXX_CODE add(double t, double flag, int loop) {
        if (count >= *capacity) {
            const std::int32_t grown = *capacity == 0 ? 2 * num_loops : 2 * *capacity;
            auto* r = static_cast<double*>(std::realloc(*records, sizeof(double) * 2 * grown));
            if (r == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
            *records = r;
            if (num_loops > 1) {
                auto* l = static_cast<std::int32_t*>(
                    std::realloc(*loop_index, sizeof(std::int32_t) * grown));
                if (l == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
                *loop_index = l;
            }
            *capacity = grown;
        }
        (*records)[2 * count] = t;
        (*records)[2 * count + 1] = flag;
        if (num_loops > 1) (*loop_index)[count] = loop;
        ++count;
        return 0;
    }
    double& flag(int i) { return (*records)[2 * i + 1]; }
};

double gdx__Det(const double* e, const double* d) { return e[0] * d[1] - e[1] * d[0]; }

// Where the hit lies on a vertex X of the edge A B, the flags tell the caller whether the line
// passes the loop there or only touches it.
KXX_CODE gdx__RefineVertexHit(gdx__Hits& hits, const gdx__Loop2D& loop, int loop_no, int k,
                              double s, double t, const double* d, int match) {
    const double itol = gdx_Tol(INTERSECT_TOL), ztol = gdx_Tol(ZERO_TOL);
    const bool at_b = std::fabs(1.0 - s) <= itol;
    if (!at_b && std::fabs(s) > itol) return 0;
    const int ia = k, ib = k + 1, ix = at_b ? ib : ia;
    const double *A = loop.at(ia), *B = loop.at(ib), *X = loop.at(ix);
    int iy = ix;
    for (int steps = 0; steps < loop.n; ++steps) {
        iy = at_b ? loop.after(iy) : loop.before(iy);
        const double* Y = loop.at(iy);
        if (!(std::fabs(Y[0] - X[0]) <= itol && std::fabs(Y[1] - X[1]) <= itol)) break;
    }
    const double* Y = loop.at(iy);
    const double xy[2] = {Y[0] - X[0], Y[1] - X[1]};
    const int mine = hits.count - 1;
    if (std::fabs(gdx__Det(xy, d)) > ztol) {
        if (match < 0) return 0;
        double f = 0.0;
        if (loop_no == 0) {
            const double* P = at_b ? loop.at(ia == 0 ? loop.n - 1 : ia - 1)
                                   : loop.at(loop.walk_off_u(ia, false, ztol));
            if (!(B[0] < A[0] && P[0] < A[0] && P[1] < A[1])) return 0;
            f = 1.0;
        } else if (at_b) {
            const double* N = loop.at(loop.walk_off_u(ib, true, ztol));
            const double tri[8] = {A[0], A[1], B[0], B[1], N[0], N[1], A[0], A[1]};
            f = gdx__Sign(mth_Get2DArea(4, 2, tri)) == gdx__Sign(B[0] - N[0]) ? 1.0 : 0.0;
        } else {
            const double* P = loop.at(loop.walk_off_u(ia, false, ztol));
            const double tri[8] = {P[0], P[1], A[0], A[1], B[0], B[1], P[0], P[1]};
            f = gdx__Sign(mth_Get2DArea(4, 2, tri)) != gdx__Sign(P[0] - A[0]) ? 1.0 : 0.0;
        }
        hits.flag(match) = f;
        hits.flag(mine) = f;
        return 0;
    }
    // The loop runs along the segment from X: follow the run to its last point R and the first
    // point F off it.
    int ir = iy;
    int jf = at_b ? loop.after(ir) : loop.before(ir);
    for (int steps = 0; steps < loop.n; ++steps) {
        const double du = std::fabs(loop.at(jf)[0] - loop.at(ir)[0]);
        if (at_b ? du > ztol : du >= ztol) break;
        ir = jf;
        jf = at_b ? loop.after(ir) : loop.before(ir);
    }
    const double *R = loop.at(ir), *F = loop.at(jf);
    const double alpha = at_b ? A[0] - B[0] : B[0] - A[0], beta = F[0] - R[0];
    const bool differ = gdx__Sign(alpha) != gdx__Sign(beta);
    const bool r_side = at_b ? B[1] < R[1] : R[1] < A[1];
    bool second = !differ;
    if (differ) {
        second = at_b ? (B[1] < R[1] && beta < ztol) || (R[1] < B[1] && alpha < ztol)
                      : (A[1] < R[1] && alpha < ztol) || (R[1] < A[1] && beta < ztol);
        if (!second) {
            hits.flag(mine) = r_side ? 1.0 : 0.0;
            return 0;
        }
    }
    const double f = differ ? (beta < ztol ? 1.0 : 0.0) : (r_side ? 1.0 : 0.0);
    return hits.add(t, f, loop_no);
}
}  // namespace

KXX_CODE gdx__Get2DLoopInter(const double* segment, int num_loops, const std::int32_t* sizes,
                             const double* points, std::int32_t* capacity, std::int32_t* count,
                             double** records, std::int32_t** loop_index) {
    const double itol = gdx_Tol(INTERSECT_TOL), ztol = gdx_Tol(ZERO_TOL);
    const double* p0 = segment;
    const double d[2] = {segment[2] - segment[0], segment[3] - segment[1]};
    gdx__Hits hits{capacity, 0, records, loop_index, num_loops};
    std::size_t offset = 0;
    for (int l = 0; l < num_loops; ++l) {
        const gdx__Loop2D loop{points + 2 * offset, sizes[l]};
        offset += sizes[l] > 0 ? sizes[l] : 0;
        for (int k = 0; k + 1 < loop.n; ++k) {
            const double *A = loop.at(k), *B = loop.at(k + 1);
            const double e[2] = {B[0] - A[0], B[1] - A[1]}, w[2] = {A[0] - p0[0], A[1] - p0[1]};
            const double det = gdx__Det(e, d);
            if (std::fabs(det) <= ztol) continue;
            const double t = (e[0] * w[1] - e[1] * w[0]) / det;
            const double s = (d[0] * w[1] - d[1] * w[0]) / det;
            // Written so that a point that is not a number gives no hit.
            if (!(t >= -ztol && t <= 1.0 + ztol && s >= -ztol && s <= 1.0 + ztol)) continue;
            // A hit at the same t as an earlier one: a vertex met from both of its edges.
            int match = -1, matches = 0;
            for (int j = 0; j < hits.count && matches < 2; ++j)
                if (std::fabs((*records)[2 * j] - t) <= itol) {
                    if (matches++ == 0) match = j;
                }
            if (matches >= 2) continue;
            if (matches == 1 && !(num_loops > 1 && (*loop_index)[match] != l)) {
                if (std::fabs(s) < itol) {
                    const double* P = loop.at(loop.walk_off_u(k, false, ztol));
                    if (gdx__Sign(P[0] - A[0]) != gdx__Sign(e[0])) continue;  // passes through A
                } else if (std::fabs(1.0 - s) <= itol) {
                    const double* N = loop.at(loop.walk_off_u(k + 1, true, ztol));
                    if (gdx__Sign(B[0] - N[0]) != gdx__Sign(e[0])) continue;  // passes through B
                }
            }
            KXX_CODE rc = hits.add(t, -1.0, l);
            if (rc == 0) rc = gdx__RefineVertexHit(hits, loop, l, k, s, t, d, match);
            if (rc != 0) return rc;
        }
    }
    *count = hits.count;
    return 0;
}
