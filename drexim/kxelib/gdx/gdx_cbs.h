#pragma once
// Curve-bounded surfaces: faces made into surfaces bounded by composite edge curves, and the
// upkeep of their bounds, base surfaces and parameter curves.
#include "kxelib/gdx/gdx_topology.h"

// Entity replaced under its handle: freed although referenced, its parent list left, the handle
// held for the replacement.
inline constexpr int GDX_FREE_FOR_REPLACE = 0x8000a;
// gdx__ECDeleteParmCurves: a parameter curve is kept where the model curve has shrunk to a point.
inline constexpr int GDX_KEEP_PARM_OF_DEGEN_EDGE = 0x1000000;

// The curve-bounded surface of a face used in the given sense (1 as stored); 0 for a face of 0.
// It has its own copy of the face's surface; the caller deletes it with gdx_DeleteEntity.
KXX_CODE gdx_FaceToCBS(int options, MDA_PTR face, int sense, MDA_PTR* cbs);
// A composite edge curve of a loop of a face on the face's surface; nothing for a loop of 0.
KXX_CODE gdx_LoopToCEC(int options, MDA_PTR surf, MDA_PTR loop, MDA_PTR* cec);
// Turns a composite edge curve round in place (the handle designates the turned one); surf
// gives the parameter curves where model curves are missing.
KXX_CODE gdx_CECReverse(int options, MDA_PTR surf, MDA_PTR cec);
// Makes cbs and every edge curve of its bounds refer to new_surf in place of old_surf.
KXX_CODE gdx_CBSReplaceSurf(int options, MDA_PTR cbs, MDA_PTR old_surf, MDA_PTR new_surf);
// Deletes the parameter curves on the base surface of every edge curve of every bound.
KXX_CODE gdx_CBSDeleteParmCurves(int options, MDA_PTR cbs);
// The same for one composite edge curve and one edge curve; surf 0 means every surface.
KXX_CODE gdx__CECDeleteParmCurves(int options, MDA_PTR surf, MDA_PTR cec);
KXX_CODE gdx__ECDeleteParmCurves(int options, MDA_PTR surf, MDA_PTR edge_curve);
// Sets mod_pref_flag of every edge curve of every bound.
KXX_CODE gdx__CBSChangeModPrefFlag(int options, int flag, MDA_PTR cbs);

// ---- Bounding an unbounded plane, cylinder, cone or extruded surface ------------------------
// Extents are signed distances in the surface's frame; each end gets a margin of `fraction` of
// the extent. `changed` is 1 when the surface's origin (its parameterisation) moved.
KXX_CODE gdx__CylinderBound(int options, MDA_PTR surf, double fraction, double lo, double hi,
                            int* changed);
KXX_CODE gdx__ConeBound(int options, MDA_PTR surf, double fraction, double lo, double hi,
                        int* changed);
KXX_CODE gdx__ExtSurfBound(int options, MDA_PTR surf, const double* origin, double fraction,
                           double lo, double hi, int* changed);
KXX_CODE gdx__PlaneBound(int options, MDA_PTR surf, double fraction, double u_lo, double u_hi,
                         double v_lo, double v_hi, int* changed);

// Whether the surface is an unbounded plane, cylinder, cone or extruded surface, the extents it
// has (-1 where not read), the extent of an extruded surface's generating curve along the
// extrusion, and the surface's frame (written only when it needs bounding).
KXX_CODE gdx__SurfaceGetBoundCoordSys(int options, MDA_PTR surf, int* needs_bound,
                                      double* extents, double* origin, double* gen_extent,
                                      double* x_axis, double* y_axis, double* z_axis);
// Bounds the surface to the boxes (min x y z, max x y z in its frame).
KXX_CODE gdx__SurfaceBound(int options, MDA_PTR surf, const double* origin, double gen_extent,
                           int num_boxes, const double* boxes, int* changed);
// Bounds the base surface of cbs when it is unbounded. Status: 0 nothing to bound, 1 left
// unbounded (the natural boundary is the outer one), 2 bounded in place, 3 bounded with its
// parameterisation moved (the parameter curves on it were deleted).
KXX_CODE gdx_CBSBoundSurf(int options, MDA_PTR cbs, int* status);

