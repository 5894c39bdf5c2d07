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
// One answer per edge in the order of the pole bits; returns 1 when any answer is 1.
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
