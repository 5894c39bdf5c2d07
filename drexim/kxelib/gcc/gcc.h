#pragma once
// Composite curve objects: boundaries of curve-bounded surfaces held in plain memory as chains of
// cells, one per curve of a boundary, each tied back to its edge curve. The entities a cell
// names are never owned: freeing a CCO frees only memory.
#include <cstdint>
#include <cstdlib>
#include <memory>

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
    std::int32_t cco_flag;  // 1: a whole parameter loop without seam, pole or parameter jumps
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

// A CCO, a list and a block of the C library's heap that free themselves on every way out, the
// unwinding from a failed allocation included.
struct GccCCO {
    CCO cco{};
    GccCCO() = default;
    GccCCO(const GccCCO&) = delete;
    GccCCO& operator=(const GccCCO&) = delete;
    ~GccCCO() { gcc__CCOFree(0, &cco); }
};
struct GccCCOList {
    CCO_LIST list{};
    GccCCOList() = default;
    GccCCOList(const GccCCOList&) = delete;
    GccCCOList& operator=(const GccCCOList&) = delete;
    ~GccCCOList() { gcc__CCOListFree(0, &list); }
};
struct GccFree {
    void operator()(void* p) const noexcept { std::free(p); }
};
template <class T>
using GccBlock = std::unique_ptr<T, GccFree>;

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

// Mode 1 appends from's cells to to, 2 puts them in front, 4 copies from into to (whose cells
// are not its own). A from without cells changes nothing.
KXX_CODE gcc__CCOsCat(int mode, const CCO* from, CCO* to);
// Frees the CCO at index; the later ones move down a slot.
KXX_CODE gcc__CCOListRemoveCCO(int options, CCO_LIST* list, std::int32_t index);
// How b connects to a, ends equal within the tolerance: 0 a.end = b.start, 1 a.end = b.end,
// 2 a.start = b.start, 3 a.start = b.end, 4 not at all; the first that holds.
std::int32_t gcc__CCOPairConnectionType(int options, double tolerance, const CCO* a, const CCO* b);
// A one-cell CCO from start to end without a curve: a gap to be filled later.
KXX_CODE gcc__CCOCreateStartEnd(int options, const double* start, const double* end, CCO* cco);
// linear 1 when the whole CCO is one straight line within the tolerance.
KXX_CODE gcc__CCOIsLinear(int options, double tolerance, const CCO* cco, int* linear);
// The polygon of a parameter CCO within the tolerance (three doubles a point, malloc'd for the
// caller; null and 0 for a CCO without cells).
KXX_CODE gcc__CCOApprox(int options, const CCO* cco, double tolerance, double** points,
                        std::int32_t* count);
// Copies the six fields of a cell.
KXX_CODE gcc__CCOCellsCopy(int options, const CCO_CELL* from, CCO_CELL* to);
// A composite curve of the cells' curves, each member run in the cell's order of travel
// (GCC_MODEL_CCO: cells on model curves, else on parameter curves), carrying the CCO's parent.
// EMPTY_CCO_CC when no cell has a curve.
KXX_CODE gcc__CCOToGDXCC(int options, const CCO* cco, MDA_PTR* cc);
// All the list's CCOs in order in one CCO handed in empty.
KXX_CODE gcc__CCOListToCCO(int options, const CCO_LIST* list, CCO* cco);
// The runs of a CCO whose cells meet within the tolerance, one CCO each, in list (emptied first).
KXX_CODE gcc__CCOSplitAtDiscont(int options, MDA_PTR parent, double tol, const CCO* cco,
                                CCO_LIST* list);
// Flags of a curve-bounded surface made from a list: the first bound is the outer one (default),
// the outer bound is the surface's own, or no bound is outer.
enum : int { GCC_CBS_FIRST_IS_OUTER = 1, GCC_CBS_IMPLICIT_OUTER = 2, GCC_CBS_NO_OUTER = 4 };
// A curve-bounded surface on surface with one composite edge curve per CCO (each CCO is settled
// as gcc__CCOToGDXCEC does), carrying the list's parent.
KXX_CODE gcc__CCOListToGDXCBS(int options, CCO_LIST* list, MDA_PTR surface, MDA_PTR* cbs);
// Gives each gap cell a straight curve and an edge curve on the surface (0: that of the first
// edge curve's first face): GCC_PARM_CCO as its parameter curve, GCC_MODEL_CCO as its model curve.
KXX_CODE gcc__CCOListFillCEC(int options, MDA_PTR surface, CCO_LIST* list);

// Joins the list's CCOs end to end where they meet within the tolerance, in place.
KXX_CODE gcc__CCOListContSenseOrder(int options, CCO_LIST* list, double tolerance);

// Puts a CCO's cells back into one chain where they allow it; closed 1 when it closes.
KXX_CODE gcc__CCOClosedSenseOrder(int options, CCO* cco, double tol, int* closed);
// The nesting of the list's closed loops: {groups, then per group its size, its outer loop and its
// inner loops} (malloc'd for the caller).
KXX_CODE gcc__CCOListLoopsRelation(int options, const CCO_LIST* list, std::int32_t** relation);
// gcc__CCOListToOuterCCOLists: outer loops counter-clockwise and inner loops clockwise in (u, v),
// or every loop kept as it runs.
enum : int { GCC_ORIENT_LOOPS = 1, GCC_KEEP_LOOPS = 2 };
// One list per outer loop with its inner loops (an array of count lists, calloc'd; the caller
// frees each list and the array).
KXX_CODE gcc__CCOListToOuterCCOLists(int options, const CCO_LIST* list, CCO_LIST** lists,
                                     std::int32_t* count);

