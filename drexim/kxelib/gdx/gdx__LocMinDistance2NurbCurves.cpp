#include "kxelib/gdx/gdx_curvetools_int.h"

// Newton on |A(tA) - B(tB)|^2 / 2 for two NURBS curves in memory, each range cut to the curve's
// bounds; a closed curve wraps only while the search covers its whole range.
int gdx__LocMinDistance2NurbCurves(int /*options*/, const gdx_nurb_curve* a,
                                   const gdx_nurb_curve* b, double ta, double tb,
                                   const double* ranges, int limit, double converge,
                                   double dist_tol, double* out_a, double* out_b, double* point_a,
                                   double* point_b) {
    const gdx_nurb_curve* curves[2] = {a, b};
    double cut[4];
    bool closed[2];
    for (int k = 0; k < 2; ++k) {
        cut[2 * k] = std::max(ranges[2 * k], curves[k]->bounds[0]);
        cut[2 * k + 1] = std::min(ranges[2 * k + 1], curves[k]->bounds[1]);
        closed[k] = curves[k]->closed && !(ranges[2 * k] > curves[k]->bounds[0]) &&
                    !(ranges[2 * k + 1] < curves[k]->bounds[1]);
    }
    const int dims = a->xy_planar && b->xy_planar ? 2 : 3;
    const auto at = [&](int k, double t, double* der) {
        return gdx__EvalNurbCurveDerivs(0, curves[k], t, 2, der) == 0;
    };
    return gdx__LocMinNewton(at, ta, tb, cut, closed, dims, 3, limit, converge, dist_tol, out_a,
                             out_b, point_a, point_b);
}
