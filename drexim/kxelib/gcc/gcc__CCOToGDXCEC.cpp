/*
 * Makes a composite edge curve from a CCO's cells. The first cell decides whether the CCO counts
 * as a model or a parameter one; each cell's edge curve is then brought into line with the cell's
 * direction, and the resulting senses and edge curves are handed over in cell order. The work
 * changes the cells' ec_sense and the stored curves in place.
 */
#include <new>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_int.h"

namespace {
// A cell of a model CCO: is the first cell's curve its edge curve's model curve?
KXX_CODE gcc__IsModelCCO(const CCO& cco, bool* model) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cco.cells[0].edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    *model = lock.as<const gdx_edge_curve>()->mod_curve == cco.cells[0].curve;
    return lock.close(0, 0, __LINE__);
}

// Puts the cell's edge curve in step with the cell: a turned cell turns the parameter curves
// that follow its use and flips the use's sense.
KXX_CODE gcc__SettleCell(CCO_CELL& cell, bool model) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cell.edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    auto* ec = lock.as<gdx_edge_curve>();
    if (cell.cell_sense == 0) {
        if (!model) {
            if (const KXX_CODE rc = gdx_ReverseCurve(0, cell.curve)) return lock.close(rc, 0, __LINE__);
        } else {
            // The model curve itself isn't turned here; the parameter curves on the faces are, and
            // an edge curve without faces has none to turn.
            const int num_faces = ec->faces != nullptr ? ec->num_faces : 0;
            for (int k = 0; k < num_faces; ++k)
                if (ec->faces[k].parm != 0)
                    if (const KXX_CODE rc = gdx_ReverseCurve(0, ec->faces[k].parm))
                        return lock.close(rc, 0, __LINE__);
        }
        // Flipped along with the curves: a turned cell with ec_sense 1 goes on with 0.
        cell.ec_sense = cell.ec_sense == 0 ? 1 : 0;
    }
    ec->mod_pref_flag = model ? 1 : 0;
    // Unlocked as modified even for a cell that wasn't turned, since mod_pref_flag is written
    // either way.
    return lock.close(0, MDA_UNLOCK_MODIFIED, __LINE__);
}
}  // namespace

KXX_CODE gcc__CCOToGDXCEC(int /*options*/, CCO* cco, MDA_PTR* cec) {
    const std::int32_t n = cco->num_cells;
    if (n < 1) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::vector<std::int32_t> senses;
    std::vector<MDA_PTR> edge_curves;
    try {
        senses.resize(n);
        edge_curves.resize(n);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    }
    bool model = false;
    // Reads cells[0], so it relies on the check for n < 1 above.
    if (const KXX_CODE rc = gcc__IsModelCCO(*cco, &model)) return rc;
    int model_number = -1;
    for (std::int32_t i = 0; i < n; ++i) {
        CCO_CELL& cell = cco->cells[i];
        if (const KXX_CODE rc = gcc__SettleCell(cell, model)) return rc;
        // Read only after the cell is settled, because settling may flip ec_sense.
        senses[i] = cell.ec_sense;
        edge_curves[i] = cell.edge_curve;
        if (model_number < 0 && cell.curve != 0) model_number = mda_PtrModel(cell.curve);
    }
    if (model_number < 0) return mpm__SetError(0, GCC_EMPTY_CCO_CC, MPM_ERROR);
    return gcr_CompEdgeCurve2(0, cco->orig_ptr, n, senses.data(), edge_curves.data(), model_number,
                              cec);
}
