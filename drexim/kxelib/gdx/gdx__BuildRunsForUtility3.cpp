#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"

namespace {
// The last value of a closed direction made to meet the first across the range (a whole closed
// curve converted as one run that is not straight).
void gdx__ReconcileEnds(bool closed, double* first, double* last, double lo, double hi,
                        double jump) {
    if (!closed) {
        *last = *first;
    } else if (*first == lo && hi - *last < jump) {
        *last = hi;
    } else if (*first == hi && *last - lo < jump) {
        *last = lo;
    } else if (*last == lo && hi - *first < jump) {
        *first = hi;
    } else if (*last == hi && *first - lo < jump) {
        *first = lo;
    } else {
        *last = *first;
    }
}

// The far end of a straight run round a closed direction: whole turns from the start.
void gdx__ReconcileStraight(double first, double* last, double lo, double hi, double jump) {
    const double range = hi - lo;
    if (first == lo) {
        *last = hi;
    } else if (first == hi) {
        *last = lo;
    } else {
        const double d = std::fabs(first - *last);
        for (int k = 0; k <= 4; ++k)
            if (std::fabs(d - k * range) <= 0.5 * jump) {
                *last = *last >= first ? first + k * range : first - k * range;
                return;
            }
    }
}
// A straight piece along a parameter line within the line tolerances lt runs exactly along it:
// on the bound when it starts within the snap tolerance of one.
void gdx__AlignIsoPiece(const GdxSpanFrame& f, double* q, const double* lt) {
    const double* b = f.b;
    for (int c = 0; c < 2; ++c) {
        const int o = 1 - c;  // c held, o running
        if (!(std::fabs(q[c] - q[2 + c]) <= lt[c] && std::fabs(q[o] - q[2 + o]) > lt[o])) continue;
        const double snap = c == 0 ? f.snap_u : f.snap_v;
        if (q[c] - b[2 * c] <= snap)
            q[c] = q[2 + c] = b[2 * c];
        else if (b[2 * c + 1] - q[c] <= snap)
            q[c] = q[2 + c] = b[2 * c + 1];
        else
            q[2 + c] = q[c];
        return;
    }
}
}  // namespace

KXX_CODE gdx__BuildRunsForUtility3(const GdxSpanFrame& f, const double* uv, const double* t,
                                   const double* S, int run_count, const int* run_ends,
                                   gdx_parm_run** head, gdx_parm_run** tail, double* lt,
                                   bool end_at_pole) {
    const double* b = f.b;
    std::vector<double> w;
    for (int k = 0, a = 0; k < run_count; a = run_ends[k] + 1, ++k) {
        const int last = run_ends[k], count = last - a + 1;
        const bool straight = gdx__UnwrapStraightRun(
            f, uv + 2 * a, count, &w, lt, f.curve_following && run_count == 1 && !end_at_pole);

        gdx_parm_run* r = nullptr;
        if (const KXX_CODE rc = gdx__NewParmRun(straight ? 2 : count, &r)) return rc;
        if (*head == nullptr)
            *head = r;
        else
            (*tail)->next = r;
        *tail = r;
        if (straight) {
            std::memcpy(r->uv_pnts, w.data(), sizeof(double) * 2);
            std::memcpy(r->uv_pnts + 2, w.data() + 2 * (count - 1), sizeof(double) * 2);
            if (f.curve_following) gdx__AlignIsoPiece(f, r->uv_pnts, lt);
            r->crv_parms[0] = t[a], r->crv_parms[1] = t[last];
            std::memcpy(r->model_pnts, S + 3 * a, sizeof(double) * 3);
            std::memcpy(r->model_pnts + 3, S + 3 * last, sizeof(double) * 3);
        } else {
            std::memcpy(r->uv_pnts, uv + 2 * a, sizeof(double) * 2 * count);
            std::memcpy(r->crv_parms, t + a, sizeof(double) * count);
            std::memcpy(r->model_pnts, S + 3 * a, sizeof(double) * 3 * count);
        }

        // A whole closed curve that comes out as one run ends where it starts. Runs cut at
        // poles end and start on the poles, and each keeps its own ends.
        if (run_count == 1 && f.curve_closed && f.t_start == f.c_range[0] &&
            f.t_end == f.c_range[1]) {
            const int n = r->num_of_pnts;
            std::memcpy(r->model_pnts + 3 * (n - 1), r->model_pnts, sizeof(double) * 3);
            double* first = r->uv_pnts;
            double* end = r->uv_pnts + 2 * (n - 1);
            if (straight) {
                if (first[1] == end[1] && f.u_closed)
                    gdx__ReconcileStraight(first[0], &end[0], b[0], b[1], f.jump_u);
                else if (first[0] == end[0] && f.v_closed)
                    gdx__ReconcileStraight(first[1], &end[1], b[2], b[3], f.jump_v);
            } else {
                gdx__ReconcileEnds(f.u_closed != 0, &first[0], &end[0], b[0], b[1], f.jump_u);
                gdx__ReconcileEnds(f.v_closed != 0, &first[1], &end[1], b[2], b[3], f.jump_v);
            }
        }
    }
    return 0;
}
