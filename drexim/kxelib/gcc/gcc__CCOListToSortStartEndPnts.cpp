/*
 * Orders the start and end points of a list of CCOs around a parameter rectangle and writes them
 * so that neighbours pair up for closing. Sorting by u first sets the ends on the two u sides
 * apart as a prefix and a suffix, and the walk is put together side by side from those ranges. A
 * rotation r is then chosen from the options, the closure flags and which CCO owns neighbouring
 * ends, and the turned walk is copied out.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

namespace {
// p points into the list's own CCOs, so the list must stay unchanged while the ends are in use.
struct EndPoint {
    const double* p;
    std::int32_t cco;
    bool is_end;
};
}  // namespace

// The ends of the open CCOs in walk order around the rectangle: up the side u = u_min, right
// along v = v_max, down u = u_max, left along v = v_min. The order is then turned so that the
// pairs (0, 1), (2, 3) ... are the ends to be joined along the bounds.
KXX_CODE gcc__CCOListToSortStartEndPnts(int options, const double* bounds, const int* closure,
                                        const CCO_LIST* list, double tol, double* points) {
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::vector<EndPoint> all;
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        all.push_back({list->ccos[i].start_pnt, i, false});
        all.push_back({list->ccos[i].end_pnt, i, true});
    }
    const auto u = [](const EndPoint& e) { return e.p[0]; };
    const auto v = [](const EndPoint& e) { return e.p[1]; };
    std::stable_sort(all.begin(), all.end(),
                     [&](const EndPoint& x, const EndPoint& y) { return u(x) < u(y); });
    const double umin = bounds[0], umax = bounds[1], vmin = bounds[2], vmax = bounds[3];
    auto left_end = all.begin();
    while (left_end != all.end() && std::fabs(u(*left_end) - umin) < tol) ++left_end;
    auto right_begin = all.end();
    while (right_begin != left_end && std::fabs(umax - u(*(right_begin - 1))) < tol) --right_begin;
    std::vector<EndPoint> order(all.begin(), left_end);
    std::stable_sort(order.begin(), order.end(),
                     [&](const EndPoint& x, const EndPoint& y) { return v(x) < v(y); });
    // Marks the ends between the two u sides that are already placed, by their index in all, so
    // that the later passes don't place them again.
    std::vector<bool> used(all.size(), false);
    for (auto it = left_end; it != right_begin; ++it)
        if (std::fabs(vmax - v(*it)) < tol) order.push_back(*it), used[it - all.begin()] = true;
    std::vector<EndPoint> right(right_begin, all.end());
    std::stable_sort(right.begin(), right.end(),
                     [&](const EndPoint& x, const EndPoint& y) { return v(x) > v(y); });
    order.insert(order.end(), right.begin(), right.end());
    // Walking the u-sorted range backwards gives falling u without another sort.
    for (auto it = right_begin; it != left_end; --it)
        if (!used[it - 1 - all.begin()] && std::fabs(vmin - v(*(it - 1))) < tol)
            order.push_back(*(it - 1)), used[it - 1 - all.begin()] = true;
    // Ends on no bound (not expected of open CCOs) go last, so that every end is placed.
    for (auto it = left_end; it != right_begin; ++it)
        if (!used[it - all.begin()]) order.push_back(*it);

    const std::int32_t n = static_cast<std::int32_t>(order.size());
    std::int32_t r = 0;
    const bool split_mode = (options & (0x4000 | 0x8000)) != 0;
    const bool closed_u = closure[0] == 1, closed_v = closure[1] == 1;
    if (split_mode && !(closed_u && closed_v)) {
        r = 0;
    } else if (!closed_u && !closed_v) {
        // Ends A, A, B, B turn by one to A, B, B, A, which joins A to B and B to A instead of each
        // CCO to itself.
        r = order[0].cco == order[1].cco ? 1 : 0;
    } else {
        bool found = false;
        for (std::int32_t k = 0; k < n && !found; ++k) {
            const EndPoint& a = order[k];
            const EndPoint& b = order[(k + 1) % n];
            if (a.cco != b.cco) continue;
            const bool on_u = std::fabs(a.p[0] - b.p[0]) < tol &&
                              (std::fabs(a.p[0] - umin) < tol || std::fabs(a.p[0] - umax) < tol);
            const bool on_v = std::fabs(a.p[1] - b.p[1]) < tol &&
                              (std::fabs(a.p[1] - vmin) < tol || std::fabs(a.p[1] - vmax) < tol);
            if (!on_u && !on_v) continue;
            int linear = 0;
            if (const KXX_CODE rc = gcc__CCOIsLinear(0, tol, &list->ccos[a.cco], &linear))
                return rc;
            // Starting at k + 1 puts this CCO's two ends first and last: with n = 4 and k = 0 the
            // walk is 1, 2, 3, 0, so the straight piece on the bound isn't paired with itself.
            if (linear == 1) r = (k + 1) % n, found = true;
        }
        if (!found && order[0].is_end) r = 1;
    }
    // points needs room for 6 * num_ccos doubles.
    for (std::int32_t k = 0; k < n; ++k)
        std::memcpy(points + 3 * k, order[(k + r) % n].p, 3 * sizeof(double));
    return 0;
}
