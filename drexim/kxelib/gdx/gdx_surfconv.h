#pragma once
// Stable interface: surfaces to NURBS. Exact NURBS forms of the analytic and swept kinds, the
// spline forms both ways, knot removal and degree elevation of NURBS surfaces, and the conversion
// of any bounded surface. Options GDX_CONVERT_ENTER: the result is entered in the model and the
// out word holds its db_ptr; without it the out word holds a surface in memory that the caller
// frees with mda_FreeEntity.
#include "kxelib/gdx/gdx_surface.h"

// ---- Knot removal and degree elevation (records in memory, changed in place) --------------------
// Every interior knot of u, then v, removed as often as every control line stays within tol;
// removed answers the copies gone in both directions.
KXX_CODE gdx_RemoveKnotsSurface(int options, gdx_nurb_surf* s, double tol, int* removed);
// Option: elevate u (without it, v).
inline constexpr int GDX_ELEVATE_U = 0x10;
// Raises one degree by one, shape unchanged; MAXDEGEXCEEDED beyond the largest degree.
KXX_CODE gdx_ElevateSurfaceDegree(int options, gdx_nurb_surf* s);
// Moves every control point by the vector.
KXX_CODE gdx__TranslateNurbSurf(const double* vector, gdx_nurb_surf* s);

// ---- Spline surfaces ----------------------------------------------------------------------------
// The part of a NURBS surface inside its bounds as power-basis patches (weights are not read).
KXX_CODE gdx__NurbSurfToParmSpl(int options, int model, const gdx_nurb_surf* s, double tol,
                                GDX_OUT* out);
// A parametric spline surface as a non-rational NURBS surface, superfluous knots removed.
KXX_CODE gdx__ParmSplToNurbSurf(int options, int model, const gdx_spline_surf* s, double tol,
                                GDX_OUT* out);

// ---- Exact forms --------------------------------------------------------------------------------
// The nine homogeneous control points (36 doubles) of a full circle starting at c + r ref,
// turning about axis.
KXX_CODE gdx__CtrlPtsOfFullNurbCircle(const double* c, const double* axis, const double* ref,
                                      double r, double* out);
KXX_CODE gdx__CylinderToNurbSurf(int options, int model, const double* ref, double r,
                                 const double* centre, const double* top, GDX_OUT* out);
KXX_CODE gdx__ConeToNurbSurf(int options, int model, const double* ref, double r_base, double r_top,
                             const double* centre, const double* top, GDX_OUT* out);
KXX_CODE gdx__SphereToNurbSurf(int options, int model, const double* centre, const double* axis,
                               const double* ref, double r, GDX_OUT* out);
KXX_CODE gdx__TorusToNurbSurf(int options, const double* centre, const double* axis,
                              const double* ref, double major, double minor, int model,
                              GDX_OUT* out);
// Option: the generatrix runs in v, the revolution in u.
inline constexpr int GDX_REV_ALONG_U = 0x4000000;
// The revolution of gen (changed during the call, restored) about the axis from a0 to a1.
KXX_CODE gdx__RevSurfToNurbSurf(int options, int model, const double* pnt, const double* vec,
                                const gdx_nurb_curve* gen, double a0, double a1, GDX_OUT* out);
// Option: the curve runs in v, the extrusion in u.
inline constexpr int GDX_TABCYL_CURVE_IN_V = 0x2000000;
// The curve and the curve moved by vec as a degree-1 sweep.
KXX_CODE gdx__TabcylToNurbSurf(int options, int model, const double* vec,
                               const gdx_nurb_curve* curve, GDX_OUT* out);
KXX_CODE gdx__ExtSurfToNurbSurf(int options, int model, const double* vec,
                                const gdx_nurb_curve* curve, GDX_OUT* out);
// Option: points are four corners in grid order (projected onto the plane); without it a box of
// two points, framed by gdx__GetExtentsPlaneBounds.
inline constexpr int GDX_PLANE_CORNERS = 0x2;
KXX_CODE gdx__BoundedPlaneToNurbSurf(int options, int model, const double* coeffs,
                                     const double* points, GDX_OUT* out);
// Four corners, in cyclic order, of a square in the plane a x + b y + c z = d covering the box.
KXX_CODE gdx__GetExtentsPlaneBounds(int options, const double* coeffs, const double* box,
                                    double* corners);
// The surface between two rails (in memory, left unchanged), linear in v.
KXX_CODE gdx__RuledToNurbSurf(int options, int model, const gdx_nurb_curve* first,
                              const gdx_nurb_curve* second, double tol, GDX_OUT* out);
// One degree, range and knot vector for all the curves, their shapes kept.
KXX_CODE gdx__MakeNurbCurvesCompatible(int options, int count, gdx_nurb_curve** curves);