// ---- Facet tessellation of a curve-bounded surface in its normalised parameter square -------
// The smallest steps in u and in v, over the parameter box min..max (u, v each), that still move
// the surface point by the model's point tolerance.
KXX_CODE gdx__FindCBSParmEps(int options, MDA_PTR surf, const double* min, const double* max,
                             double* u_eps, double* v_eps);
// The crossings of the segment (u0, v0, u1, v1) with closed loops (sizes[i] points each, the last
// repeating the first, one after another in points): records {t along the segment, flag} with
// flag -1 for a plain crossing, 1 or 0 where the segment meets a vertex or runs along an edge; with
// several loops a loop index per record. The arrays are grown with realloc and handed back, also
// on failure; every call starts with no records.
KXX_CODE gdx__Get2DLoopInter(const double* segment, int num_loops, const std::int32_t* sizes,
                             const double* points, std::int32_t* capacity, std::int32_t* count,
                             double** records, std::int32_t** loop_index);
// Orders the bound point records (u, v, loop point index) first..last, already sorted by u, that
// lie on the low (high) bound of u: by v, ties following the outer loop of outer_size points
// backwards (forwards), cyclically.
void gdx__OrderLowBounds2D(int count, int first, int last, double eps, int outer_size,
                           double* records);
void gdx__OrderHighBounds2D(int count, int first, int last, double eps, int outer_size,
                            double* records);

// ---- Loop curves in the parameter space of a face's surface ---------------------------------
// The (u, v) point of the parameter curve at t held in the box (u low, u high, v low, v high) and
// the surface point there; GDX_EVAL_NORMALISED: t normalised, (u, v) returned normalised.
KXX_CODE gdx__EvalFaceSurfPnt(int options, MDA_PTR surf, const double* box, MDA_PTR curve,
                              double t, double* uv, double* point);
// Whether the chord P0 P1 of the interval [t0, t1] lies within the workspace's tolerance of the
// surface point at the middle tm (written with Pm, unless accept_all); 1 accepted, 0 to split.
int gdx__FaceSurfSubDivCritMet(int options, MDA_PTR surf, MDA_PTR curve, int accept_all, double t0,
                               double t1, const double* box, const double* P0, const double* P1,
                               double* tm, double* Pm);
// Adds the start points of [t0, t1] split in halves until each meets the criterion; t0 and P0
// advance to t1 and P1, which the routine does not add.
KXX_CODE gdx__SubDivFaceSurf(int options, MDA_PTR surf, MDA_PTR curve, int accept_all, double* t0,
                             double t1, const double* box, double* P0, const double* P1);
// The loop points on the low (high) bound of u written as the first (last) line of the facet
// tessellation: records first..last of the bound order, each naming a point of the loops' (u, v)
// and model-space arrays; runs of the bound become polylines, each closed by a segment end.
void gdx__AddLowBoundPoints(int count, int first, int last, double eps, int outer_size,
                            const double* records, const double* uv, const double* xyz);
void gdx__AddHighBoundPoints(int count, int first, int last, double eps, int outer_size,
                             const double* records, const double* uv, const double* xyz);

// Joins the line of constant u just written (the new line: segments new_seg.. of the workspace,
// from point new_first) to the line before it (segments prev_seg..new_seg - 1, from prev_first)
// by facet edges, each from a point of the previous line to one of the new line, in strips
// closed as polygons; the lines' points run in v. The flags are a start and an end word per
// piece of each line (null: every piece bounded at both ends); a piece without either is passed
// over. A new-line segment end stored negated marks its piece and is made positive. Each line
// flag allows one join over the other line's next piece. On return the four values describe the
// next call, whose previous line is this new line.
KXX_CODE gdx__BuildApproxPolyEdges(std::int32_t* prev_first, std::int32_t* new_first,
                                   std::int32_t* prev_seg, std::int32_t* new_seg, double eps,
                                   const std::int32_t* prev_flags, const std::int32_t* new_flags,
                                   int prev_line_flag, int new_line_flag);

