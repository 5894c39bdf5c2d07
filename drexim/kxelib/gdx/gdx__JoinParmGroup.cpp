#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__JoinParmGroup(int model, std::vector<gdx_nurb_curve*>& group,
                            std::vector<GdxChainEntry>& chain,
                            std::vector<gdx_nurb_curve*>& results) {
    gdx_nurb_curve* result = group.front();
    GdxCurvePtr made;
    if (group.size() > 1) {
        GDX_OUT joined{};
        if (const KXX_CODE rc = gdx__CompositeToNurbCurve(0, model, static_cast<int>(group.size()),
                                                          group.data(),
                                                          gdx_Tol(MODEL_SPACE_PNT_TOL), &joined))
            return rc;
        made.reset(result = static_cast<gdx_nurb_curve*>(joined.entity));
    }
    // Listed before the chain gives anything up: a list that cannot grow loses no curve.
    results.push_back(result);
    made.release();
    // The chain gives up its curves: the members of a join are freed, a lone curve moves on.
    for (gdx_nurb_curve* m : group)
        for (auto& e : chain)
            if (e.curve == m) {
                if (group.size() > 1) gdx__Discard(m);
                e.curve = nullptr;
            }
    return 0;
}
