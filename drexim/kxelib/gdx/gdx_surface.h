#pragma once
// Stable interface: the surface kernel's evaluation and queries. Points and partial derivatives of
// every surface kind through one dispatch, parameter rectangles, closure, degree and poles.
//
// Surface derivative array: 31 x 31 entries of three doubles, row by row; row j, column i holds
// d^(i+j) S / du^i dv^j. A request for order nd writes every entry with i + j <= nd, so it needs
// 31 nd + 1 entries; with nd = 0 a plain point suffices.
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"

inline constexpr int kGdxSurfDerivRow = 31;
// Entry (row j: order in v, column i: order in u) of a surface derivative array.
inline double* gdx_SurfDeriv(double* derivs, int i, int j) {
    return derivs + 3 * (j * kGdxSurfDerivRow + i);
}
inline const double* gdx_SurfDeriv(const double* derivs, int i, int j) {
    return derivs + 3 * (j * kGdxSurfDerivRow + i);
}
// The ends of a direction without bounds.
inline constexpr double kGdxUnbounded = 1.7976931348623157e308;

// ---- Evaluation dispatch -------------------------------------------------------------------
KXX_CODE gdx_EvalSurfacePnt(int options, MDA_PTR surface, double u, double v, double* point);
KXX_CODE gdx__EvalSurfacePnt(int options, const void* surface, double u, double v, double* point);
KXX_CODE gdx_EvalSurfaceDerivs(int options, MDA_PTR surface, double u, double v, int nd,
                               double* derivs);
KXX_CODE gdx__EvalSurfaceDerivs(int options, const void* surface, double u, double v, int nd,
                                double* derivs);

// ---- Analytic surfaces (orders above 3 are zero vectors; the plane writes every order) ---------
KXX_CODE gdx_EvalPlaneDerivs(int options, const gdx_plane* s, int nd, double u, double v, double* d);
KXX_CODE gdx_EvalPlanePnt(int options, const gdx_plane* s, double u, double v, double* point);
KXX_CODE gdx_EvalCylinderDerivs(int options, const gdx_cylinder* s, int nd, double u, double v,
                                double* d);
KXX_CODE gdx_EvalCylinderPnt(int options, const gdx_cylinder* s, double u, double v, double* point);
KXX_CODE gdx_EvalConeDerivs(int options, const gdx_cone* s, int nd, double u, double v, double* d);
KXX_CODE gdx_EvalConePnt(int options, const gdx_cone* s, double u, double v, double* point);
KXX_CODE gdx_EvalSphereDerivs(int options, const gdx_sphere* s, int nd, double u, double v,
                              double* d);
KXX_CODE gdx_EvalSpherePnt(int options, const gdx_sphere* s, double u, double v, double* point);
KXX_CODE gdx_EvalTorusDerivs(int options, const gdx_torus* s, int nd, double u, double v, double* d);
KXX_CODE gdx_EvalTorusPnt(int options, const gdx_torus* s, double u, double v, double* point);

// ---- NURBS surfaces ----------------------------------------------------------------------------
KXX_CODE gdx_EvalNurbSurfDerivs(int options, const gdx_nurb_surf* s, int nu, int nv, double u,
                                double v, double* d);
KXX_CODE gdx_EvalNurbSurfPnt(int options, const gdx_nurb_surf* s, double u, double v, double* point);
// Unchecked cores: parameters inside the knot ranges, n at most 30.
KXX_CODE gdx__EvalNurbSurfDerivs(int options, const gdx_nurb_surf* s, int n, double u, double v,
                                 double* d);
KXX_CODE gdx__EvalNurbSurfPnt(int options, const gdx_nurb_surf* s, double u, double v,
                              double* point);
// Quotient rule: homogeneous derivatives A and weight derivatives W (31 x 31, same layout) to the
// Cartesian ones; out may be A.
KXX_CODE gdx__NurbSurfRatDerivs(const double* A, const double* W, int n, double* out);