// ---- Loops projected into the parameter space of a closed surface ---------------------------
// Moves the parameter points of one boundary curve (workspace entries first..num_of_pnts - 1) that
// lie within the tolerance of their least-squares line onto it, seam values kept; a point moved
// further than the parameter point tolerance gets its model point again from the surface.
KXX_CODE gdx__ApproxCheckColinParmVals(int options, MDA_PTR surf, int u_closed, int v_closed,
                                       int first, double tol);
// Whether the step from the previous parameter point of a loop to the current one (the entry at
// `current`, written but not yet counted) crosses the seam, in u and in v.
KXX_CODE gdx__ApproxCheckBndrySeamCross(int options, int u_closed, int v_closed, int first,
                                        int current, std::int32_t* u_cross, std::int32_t* v_cross);
// Puts a seam point of the loop on its neighbour's side, carries an unwrapped run across the
// seam and, where a crossing is confirmed, inserts the far copy of the seam point (count, the
// workspace's num_of_pnts, rises with it) and marks the direction open.
KXX_CODE gdx__ApproxAdjustParmBndry(int options, int u_closed, int v_closed, int u_cross,
                                    int v_cross, int first, std::int32_t* count,
                                    std::int32_t* open_u, std::int32_t* open_v);

// Appends one boundary loop (a locked composite edge curve whose edge curves lie on the closed
// surface) to the current workspace as a closed polyline: the model curves approximated in the
// loop's order and sense, each point projected onto the surface with its normalised (u, v). The
// parameter run stays continuous over the seams (values past a seam go on up to 2, a point is
// inserted where a step crosses a seam or leaves a pole), and a loop that runs round the surface
// starts on the seam with its far copy at 2 and sets open_u or open_v. max_deviation: the largest
// distance between an approximation point and its projection. One segment end is recorded; the
// point type and attribute flag are left as they were, also on failure.
KXX_CODE gdx__ApproxProjSurfLoopCurve(int options, MDA_PTR surface, const gdx_comp_edge_curve* cec,
                                      std::int32_t* open_u, std::int32_t* open_v,
                                      double* max_deviation);

// ---- Boundary loops tessellated on their surfaces -------------------------------------------
// Composite edge curves reach these through gdx_ApproxCurve. Points are appended to the current
// workspace with their (u, v) normalised over the surface's bounds.
//
// A loop on a surface closed in u or v, by its parameter curves (or projected where the model
// curves are preferred or a parameter curve is missing). Across a seam its values run on past 1
// (up to 2); u_seam, v_seam: the finished loop runs across that seam. deviation: the largest
// distance of a projected point from its model curve point (0 by the parameter curves).
KXX_CODE gdx__ApproxSurfCompEdgeCurve(int options, const gdx_comp_edge_curve* cec,
                                      std::int32_t* u_seam, std::int32_t* v_seam,
                                      double* deviation);
// The parameter step, taken at the surface's centre in u and in v, whose surface point stays
// within tol of the centre point: the smaller of the two. *eps holds the starting step on entry
// (normalised); GDX_EVAL_NORMALISED (1) gives the result in the surface's own units.
KXX_CODE gdx__FindSurfaceApproxParmEps(int options, MDA_PTR surf, double tol, double* eps);
// The two stages that settle the seams of a closed loop (workspace entries first..num_of_pnts-1):
// the seam pass makes a single crossing explicit (the loop rotated to begin there, the seam point
// doubled) and gives the count of crossings; the final form brings flagged loops onto one turn,
// closes unseamed ones and lifts stretches that fall back from 2.
KXX_CODE gdx__CECSeamPass(int first, int u_closed, int v_closed, std::int32_t* u_seam,
                          std::int32_t* v_seam, int* crossings);
// crossings < 0: the seam pass did not run.
KXX_CODE gdx__CECSeamFinalForm(int first, int u_closed, int v_closed, int loop_closed, double eps,
                               std::int32_t* u_seam, std::int32_t* v_seam, int crossings);
// gdx__ApproxOpenSurfCmpEdgCrv: close the loop (its last point on the first).
inline constexpr int GDX_CEC_CLOSE_LOOP = 0x400;
// gdx__ApproxCurve: a composite edge curve goes to the open-surface tessellator whatever its
// surface's closure.
inline constexpr int GDX_CEC_AS_OPEN = 0x800;
// A loop on a surface closed in neither direction, edge curve by edge curve, by the parameter
// curve or projected from the model curve; poles doubled where the loop runs through them.
// deviation: the largest distance moved onto the surface by the last projected edge curve.
KXX_CODE gdx__ApproxOpenSurfCmpEdgCrv(int options, const gdx_comp_edge_curve* cec,
                                      double* deviation);
