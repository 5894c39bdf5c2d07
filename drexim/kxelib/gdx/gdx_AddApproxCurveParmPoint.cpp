#include "kxelib/gdx/gdx_approx_int.h"

// The parameter of the point stored last, normalised over [t0, t1].
KXX_CODE gdx_AddApproxCurveParmPoint(double t, double t0, double t1) {
    if (const KXX_CODE rc = gdx__AllocateApproxParmPoints()) return rc;
    gdx_approx_data* ws = gdx__ApproxData;
    const double range = t1 - t0;
    double u = 0.0;
    if (range > 0.0) u = std::clamp((t - t0) / range, 0.0, 1.0);
    ws->parm(ws->num_of_pnts - 1)[0] = u;
    return 0;
}
