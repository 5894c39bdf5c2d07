#pragma once
// Stable interface: model-space curves on surfaces turned into curves of the surfaces' parameter
// space. A parameter curve is a NURBS curve whose control points are (u, v, 0) with the plane
// normal (0, 0, 1); it carries the original db_ptr of the surface it lies on.
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/kxx/kxx.h"

// One run of (u, v) points of a model curve between seam crossings and poles. uv_pnts is the one
// allocated block that also holds crv_parms, fit_parms and model_pnts, when they exist.
struct gdx_parm_run {
    int num_of_pnts;     // 2: a straight piece in parameter space
    double* uv_pnts;     // [num_of_pnts][2]
    double* crv_parms;   // model-curve parameter of each point
    double* fit_parms;   // fit parametrisation of each point, 0 to 1
    double* model_pnts;  // [num_of_pnts][3]: S(u, v) of each point
    gdx_parm_run* next;
};

// A run with room for n points of all four arrays, in one block (free with gdx__FreeParmRun).
// NOMEMORY (posted, fatal) when it cannot be had.
KXX_CODE gdx__NewParmRun(int n, gdx_parm_run** run);
// Points the run's arrays into a block of 7 n doubles (malloc) that the run then owns.
void gdx__SetParmRunBlock(gdx_parm_run* run, int n, double* block);
// Frees the run's block and its node (not the runs after it).
void gdx__FreeParmRun(gdx_parm_run* run);

// Options of the boundary values: the curve arrives at the point (without it, it leaves it);
// the surface is taken as closed in neither direction.
inline constexpr int GDX_PARM_ARRIVING = 0x10;
inline constexpr int GDX_PARM_OPEN = 0x20;
// Options of the conversion: try the plane mapping only for curves of at most the requested
// degree; convert with degree one, without fitting.
inline constexpr int GDX_PARM_PLANE_BY_DEGREE = 0x10;
inline constexpr int GDX_PARM_DEGREE_ONE = 0x100;

// The (u, v) of a curve point on a pole edge or a seam settled from the curve's tangent dir and
// a neighbouring point (ref_u, ref_v): on a pole edge the free parameter where the surface
// leaves the pole along the tangent (the reference's with no tangent), on the seam of a closed
// direction the bound the tangent moves away from (or the reference lies nearer). pole_flags:
// one int per edge v = v_min, u = u_max, v = v_max, u = u_min; filled from the surface when the
// first is negative.
KXX_CODE gdx__GenModelToParmBndyUtility(int options, MDA_PTR surface, double* u, double* v,
                                        const double* dir, double ref_u, double ref_v,
                                        int* pole_flags);
// The free parameter of a pole edge (options: its pole bit 1, 2, 4 or 8, and GDX_PARM_OPEN) at
// which the surface's derivative across the edge points along dir.
KXX_CODE gdx__ParmValueAtSurfacePole(int options, MDA_PTR surface, const double* dir,
                                     double* value);
// The same settling on a NURBS surface the caller holds locked, with the caller's pole bits
// (1 edge v = v_min, 2 u = u_max, 4 v = v_max, 8 u = u_min); the surface's own bounds and closure
// hold (GDX_PARM_OPEN has no effect). model is not used.
KXX_CODE gdx__ModelToParmBndyUtility(int options, int model, gdx_nurb_surf* surface, double* u,
                                     double* v, const double* dir, double ref_u, double ref_v,
                                     int pole_bits);
// The free parameter of pole edge 0 to 3 of a NURBS surface at which the derivative across the
// edge points along dir, found on the net without evaluating the surface; an unclamped surface
// is read through a clamped copy. BADDATA (not posted) for an edge or net it cannot read.
KXX_CODE gdx__ParmValueAtPoleNurbSurf(int options, gdx_nurb_surf* surface, int edge,
                                      const double* dir, double* value);

// The parameter-space vector (du, dv) whose image S_u du + S_v dv comes closest to the model
// vector w at S(u, v). Where one derivative vanishes the other alone answers; SINGULAREQS (not
// posted) where both vanish or they are parallel, out left as it was.
KXX_CODE gdx__ModVecSurfToParmVec(int options, MDA_PTR surface, double u, double v,
                                  const double* w, double* out);
// The same on a NURBS surface in memory.
KXX_CODE gdx__ModVecNurbSurfToParmVec(int options, const gdx_nurb_surf* surface, double u,
                                      double v, const double* w, double* out);