// One model curve tessellated and projected onto the surface (model: the surface's model); the
// sample grid is made at the first projection that needs it and kept for the loop's next ones.
KXX_CODE gdx__ApproxProjOpenSurfLoopCrv(int options, int model, MDA_PTR surf,
                                        gdx_rect_mesh** grid, MDA_PTR model_curve,
                                        double* deviation);
// Points of the surface along the parameter curve from breaks[0] to breaks[count - 1]
// (GDX_EVAL_NORMALISED: breaks normalised over the curve), one run of one segment end.
KXX_CODE gdx__SubDivOpenSurfLoopCurve(int options, MDA_PTR surf, MDA_PTR curve,
                                      const double* breaks, int count);
// Points of the surface along a loop of count normalised (u, v) points (values past a seam carried
// on up to 2) taken from pieces: piece_ends[i] loop points up to the end of piece i, whose curve is
// piece_curves[i]; piece_parms: each point's normalised parameter on its piece. A seam point is
// inserted where the loop meets the seam; u_seam, v_seam: the loop runs across that seam. Values of
// loop_uv may be folded back by 1 in place.
KXX_CODE gdx__SubDivSurfLoopCurve(int options, MDA_PTR surf, double* loop_uv,
                                  const std::int32_t* piece_ends, const MDA_PTR* piece_curves,
                                  const double* piece_parms, int count, std::int32_t* u_seam,
                                  std::int32_t* v_seam);

// ---- Parameter loops closed over poles and seams --------------------------------------------
// Loop arrays: (u, v) and model points of all loops one after another (grown here with realloc
// and handed back, also on failure), the loops' sizes and the total count.
//
// Fills the stretch from point `index` of loop `loop` to the next with the interior points of the
// iso-parameter line joining them on the surface (along v at fixed u when u_flag is set).
KXX_CODE gdx__ApproxAddedIsoParmLine(int options, MDA_PTR surf, int u_flag, int v_flag, int index,
                                     int loop, std::int32_t* total, std::int32_t* sizes,
                                     double** xyz, double** uv);
// Closes a loop whose ends lie a period apart in u (u_flag) or v over the degenerate bound: two
// points on the pole line and the iso-parameter line that leads to it.
KXX_CODE gdx__AddApproxDegenParmBndry(int options, MDA_PTR surf, int u_flag, int v_flag, int loop,
                                      int num_loops, std::int32_t* total, std::int32_t* sizes,
                                      double** xyz, double** uv);

// ---- Loop sets without an outer loop --------------------------------------------------------
// Completes a loop set (counts, model and parameter points of all loops one after another; heap
// arrays handed back, also on failure) that has no outer loop of positive area with the natural
// boundary of the surface, pole edges divided as the widest line of the surface. On a surface
// closed in one direction or in both, loops that reach a seam are stitched across it into one
// outer loop.
KXX_CODE gdx__AddApproxAllParmBndry(int options, MDA_PTR surf, std::int32_t* num_loops,
                                    std::int32_t* outer, std::int32_t* num_points,
                                    std::int32_t** counts, double** pnts, double** parm_pnts);
// The part of the parameter line at 0 or 1 (side 0 or 1) of parameter d that the run of loop
// points through point k along it leaves free: low[side], high[side] in the other parameter.
KXX_CODE gdx__ApproxFindTangentParms(int options, const double* loop_parm_pnts, int n, int k,
                                     int d, double* low, double* high);

