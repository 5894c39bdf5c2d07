#pragma once
// Composite curve objects: boundaries of curve-bounded surfaces held in plain memory as chains of
// cells, one per curve of a boundary, each tied back to its edge curve. The entities a cell
// names are never owned: freeing a CCO frees only memory.
#include <cstdint>

#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"

struct CCO_CELL {
    double start_pnt[3];  // where the cell starts in the order of travel
    double end_pnt[3];
    MDA_PTR curve;  // the edge curve's model curve, or its parameter curve on one surface
    std::int32_t cell_sense;  // 1: as made; 0: turned round since
    MDA_PTR edge_curve;
    std::int32_t ec_sense;  // the composite edge curve's sense for the edge curve
};

struct CCO {
    MDA_PTR orig_ptr;  // of the composite edge curve it was made from
    std::int32_t num_cells;
    double start_pnt[3];
    double end_pnt[3];
    CCO_CELL* cells;  // malloc'd, owned
    std::int32_t cco_flag;
};

struct CCO_LIST {
    MDA_PTR orig_ptr;  // of the curve-bounded surface it was made from
    std::int32_t num_ccos;
    CCO* ccos;  // malloc'd and grown by realloc, owned
};

// Options of the makers: a CCO on the model curves, or on the parameter curves of one surface.
enum : int { GCC_MODEL_CCO = 1, GCC_PARM_CCO = 2 };

KXX_CODE gcc__CCOCreate(int options, MDA_PTR orig, std::int32_t count, const CCO_CELL* cells,
                        CCO* cco);
KXX_CODE gcc__CCOListAddCCO(int options, MDA_PTR orig, const CCO* cco, CCO_LIST* list);
KXX_CODE gcc__CCOFree(int options, CCO* cco);
KXX_CODE gcc__CCOListFree(int options, CCO_LIST* list);

KXX_CODE gcc__GDXCECToCCO(int option, MDA_PTR cec, MDA_PTR surf, CCO* cco);
// The caller hands an empty list; on failure it keeps what was added so far.
KXX_CODE gcc__GDXCBSToCCOList(int option, MDA_PTR cbs, CCO_LIST* list);
KXX_CODE gcc__CCOReverse(int options, CCO* cco);
// A new composite edge curve of the cells; cells that were turned round turn their parameter
// curves round and flip their senses, and every edge curve takes the CCO's kind as preferred.
KXX_CODE gcc__CCOToGDXCEC(int options, CCO* cco, MDA_PTR* cec);

// The points of a model CCO's cells in a local frame (matrix 3 x 4): per-cell counts and all
// points in cell order, each cell in its order of travel; both arrays malloc'd for the caller.
KXX_CODE gcc__CCOApproxLocal(int options, const CCO* cco, const double* matrix,
                             std::int32_t* num_curves, std::int32_t** counts,
                             std::int32_t* num_points, double** points);
// One box (min x y z, max x y z) per CCO of the list in the frame of origin and axes; the boxes
// are malloc'd for the caller.
KXX_CODE gcc__CCOListBoundBoxes(int options, const CCO_LIST* list, const double* origin,
                                const double* x_axis, const double* y_axis, const double* z_axis,
                                std::int32_t* count, double** boxes);