// Tests of two consecutive (u, v, w) points of a chain of parameter pieces, first the end of one
// piece and second the start of the next, for a jump across the seam of a closed direction,
// along a pole edge, or to the upper bound of a split parameter (options 1: u, 2: v). split is
// 1 when the chain is to be cut there, with the points to put in place of second and first;
// both are zeroed first, so their third coordinates stay 0.0.
KXX_CODE gdx__PointsUVCrossSurfSeam(int options, const double* first, const double* second,
                                    MDA_PTR surface, int* split, double* second_out,
                                    double* first_out);
KXX_CODE gdx__PointsUVPoleJump(int options, const double* first, const double* second,
                               MDA_PTR surface, int* split, double* second_out, double* first_out);
KXX_CODE gdx__PointsUVSplitParmJump(int options, const double* first, const double* second,
                                    MDA_PTR surface, int* split, double* second_out,
                                    double* first_out);
inline void gdx__ClearUVJump(int* split, double* second_out, double* first_out) {
    *split = 0;
    for (int k = 0; k < 3; ++k) second_out[k] = first_out[k] = 0.0;
}

// The exact parameter-space image of a curve lying on a plane or on a rectangular trimmed
// plane (GDX_CONVERT_ENTER: entered); dev receives the largest distance of the curve's control
// points from the plane. NOPLANE (not posted) for any other surface.
KXX_CODE gdx__ModCurOnPlaneToParCur(int options, int model, MDA_PTR curve, MDA_PTR surface,
                                    GDX_OUT* out, double* dev);
// The same exact mapping of a NURBS curve onto a flat bilinear NURBS patch whose opposite edges
// are of one length, the control points put on the box of the patch's bounds within
// MODEL_SPACE_PNT_TOL. NOPLANE (not posted) for any other surface; BADDATA for parallel edges.
KXX_CODE gdx__ModNurbCurOnPlaneToParCur(int options, int model, const gdx_nurb_curve* curve,
                                        const gdx_nurb_surf* surface, GDX_OUT* out);
// The exact model-space image of a parameter curve (any curve kind, its x and y being u and v)
// on a bounded plane, a rectangular trim of a plane or a flat bilinear NURBS patch (a NURBS
// curve only); the plane's original db_ptr goes with it. NOPLANE (not posted) for any other
// surface; BADDATA for a box of no width.
KXX_CODE gdx__ParCurToModCurOnPlane(int options, MDA_PTR curve, int model, MDA_PTR surface,
                                    GDX_OUT* out);
// The flat-patch worker of the above, over the patch's knot domain.
KXX_CODE gdx__ParNurbCurToModCurOnPlane(int options, int model, const gdx_nurb_curve* curve,
                                        const gdx_nurb_surf* surface, GDX_OUT* out);

// Re-samples a run whose fit could not be made: a point between every two points, or two in
// every knot span of the last attempt (knots: num_ctrl + degree + 1 values, or null) that holds
// no point; the new points are model-curve points projected onto the surface. The fit parameters
// become normalised chord lengths of the (u, v) points; dev is raised to the distance of every
// new point from the surface.
KXX_CODE gdx__GenModelToParmUtility4(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     gdx_parm_run* run, const double* knots, int degree,
                                     int num_ctrl, gdx_rect_mesh** grid, double* dev);
// Brings a parameter curve inside the surface's parameter rectangle: where the curve follows its
// control polygon out across a side, one knot is inserted and the outside control points are
// clamped onto the side. The end points never move.
KXX_CODE gdx__GenModelToParmUtility5(int options, gdx_nurb_curve* curve, MDA_PTR surface);
// The same for a NURBS surface in memory, its bounds the rectangle; always 0.
// The segment [t0, t1] of a NURBS curve lying on a NURBS surface (both in memory, pole_bits its
// pole edges) as runs of (u, v) points, as gdx__GenModelToParmUtility3 makes them; the segments
// of one curve share the projection grid (grid, made by the first, freed with
// gdx__FreeArray3D), the grid densities nu, nv and density code set by the first, the (u, v)
// where the last one ended (carried_uv) and the largest deviation (max_dev).
KXX_CODE gdx__ModelToParmUtility3(int options, int model, const gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface, double t0, double t1, double tol,
                                  int pole_bits, gdx_parm_run** runs, double* max_dev,
                                  double**** grid, double* carried_uv, int* nu, int* nv,
                                  int* density_code);
KXX_CODE gdx__ModelToParmUtility5(int options, gdx_nurb_curve* curve, const gdx_nurb_surf* surface);
// The segment [t0, t1] of a piecewise-linear NURBS curve lying on a NURBS surface (both in
// memory, pole_mask its pole edges): its vertices projected, as runs of (u, v) points (only
// uv_pnts are meant), cut at poles and seams, a straight run as its two ends. The projection
// state, last_uv and the deviation are shared with gdx__ModelToParmUtility3. BADDATA (not
// posted) for a range off the curve, a jump across one range straight after a jump across the
// other, or more than five runs.
KXX_CODE gdx__ModelToParmUtility1(int options, int model, const gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface, double t_start, double t_end,
                                  gdx_parm_run** runs, double* out_dev, double**** grid,
                                  double* last_uv, int* nu, int* nv, int* aspect, int pole_mask);
