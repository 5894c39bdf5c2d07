#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
struct GdxCloseGroups {
    CCO_LIST* lists = nullptr;
    std::int32_t count = 0;
    ~GdxCloseGroups() {
        for (std::int32_t g = 0; g < count; ++g) gcc__CCOListFree(0, &lists[g]);
        std::free(lists);
    }
};

KXX_CODE gdx__ReadCBSFlags(MDA_PTR cbs, MDA_PTR* surf, int* implicit_outer, int* first_is_outer) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cbs, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
    const auto* s = lock.as<const gdx_curve_bounded_surf>();
    *surf = s->surf;
    *implicit_outer = s->implicit_outer;
    *first_is_outer = s->first_is_outer;
    return lock.close(0, 0, __LINE__);
}

// What a closing has made so far: the new surfaces, and the curves and edge curves of the gap
// cells and of the turned cells. Unless handed over they are deleted; a curve a surface took up
// goes with it. Room for what a step makes is had before the step, so that its record of them
// cannot fail once they are in the store.
struct GdxCloseMade {
    std::vector<MDA_PTR> surfaces, gaps;
    bool kept = false;
    ~GdxCloseMade() {
        if (kept) return;
        for (const MDA_PTR s : surfaces) gdx_DeleteEntity(0, s);
        for (const MDA_PTR p : gaps)
            if (p != 0 && !mda_IsDeleted(p)) gdx_DeleteEntity(0, p);
    }
};

// A cell that runs against an edge curve of the given surface takes an edge curve of its own,
// with a copy of the parameter curve on surf: making the loop turns that copy round, and the given
// surface keeps its curves and senses.
KXX_CODE gdx__OwnTurnedCell(MDA_PTR surf, CCO_CELL* cell, GdxCloseMade* made) {
    std::vector<MDA_PTR> surfs, parms;
    MDA_PTR mod_curve = 0, orig = 0;
    int mod_pref = 0;
    {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, cell->edge_curve, GDX_EDGE_CURVE_TF)) return rc;
        const auto* ec = lock.as<const gdx_edge_curve>();
        mod_curve = ec->mod_curve;
        mod_pref = ec->mod_pref_flag;
        for (MDA_COUNT f = 0; ec->faces != nullptr && f < ec->num_faces; ++f) {
            surfs.push_back(ec->faces[f].surf);
            parms.push_back(ec->faces[f].parm);
        }
        if (const KXX_CODE rc = lock.close(0, 0, __LINE__)) return rc;
    }
    if (const KXX_CODE rc = mda_ReadOrigDbptr(0, cell->edge_curve, &orig)) return rc;
    const int model = mda_PtrModel(cell->edge_curve);
    made->gaps.reserve(made->gaps.size() + 2);
    MDA_PTR curve = 0, edge_curve = 0;
    if (const KXX_CODE rc = gdx_CopyEntity(0, model, cell->curve, &curve)) return rc;
    for (std::size_t f = 0; f < surfs.size(); ++f)
        if (surfs[f] == surf && parms[f] == cell->curve) parms[f] = curve;
    if (const KXX_CODE rc =
            gcr_EdgeCurve2(0, orig, mod_curve, int(surfs.size()), surfs.data(), int(parms.size()),
                           parms.data(), mod_pref, model, &edge_curve)) {
        made->gaps.push_back(curve);
        return rc;
    }
    made->gaps.push_back(edge_curve);  // before its curve, which it holds
    made->gaps.push_back(curve);
    cell->edge_curve = edge_curve;
    cell->curve = curve;
    return 0;
}