// ---- Parameter rectangle (u0, u1, v0, v1), closure, degree, poles ------------------------------
KXX_CODE gdx_GetSurfPBounds(int options, MDA_PTR surface, double* bounds);
KXX_CODE gdx__GetSurfPBounds(int options, const void* surface, double* bounds);
KXX_CODE gdx_GetSurfaceClosure(int options, MDA_PTR surface, int* u_closed, int* v_closed);
KXX_CODE gdx__GetSurfaceClosure(int options, const void* surface, int* u_closed, int* v_closed);
KXX_CODE gdx__GetSurfaceDegree(int options, const void* surface, int* u_degree, int* v_degree);
// Pole flags: 1 edge v = v0, 2 edge u = u1, 4 edge v = v1, 8 edge u = u0.
KXX_CODE gdx_GetSurfPoles(int options, MDA_PTR surface, int* flags);
KXX_CODE gdx__GetSurfPoles(int options, const void* surface, int* flags);
// One answer per edge in the order of the pole bits; returns 1 when any answer is 1. A record
// whose counts disagree has none.
int gdx__FlagPolesOfNurbSurf(int options, const gdx_nurb_surf* s, int* answers);
// Checks u against [u0, u1], then v against [v0, v1], snapping within PARM_SPACE_PNT_TOL.
KXX_CODE gdx__CheckSurfParmRange(int options, double* u, double* v, double u0, double u1, double v0,
                                 double v1);

// ---- Surfaces swept from curves (orders above 3 are zero vectors) ------------------------------
// Extruded: bounded (v_parm > 0) u normalised over the curve, v in [0, v_parm]; otherwise u the
// curve's own parameter and v unbounded. Ruled: u and v always in [0, 1]. Revolved: u the curve's
// parameter, v the angle (option 0x1: both normalised; derivatives stay in curve parameter and
// radians).
KXX_CODE gdx_EvalExtSurfDerivs(int options, const gdx_ext_surf* s, int nd, double u, double v,
                               double* d);
KXX_CODE gdx_EvalExtSurfPnt(int options, const gdx_ext_surf* s, double u, double v, double* point);
KXX_CODE gdx_EvalRuledSurfDerivs(int options, const gdx_ruled_surf* s, int nd, double u, double v,
                                 double* d);
KXX_CODE gdx_EvalRuledSurfPnt(int options, const gdx_ruled_surf* s, double u, double v,
                              double* point);
KXX_CODE gdx_EvalRevSurfDerivs(int options, const gdx_rev_surf* s, int nd, double u, double v,
                               double* d);
KXX_CODE gdx_EvalRevSurfPnt(int options, const gdx_rev_surf* s, double u, double v, double* point);

// ---- Parametric spline surfaces: power-basis patches over breakpoint grids ----------------------
KXX_CODE gdx_EvalParmSplSurfDerivs(int options, const gdx_spline_surf* s, int nu, int nv, double u,
                                   double v, double* d);
KXX_CODE gdx_EvalParmSplSurfPnt(int options, const gdx_spline_surf* s, double u, double v,
                                double* point);
// One patch [v power][u power] at local offsets (s, t): entries (row l, column k), k <= du <= p,
// l <= dv <= q.
void gdx__EvalParmSplPatchDerivs(double*** patch, int p, int q, int du, int dv, double s, double t,
                                 double* d);

// ---- Offset surfaces: the base's (u, v), at the signed distance along its unit normal ----------
// The point of any base kind but a rectangular trimmed surface; the derivatives (orders up to 2,
// order 3 to nd zero vectors) of any base the dispatch evaluates.
KXX_CODE gdx_EvalOffsetSurfPnt(int options, const gdx_offset_surf* s, double u, double v,
                               double* point);
KXX_CODE gdx_EvalOffsetSurfDerivs(int options, const gdx_offset_surf* s, int nd, double u, double v,
                                  double* d);