// ---- Any bounded surface ------------------------------------------------------------------------
// A new NURBS surface of the model standing for the surface: exact forms of the analytic, swept
// and spline kinds, NURBS surfaces at the degrees asked, rectangular trims through their piece.
// A direction without end: SURFNOTBOUND; a kind that is no surface: ENTITYNOTSURFACE.
KXX_CODE gdx_ConvertSurfaceToNurbSurf(int options, MDA_PTR surface, int model, double tol,
                                      int u_degree, int v_degree, int passes, GDX_OUT* out);
// Option: an offset surface is fitted at the degrees of its base's NURBS form, not those asked.
inline constexpr int GDX_CONVERT_BASE_DEGREES = 0x40;

// ---- Measures for sampling ----------------------------------------------------------------------
// plane: unit normal and d with n.P = d; flag 0 when the surface is planar, 1 when not.
KXX_CODE gdx__PlaneEqNurbSurf(int options, const gdx_nurb_surf* s, double* plane, int* flag);
// Mean control-polygon lengths of sampled rows (u) and columns (v).
KXX_CODE gdx__RoughSizeNurbSurf(int options, const gdx_nurb_surf* s, double* u_size,
                                double* v_size);
// Mean lengths of nine sampled iso lines each way; -1 for a direction without end.
KXX_CODE gdx__RoughSizeSurface(int options, MDA_PTR surface, double* u_size, double* v_size);

// ---- Forms --------------------------------------------------------------------------------------
// The form code (the type field's table: 0 general ... 9 parametric spline) a NURBS surface
// shows; option 0x400 reports circular forms as revolved (6), 0x200 asks 9 for a non-rational
// surface of no other form.
KXX_CODE gdx__GetNurbSurfForm(int options, MDA_PTR surface, int* form);

// ---- Least-squares fitting ----------------------------------------------------------------------
// A non-rational NURBS surface in memory fitted to nu x nv points (u fastest). parm_mode 1: the
// parameter lists are given; 0: computed and handed out (malloc); -1: computed only. knot_mode
// 1: the knot vectors are given; 0: uniform clamped ones handed out (malloc); else made only.
// BADDATA for orders above 31 or above the counts, or fewer than count + 5 points a direction.
KXX_CODE gdx_LeastSquaresNurbSurf(int options, const double* points, int model, int nu, int nv,
                                  double** u_parms, double** v_parms, int parm_mode,
                                  double** u_knots, double** v_knots, int knot_mode, int ncu,
                                  int ncv, int u_order, int v_order, gdx_nurb_surf** surface);
// Averaged chord-length parameters over [0, 1] of the grid's rows (u) and columns (v);
// DEGEN_PARM (not posted) when the grid has no length.
KXX_CODE gdx__GetNurbSurfParameters(int options, const double* points, int nu, int nv, double* u,
                                    double* v);
// count control points (x, y, z, 1) of the given order and knots fitted to n points at parameters
// t, the ends kept; option 1 builds and factorises the normal equations into *work (malloc, the
// caller frees it), later calls with the same parameters and knots reuse them.
KXX_CODE gdx__LsNurbSurfCtrlPts(int options, const double* points, int n, const double* t,
                                const double* U, int count, int order, double** work, double* ctrl);

// ---- Analytic parameters ------------------------------------------------------------------------
// The sphere a NURBS sphere form stands for; first is its point at the first knots.
KXX_CODE gdx__SphereParametersFromNurb(int options, const gdx_nurb_surf* s, double* radius,
                                       double* centre, double* first);
// The cylinder a NURBS cylinder form stands for: radius, length of the rulings, the axis from the
// point across from the first knots' point to the end; straight answers 1 for rulings along u,
// 2 along v.
KXX_CODE gdx__CylinderParametersFromNurb(int options, const gdx_nurb_surf* s, double* radius,
                                         double* height, double* axis_pnt, double* axis_end,
                                         double* first, int* straight);

// ---- Revolution -----------------------------------------------------------------------------------
// Sampled test of a surface of revolution within tol: revolved 1 with the generatrix (a curve in
// memory the caller frees), u_gen 1 when it runs in u (the circles in v), a point of the axis,
// its unit direction oriented so that the sweep turns positively, and the sweep.
KXX_CODE gdx__RevolveParametersFromNurb(int options, int model, const gdx_nurb_surf* s,
                                        double tol, int* revolved, gdx_nurb_curve** gen,
                                        int* u_gen, double* axis_pnt, double* axis_dir,
                                        double* angle);
