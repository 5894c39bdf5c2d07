#pragma once
// Stable interface: curve tools of the GDX model: sub-curves of every kind, reversal in place,
// conversion between NURBS curves and parametric splines.
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_kernel.h"

// ---- Sub-curves between t0 and t1 (option 0x1: entered, out the db_ptr; else in memory) -------
// tol: end points within it make a NURBS or polyline piece closed.
KXX_CODE gdx_ExtractSubCurveFromCurve(int options, MDA_PTR curve, int model, double t0, double t1,
                                      double tol, GDX_OUT* out);
KXX_CODE gdx__ExtractSubCurveFromCurve(int options, const void* curve, int model, double t0,
                                       double t1, double tol, GDX_OUT* out);
KXX_CODE gdx__ExtractPolylineSubCurve(int options, const gdx_polyline* polyline, int model,
                                      double t0, double t1, double tol, GDX_OUT* out);

// ---- Reversal in place: the curve keeps its shape and entity and runs the other way ------------
KXX_CODE gdx_ReverseCurve(int options, MDA_PTR curve);

// ---- NURBS curves and parametric splines ------------------------------------------------------
// Exact for non-rational curves (the weights are not used); tol closes a piece cut to the bounds.
KXX_CODE gdx__NurbCurveToParmSpl(int options, int model, const gdx_nurb_curve* curve, double tol,
                                 GDX_OUT* out);
KXX_CODE gdx_NurbCurveToParmSpl(int options, int model, MDA_PTR curve, double tol, GDX_OUT* out);
// Any NURBS curve as a spline: exact when polynomial (option 0x200: and of at most the degree),
// else through a polynomial approximation of the degree within tol.
KXX_CODE gdx_ApproxNurbCurveAsParmSpl(int options, MDA_PTR curve, int model, int degree,
                                      double tol, int iterations, GDX_OUT* out);
enum : int { GDX_SPL_MAX_DEGREE = 0x200 };

// ---- Least-squares approximation by NURBS curves -----------------------------------------------
// Option of gdx__ApproxNurbCurveWithNurb: rational curves kept exact (copied or elevated; NORAT for
// a lower degree) instead of fitted.
enum : int { GDX_APPROX_KEEP_RATIONAL = 0x8 };
// *count even values from t0 to t1 (in: at least 2), the three quarter points instead in a knot
// span that would get fewer than three; out the number made, in an array of the standard allocator.
KXX_CODE gdx__GetParmValuesUtility(int options, const double* knots, int num_knots, double t0,
                                   double t1, double** values, int* count);
// Knots of a clamped curve moved so that each continuity segment's share of the range follows the
// length of its control polygon; changed 1 when they moved.
KXX_CODE gdx__ImproveNurbCurveParameters(int options, gdx_nurb_curve* curve, int* changed);
// A degree-1 curve in memory through the tessellation points of the curve (chord tolerance tol).
KXX_CODE gdx__LinApxCurveWithNurbCurve(int options, int model, const gdx_nurb_curve* curve,
                                       double tol, gdx_nurb_curve** out);

// ---- Intersection and local minimum distance --------------------------------------------------
// Points where two curves come within itol of each other, newest found first: count, parameters
// (two a crossing; option 0x1 normalised) and points (six: on the first curve, on the second), both
// arrays of the standard allocator owned by the caller and written only for a count above 0.
// accuracy scales the working tolerances (approximation 5000 x, projection 2 x).
KXX_CODE gdx_IntersectCurves(int options, MDA_PTR curve_a, MDA_PTR curve_b, double itol,
                             double accuracy, int* count, double** parms, double** points);
// Newton search for a local minimum of the distance between two curves from (ua, ub) within
// ranges (low and high on each curve; option 0x1 normalised): the iteration of convergence, or -1
// (limit reached or below 1), -2 (the distance grew twice in a row), -3 (singular system). The
// outputs hold the best pair found.
int gdx__LocMinDistance2Curves(int options, MDA_PTR curve_a, MDA_PTR curve_b, double ua, double ub,
                               const double* ranges, int limit, double converge, double dist_tol,
                               double* out_a, double* out_b, double* point_a, double* point_b);

// ---- Cubic interpolation with end derivatives --------------------------------------------------
// A C2 cubic NURBS curve through n >= 2 points with first derivatives d0 and dn at its ends,
// entered in the model (option 0x20000: left locked). Parameters: mode > 0 the caller's (*parms);
// else cumulative chord lengths (option 0x1: as they are, otherwise divided by the total), and
// with mode 0 also handed back in a new array of the standard allocator in *parms.
KXX_CODE gdx_CubicSplineCurvWithEndDers(int options, int model, const double* points, int n,
                                        double** parms, int mode, const double* d0,
                                        const double* dn, double tol, MDA_PTR* out);