// ---- Iso-parametric curves of NURBS surfaces ----------------------------------------------------
// Option: t is a u value and the curve runs in v (without it t is a v value, the curve runs in u).
inline constexpr int GDX_ISO_U_FIXED = 32;
// The exact NURBS curve at the fixed parameter t; GDX_CONVERT_ENTER enters it in the model.
KXX_CODE gdx_ExtractNurbIsoCurve(int options, const gdx_nurb_surf* s, int model, double t,
                                 GDX_OUT* out);

// ---- Knots of NURBS surfaces (records in memory, changed in place) ------------------------------
// Option: insert in u (without it, in v).
inline constexpr int GDX_INSERT_IN_U = 8;
// Inserts u up to r times, up to a multiplicity of the degree (at the upper end of the range
// the copies already there are not counted); multiplicity answers the copies it has afterwards.
// A value outside the direction's knot range: PARMOUTOFRANGE.
KXX_CODE gdx_InsertKnotSurface(int options, gdx_nurb_surf* s, double u, int r, int* multiplicity);
// Makes the ends of both knot vectors agree with the bounds: one span added where a bound lies
// in the span just outside, bound knots raised to p + 1 copies, knots and points beyond cut away.
// BADDATA (not posted) when a bound lies farther out; modified answers whether anything changed.
KXX_CODE gdx_ForceCleanEndKnotsNurbSurf(int options, gdx_nurb_surf* s, int* modified);
// u_closed and v_closed: 1 when the boundary curves at both bounds of the direction (cut to the
// other direction's bounds) agree control point by control point within tol.
KXX_CODE gdx_SetNurbSurfClosedFlags(int options, gdx_nurb_surf* s, double tol);
// Knot groups (within KNOT_TOL) longer than the order lose their surplus copies and the control
// lines at the same places; interior knots of full multiplicity are then joined.
KXX_CODE gdx_RemoveMultKnotsSurface(int options, gdx_nurb_surf* s, int* modified);
// Each run of more than p equal interior knots: the two control lines meeting there are averaged
// into one and one copy of the knot goes.
KXX_CODE gdx_DiscontToContNurbSurf(int options, gdx_nurb_surf* s);

// ---- NURBS surface records: copies, parametrisation, joins, knot removal -----------------------
// Options: the routine works in u (without it, in v).
inline constexpr int GDX_SURF_IN_U = 0x20;
// Options of gdx__ReverseNurbSurf: one direction per call.
inline constexpr int GDX_REVERSE_U = 0x100000;
inline constexpr int GDX_REVERSE_V = 0x200000;
// An independent copy in memory of the model (entity number 0, the source's origin).
KXX_CODE gdx__CopyNurbSurf(int options, int model, const gdx_nurb_surf* s, gdx_nurb_surf** copy);
// Reverses u or v in place: knots and bounds mirrored on the knot range, the net turned round.
// No bit: nothing; both bits, or counts that disagree: BADDATA (not posted).
KXX_CODE gdx__ReverseNurbSurf(int options, gdx_nurb_surf* s);
// Maps the knot ranges [U[p], U[m]] linearly onto [u0, u1] and [v0, v1]; ends land exactly.
// A record whose counts disagree: BADDATA, unchanged.
KXX_CODE gdx_ReparmNurbSurf(int options, gdx_nurb_surf* s, double u0, double u1, double v0,
                            double v1);
// Gives unclamped ends p + 1 copies of the range end in both directions; counts and shape stay.
KXX_CODE gdx__UnclampToClampNurbSurf(int options, int model, gdx_nurb_surf* s);
// Joins g after f across f's upper and g's lower bound (GDX_SURF_IN_U: in u, else in v) into a
// new surface in memory over [0, 1] in that direction; join answers the common boundary's
// parameter. Degrees, clamped ends at the join or the other direction's knots that differ:
// BADDATA (not posted). The closed flags of the result are tested within tol.
KXX_CODE gdx__MergeTwoCompatNurbSurfs(int options, const gdx_nurb_surf* f, const gdx_nurb_surf* g,
                                      double tol, int model, double* join, gdx_nurb_surf** out);
