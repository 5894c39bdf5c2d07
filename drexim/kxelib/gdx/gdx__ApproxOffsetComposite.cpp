#include <cstdlib>

#include "kxelib/gdx/gdx_approx_kinds.h"

// The offset of a composite curve over [t0, t1], member by member; where the composite is not
// tangent continuous and two members' offsets leave a gap wider than the tolerance, the polyline
// breaks there. Parameters end up normalised over the whole composite.
KXX_CODE gdx__ApproxOffsetComposite(int /*options*/, const gdx_comp_curve* cc, const double* N,
                                    double d, double t0, double t1) {
    gdx_approx_data* ws = gdx__ApproxData;
    MDA_PTR m0 = 0, m1 = 0;
    double l0 = 0.0, l1 = 0.0;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(0, cc, t0, &m0, &l0)) return rc;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(0, cc, t1, &m1, &l1)) return rc;
    const int start = ws->num_of_pnts;
    const int count = cc->num_of_curves;
    int first = 0;
    while (first < count && cc->curves[first] != m0) ++first;
    int last = first;
    if (m1 != m0) {
        last = first + 1;
        while (last < count && cc->curves[last] != m1) ++last;
    }
    if (first >= count || last >= count) return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    const bool broken = cc->continuity == -1 || cc->continuity == 0;
    for (int i = first; i <= last; ++i) {
        double b[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, cc->curves[i], b)) return rc;
        if (i > first && broken && ws->num_of_pnts > 0) {
            double Q[3];
            if (const KXX_CODE rc = gdx__EvalOffsetCurvePnt(GDX_EVAL_NORMALISED, cc->curves[i], N,
                                                            d, 0.0, Q))
                return rc;
            if (std::sqrt(gdx__Dist2(ws->point(ws->num_of_pnts - 1), Q)) <= ws->tolerance)
                --ws->num_of_pnts;  // the member's first point takes its place
            else if (const KXX_CODE rc = gdx__ApproxEndSeg(ws))
                return rc;
        }
        if (i == first) b[0] = l0;
        if (i == last) b[1] = l1;
        ws->run_start = ws->num_of_pnts;
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, cc->curves[i])) return rc;
        if (const KXX_CODE rc = lock.close(gdx__ApproxOffsetCurve(0, lock.get(), N, d, b[0], b[1])))
            return rc;
    }
    if (!ws->parm_points.present() || ws->num_of_pnts - start < 3) {
        ws->run_start = start;
        return 0;
    }
    // Each member's parameters run over its own range: lay the members end to end.
    std::vector<double> W(count);
    double total = 0.0;
    for (int j = 0; j < count; ++j) {
        double b[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, cc->curves[j], b)) return rc;
        total += b[1] - b[0];
        W[j] = total;
    }
    for (double& w : W) w /= total;
    int k = 0;
    double base = 0.0, width = W[0];
    for (int p = start + 1; p <= ws->num_of_pnts - 2; ++p) {
        double& q = ws->parm(p)[0];
        if (q <= 0.0 || (q >= 1.0 && ws->parm(p + 1)[0] > 0.0)) {
            base = W[k];
            k = std::min(k + 1, count - 1);
            if (k > 0) width = W[k] - W[k - 1];
            q = base;
        } else {
            q = base + q * width;
        }
    }
    const int n = ws->num_of_pnts;
    const double before_last = ws->parm(n - 2)[0];
    if (before_last > ws->parm(n - 1)[0])
        for (int p = start + 1; p <= n - 2; ++p) ws->parm(p)[0] /= before_last;
    ws->run_start = start;
    return 0;
}
