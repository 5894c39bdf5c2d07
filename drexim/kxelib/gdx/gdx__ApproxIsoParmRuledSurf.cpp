/*
 * Blends the two rail points linearly, A at v = 0 and B at v = 1, and stores each result with its
 * parameters. Along a ruling one pair of rail points serves the whole line; across the rulings the
 * rails are evaluated again at each parameter of the walk.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

KXX_CODE gdx__RuledRails(const gdx_ruled_surf* s, double u, double* A, double* B);

// Selector 0: the straight ruling at u = value; else the line at v = value through the rails'
// merged parameters. All values normalised.
KXX_CODE gdx__ApproxIsoParmRuledSurf(int /*options*/, const gdx_ruled_surf* s, int selector,
                                     double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    double A[3], B[3];
    if (selector == 0) {
        const int method = ws->method;
        // At least 2 points, so the division by n - 1 below is never by zero. The tolerance method
        // needs no more than the two ends, as a ruling has no sagitta.
        const int n = std::max(2, method == GDX_APPROX_NUM_PNTS ? ws->settings->num_of_pnts
                                  : method == GDX_APPROX_PER_SEG ? ws->settings->pnts_per_seg
                                                                 : 2);
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
        if (const KXX_CODE rc = gdx__RuledRails(s, value, A, B)) return rc;
        const double dv = (end - start) / (n - 1);
        double v = start;
        for (int i = 0; i < n; ++i) {
            // Adding dv again and again can round past the end, so v is held there. From 0 to 1
            // with n = 5 the step is 0.25.
            if (v > end) v = end;
            double P[3];
            for (int c = 0; c < 3; ++c) P[c] = (1.0 - v) * A[c] + v * B[c];
            if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P, value, v, 0.0, 0.0, 1.0, 1.0))
                return rc;
            v += dv;
        }
        return 0;
    }
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__CurveBreakpoints(s->first_curve, false, s->second_curve, false, &list))
        return rc;
    return gdx__BreakpointWalk(list, start, end, [&](double p) -> KXX_CODE {
        if (const KXX_CODE rc = gdx__RuledRails(s, p, A, B)) return rc;
        double P[3];
        for (int c = 0; c < 3; ++c) P[c] = (1.0 - value) * A[c] + value * B[c];
        return gdx__ApproxPutSurfPoint(ws, P, p, value, 0.0, 0.0, 1.0, 1.0);
    });
}