// Removes the knot u up to count times in one direction (GDX_SURF_IN_U: u), each copy only while
// every control line stays within tol / count; removed answers the copies gone.
KXX_CODE gdx_RemoveOneKnotSurface(int options, gdx_nurb_surf* s, double u, int count, double tol,
                                  int* removed);

// ---- Sub-surfaces ---------------------------------------------------------------------------------
// The piece [u0, u1] x [v0, v1] of a NURBS surface (inside its knot ranges) as a new surface in
// memory of the model, exact: the bounds inserted to full multiplicity and the net cut; its
// closed flags tested within tol.
KXX_CODE gdx__ExtractSubNurbSurfUtil(int options, const gdx_nurb_surf* s, double u0, double u1,
                                     double v0, double v1, double tol, int model,
                                     gdx_nurb_surf** result);
// The piece of a NURBS surface by handle, entered in the model; a decreasing range in a closed
// direction runs across the seam and is joined into [0, 1] (reparametrised answers 1; 0 when the
// piece keeps the source's parameters).
KXX_CODE gdx__ExtractSubNurbSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                 double v0, double v1, int* reparametrised, MDA_PTR* result);
// Cylinders and cones, spheres, tori: the piece as a revolved surface (reparametrised always 1)
// of a generatrix in the model: for a cylinder or cone the segment from S(u0, v1) to S(u0, v0),
// for a sphere the meridian arc between the same points, both swept over the forward span from
// u0 to u1; for a torus the tube arc at v0 over the span from u0 to u1, swept over the span from
// v0 to v1 about the reversed axis. A decreasing angular range runs across the seam.
KXX_CODE gdx__ExtractSubConeCylSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                    double v0, double v1, int* reparametrised, MDA_PTR* result);
KXX_CODE gdx__ExtractSubSphereSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                   double v0, double v1, int* reparametrised, MDA_PTR* result);
KXX_CODE gdx__ExtractSubTorusSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, int* reparametrised, MDA_PTR* result);

// ---- Work arrays and point grids --------------------------------------------------------------
// a[i][j] over one block of rows x cols doubles; freed with its pair below.
KXX_CODE gdx__MallocArray2D(int rows, int cols, double*** out);
KXX_CODE gdx__FreeArray2D(double** a);
// a[i][j][k] over one block of planes x rows x cols doubles.
KXX_CODE gdx__MallocArray3D(int planes, int rows, int cols, double**** out);
void gdx__FreeArray3D(double*** a);
// Grid options: parameters normalised over the bounds; points u fastest (point j nu + i) instead
// of v fastest (point i nv + j).
inline constexpr int GDX_GRID_NORMALISED = 0x1;
inline constexpr int GDX_GRID_U_FASTEST = 0x08000000;
// The points of a surface at every pair of the non-decreasing lists u (nu values) and v (nv
// values), nu x nv x 3 doubles. The first and last value of each list are tested against the
// bounds (NURBS) or breakpoints (spline): PARMOUTOFRANGE.
KXX_CODE gdx__GetNurbSurfGridPoints(int options, const gdx_nurb_surf* s, const double* u, int nu,
                                    const double* v, int nv, double* points);
KXX_CODE gdx__GetParmSplSurfGridPoints(int options, const gdx_spline_surf* s, const double* u,
                                       int nu, const double* v, int nv, double* points);

