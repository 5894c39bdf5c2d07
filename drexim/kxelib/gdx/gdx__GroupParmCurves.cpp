#include "kxelib/gdx/gdx_parmspace_int.h"

std::vector<std::vector<gdx_nurb_curve*>> gdx__GroupParmCurves(
    const std::vector<GdxChainEntry>& chain) {
    std::vector<std::vector<gdx_nurb_curve*>> groups;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        gdx_nurb_curve* c = chain[i].curve;
        bool join = false;
        if (i > 0 && chain[i - 1].last_of_segment) {
            const gdx_nurb_curve* prev = chain[i - 1].curve;
            double s[3], e[3];
            gdx__EvalNurbCurveDerivs(0, c, c->bounds[0], 0, s);
            gdx__EvalNurbCurveDerivs(0, prev, prev->bounds[1], 0, e);
            join = mth_GetDistance(2, s, e) < 1e-12;
        }
        if (join)
            groups.back().push_back(c);
        else
            groups.push_back({c});
    }
    return groups;
}
