/*
 * Deletes the parameter curves of a curve-bounded surface, bound by bound, after reading the
 * surface and its bounds into local copies. The first error ends the loop, and bounds already
 * handled are not restored.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CBSDeleteParmCurvesBody(int options, MDA_PTR cbs) {
    MDA_PTR surf = 0;
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, &surf, &bounds)) return rc;
    for (const MDA_PTR cec : bounds)
        if (const KXX_CODE rc = gdx__CECDeleteParmCurves(options, surf, cec)) return rc;
    return 0;
}
}  // namespace

KXX_CODE gdx_CBSDeleteParmCurves(int options, MDA_PTR cbs) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return CBSDeleteParmCurvesBody(options, cbs); });
}