// ---- Projection of points onto surfaces -------------------------------------------------------
// Newton steps on |S(u, v) - P|^2 from a start pair within bounds (u_min, u_max, v_min, v_max);
// option GDX_EVAL_NORMALISED: start and results are fractions of the bounds. Steps leaving an
// open direction stop on its bound, a closed direction wraps. Status: k >= 1 converged in
// iteration k (a step within step_tol in model space, or S - P perpendicular to both tangents
// within the cosine perp_tol, or P on the surface), -1 the limit reached, -2 moving away three
// times in a row, -3 singular (or an evaluation failed). The results always hold the best point.
// Pole flags (those of gdx__GetSurfPoles): at an exact pole edge the step across it is kept alone.
int gdx__ProjectPtSurfaceNewton(int options, const void* surface, int u_closed, int v_closed,
                                const double* bounds, const double* P, double u_start,
                                double v_start, int limit, double step_tol, double perp_tol,
                                int poles, double* u, double* v, double* point);
int gdx__ProjectPntSurfaceNewton(int options, const void* surface, int u_closed, int v_closed,
                                 const double* bounds, const double* P, double u_start,
                                 double v_start, int limit, double step_tol, double perp_tol,
                                 double* u, double* v, double* point);
// Sampling density of a NURBS surface: knot spans inside its bounds each way (at least 1) and
// points per span from the degrees (2 for degree 1, 8 for 2, else twice the degree, at most 10;
// 2 beyond 25 spans; raised to degree + 1 where the first control line folds back).
KXX_CODE gdx__SetNurbSurfaceApproxParams(int options, const gdx_nurb_surf* s, int* u_segs,
                                         int* v_segs, int* u_pts, int* v_pts);
// Sample values over range (u_lo, u_hi, v_lo, v_hi) along the knot spans, points per span each
// (both ends counted); nu and nv: in the capacities, out the counts written.
KXX_CODE gdx__GetNurbSurfGridParms(int options, const gdx_nurb_surf* s, const double* range,
                                   int u_pts, int v_pts, int* nu, int* nv, double* U, double* V);
// The closest point of a NURBS surface to P: Newton from (u_start, v_start) when it lies in the
// bounds, else from the closest sample of a grid over range (mode -1: built and freed here; 0:
// built and handed out in *grid, freed by the caller with gdx__FreeArray3D; 1: *grid of an
// earlier call used again), corrected on poles and seams. Results near a bound are snapped onto
// it. status receives the Newton status.
KXX_CODE gdx__ProjectPtSurfaceGlobal(int options, const gdx_nurb_surf* s, const double* P,
                                     double u_start, double v_start, int mode, int* u_pts,
                                     int* v_pts, double**** grid, const double* range, int limit,
                                     double step_tol, double perp_tol, int poles, double* u,
                                     double* v, double* point, int* status);

// ---- Reversal and sub-surfaces by handle ------------------------------------------------------
// Reverses a surface in place in u (GDX_REVERSE_U) and/or v (GDX_REVERSE_V, after u) by editing
// its own data: the point set stays, the normal turns once per direction. Cylinders, cones,
// spheres and tori: ENTITYNOTSUPPORTED, other kinds BADDATA (neither posted).
KXX_CODE gdx_ReverseSurface(int options, MDA_PTR surface);
// The piece [u0, u1] x [v0, v1] of a surface of any kind as a new surface entered in the model
// (a decreasing range in a closed direction runs across the seam); reparametrised answers 0
// when a point of the piece keeps the source's parameters. tol: a model-space tolerance.
KXX_CODE gdx_ExtractSubSurface(int options, MDA_PTR surface, int model, double u0, double u1,
                               double v0, double v1, double tol, int* reparametrised,
                               MDA_PTR* result);
// The members by kind, with the entry's arguments.
KXX_CODE gdx__ExtractSubPlaneSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, int* reparametrised, MDA_PTR* result);
KXX_CODE gdx__ExtractSubRevSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                double v0, double v1, int* reparametrised, MDA_PTR* result);
KXX_CODE gdx__ExtractSubExtSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                double v0, double v1, int* reparametrised, MDA_PTR* result);
KXX_CODE gdx__ExtractSubRuledSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                  double v0, double v1, double tol, int* reparametrised,
                                  MDA_PTR* result);
