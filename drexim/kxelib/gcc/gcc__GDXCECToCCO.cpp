/*
 * Builds a CCO from a composite edge curve by making one cell per element and passing the array to
 * gcc__CCOCreate. The composite edge curve stays locked while each element's edge curve is locked
 * in turn, its model or parameter curve picked by option, and its two ends evaluated. A failing
 * element ends the call before cco is touched.
 */
#include <algorithm>
#include <new>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_topology.h"

namespace {
// One cell of element `use`: its curve and its ends in the order of travel.
KXX_CODE gcc__CellOfElement(int option, const gdx_surf_curve_use& use, MDA_PTR surf,
                            CCO_CELL* cell) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, use.edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    // The sense selects the parameter curve and decides the swap of ends, so values besides 0 and
    // 1 are refused before either use.
    if (use.sense != 0 && use.sense != 1)
        return lock.close(mpm__SetError(0, GCC_CEC_SENSE_NOT_SET, MPM_ERROR), 0, __LINE__);
    const auto* ec = lock.as<const gdx_edge_curve>();
    MDA_PTR curve = 0;
    if (option == GCC_MODEL_CCO) {
        curve = ec->mod_curve;
        if (curve == 0) return lock.close(mpm__SetError(0, GCC_NO_ECMODEL, MPM_ERROR), 0, __LINE__);
    } else {
        int index = -1;
        if (const KXX_CODE rc = gdx_ECGetParmCurve(0, surf, use.sense, use.edge_curve, &curve, &index))
            return lock.close(rc, 0, __LINE__);
        if (curve == 0) return lock.close(mpm__SetError(0, GCC_NO_ECPARM, MPM_ERROR), 0, __LINE__);
    }
    KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, 0.0, 0, cell->start_pnt);
    if (rc == 0) rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, 1.0, 0, cell->end_pnt);
    // A parameter curve runs with its use already; a model curve used against it turns round.
    if (rc == 0 && option == GCC_MODEL_CCO && use.sense == 0)
        std::swap_ranges(cell->start_pnt, cell->start_pnt + 3, cell->end_pnt);
    cell->curve = curve;
    // Stays 1 even after a swap, because the ends already follow the travel. A model curve from
    // (1, 4, 1) to (5, 1, 1) used with sense 0 gives start (5, 1, 1), end (1, 4, 1), cell_sense 1
    // and ec_sense 0.
    cell->cell_sense = 1;
    cell->edge_curve = use.edge_curve;
    cell->ec_sense = use.sense;
    return lock.close(rc, 0, __LINE__);
}
}  // namespace

KXX_CODE gcc__GDXCECToCCO(int option, MDA_PTR cec, MDA_PTR surf, CCO* cco) {
    if (option != GCC_MODEL_CCO && option != GCC_PARM_CCO)
        return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    MDA_PTR orig = 0;
    if (const KXX_CODE rc = mda_ReadOrigDbptr(0, cec, &orig)) return rc;
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cec, GDX_COMP_EDGE_CURVE_TF)) return rc;
    const auto* c = lock.as<const gdx_comp_edge_curve>();
    const std::int32_t n = c->surf_curves != nullptr ? c->num_of_edge_curves : 0;
    // Covers both a missing element array and a count below one.
    if (n < 1) return lock.close(mpm__SetError(0, GCC_EMPTY_GDX_CEC, MPM_ERROR), 0, __LINE__);
    std::vector<CCO_CELL> cells;
    try {
        cells.resize(n);
    } catch (const std::bad_alloc&) {
        return lock.close(mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL), 0, __LINE__);
    }
    for (std::int32_t i = 0; i < n; ++i)
        if (const KXX_CODE rc = gcc__CellOfElement(option, c->surf_curves[i], surf, &cells[i]))
            return lock.close(rc, 0, __LINE__);
    return lock.close(gcc__CCOCreate(0, orig, n, cells.data(), cco), 0, __LINE__);
}
