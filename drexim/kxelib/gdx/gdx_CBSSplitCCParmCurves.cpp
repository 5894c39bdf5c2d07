#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// Splits the first edge curve of the bound from element `from` on that needs it; *at is its
// position and *added the number of pieces put in its place (0: none needed splitting).
KXX_CODE gdx__SplitFirstCCParmCurve(MDA_PTR cec, std::size_t from, std::size_t* at, int* added) {
    *added = 0;
    std::vector<gdx_surf_curve_use> uses;
    if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses)) return rc;
    for (std::size_t j = from; j < uses.size(); ++j) {
        int n = 0;
        MDA_PTR* pieces = nullptr;
        MDA_PTR surface = 0;
        if (const KXX_CODE rc =
                gdx__ECSplitCCParmCurves(0, uses[j].edge_curve, &n, &pieces, &surface))
            return rc;
        if (n <= 0) {
            std::free(pieces);
            continue;
        }
        // The pieces follow the model curve; a use against it takes them the other way round so
        // that the bound is travelled as before. The first takes the place of the split one.
        const int sense = uses[j].sense;
        KXX_CODE rc = 0;
        for (int m = 0; rc == 0 && m < n; ++m) {
            const MDA_PTR piece = sense == 1 ? pieces[m] : pieces[n - 1 - m];
            rc = gdx__CECAddEC(m == 0 ? GDX_CEC_REPLACE : 0, cec, piece, sense,
                               static_cast<int>(j) + m);
        }
        // Pieces the bound did not take go again; those it holds stay with it.
        if (rc != 0)
            for (int m = 0; m < n; ++m) gdx_DeleteEntity(0, pieces[m]);
        std::free(pieces);
        *at = j;
        *added = n;
        return rc;
    }
    return 0;
}
KXX_CODE CBSSplitCCParmCurvesBody(int /*options*/, MDA_PTR cbs) {
    if (cbs == 0) return 0;
    if (!gdx__IsGdxModel(mda_PtrModel(cbs))) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, nullptr, &bounds)) return rc;
    for (const MDA_PTR cec : bounds) {
        // Elements ahead of a split one needed none and are not changed by it: the bound is
        // scanned again from the first piece, which also splits a member that is composite.
        std::size_t from = 0;
        for (;;) {
            std::size_t at = 0;
            int added = 0;
            if (const KXX_CODE rc = gdx__SplitFirstCCParmCurve(cec, from, &at, &added)) return rc;
            if (added == 0) break;
            from = at;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_CBSSplitCCParmCurves(int options, MDA_PTR cbs) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return CBSSplitCCParmCurvesBody(options, cbs); });
}