// The angle the generating curve turns about the axis (0 below 1e-5); when 0, direction gets
// the unit direction from the axis towards the curve, turned by start_angle.
// CURVE_POINT_ON_REV_AXIS when the curve's points at 0.5 and 0.7 lie on the axis.
KXX_CODE gdx_RevSurfGeneratrixParms(int options, MDA_PTR gen, const double* axis_pnt,
                                    const double* axis_vec, double start_angle, double* sweep,
                                    double* direction);
// Whether a surface of any kind turns about an axis; when revolved is 1: the sweep, a point and
// the direction of the axis, the generatrix kind, 1 when the generatrix lies in one half-plane
// through the axis, and the reference direction.
KXX_CODE gdx_SurfaceGetRevolveParms(int options, MDA_PTR surface, int* revolved, double* angle,
                                    double* axis_pnt, double* axis_vec, int* gen_kind,
                                    int* planar, double* ref_dir);
// Turns the surface in place by angle (radians) about the line through axis_pnt along axis_vec.
KXX_CODE gdx_SurfaceRotate(int options, const double* axis_pnt, const double* axis_vec,
                           double angle, MDA_PTR surface);

// ---- Fitting helpers ------------------------------------------------------------------------------
// The Cartesian control point (u index i, v index j).
void gdx__GetNurbSurfCtrlPoint(const gdx_nurb_surf* s, int i, int j, double* point);
// Reparametrises the patches (runs of knots of at least the degree) of each clamped direction
// in place so that their parameter lengths follow their control-polygon lengths; the shape is
// unchanged. report: 1 u changed, 2 v, 3 both.
KXX_CODE gdx__ImproveNurbSurfParameters(int options, gdx_nurb_surf* s, int* report);
// Whether the control net is one curve swept along a vector: extruded 1 with the generating
// curve (in memory, the caller frees it), direction 1 when it runs in u (the sweep in v),
// the vector, and perpendicular 1 for a planar curve whose plane is square to the vector.
KXX_CODE gdx__ExtrudeParametersFromNurb(int options, int model, const gdx_nurb_surf* s,
                                        int* extruded, gdx_nurb_curve** curve, int* direction,
                                        double* vector, int* perpendicular);
// A bilinear NURBS surface (in memory) through the facet grid of s within the chord tolerance;
// its knots are the facet parameters (fractions of the ranges of s).
KXX_CODE gdx__LinApxSurfWithNurbSurf(int options, int model, const gdx_nurb_surf* s, double tol,
                                     GDX_OUT* out);
// Refines the knot vector (malloc block, nc + p + 1 knots) of one direction of a surface fit
// from an iso-curve of the surface: spans of the fit missing tol get a knot in their middle,
// for at most `passes` passes (then NOCONVERGE, not posted). list, count, knots and nc may be
// replaced; the caller frees the blocks the arguments hold on return.
KXX_CODE gdx__NurbSurfApproxUtility(int options, int model, const gdx_nurb_curve* curve,
                                    double** list, int* count, double** knots, int p, int* nc,
                                    double tol, int passes);
// Samples and control points a non-rational fit of a circular arc of the degree (2 to 4) and
// angle needs for the tolerance relative to its radius; BADDATA (not posted) out of range.
KXX_CODE gdx__NonRatCircleApproxUtil(int options, int degree, double angle, double rel_tol,
                                     int* samples, int* ctrl_pts);
// The revolution of curve about the axis by angle with non-rational circles of the degree
// within tol (GDX_REV_ALONG_U: circles in u); BADDATA (not posted) for a degree outside 2 to 4,
// an angle outside (0, 2pi] or a curve on the axis.
KXX_CODE gdx__NonRatApproxNurbRevSurf(int options, int model, const double* axis_pnt,
                                      const double* axis_dir, const gdx_nurb_curve* curve,
                                      double angle, int degree, double tol, GDX_OUT* out);
// Sample parameters and knots (malloc blocks, replaced) of one direction (GDX_ISO_U_FIXED: v)
// with which a least-squares curve of the degree keeps the offset by distance of the iso-line
// at iso within tol; NOCONVERGE (posted, counts unchanged) after `passes` passes.
KXX_CODE gdx__OffsetNurbSurfUtility(int options, const gdx_nurb_surf* s, double iso,
                                    double distance, double** list, int* count, double** knots,
                                    int degree, int* nc, double tol, int passes, int poles);
// The NURBS form of the offset of a NURBS base (in memory) by the signed distance along its unit
// normal Su x Sv: exact for the plane, cylinder and sphere forms and for extruded and revolved
// forms whose curve lies square to the sweep, else fitted within tol (at most `passes` fits,
// then NOCONVERGE, not posted) at the degrees asked.
KXX_CODE gdx__OffsetToNurbSurf(int options, int model, const gdx_nurb_surf* base, double d,
                               double tol, int passes, int u_degree, int v_degree, GDX_OUT* out);
