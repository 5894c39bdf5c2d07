#include <vector>

#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {

// The crossings of the seam of direction d by the loop first..n-1: points exactly on the seam (0
// or 1) with their neighbours on either side, the neighbours taken round the closed loop.
int gdx__CountSeamCrossings(int first, int n, int d) {
    int count = 0;
    for (int c = first; c < n; ++c) {
        const double t = gdx__LoopUV(c, d);
        if (t != 0.0 && t != 1.0) continue;
        const double a = gdx__LoopUV(c == first ? n - 2 : c - 1, d),
                     b = gdx__LoopUV(c == n - 1 ? first + 1 : c + 1, d);
        if ((a < t && t < b) || (a > t && t > b)) ++count;
    }
    // The loop's own ends on the seam, joined through the closing point.
    int L = n - 2;
    while (L > first && gdx__LoopUV(L, d) == 1.0) --L;
    ++L;
    if (gdx__LoopUV(first, d) == 1.0 && gdx__LoopUV(L, d) == 1.0 &&
        ((gdx__LoopUV(first + 1, d) < 1.0 && gdx__LoopUV(L - 1, d) > 1.0) ||
         (gdx__LoopUV(first + 1, d) > 1.0 && gdx__LoopUV(L - 1, d) < 1.0)))
        ++count;
    return count;
}

void gdx__LiftLoop(int from, int to, int d) {
    for (int i = from; i <= to; ++i) gdx__LoopUV(i, d) += 1.0;
}

// A loop that crosses the seam once is made to begin there: rotated to the crossing point c, its
// value on one side 1 and on the other 2, the seam point doubled.
KXX_CODE gdx__RotateToCrossing(int first, int d, std::int32_t* seam) {
    if (const KXX_CODE rc = gdx__LoopRoomForOne()) return rc;
    const int n = gdx__ApproxData->num_of_pnts;
    int c = first;
    while (c < n && gdx__LoopUV(c, d) != 0.0 && gdx__LoopUV(c, d) != 1.0) ++c;
    if (c == n) return 0;
    const double a = gdx__LoopUV(c == first ? n - 2 : c - 1, d),
                 b = gdx__LoopUV(c == n - 1 ? first + 1 : c + 1, d);
    if (a > 1.0 && b < 1.0)
        gdx__LiftLoop(c, n - 1, d);
    else if (a < 1.0 && b > 1.0)
        gdx__LiftLoop(first, c, d);
    else if (a < 1.0)
        gdx__LiftLoop(first, n - 1, d);

    const int head = c - first, tail = n - c;
    std::vector<GdxLoopPoint> moved;
    try {
        moved.reserve(head);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    for (int i = first + 1; i <= c; ++i) moved.push_back(gdx__GetLoopPoint(i));
    const bool descending = (tail > 2 && gdx__LoopUV(c + 2, d) < gdx__LoopUV(c + 1, d)) ||
                            (tail <= 2 && gdx__LoopUV(first + 1, d) < gdx__LoopUV(first, d));
    gdx_approx_data* ws = gdx__ApproxData;
    const auto move_tail = [&](int to) {
        std::memmove(ws->point(to), ws->point(c), sizeof(double) * 3 * tail);
        std::memmove(ws->parm(to), ws->parm(c), sizeof(double) * 2 * tail);
    };
    if (descending) {
        const GdxLoopPoint start = gdx__GetLoopPoint(c);
        move_tail(first + 1);
        gdx__PutLoopPoint(first, start);
        if (gdx__LoopUV(first, d) == 1.0)
            gdx__LoopUV(first + 1, d) = 2.0;
        else
            gdx__LoopUV(first, d) = 1.0;
        for (int i = 0; i < head; ++i) gdx__PutLoopPoint(first + tail + 1 + i, moved[i]);
    } else {
        move_tail(first);
        for (int i = 0; i < head; ++i) gdx__PutLoopPoint(first + tail + i, moved[i]);
        if (gdx__LoopUV(first, d) == 1.0)
            gdx__LoopUV(n - 1, d) = 2.0;
        else
            gdx__LoopUV(first, d) = 1.0;
        gdx__PutLoopPoint(n, gdx__GetLoopPoint(first));
    }
    ws->num_of_pnts = n + 1;
    gdx__LoopUV(n, d) = gdx__LoopUV(first, d);
    *seam = 1;
    return 0;
}
}  // namespace

KXX_CODE gdx__CECSeamPass(int first, int u_closed, int v_closed, std::int32_t* u_seam,
                          std::int32_t* v_seam, int* crossings) {
    *crossings = -1;
    std::int32_t* seam[2] = {u_seam, v_seam};
    int d;
    if (*u_seam == 0 && u_closed)
        d = 0;
    else if (*v_seam == 0 && v_closed)
        d = 1;
    else
        return 0;
    for (;;) {
        const int n = gdx__ApproxData->num_of_pnts;
        int count = 0;
        if (n - first >= 2) count = gdx__CountSeamCrossings(first, n, d);
        *crossings = count;
        if (count > 1 &&
            1.0 - std::fabs(gdx__LoopUV(first, d) - gdx__LoopUV(n - 1, d)) <= gdx_Tol(ZERO_TOL)) {
            // Several crossings with the ends a turn apart: the start is lifted to the far side,
            // and where the loop runs up through the seam the seam point is doubled.
            int c = first;
            while (c < n && gdx__LoopUV(c, d) != 1.0) ++c;
            if (c + 2 < n && c != first && gdx__LoopUV(c - 1, d) < 1.0 &&
                gdx__LoopUV(c + 1, d) > 1.0) {
                *seam[d] = 1;
                if (const KXX_CODE rc = gdx__LoopRoomForOne()) return rc;
                gdx__LiftLoop(first, c - 1, d);
                gdx__InsertLoopCopy(c);
                gdx__LoopUV(c, d) += 1.0;
            } else {
                gdx__LiftLoop(first, c - 1, d);
            }
        } else if (count == 1) {
            if (const KXX_CODE rc = gdx__RotateToCrossing(first, d, seam[d])) return rc;
        }
        if (d == 0 && *v_seam == 0 && v_closed)
            d = 1;
        else
            return 0;
    }
}