// ---- Curve-bounded surfaces tessellated -----------------------------------------------------
// A locked curve-bounded surface appended to the current workspace as a curve mesh or, with the
// settings' facets switch at 1, as facets; the entity is left as it is (the work is done on a
// copy and its pieces, deleted again). deviation: the largest distance of a projected bound
// point from the surface.
KXX_CODE gdx__ApproxCBS(int options, const gdx_curve_bounded_surf* cbs, double* deviation);
// Iso-parameter lines clipped to the bounds, then the bound loops, as polylines.
KXX_CODE gdx__ApproxCBSAsMesh(int options, const gdx_curve_bounded_surf* cbs, double* deviation);
// Columns of constant u between the bound points, joined into facet strips.
KXX_CODE gdx__ApproxCBSAsFacets(int options, const gdx_curve_bounded_surf* cbs,
                                double* deviation);
// The bounds as closed loops of normalised (u, v) points with their model points (heap arrays
// handed to the caller on success, who frees them): counts per loop, the open loop (-1 none, or
// after the outer-loop check the loop of positive area), the seams it is open across, the box
// of all parameter points and the largest deviation reported by the bound tessellation.
KXX_CODE gdx__ApproxCBSAsParmLoops(int options, const gdx_curve_bounded_surf* cbs,
                                   std::int32_t* num_loops, std::int32_t** counts, double** uv,
                                   double** xyz, std::int32_t* num_points, std::int32_t* open_loop,
                                   std::int32_t* u_open, std::int32_t* v_open, double* min,
                                   double* max, double* range, double* deviation);
// Moves the n points of the current workspace (one bound) into the loop arrays, which have room
// for them: a bound that stays in one period as a loop of its own; one that runs across the u or
// v seam (u_seam, v_seam) rotated to start at the seam and added to the open loop.
KXX_CODE gdx__ApproxCheckOpenParmLoop(int options, int u_seam, int v_seam, int n,
                                      std::int32_t* total, std::int32_t* counts, double* xyz,
                                      double* uv, std::int32_t* num_loops,
                                      std::int32_t* open_loop, std::int32_t* u_open,
                                      std::int32_t* v_open);
// Closes the open loop: its first point repeated after its last, joined by the iso-parameter
// line between them.
KXX_CODE gdx__ApproxCheckParmLoopClosed(int options, MDA_PTR surf, int u_open, int v_open,
                                        int open_loop, int num_loops, std::int32_t* total,
                                        std::int32_t* counts, double** xyz, double** uv);
// With no loop open, the first loop of positive area becomes the open loop; with none, the
// natural boundary of the surface is added as the outer loop (a single loop that is not
// clockwise is left alone).
KXX_CODE gdx__ApproxCheckAllDegnParmBnd(int options, MDA_PTR surf, std::int32_t* u_open,
                                        std::int32_t* v_open, std::int32_t* open_loop,
                                        std::int32_t* num_loops, std::int32_t* total,
                                        std::int32_t** counts, double** xyz, double** uv);

// ---- Boundary upkeep: gaps between loop curves, degenerate edge curves ----------------------
// The parameter distance of the (u, v, 0) points p and q on a surface of the given bounds (u low,
// u high, v low, v high), closure (u, v) and pole flags: across the seam of a closed direction,
// and never more than the farther point lies from a pole line.
KXX_CODE gdx__PointsGetParmGap(int options, const double* p, const double* q,
                               const double* bounds, const int* closure, int poles, double* gap);
// The largest parameter gap between consecutive parameter curves of the loops of cbs whose
// surface points meet within model_tol; status 2 when some wider joint's surface points lie
// model_tol or more apart, else 1. point_tol is not read.
KXX_CODE gdx__CBSGetCECParmGap(int options, MDA_PTR cbs, double point_tol, double model_tol,
                               double* gap, int* status);
// gdx_ECIsDegenerate: the model curve alone decides.
inline constexpr int GDX_EC_MODEL_ONLY = 1;
// Whether the edge curve is a point: its model curve within MODEL_SPACE_PNT_TOL and, unless
// GDX_EC_MODEL_ONLY, none of its parameter curves longer than PARM_SPACE_PNT_TOL.
KXX_CODE gdx_ECIsDegenerate(int options, MDA_PTR edge_curve, int* degenerate);
// Takes every degenerate edge curve (gdx_ECIsDegenerate with the options) out of the loops of cbs
// and deletes it. status is set to 0.
KXX_CODE gdx_CBSRemoveDegenECs(int options, MDA_PTR cbs, int* status);
// gdx_DeleteEntityFromParents and gdx_ECRemoveFromCECs: delete the entity once detached;
// detach only.
inline constexpr int GDX_DETACH_DELETE = 1;
inline constexpr int GDX_DETACH_ONLY = 2;
// Takes every use of the edge curve out of the composite edge curves that hold it; with
// GDX_DETACH_DELETE it is then detached from its other parents and deleted.
KXX_CODE gdx_ECRemoveFromCECs(int options, MDA_PTR edge_curve);
// Clears every reference the entity's parents hold to it; with GDX_DETACH_DELETE deletes it.
// Options need one of the two bits (INVALID_OPTION).
KXX_CODE gdx_DeleteEntityFromParents(int options, MDA_PTR entity);

