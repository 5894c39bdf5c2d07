#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// Whether the point dropped by a straight-run merge still lies on the joined chord at the place
// its parameters take on the parameter chord: loop points are joined in (u, v) as well, and a
// point that slid along the chord leaves the surface between them.
bool gdx__MergeHoldsInParms(const double* p0, const double* p1, const double* q,
                            const double* uv0, const double* uv1, const double* uvq, double tol) {
    const double du = uvq[0] - uv0[0], dv = uvq[1] - uv0[1];
    // Across a seam the stored values of a loop are lifted by a whole turn only after the step:
    // a jump between neighbours is no measure of the place along the chord.
    for (const double d : {uv1[0] - uv0[0], uv1[1] - uv0[1], uvq[0] - uv1[0], uvq[1] - uv1[1]})
        if (std::fabs(d) > 0.5) return true;
    const double len2 = du * du + dv * dv;
    if (!(len2 > 0.0)) return true;
    const double s = ((uv1[0] - uv0[0]) * du + (uv1[1] - uv0[1]) * dv) / len2;
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double e = p0[c] + s * (q[c] - p0[c]) - p1[c];
        d2 += e * e;
    }
    return d2 <= 0.25 * tol * tol;
}
}  // namespace

KXX_CODE gdx__AddApproxPointSurfParm(const double* point, double tol, double u, double v,
                                     double umin, double vmin, double umax, double vmax) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws->num_of_pnts;
    const bool with_parms = (ws->point_type == 1 || ws->point_type == 2) &&
                            ws->parm_points.present() && n - ws->run_start >= 2;
    double p0[3], p1[3], uv0[2], uv1[2];
    if (with_parms) {
        std::copy_n(ws->point(n - 2), 3, p0), std::copy_n(ws->point(n - 1), 3, p1);
        std::copy_n(ws->parm(n - 2), 2, uv0), std::copy_n(ws->parm(n - 1), 2, uv1);
    }
    if (const KXX_CODE rc = gdx__AddPointIfNotColin(point, tol)) return rc;
    if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(u, v, umin, vmin, umax, vmax)) return rc;
    ws = gdx__ApproxData;
    if (!with_parms || ws->num_of_pnts != n || !std::equal(point, point + 3, ws->point(n - 1)) ||
        std::equal(point, point + 3, p1))
        return 0;
    double uvq[2];
    std::copy_n(ws->parm(n - 1), 2, uvq);
    if (gdx__MergeHoldsInParms(p0, p1, point, uv0, uv1, uvq, tol)) return 0;
    // The merge is undone: the last point stays and the new one follows it.
    std::copy_n(p1, 3, ws->point(n - 1)), std::copy_n(uv1, 2, ws->parm(n - 1));
    if (ws->num_of_pnts >= ws->capacity)
        if (const KXX_CODE rc = gdx__ResizeApprox()) return rc;
    ws = gdx__ApproxData;
    std::copy_n(point, 3, ws->point(ws->num_of_pnts));
    std::copy_n(uvq, 2, ws->parm(ws->num_of_pnts));
    ++ws->num_of_pnts;
    return 0;
}
