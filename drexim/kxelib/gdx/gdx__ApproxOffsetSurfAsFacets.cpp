#include <cstdlib>
#include <memory>

#include "kxelib/gdx/gdx_offsurf_int.h"

namespace {
struct OffGridFree {
    void operator()(double* p) const { std::free(p); }
};
using OffGridList = std::unique_ptr<double, OffGridFree>;

// The lists of u and v values the iso-parameter lines of the offset need: those of the lines
// v = 0 and v = 1, the v values of the lines at each of those u, then the u values of the lines
// at each interior v. Values closer than PARM_SPACE_PNT_TOL count as one.
KXX_CODE OffsetGridLists(const gdx_offset_surf* s, OffGridList* ul, int* nu, OffGridList* vl, int* nv) {
    if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
    gdx_approx_data* tmp = gdx__ApproxData;
    tmp->attr_proc = 0;
    // Tessellates one line into the emptied workspace and merges one coordinate of its
    // parameter points into the list.
    const auto line = [&](int direction, double value, OffGridList* list, int* count) -> KXX_CODE {
        tmp->num_of_pnts = tmp->num_of_segs = tmp->run_start = 0;
        if (const KXX_CODE rc = gdx__ApproxIsoParmOffsetSurf(1, s, direction, value, 0.0, 1.0))
            return rc;
        double* raw = list->release();
        const KXX_CODE rc = gdx__ParmMerge(tmp->num_of_pnts, tmp->num_of_pnts > 0 ? tmp->parm(0) : nullptr,
                                           direction == 0 ? 2 : 1, count, &raw);
        list->reset(raw);
        return rc;
    };
    KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0) rc = line(1, 0.0, ul, nu);
    if (rc == 0) rc = line(1, 1.0, ul, nu);
    // The list grows while it is walked: walk a copy.
    const std::vector<double> us(ul->get(), ul->get() + (rc == 0 ? *nu : 0));
    for (std::size_t i = 0; rc == 0 && i < us.size(); ++i) rc = line(0, us[i], vl, nv);
    const std::vector<double> vs(vl->get(), vl->get() + (rc == 0 ? *nv : 0));
    for (std::size_t j = 1; rc == 0 && j + 1 < vs.size(); ++j) rc = line(1, vs[j], ul, nu);
    // A failed growth has taken the workspace away already.
    if (gdx__ApproxData == tmp) gdx__FreeApprox();
    return rc;
}
}  // namespace

// Facets of an offset surface on a grid of parameters: even under method 0, else the union of
// the parameters its iso-parameter lines need. Each row of constant u is one polyline joined to
// the row before by facet edges.
KXX_CODE gdx__ApproxOffsetSurfAsFacets(int /*options*/, const gdx_offset_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    OffGridList ul, vl;
    int nu = 0, nv = 0;
    if (ws->method == GDX_APPROX_NUM_PNTS) {
        nu = nv = std::max(2, ws->settings->num_of_pnts);
        ul.reset(static_cast<double*>(std::malloc(sizeof(double) * nu)));
        vl.reset(static_cast<double*>(std::malloc(sizeof(double) * nv)));
        if (!ul || !vl) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        for (int i = 0; i < nu; ++i) ul.get()[i] = vl.get()[i] = gdx__StepValue(i, nu);
    } else if (const KXX_CODE rc = OffsetGridLists(s, &ul, &nu, &vl, &nv)) {
        return rc;
    }
    if (nu < 1 || nv < 1) return 0;
    const long long total = static_cast<long long>(nu) * nv;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, total)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, total - nv)) return rc;
    const int f = ws->num_of_pnts;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            if (const KXX_CODE rc = gdx_EvalOffsetSurfPnt(GDX_EVAL_NORMALISED, s, ul.get()[i],
                                                          vl.get()[j], ws->point(f + i * nv + j)))
                return rc;
    return gdx__ApproxGridRows(ws, ul.get(), nu, vl.get(), nv);
}
