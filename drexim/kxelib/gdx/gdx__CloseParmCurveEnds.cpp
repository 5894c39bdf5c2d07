/*
 * Makes the start of the first and the end of the last parameter curve in a chain agree. Ends
 * within p of each other meet at their midpoint, ends facing each other across a seam go exactly
 * onto the two bounds, and other ends stay as they are. Both may belong to the same curve.
 */
#include <cmath>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__CloseParmCurveEnds(std::vector<gdx_nurb_curve*>& results, const double* b,
                                 int u_closed, int v_closed, double p) {
    if (results.empty()) return 0;
    gdx_nurb_curve* first = results.front();
    gdx_nurb_curve* last = results.back();
    double* A = first->ctrl_pts;
    double* B = last->ctrl_pts + 4 * (last->num_of_ctrl_pts - 1);
    const double dist = std::hypot(A[0] / A[3] - B[0] / B[3], A[1] / A[3] - B[1] / B[3]);
    // Control points are stored multiplied by their weight, so a Cartesian value has to be scaled
    // back.
    const auto set = [](double* P, int i, double x) { P[i] = x * P[3]; };
    // Copied before any change, because set overwrites the points these are read from.
    const double Au = A[0] / A[3], Av = A[1] / A[3], Bu = B[0] / B[3], Bv = B[1] / B[3];
    if (dist <= p) {
        set(A, 0, 0.5 * (Au + Bu)), set(B, 0, 0.5 * (Au + Bu));
        set(A, 1, 0.5 * (Av + Bv)), set(B, 1, 0.5 * (Av + Bv));
        // With several curves the chain closes, but no single member does.
        if (results.size() == 1) first->closed = 1;
        return 0;
    }
    // Ends on opposite sides of a seam: one on each bound, at the mean of the other coordinate,
    // or on its bounds too where the curve closes through the corner of two seams.
    const double end[2][2] = {{Au, Bu}, {Av, Bv}};
    // With bounds 0 and 1 and p = 0.01, ends at 0.004 and 0.995 lie across the seam with a_low
    // true, and move to 0 and 1.
    const auto across = [&](int c, bool* a_low) {
        if (!(c == 0 ? u_closed : v_closed)) return false;
        const double a = end[c][0], e = end[c][1], lo = b[2 * c], hi = b[2 * c + 1];
        *a_low = a - lo <= p && hi - e <= p;
        return *a_low || (e - lo <= p && hi - a <= p);
    };
    for (int c = 0; c < 2; ++c) {
        bool a_low = false, o_low = false;
        if (!across(c, &a_low)) continue;
        const int o = 1 - c;
        if (across(o, &o_low)) {
            set(A, o, o_low ? b[2 * o] : b[2 * o + 1]), set(B, o, o_low ? b[2 * o + 1] : b[2 * o]);
        } else {
            const double mean = 0.5 * (end[o][0] + end[o][1]);
            set(A, o, mean), set(B, o, mean);
        }
        set(A, c, a_low ? b[2 * c] : b[2 * c + 1]), set(B, c, a_low ? b[2 * c + 1] : b[2 * c]);
        // One seam settles both coordinates, the corner case included.
        break;
    }
    return 0;
}