KXX_CODE gdx__ExtractSubRTS(int options, MDA_PTR surface, int model, double u0, double u1,
                            double v0, double v1, double tol, int* reparametrised,
                            MDA_PTR* result);
KXX_CODE gdx__ExtractSubOffsetSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                   double v0, double v1, double tol, int* reparametrised,
                                   MDA_PTR* result);
// A parametric spline surface through its NURBS form: the NURBS piece, recognised again.
KXX_CODE gdx__ExtractSubSplineSurf(int options, MDA_PTR surface, int model, double u0, double u1,
                                   double v0, double v1, int* reparametrised, MDA_PTR* result);

// ---- Conversions between surface kinds ----------------------------------------------------------
// A bounded cylinder, cone, sphere or torus as an equal revolved surface in its own model.
// Other kinds: ENTITYNOTSUPPORTED; unbounded cylinders and cones: UNBOUNDEDCYLINDER, UNBOUNDEDCONE.
KXX_CODE gdx_AnalyticToRevSurf(int options, MDA_PTR surface, MDA_PTR* result);
// A copy of the surface in its own model reversed as the options say (GDX_REVERSE_U, _V); the
// analytic kinds are copied as revolved surfaces. Neither bit: nothing is made.
KXX_CODE gdx_SurfaceToReverseSurface(int options, MDA_PTR surface, MDA_PTR* result);
// A rectangular trimmed surface as a plain surface of its base's family over the trim rectangle,
// running the way the trim runs.
KXX_CODE gdx_ConvertRTSToSurface(int options, MDA_PTR surface, int model, double tol,
                                 int* reparametrised, MDA_PTR* result);

// ---- Normals --------------------------------------------------------------------------------------
// The unit normal of any surface kind (GDX_EVAL_NORMALISED: u and v in [0, 1]); where the tangents
// do not span a plane, tangents taken a step towards the farther end of the other direction.
// DEGEN_PARM when even those give none.
KXX_CODE gdx__EvalSurfaceNormal(int options, const void* surface, double u, double v,
                                double* normal);
// Point and unit normal of a NURBS surface. status: 1 regular; 2 (3) u (v) lies on a fold whose
// other side's normal is extra[0..2]; 4 both (extra holds three normals: u from the right, v
// from the right twice); 5 a degenerate point, the normal from second derivatives. extra must
// have room for 9 doubles.
KXX_CODE gdx_EvalNurbSurfNormal(int options, const gdx_nurb_surf* s, double u, double v,
                                double* point, double* normal, double* extra, int* status);
// Points and unit normals at every pair of the non-decreasing lists (surface parameters), stored
// u fastest (j nu + i); (0, 0, 0) where no normal exists.
KXX_CODE gdx__GetNurbSurfGridNormals(int options, const gdx_nurb_surf* s, const double* u, int nu,
                                     const double* v, int nv, double* points, double* normals);
// Brings the window pair of the normal grid from prev_span to span: A holds the Nv-weighted,
// B the Nv'-weighted sums per u control column, 4 coordinates x GDX_MAX_ORDER rows, coordinate
// after coordinate. nv: the v basis values then their derivatives.
KXX_CODE gdx__NurbSurfGridNormalsUtility(int unused, double* const* ctrl_pts, int u_order,
                                         int v_order, int prev_span, int span, int v_span,
                                         const double* nv, double* A, double* B);

// ---- Segments, plane coefficients, unbounded directions --------------------------------------
// Natural pieces of a locked surface in u and v: polynomial spans, quarter turns, the spans of
// generating curves.
KXX_CODE gdx_GetSurfaceNumSegs(int options, const void* surface, int* u_segs, int* v_segs);
// (A, B, C, D) with A x + B y + C z = D on the plane.
KXX_CODE gdx_GetPlaneCoeffs(int options, const gdx_plane* plane, double* coeffs);
// 1 for a direction without end (a negative length on planes, cylinders, cones and extrusions).
KXX_CODE gdx_SurfaceIsInfinite(int options, MDA_PTR surface, int* u_infinite, int* v_infinite);

