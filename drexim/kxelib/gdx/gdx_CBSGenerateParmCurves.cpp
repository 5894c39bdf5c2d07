#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CBSGenerateParmCurvesBody(int options, double tol, int max_iter, int degree, MDA_PTR cbs) {
    MDA_PTR surf = 0;
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, &surf, &bounds)) return rc;
    int generated = 0;
    for (const MDA_PTR cec : bounds) {
        int made = 0;
        if (const KXX_CODE rc =
                gdx__CECGenerateParmCurves(options, surf, tol, max_iter, degree, cec, &made))
            return rc;
        if (made != 0) generated = 1;
    }
    // A model curve across the seam of a closed surface comes back as a composite parameter
    // curve, one member on each side; the tessellation wants one edge curve per member.
    return generated != 0 ? gdx_CBSSplitCCParmCurves(0, cbs) : 0;
}
}  // namespace

KXX_CODE gdx_CBSGenerateParmCurves(int options, double tol, int max_iter, int degree, MDA_PTR cbs) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return CBSGenerateParmCurvesBody(options, tol, max_iter, degree, cbs);
    });
}