// ---- Edge curves cut where their composite parameter curve is cut ---------------------------
// One new edge curve (entered, with the old one's original db_ptr) per member of the first
// composite parameter curve of the edge curve whose model piece is not a point: the model curve's
// matching piece, the member on that face, the matching pieces of the other faces' simple
// parameter curves; other composite parameter curves are deleted from both. The array is the
// caller's to free (count 0: none); surface: the split face's surface. The old edge curve stays.
KXX_CODE gdx__ECSplitCCParmCurves(int options, MDA_PTR edge_curve, int* count,
                                  MDA_PTR** new_edge_curves, MDA_PTR* surface);
// The model-curve intervals under the parameter curve's intervals parameters[i - 1..i], i = 1..n
// (n + 1 values from malloc, the caller frees them); on a closed model curve an end at the
// curve's seam goes to the side the interval's middle lies on.
KXX_CODE gdx__ECGetModelSplitsFromParm(int options, MDA_PTR parm, MDA_PTR model_curve,
                                       MDA_PTR surface, int n, const double* parameters,
                                       double** splits);
// The parameter-curve intervals over the model curve's intervals, the same way round.
KXX_CODE gdx__ECGetParmSplitsFromModel(int options, MDA_PTR model_curve, MDA_PTR parm,
                                       MDA_PTR surface, int n, const double* parameters,
                                       double** splits);
// gdx__CECAddEC: the entry at index is replaced (its edge curve deleted unless held elsewhere).
inline constexpr int GDX_CEC_REPLACE = 1;
// Puts the edge curve with the sense at index of the composite edge curve: in place of the entry
// there with GDX_CEC_REPLACE, else inserted before it. An index outside the entries: BADDATA.
KXX_CODE gdx__CECAddEC(int options, MDA_PTR cec, MDA_PTR edge_curve, int sense, int index);

// ---- Parameter and model curves of edge curves ----------------------------------------------
// Options: parameter curves: clear mod_pref_flag afterwards; model curves: a seam edge curve
// met before any other curve of its loop is made from its first face.
inline constexpr int GDX_CLEAR_MOD_PREF = 0x100000;
// gdx__ECGenerateModelCurve: make the model curve again where there is one.
inline constexpr int GDX_REGEN_MODEL = 8;
// A straight parameter curve on a seam that a counter-clockwise loop, running the curve forward
// (sense 1) or backward, would traverse the wrong way for that side is moved by one period to the
// other side of the seam; moved 1 when it was.
KXX_CODE gdx__ParmCurveCorrectSeam(int options, MDA_PTR parm, MDA_PTR surface, int sense,
                                   int* moved);
// The parameter curve on surface of an edge curve that has none there, from its model curve
// (GDX_PARM_PLANE_BY_DEGREE passed to the conversion), running the way a use of the sense
// traverses it, seam pieces corrected with seam_sense. status: 0 none (failure or no convergence),
// 1 the face had one, 2 converted, 3 converted with degree one, 4 converted turned round.
KXX_CODE gdx__ECGenerateParmCurve(int options, MDA_PTR surface, int sense, int seam_sense,
                                  double tol, int max_iter, int degree, MDA_PTR edge_curve,
                                  int* generated, int* status);
// The same for every use of a composite edge curve; generated 1 when any curve was made.
KXX_CODE gdx__CECGenerateParmCurves(int options, MDA_PTR surface, double tol, int max_iter,
                                    int degree, MDA_PTR cec, int* generated);
