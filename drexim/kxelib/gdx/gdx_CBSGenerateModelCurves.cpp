/*
 * Walks the bounds of a curve-bounded surface and the edge-curve uses within each, asking
 * gdx__ECGenerateModelCurve for a model curve along the underlying surface. The first error stops
 * the walk without undoing earlier edges.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CBSGenerateModelCurvesBody(int options, double tol, int max_iter, int degree,
                                    MDA_PTR cbs) {
    MDA_PTR surf = 0;
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, &surf, &bounds)) return rc;
    // One has_prev and prev pair is passed by address to each call and is not reset between
    // bounds, so what one edge leaves there reaches the next; keep the edges in their stored
    // order.
    int has_prev = 0;
    double prev[3] = {0.0, 0.0, 0.0};
    for (const MDA_PTR cec : bounds) {
        std::vector<gdx_surf_curve_use> uses;
        if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses)) return rc;
        for (const gdx_surf_curve_use& use : uses)
            if (const KXX_CODE rc = gdx__ECGenerateModelCurve(
                    options, surf, use.sense, tol, max_iter, degree, &has_prev, prev,
                    use.edge_curve))
                return rc;
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_CBSGenerateModelCurves(int options, double tol, int max_iter, int degree,
                                    MDA_PTR cbs) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return CBSGenerateModelCurvesBody(options, tol, max_iter, degree, cbs);
    });
}
