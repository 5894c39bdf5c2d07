#include "kxelib/gdx/gdx_offsurf_int.h"

// A line of an offset plane: straight, so its two ends unless a count of points is asked for.
// Option 1: value, start and end normalised, else the plane's own parameters.
KXX_CODE gdx__ApproxIsoParmOffsetPlane(int options, const gdx_plane* s, double distance,
                                       int direction, double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    const double U = (options & 1) ? 1.0 : s->u_parm, V = (options & 1) ? 1.0 : s->v_parm;
    return gdx__OffEvenLine(gdx__OffStraightCount(ws, false), start, end, [&](double t) {
        const double u = direction == 0 ? value : t, v = direction == 0 ? t : value;
        double P[3];
        if (const KXX_CODE rc = gdx__EvalOffsetPlanePnt(options & 1, s, distance, u, v, P)) return rc;
        return gdx__ApproxPutSurfPoint(ws, P, u, v, 0.0, 0.0, U, V);
    });
}