// The model curve of an edge curve used with the sense, from its parameter curve on surface (or
// its first face); has_prev and prev carry the end of the last parameter curve used in the
// loops, which picks the side of a seam edge curve.
KXX_CODE gdx__ECGenerateModelCurve(int options, MDA_PTR surface, int sense, double tol,
                                   int max_iter, int degree, int* has_prev, double* prev,
                                   MDA_PTR edge_curve);
// Model curves for every edge curve of every bound of cbs that lacks one (GDX_REGEN_MODEL: all).
KXX_CODE gdx_CBSGenerateModelCurves(int options, double tol, int max_iter, int degree,
                                    MDA_PTR cbs);

// ---- Boundary loops put in order and closed in the parameter rectangle ----------------------
// The loops of cbs (which is left as it is) closed inside the rectangle of its surface with the
// tolerance, as new curve-bounded surfaces, one per outer loop (an array of count, malloc'd for
// the caller); none when nothing needed closing or when the surface's own bound is the outer one.
KXX_CODE gdx__CBSCloseParmLoops(int options, MDA_PTR cbs, double tol, MDA_PTR** surfaces,
                                std::int32_t* count);
// gdx__CBSImproveCECCont: replace the surface only when every loop closes; only report.
inline constexpr int GDX_CONT_IF_ALL_CLOSED = 1;
inline constexpr int GDX_CONT_REPORT_ONLY = 2;
// Puts the cells of every loop of *cbs (parameter curves when parm_flag, else model curves) in
// one chain where they allow it; all_closed 1 when every loop closes. The surface is then
// replaced by one with the ordered loops and the same flags: its parents refer to the new one,
// the old one is deleted and *cbs names the new one.
KXX_CODE gdx__CBSImproveCECCont(int options, MDA_PTR* cbs, int parm_flag, int* all_closed);
KXX_CODE gdx_CBSImproveParmCECCont(int options, MDA_PTR* cbs, int* all_closed);

// ---- Preparing a curve-bounded surface for tessellation -------------------------------------
// Generates the missing parameter curves of every edge curve of every bound on the base surface
// (tolerance and the two counts handed to the generation), then splits composite ones.
KXX_CODE gdx_CBSGenerateParmCurves(int options, double tol, int max_iter, int degree, MDA_PTR cbs);
// Replaces every edge curve whose parameter curve is composite by one edge curve per member, in
// the order the bound travels. A cbs of 0 does nothing.
KXX_CODE gdx_CBSSplitCCParmCurves(int options, MDA_PTR cbs);
// gdx__CBSImproveCECCont on the model curves (MODEL_SPACE_PNT_TOL).
KXX_CODE gdx_CBSImproveModelCECCont(int options, MDA_PTR* cbs, int* all_closed);
// A cbs whose natural boundary is its outer one gets that boundary as explicit edge curves, first
// among its bounds; the handle designates the new surface. Otherwise nothing changes.
KXX_CODE gdx_CBSRemoveImplicit(int options, MDA_PTR cbs);

// ---- Seam crossings ---------------------------------------------------------------------------
// gdx_CBSRemoveSeamCrossing: either bit skips turning the surface away from its seam.
inline constexpr int GDX_SEAM_NO_ROTATE = 0x80;
inline constexpr int GDX_SEAM_NO_ROTATE2 = 0x08;
// Turns a full surface of revolution about its axis so that its seam lies in an angular gap that
// no bound touches; its parameter curves are then deleted. status: 0 turned, 1 less than a full
// turn, 2 natural outer boundary or already free, 3 no free angle, 4 not a usable surface of
// revolution. flag and count: as the angle search gives them (count -1 unless it ran).
KXX_CODE gdx_CBSRotateSurfFromSeam(int options, MDA_PTR cbs, int* status, int* flag, int* count);
// Makes the bounds of cbs usable in parameter space across the seam of a closed base surface.
// status: 1 turned away from the seam, usable as it is; 2 the loops closed into new curve-bounded
// surfaces (array of count, malloc'd, the caller owns them and the array); 4 nothing done.
KXX_CODE gdx_CBSRemoveSeamCrossing(int options, MDA_PTR cbs, double tol, int max_iter, int degree,
                                   int* status, MDA_PTR** new_cbs, std::int32_t* new_count);