// ---- Cusps: parameters where a curve should be split (arrays of the standard allocator, owned by
// the caller; none with a count of 0). Option 0x1 of the db_ptr entries: normalised parameters. --
KXX_CODE gdx_LocateCurveCusps(int options, MDA_PTR curve, double tol, double** cusps, int* count);
KXX_CODE gdx_LocateNurbCurveCusps(int options, const gdx_nurb_curve* curve, double tol,
                                  double** cusps, int* count);
KXX_CODE gdx__LocatePolylineCusps(int options, const gdx_polyline* curve, double tol,
                                  double** cusps, int* count);
KXX_CODE gdx__LocateSplineCurveCusps(int options, const gdx_spline_curve* curve, double tol,
                                     double** cusps, int* count);
KXX_CODE gdx__LocateCompositeCurveCusps(int options, const gdx_comp_curve* curve, double tol,
                                        double** cusps, int* count);
// From the chords of a linear approximation: turns sharper than the cosine limit and the ends of
// straight stretches.
KXX_CODE gdx_LocatePLinCurveCusps(int options, MDA_PTR curve, double cosine, double** cusps,
                                  int* count);
// As gdx__LocMinDistance2Curves for two NURBS curves in memory; -2 after three rises in a row.
int gdx__LocMinDistance2NurbCurves(int options, const gdx_nurb_curve* a, const gdx_nurb_curve* b,
                                   double ta, double tb, const double* ranges, int limit,
                                   double converge, double dist_tol, double* out_a, double* out_b,
                                   double* point_a, double* point_b);

// ---- Straight runs and simple segments (ranges: pairs of doubles, standard allocator) ---------
KXX_CODE gdx__FindNurbCurveLinearSegs(int options, const gdx_nurb_curve* curve, double** ranges,
                                      int* count);
KXX_CODE gdx_FindPiecewiseLinSegs(int options, MDA_PTR curve, double** ranges, int* count);
// Segment kinds: 0 curved, 1 piecewise linear, 2 straight, 3 degenerate (shorter than tol).
KXX_CODE gdx_DecompCurveToSimpleSegs(int options, MDA_PTR curve, double tol, double** ranges,
                                     char** kinds, int* count);

// ---- Analytic recognition: lines, circles and conics in sampled curves -------------------------
// tols: point tolerance, fit tolerance. Not recognised is success with the flag or result 0;
// DEGEN_CURVE (not posted) for a curve too small to tell.
// One conic Bezier segment (control points, middle weight) fitted to the stretch [ta, tb].
KXX_CODE gdx__CurveSegmentToBezierConic(int options, MDA_PTR curve, double ta, double tb,
                                        double ptol, double ftol, int* flag, double* cps,
                                        double* weight);
// type 1 parabola (centre + a (t^2 x + 2 t y)), 2 ellipse (a cos t, b sin t), 3 hyperbola
// (a cosh t, b sinh t); the range [p0, p1].
KXX_CODE gdx__ConicParamsFromCurve(int options, MDA_PTR curve, const double* tols, int* flag,
                                   int* type, double* centre, double* x, double* y, double* a,
                                   double* b, double* p0, double* p1);
// centre + r cos f x + r sin f y for f in [0, sweep].
KXX_CODE gdx__CircleParamsFromCurve(int options, MDA_PTR curve, const double* tols, int* flag,
                                    double* centre, double* x, double* y, double* radius,
                                    double* sweep);
// result 0 not recognised, 1 already a line, arc or conic, 2 a new entity in the target model
// (out), carrying the curve's original db_ptr.
KXX_CODE gdx_CurveToAnalytic(int options, int model, MDA_PTR curve, const double* tols, int* result,
                             MDA_PTR* out);

// ---- Offset curves in NURBS form (option 0x1: entered) -----------------------------------------
// Lines are translated, circular arcs scaled about their centre, any other base approximated
// within tol by at most `iterations` refinement passes (NOCONVERGE beyond).
KXX_CODE gdx__OffsetToNurbCurve(int options, const gdx_nurb_curve* base, int model,
                                const double* normal, double distance, double tol, int iterations,
                                GDX_OUT* out);
KXX_CODE gdx__ConvertOffsetToNurbCurve(int options, const gdx_offset_curve* offset, int model,
                                       double tol, int iterations, GDX_OUT* out);

// ---- Trim curves as curves of their base's kind (arguments of gdx__ConvertTrimCurveToCurve) -----
KXX_CODE gdx__ConvertTrimPolyToPolyline(int options, MDA_PTR base, double t0, double t1, int sense,
                                        int model, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimSplToSplineCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                        int model, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimOffToOffsetCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                        int model, GDX_OUT* out);
