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
    const auto set = [](double* P, int i, double x) { P[i] = x * P[3]; };
    const double Au = A[0] / A[3], Av = A[1] / A[3], Bu = B[0] / B[3], Bv = B[1] / B[3];
    if (dist <= p) {
        set(A, 0, 0.5 * (Au + Bu)), set(B, 0, 0.5 * (Au + Bu));
        set(A, 1, 0.5 * (Av + Bv)), set(B, 1, 0.5 * (Av + Bv));
        if (results.size() == 1) first->closed = 1;
        return 0;
    }
    // Ends on opposite sides of a seam: one on each bound, at the mean of the other coordinate.
    for (int c = 0; c < 2; ++c) {
        if (!(c == 0 ? u_closed : v_closed)) continue;
        const double a = c == 0 ? Au : Av, e = c == 0 ? Bu : Bv;
        const double lo = b[2 * c], hi = b[2 * c + 1];
        const bool a_low = a - lo <= p && hi - e <= p;
        const bool a_high = e - lo <= p && hi - a <= p;
        if (!a_low && !a_high) continue;
        const int o = 1 - c;
        const double mean = 0.5 * ((o == 0 ? Au : Av) + (o == 0 ? Bu : Bv));
        set(A, o, mean), set(B, o, mean);
        set(A, c, a_low ? lo : hi), set(B, c, a_low ? hi : lo);
        break;
    }
    return 0;
}