// A NURBS curve lying on a NURBS surface (both in the store, passed locked) as NURBS curves of
// the surface's parameter space: a point curve for a curve of no length, the exact image on a
// flat patch, else segment by segment through the two utilities, runs fitted with the degree
// under max_ctrl_pts control points, tiny seam pieces at the ends of a closed curve dropped,
// consecutive segments joined. Options: GDX_CONVERT_ENTER, GDX_PARM_PLANE_BY_DEGREE.
// out_curves (calloc, caller frees) holds out_count results in curve order; dev the largest
// distance met between curve and surface.
KXX_CODE gdx__ModelNurbsCurveToParmSpace(int options, int model, gdx_nurb_surf* surface,
                                         gdx_nurb_curve* curve, double tol, int max_ctrl_pts,
                                         int degree, int pole_mask, GDX_OUT** out_curves,
                                         int* out_count, double* out_dev);

// The re-sampling of a run on a NURBS surface in memory (poles: its pole bits): new points by
// Newton from their neighbours' average, else by a grid search within their (u, v) window;
// deviation is raised to the distance of every new point from the surface.
KXX_CODE gdx__ModelToParmUtility4(int options, const gdx_nurb_curve* curve,
                                  const gdx_nurb_surf* surface, gdx_parm_run* run,
                                  const double* knots, int degree, int ncp, int poles,
                                  double* deviation);

// Span states of the conversion checker, word 0 the capacity of the array in words.
enum : int { GDX_SPAN_DONE = 0, GDX_SPAN_PASSED = 1, GDX_SPAN_TEST = 2 };
// Compares the surface image of a fitted parameter curve with a run's model points span by span:
// n_add 0 when every tested point lies within tol, else a new knot vector (caller frees, free())
// with the midpoints of the failing spans added. span_flags (malloc) may be replaced by a larger
// array.
KXX_CODE gdx__GenModToParmConvChecker(int options, const gdx_nurb_curve* curve, MDA_PTR surface,
                                      const double* uv_pnts, int n, const double* fit_parms,
                                      double tol, const double* model_pnts, int** span_flags,
                                      double** new_knots, int* n_add);
// The same check of a fit against a NURBS surface in memory, by span marks: every span still
// marked for testing when the walk ends is halved, also one that no point reached.
KXX_CODE gdx__ModToParmConvChecker(int options, const gdx_nurb_curve* curve,
                                   const gdx_nurb_surf* surface, const double* uv_points, int n,
                                   const double* parameters, double tolerance,
                                   const double* points, int** span_marks, double** new_knots,
                                   int* added);
// The check of a model-space fit against the model points it was fitted to (points 1 to n - 2),
// bound the largest squared distance accepted; deviation: the largest distance measured.
KXX_CODE gdx__ParmToModConvChecker(int options, const gdx_nurb_curve* curve,
                                   const double* points, const double* parameters, int n,
                                   double bound, int** span_marks, double** new_knots,
                                   double* deviation, int* added);
// The piece [t0, t1] of a parameter curve refitted as a quadratic through its points (a line
// when only two distinct ones remain), its interior control points pulled back into the
// surface's parameter box, parametrised over [t0, t1] and entered in the model.
KXX_CODE gdx__ParmToModelQuadFitUtility(int options, int model, MDA_PTR parm_curve,
                                        MDA_PTR surface, double t0, double t1, MDA_PTR* result);

// Fits a run of at least seven points by least squares with a curve of the degree, refining the
// knots where the checker finds the surface image farther than tol from the run's model points,
// re-sampling the run when no fit can be made. NOCONVERGE_FIT when the check still fails after
// max_iter fits. The run stays the caller's; its arrays may have been replaced.
KXX_CODE gdx__FitParmRun(int flags, int model, MDA_PTR curve, MDA_PTR surface, gdx_parm_run* run,
                         int degree, int max_iter, double tol, gdx_rect_mesh** grid, double* dev,
                         gdx_nurb_curve** result);

