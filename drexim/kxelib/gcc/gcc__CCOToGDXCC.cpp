#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

// A composite curve of the cells' curves in order, each member along the cell's order of travel:
// a parameter cell's curve runs its way when its sense is 1; a model cell's when its sense equals
// the use's. It carries the CCO's parent and the model's continuity tolerances.
KXX_CODE gcc__CCOToGDXCC(int options, const CCO* cco, MDA_PTR* cc) {
    *cc = 0;
    const bool model_cco = options == GCC_MODEL_CCO;
    const std::int32_t n = cco->num_cells > 0 ? cco->num_cells : 0;
    std::vector<MDA_PTR> curves(n);
    std::vector<char> senses(n);
    MDA_PTR first = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const CCO_CELL& c = cco->cells[i];
        curves[i] = c.curve;
        const int forward = c.cell_sense != 0 ? 1 : 0;
        senses[i] = static_cast<char>(model_cco ? (forward ? c.ec_sense != 0 : c.ec_sense == 0)
                                                : forward);
        if (first == 0) first = c.curve;
    }
    if (first == 0) return mpm__SetError(0, GCC_EMPTY_CCO_CC, MPM_ERROR);
    const int model = mda_PtrModel(first);
    const double tols[4] = {mda_GetTol2(model, model_cco ? "MODEL_SPACE_PNT_TOL" : "PARM_SPACE_PNT_TOL"),
                            mda_GetTol2(model, "TANGENT_TOL"), mda_GetTol2(model, "CURVATURE_TOL"),
                            mda_GetTol2(model, "DERIVATIVE_TOL")};
    return gcr_CompCurve2(0, cco->orig_ptr, tols, n, curves.data(), senses.data(), nullptr, model,
                          cc);
}