// The surfaces of the groups of the closed loops, one per outer loop.
KXX_CODE gdx__SurfacesOfClosedLoops(MDA_PTR surf, CCO_LIST* closed, GdxCloseMade* made) {
    std::vector<std::pair<std::int32_t, std::int32_t>> gap_cells;
    for (std::int32_t i = 0; i < closed->num_ccos; ++i)
        for (std::int32_t k = 0; k < closed->ccos[i].num_cells; ++k)
            if (closed->ccos[i].cells[k].curve == 0) gap_cells.emplace_back(i, k);
    made->gaps.reserve(made->gaps.size() + 2 * gap_cells.size());
    const KXX_CODE filled = gcc__CCOListFillCEC(GCC_PARM_CCO, surf, closed);
    for (const auto& [i, k] : gap_cells) {
        const CCO_CELL& cell = closed->ccos[i].cells[k];
        made->gaps.push_back(cell.edge_curve);  // before its curve, which it holds
        made->gaps.push_back(cell.curve);
    }
    if (filled != 0) return filled;
    GdxCloseGroups groups;
    if (const KXX_CODE rc =
            gcc__CCOListToOuterCCOLists(GCC_ORIENT_LOOPS, closed, &groups.lists, &groups.count))
        return rc;
    const std::size_t filled_gaps = made->gaps.size();
    for (std::int32_t g = 0; g < groups.count; ++g)
        for (std::int32_t i = 0; i < groups.lists[g].num_ccos; ++i) {
            CCO& loop = groups.lists[g].ccos[i];
            for (std::int32_t k = 0; k < loop.num_cells; ++k) {
                CCO_CELL& cell = loop.cells[k];
                const auto gap_end = made->gaps.begin() + std::ptrdiff_t(filled_gaps);
                if (cell.cell_sense != 0 ||
                    std::find(made->gaps.begin(), gap_end, cell.edge_curve) != gap_end)
                    continue;
                if (const KXX_CODE rc = gdx__OwnTurnedCell(surf, &cell, made)) return rc;
            }
        }
    made->surfaces.reserve(static_cast<std::size_t>(groups.count));
    for (std::int32_t g = 0; g < groups.count; ++g) {
        MDA_PTR s = 0;
        if (const KXX_CODE rc =
                gcc__CCOListToGDXCBS(GCC_CBS_FIRST_IS_OUTER, &groups.lists[g], surf, &s))
            return rc;
        made->surfaces.push_back(s);
    }
    return 0;
}

KXX_CODE CBSCloseParmLoopsBody(MDA_PTR cbs, double tol, MDA_PTR** surfaces, std::int32_t* count) {
    MDA_PTR surf = 0;
    int implicit_outer = 0, first_is_outer = 0;
    if (const KXX_CODE rc = gdx__ReadCBSFlags(cbs, &surf, &implicit_outer, &first_is_outer))
        return rc;
    if (implicit_outer != 0) return 0;
    int closure[2] = {0, 0};
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surf, &closure[0], &closure[1])) return rc;
    GccCCOList loops, closed;
    if (const KXX_CODE rc = gcc__GDXCBSToCCOList(GCC_PARM_CCO, cbs, &loops.list)) return rc;
    if (const KXX_CODE rc =
            gcc__CCOListToUVClosedCCOList(0, &loops.list, surf, closure, tol, &closed.list))
        return rc;
    if (closed.list.num_ccos == 0) return 0;
    GdxCloseMade made;
    if (const KXX_CODE rc = gdx__SurfacesOfClosedLoops(surf, &closed.list, &made)) return rc;
    const std::size_t n = made.surfaces.size();
    auto* list = static_cast<MDA_PTR*>(std::malloc(std::max<std::size_t>(n, 1) * sizeof(MDA_PTR)));
    if (list == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    std::copy(made.surfaces.begin(), made.surfaces.end(), list);
    made.kept = true;
    *surfaces = list;
    *count = static_cast<std::int32_t>(n);
    return 0;
}
}  // namespace

KXX_CODE gdx__CBSCloseParmLoops(int /*options*/, MDA_PTR cbs, double tol, MDA_PTR** surfaces,
                                std::int32_t* count) {
    *surfaces = nullptr;
    *count = 0;
    return mpm__NoMemoryGuard(GCC_NOMEMORY,
                              [&] { return CBSCloseParmLoopsBody(cbs, tol, surfaces, count); });
}