// ---- Projection of points onto any surface kind ------------------------------------------------
// Options: treat both directions as open; take start values from a grid search, not the caller.
inline constexpr int GDX_SURF_PROJ_OPEN = 0x20;
inline constexpr int GDX_SURF_PROJ_SEARCH = 0x40;
// The point of the surface nearest P and its (u, v) (GDX_EVAL_NORMALISED: fractions of the
// bounds, the starts too), from the closed form where the kind has one, else by Newton from the
// start values and, failing that, from a grid search. NOCONVERGE (not posted): the outputs hold
// the nearest point found.
KXX_CODE gdx_ProjectPointSurface(int options, MDA_PTR surface, const double* P, double u_start,
                                 double v_start, int limit, double* point, double* u, double* v);
// The same with the sample grid kept by the caller: made in the model when *grid holds none and
// a search needs it, passed back for further points on the same surface, freed by the caller
// (mda_FreeEntity).
KXX_CODE gdx_ProjectPointSurfaceGrid(int options, int model, MDA_PTR surface,
                                     gdx_rect_mesh** grid, const double* P, double u_start,
                                     double v_start, int limit, double* point, double* u,
                                     double* v);
// The box (x, y, z minima then maxima) of a curve's linear approximation: the low option bits
// the method (3: n points per segment), GDX_EXTENTS_PARM_CURVES the parameter curves of a
// composite edge curve's first faces; accumulate widens the box given.
inline constexpr int GDX_EXTENTS_PARM_CURVES = 0x80;
KXX_CODE gdx_GetApproxCurveExtents(int options, MDA_PTR curve, double tol, int n, int accumulate,
                                   double* extents);

// ---- Iso-parameter curves of every surface kind ---------------------------------------------------
// The whole curve at the held parameter (GDX_ISO_U_FIXED: u held, the curve runs in v), entered
// in the model with GDX_CONVERT_ENTER: lines and circles of analytic kinds (a point where a
// circle shrinks away), moved copies of generating curves and rails, rulings, a G1 fit within tol
// for offset surfaces; a trimmed surface gives its base's curve cut to the trimmed range (the
// held value in the base's parameters). count is not read.
KXX_CODE gdx_ExtractIsoCurve(int options, MDA_PTR surface, int model, double iso, double tol,
                             int count, GDX_OUT* out);
KXX_CODE gdx__ExtractIsoCurve(int options, const void* surface, int model, double iso, double tol,
                              int count, GDX_OUT* out);
// The piece of the iso-curve at iso between running parameters t0 and t1 (t0 > t1: against the
// surface's direction), always entered in the model: a line or a point where the iso-curve is
// straight, the whole curve where it collapses to a point; a trimmed surface takes its own
// parameters. An unbounded running range: INVALID_PARM_RANGE.
KXX_CODE gdx_ExtractSubIsoCurve(int options, MDA_PTR surface, int model, double iso, double t0,
                                double t1, double tol, int count, MDA_PTR* result);

// ---- NURBS surfaces back to their own kinds ---------------------------------------------------
// A new surface of the kind the NURBS surface's form names (checked, and found from the geometry
// when it does not hold or none is recorded), else a copy of it; GDX_CONVERT_ENTER enters it.
// The model must be a GDX model (INVALIDMODEL); a form code outside 0 to 10: INVALIDENTITYTYPE.
KXX_CODE gdx_ConvertNurbSurfToSurf(int options, MDA_PTR surface, int model, GDX_OUT* out);
// The NURBS surface as a parametric spline surface of the model.
KXX_CODE gdx_NurbSurfToParmSpl(int options, int model, MDA_PTR surface, double tol,
                               GDX_OUT* out);