// One span [t_start, t_end] of a model curve lying on any surface as a list of runs of (u, v)
// points (caller frees, gdx__FreeParmRuns), cut at poles and seams, each with its curve
// parameters, surface points and chord-length fit parameters; a run of two points is straight
// in (u, v). dev is raised to the largest distance met between curve and surface; grid is the
// projection grid of the conversion; last_uv links consecutive spans (in: the previous span's
// last point, out: this span's).
KXX_CODE gdx__GenModelToParmUtility3(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     double t_start, double t_end, double tol,
                                     gdx_parm_run** runs, double* dev, gdx_rect_mesh** grid,
                                     double* last_uv);
// Frees every run of a list.
void gdx__FreeParmRuns(gdx_parm_run* head);

// One span of a curve lying on any surface, approximated by a polyline within
// MODEL_SPACE_PNT_TOL, as runs of the projected (u, v) points (only uv_pnts are meant), cut at
// poles and seams. dev, grid and last_uv as for the general conversion.
KXX_CODE gdx__GenModelToParmUtility1(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                                     double t_start, double t_end, gdx_parm_run** runs,
                                     double* dev, gdx_rect_mesh** grid, double* last_uv);

// A curve lying on a surface as degree-one parameter curves without fitting: every run a line,
// a polyline or a point, the curves of consecutive segments that meet joined, each brought into
// the parameter rectangle. out_curves (calloc, caller frees) holds out_count results in curve
// order, db_ptrs with GDX_CONVERT_ENTER, else curves in memory; dev the largest distance met
// between curve and surface.
KXX_CODE gdx__MTPGetDegreeOneParm(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                  double tol, int max_iter, int degree, GDX_OUT** out_curves,
                                  int* out_count, double* dev);

// A model-space curve lying on a surface as NURBS curves of the surface's parameter space whose
// images stay within tol of it: curves on planes mapped exactly, every other curve cut into
// simple segments whose runs of (u, v) points become lines, polylines, quadratics through short
// runs or least-squares fits of the degree (at most max_iter fits a run) checked against the
// curve. Options: GDX_CONVERT_ENTER, GDX_PARM_PLANE_BY_DEGREE, GDX_PARM_OPEN,
// GDX_PARM_DEGREE_ONE. out_curves (calloc, caller frees) holds out_count results in curve
// order; dev the largest distance met between curve and surface.
KXX_CODE gdx_ModelCurveToParmSpace(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                   double tol, int max_iter, int degree, GDX_OUT** out_curves,
                                   int* out_count, double* dev);

// ---- Parameter-space curves back to model space ---------------------------------------------
// n samples (n >= 2) of the surface image of the parameter curve over [t0, t1], its (u, v) held
// in the surface's bounds, moved along the curve until every chord lies within `evenness` (a
// fraction) of the mean chord: points (3 n doubles) and, when *parameters is an array, their
// curve parameters. NOCONVERGE (not posted) after max_passes passes still uneven, with that
// pass's samples; BADDATA (not posted) for no pass or fewer than two samples.
KXX_CODE gdx__GenEvenPtsOnParmCurveImage(int options, MDA_PTR parm_curve, double t0, double t1,
                                         MDA_PTR surface, int n, double evenness, int max_passes,
                                         double* points, double** parameters);
// The model-space NURBS curve (in memory) through the surface image of the working parameter
// curve over [t0, t1] within tol: a least-squares fit of the degree to even samples, knots added
// where the fit strays, at most `iterations` fits, then an interpolant reduced within tol.
// MODEL_SPACE_PNT_TOL is lowered while it works and left at mspt0 (its value when the conversion
// began). deviation is raised to the segment's deviation.
KXX_CODE gdx__FitParmSegmentImage(int model, MDA_PTR working, double t0, double t1,
                                  MDA_PTR surface, double tol, int degree, int iterations,
                                  double mspt0, gdx_nurb_curve** result, double* deviation);

// gdx_ParmCurveToModelSpace: a straight segment is taken as an iso-parameter curve only where the
// surface's degree along it is not above the degree; iso-parameter curves become NURBS curves
// and several segments one NURBS curve.
inline constexpr int GDX_PARM_TO_MODEL_ISO_DEGREE = 16;
inline constexpr int GDX_PARM_TO_MODEL_NURBS = 0x1000000;
// The model-space curve of a curve in the surface's parameter space within tol: a point curve for
// a point, the surface's iso-parameter curves along straight pieces of constant u or v, lines over
// pieces of no length, fits of the degree (1 to 30, else BAD_FIT_DEGREE) elsewhere; one curve per
// segment joined into a composite curve (or one NURBS curve). GDX_CONVERT_ENTER enters it.
// deviation: the largest deviation of the fitted segments.
KXX_CODE gdx_ParmCurveToModelSpace(int options, MDA_PTR surface, MDA_PTR parm_curve, double tol,
                                   int max_iterations, int degree, int model, GDX_OUT* result,
                                   double* deviation);