// The turn about the axis (through origin; angles counted from ref) of a surface of revolution
// that moves its seam into the gap its boundary loops (model CCOs) leave. ok 0 when the loops do
// not sweep one range of at most a full turn; full 1 when they sweep a full turn; loops_on_axis
// counts the loops through the axis. Failures short of fatal give ok 0 and success.
KXX_CODE gcc__CCOListRotateAngleModel(int options, const CCO_LIST* list, const double* origin,
                                      const double* axis, const double* ref, int* ok,
                                      double* angle, int* full, int* loops_on_axis);

// ---- Closing parameter loops on the rectangle bounds = {u min, u max, v min, v max} ----------
// closure = {u closed, v closed}. Options 0x4000 and 0x8000: loops were cut at split-parameter
// jumps; 0x2000: inner loops do not steer a single open CCO.

// Gap segments along the bounds (one-cell CCOs, parent 0) that close the open CCOs, added to out.
KXX_CODE gcc__CCOListToCloseBoundCCOList(int options, const double* bounds, const int* closure,
                                         const CCO_LIST* open, const CCO_LIST* inner, double tol,
                                         CCO_LIST* out);
// The open CCOs' ends (2n points of (u, v, 0)) in walk order, turned so that the pairs to join
// are (0, 1), (2, 3), ...
KXX_CODE gcc__CCOListToSortStartEndPnts(int options, const double* bounds, const int* closure,
                                        const CCO_LIST* list, double tol, double* points);
// For a single open CCO: swap 1 when the bounds are to run from its start to its end.
KXX_CODE gcc__CCOUVDetermineStart(int options, const double* bounds, const int* closure,
                                  const CCO* cco, const CCO_LIST* inner, double tol, int* swap);
// The gap segments for each pair (a, b) of the points, from b counter-clockwise through the
// corners to a.
KXX_CODE gcc__StartEndPntsToCCOList(int options, const double* points, std::int32_t count,
                                    const double* bounds, double tol, CCO_LIST* list);
// Walk side of a point on the bounds: 0 u = u min, 1 v = v max, 2 u = u max, 3 v = v min; the
// side owns its first corner; a point on no bound gets 3.
KXX_CODE gcc__StartEndPntLocateBound(int options, const double* p, const double* bounds,
                                     double tol, std::int32_t* side);

// ---- Boundary loops closed in the parameter rectangle of a surface closed in u or v --------

// The boundary loops (parameter CCOs) of a surface of the closure as loops closed inside its
// rectangle: the closing segments along the bounds, the open chains and the inner loops, in out
// (left empty when nothing needs closing). Options as for the closing, plus 0x4000 and 0x8000 to
// cut at parameter jumps of u or v (poles kept) in place of seam and pole jumps.
KXX_CODE gcc__CCOListToUVClosedCCOList(int options, const CCO_LIST* list, MDA_PTR surface,
                                       const int* closure, double tol, CCO_LIST* out);
// Moves the straight seam cells (their parameter curves, in the store) to the side of the seam
// their loop needs; when any moved, the list is cut and chained again. corrected 1 when any moved.
KXX_CODE gcc__CCOListCorrectSeamCurves(int options, CCO_LIST* list, MDA_PTR surface, double tol,
                                       int* corrected);
// Modes: which straight cells along a bound go: 1 seam, full side; 2 pole, full side; 4 seam or
// pole, full side; 8 seam or pole, part of a side; 0x10 seam, part; 0x20 pole, part.
KXX_CODE gcc__CCOListRemoveSeamPole(int mode, const CCO_LIST* list, MDA_PTR surface, double tol,
                                    CCO_LIST* out, int* changed);
KXX_CODE gcc__CCORemoveSeamPole(int mode, const CCO* cco, MDA_PTR surface, double tol, CCO* out,
                                int* removed);
// side: 1 u min, 2 v max, 3 u max, 4 v min, 0 when the cell's ends share no side.
KXX_CODE gcc__CCOCellDetermineSeamPole(int options, const CCO_CELL* cell, MDA_PTR surface,
                                       double tol, std::int32_t* side, int* on_seam, int* on_pole,
                                       int* full);
KXX_CODE gcc__CCOListFormContCCO(int options, double tol, MDA_PTR surface, CCO_LIST* list);
// The pieces of a CCO cut at its jumps, added to list (emptied first) with the parent.
KXX_CODE gcc__CCOSplitAtUVBoundJump(int options, MDA_PTR parent, MDA_PTR surface, const CCO* cco,
                                    CCO_LIST* list);
KXX_CODE gcc__CCOSplitAtUVSplitJump(int options, MDA_PTR parent, MDA_PTR surface, const CCO* cco,
                                    CCO_LIST* list);
// direction 0: seam and pole jumps; 1 and 2: jumps to the upper bound of u and of v.
KXX_CODE gcc__CCOSplitAtUVJumps(int direction, MDA_PTR parent, MDA_PTR surface, const CCO* cco,
                                CCO_LIST* list);
KXX_CODE gcc__CCOListToUVBoundCCOList(int options, const double* bounds, const CCO_LIST* list,
                                      double tol, CCO_LIST* open, CCO_LIST* inner,
                                      CCO_LIST* broken);
