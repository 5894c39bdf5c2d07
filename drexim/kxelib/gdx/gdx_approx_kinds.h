#pragma once
// Tessellation of surfaces by their kind, iso-parameter lines of every surface kind and offset
// curves: the routines, and the helpers they share.
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"

// ---- Surfaces as curve meshes or facet grids (the surface locked by the caller) ---------------
KXX_CODE gdx__ApproxPlane(int options, const gdx_plane* plane);
KXX_CODE gdx__ApproxPlaneAsFacets(int options, const gdx_plane* plane);
KXX_CODE gdx__ApproxSphere(int options, const gdx_sphere* sphere);
KXX_CODE gdx__ApproxSphereAsFacets(int options, const gdx_sphere* sphere);
KXX_CODE gdx__ApproxRuledSurf(int options, const gdx_ruled_surf* surface);
KXX_CODE gdx__ApproxRuledSurfAsFacets(int options, const gdx_ruled_surf* surface);
KXX_CODE gdx__ApproxRevSurf(int options, const gdx_rev_surf* surface);
KXX_CODE gdx__ApproxRevSurfAsFacets(int options, const gdx_rev_surf* surface);
KXX_CODE gdx__ApproxParmSplSurf(int options, const gdx_spline_surf* surface);
KXX_CODE gdx__ApproxParmSplSurfAsFacets(int options, const gdx_spline_surf* surface);
// A torus as a grid of its own circles, counted by the chord tolerance.
KXX_CODE gdx__ApproxTorusAsFacets(int options, const gdx_torus* surface);
KXX_CODE gdx__ApproxExtSurfAsFacets(int options, const gdx_ext_surf* surface);
KXX_CODE gdx__ApproxExtSurf(int options, const gdx_ext_surf* surface);
// Bounded cones and cylinders (top_parm not below 0) and tori.
KXX_CODE gdx__ApproxCone(int options, const gdx_cone* surface);
KXX_CODE gdx__ApproxConeAsFacets(int options, const gdx_cone* surface);
KXX_CODE gdx__ApproxCylinder(int options, const gdx_cylinder* surface);
KXX_CODE gdx__ApproxCylinderAsFacets(int options, const gdx_cylinder* surface);
KXX_CODE gdx__ApproxTorus(int options, const gdx_torus* surface);
KXX_CODE gdx__ApproxOffsetSurfAsFacets(int options, const gdx_offset_surf* surface);
// Facets of the surface of the handle, by its kind.
KXX_CODE gdx__ApproxSurfAsFacets(int options, MDA_PTR surface);

// ---- Iso-parameter lines: (options, locked surface, selector, value, start, end) -------------
// Selector 0 holds u at value while v runs from start to end, 1 holds v; option 1: the three
// values are fractions of the parameter rectangle.
KXX_CODE gdx__ApproxIsoParmSurf(int options, MDA_PTR surface, int selector, double value,
                                double start, double end);
KXX_CODE gdx__ApproxIsoParmPlane(int options, const gdx_plane* s, int selector, double value,
                                 double start, double end);
KXX_CODE gdx__ApproxIsoParmCylinder(int options, const gdx_cylinder* s, int selector, double value,
                                    double start, double end);
KXX_CODE gdx__ApproxIsoParmCone(int options, const gdx_cone* s, int selector, double value,
                                double start, double end);
KXX_CODE gdx__ApproxIsoParmSphere(int options, const gdx_sphere* s, int selector, double value,
                                  double start, double end);
KXX_CODE gdx__ApproxIsoParmTorus(int options, const gdx_torus* s, int selector, double value,
                                 double start, double end);
KXX_CODE gdx__ApproxIsoParmExtSurf(int options, const gdx_ext_surf* s, int selector, double value,
                                   double start, double end);
KXX_CODE gdx__ApproxIsoParmRevSurf(int options, const gdx_rev_surf* s, int selector, double value,
                                   double start, double end);
KXX_CODE gdx__ApproxIsoParmRuledSurf(int options, const gdx_ruled_surf* s, int selector,
                                     double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmSplSurf(int options, const gdx_spline_surf* s, int selector,
                                   double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmSplSurfPat(int options, int selector, double*** patch, int u_degree,
                                      int v_degree, double value, double start, double end,
                                      double u_origin, double v_origin, const double* u_range,
                                      const double* v_range);
KXX_CODE gdx__ApproxIsoParmOffsetSurf(int options, const gdx_offset_surf* s, int selector,
                                      double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmRTS(int options, const gdx_rect_trim_surf* s, int selector,
                               double value, double start, double end);
// Members of the trimmed surface: the base locked, the rectangle u0, u1, v0, v1, own parameters.
KXX_CODE gdx__ApproxIsoParmTrimPlane(int options, const gdx_plane* s, const double* rect,
                                     int selector, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmTrimCylinder(int options, const gdx_cylinder* s, const double* rect,
                                        int selector, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmTrimCone(int options, const gdx_cone* s, const double* rect,
                                    int selector, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmTrimSphere(int options, const gdx_sphere* s, const double* rect,
                                      int selector, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmTrimTorus(int options, const gdx_torus* s, const double* rect,
                                     int selector, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmTrimExtSurf(int options, const gdx_ext_surf* s, const double* rect,
                                       int selector, double value, double start, double end);

// Chord-midpoint test and subdivision of one line of a polynomial patch (v held: U, u held: V).
bool gdx__SplPatUSubDivCritMet(double*** patch, int u_degree, int v_degree, double v, int flag,
                               double u_from, double u_to, const double* P0, const double* P1,
                               double* mid_parm, double* mid_point);
bool gdx__SplPatVSubDivCritMet(double*** patch, int u_degree, int v_degree, double u, int flag,
                               double v_from, double v_to, const double* P0, const double* P1,
                               double* mid_parm, double* mid_point);
KXX_CODE gdx__USubDivSplPatch(double*** patch, int u_degree, int v_degree, double v, int flag,
                              double* u_from, double u_to, double* P0, const double* P1,
                              double u_origin, double v_origin, const double* u_range,
                              const double* v_range);
KXX_CODE gdx__VSubDivSplPatch(double*** patch, int u_degree, int v_degree, double u, int flag,
                              double* v_from, double v_to, double* P0, const double* P1,
                              double u_origin, double v_origin, const double* u_range,
                              const double* v_range);

// ---- Offset curves: (options, base record, plane normal N, distance d, t0, t1) --------------
KXX_CODE gdx_ApproxOffsetCurve(int options, const gdx_offset_curve* curve);
KXX_CODE gdx__ApproxOffsetCurve(int options, const void* base, const double* N, double d,
                                double t0, double t1);
KXX_CODE gdx__ApproxOffsetArc(int options, const gdx_arc* arc, const double* N, double d,
                              double t0, double t1);
KXX_CODE gdx__ApproxOffsetConic(int options, const gdx_conic* conic, const double* N, double d,
                                double t0, double t1);
KXX_CODE gdx__ApproxOffParmConic(const gdx_conic* conic, const double* N, double d, double t0,
                                 double t1);
KXX_CODE gdx__ApproxOffsetParmSplCurve(int options, const gdx_spline_curve* spline,
                                       const double* N, double d, double t0, double t1);
KXX_CODE gdx__ApproxOffParmSpl(const gdx_spline_curve* spline, const double* N, double d,
                               double t0, double t1);
KXX_CODE gdx__ApproxOffsetNurbCurve(int options, const gdx_nurb_curve* curve, const double* N,
                                    double d, double t0, double t1);
KXX_CODE gdx__ApproxOffsetComposite(int options, const gdx_comp_curve* curve, const double* N,
                                    double d, double t0, double t1);
KXX_CODE gdx__ApproxOffsetPolyline(int options, const gdx_polyline* polyline, const double* N,
                                   double d, double t0, double t1);
KXX_CODE gdx__ApproxOffsetOffsetCurve(int options, const gdx_offset_curve* curve, const double* N,
                                      double d, double t0, double t1);
// Offset coefficient pieces (kinds of gdx__EvalCoef).
KXX_CODE gdx__EvalOffCoef(const double* coefs, int degree, const double* N, double d, double t,
                          double* P, int kind);
KXX_CODE gdx__ApproxOffParmCoef(const double* coefs, int degree, const double* N, double d,
                                double t0, double t1, double poff, const double* range, int kind);
int gdx__OffParmCoefSubDivCritMet(const double* coefs, int kind, int degree, const double* N,
                                  double d, double ta, double tb, const double* Pa,
                                  const double* Pb, double* tm, double* Pm);
KXX_CODE gdx__SubDivOffParmCoef(const double* coefs, int kind, int degree, const double* N,
                                double d, double* ta, double tb, double* Pa, const double* Pb,
                                double poff, const double* range);
// Offset NURBS curves.
KXX_CODE gdx__EvalOffNurbCurvePnt(int options, const gdx_nurb_curve* curve, const double* N,
                                  double d, double t, double* P);
int gdx__OffNurbCurvSubDivCritMet(int options, const gdx_nurb_curve* curve, const double* N,
                                  double d, double ta, double tb, const double* Pa,
                                  const double* Pb, double* tm, double* Pm);
KXX_CODE gdx__SubDivOffNurbCurv(int options, const gdx_nurb_curve* curve, const double* N,
                                double d, double* ta, double tb, double* Pa, const double* Pb);

// ---- Trim curves ------------------------------------------------------------------------------
KXX_CODE gdx_ApproxTrimCurve(int options, const gdx_trim_curve* trim);
KXX_CODE gdx__ApproxTrimCurve(int options, const void* base, int sense, double t0, double t1);

// ---- Shared helpers ---------------------------------------------------------------------------

// The k-th of n evenly spaced values from 0 to 1, the last exactly 1.
inline double gdx__StepValue(int k, int n) {
    return k >= n - 1 ? 1.0 : std::min(1.0, double(k) / (n - 1));
}

// Room for k more facet edges (the arrays made when absent).
inline KXX_CODE gdx__ApproxReserveEdges(gdx_approx_data* ws, long long k) {
    if (!ws->facet_edges.present())
        if (const KXX_CODE rc = gdx_AllocateApproxFacetEdges()) return rc;
    while (ws->num_of_facet_edges + k > ws->facet_edge_capacity)
        if (const KXX_CODE rc = gdx__ResizeApproxPolyEdge()) return rc;
    return 0;
}

// Stores a point straight into the workspace (never merged) with its parameter point over the
// rectangle.
inline KXX_CODE gdx__ApproxPutSurfPoint(gdx_approx_data* ws, const double* P, double u, double v,
                                        double umin, double vmin, double umax, double vmax) {
    double* q = ws->point(ws->num_of_pnts);
    q[0] = P[0], q[1] = P[1], q[2] = P[2];
    ++ws->num_of_pnts;
    return gdx_AddApproxSurfaceParmPoint(u, v, umin, vmin, umax, vmax);
}

// A plane's point at normalised (u, v), also where the plane has no bounds; w is the unit vector
// of axis_vec x ref_vec.
inline void gdx__PlanePoint(const gdx_plane* s, const double* w, double u, double v, double* P) {
    for (int c = 0; c < 3; ++c)
        P[c] = s->center[c] + s->ref_vec[c] * s->u_parm * u + w[c] * s->v_parm * v;
}
inline void gdx__PlaneSecondAxis(const gdx_plane* s, double* w) {
    mth_CrossVector(s->axis_vec, s->ref_vec, w);
    mth_UnitizeVector(3, w, w);
}

// Joins the row of points first..num_of_pnts-1 to the row before it (prev_first on), point for
// point, and closes the strip.
inline KXX_CODE gdx__ApproxJoinRow(gdx_approx_data* ws, int prev_first, int first) {
    for (int k = first; k < ws->num_of_pnts; ++k)
        if (const KXX_CODE rc = gdx__ApproxAddFacetEdge(ws, prev_first++, k)) return rc;
    return gdx__ApproxEndStrip(ws);
}

// The rotation of Q about the axis (point A, direction D) by the angle a, right-handed.
inline void gdx__RotateAboutAxis(const double* A, const double* D, const double* Q, double a,
                                 double* out) {
    double dist = 0.0, U[3], F[3], R[3], B[3];
    mth_UnitizeVector(3, D, U);
    mth_GetVectorRadPoint(A, U, Q, &dist, F);
    for (int c = 0; c < 3; ++c) R[c] = Q[c] - F[c];
    mth_CrossVector(U, R, B);
    const double ca = std::cos(a), sa = std::sin(a);
    for (int c = 0; c < 3; ++c) out[c] = F[c] + ca * R[c] + sa * B[c];
}

// Points of a circle arc of the sweep at radius r whose sagitta stays within tol.
int gdx__RevArcCount(double sweep, double r, double tol);

// The normalised curve parameters of the curve's own tessellation, in a workspace of the
// caller's settings pushed for it and popped again. With drop_close, a parameter that does not
// pass the one before by more than ZERO_TOL is left out. With second, that curve's parameters
// are merged in.
KXX_CODE gdx__CurveBreakpoints(MDA_PTR curve, bool drop_close, MDA_PTR second, bool reverse_first,
                               std::vector<double>* list);

// One point per breakpoint interval that meets [start, end], at the larger of start and the
// breakpoint, and a last one at end: make(p) appends the point at p.
template <class F>
KXX_CODE gdx__BreakpointWalk(const std::vector<double>& b, double start, double end, F make) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int m = static_cast<int>(b.size());
    if (m == 0) return 0;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, m)) return rc;
    const double ztol = gdx_Tol(ZERO_TOL);
    double t = b[0];
    for (int k = 0; k < m; ++k) {
        double d = k + 1 < m ? b[k + 1] - b[k] : 0.0;
        if (!(start >= t + d || end < t)) {
            const double p = start > t ? start : t;
            if (end < t + d) d = end - t;
            if (const KXX_CODE rc = make(p)) return rc;
        }
        t += d;
        if (t > end || d < ztol) break;
    }
    return 0;
}

// Lines of the analytic kinds: n points at evenly stepped parameters from start to end (either
// way round), the point of (u, v) from eval, parameter points over the rectangle (umin, vmin,
// umax, vmax).
template <class E>
KXX_CODE gdx__ApproxIsoAnalytic(int n, int selector, double value, double start, double end,
                                const double* rect, E eval) {
    gdx_approx_data* ws = gdx__ApproxData;
    // A line at or over parameters that are no number has no points.
    if (std::isnan(value) || std::isnan(start) || std::isnan(end))
        return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    n = std::max(n, 2);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
    const double step = (end - start) / (n - 1);
    double t = start;
    for (int i = 0; i < n; ++i) {
        // Only a step past the end is pulled back onto it.
        if (end < start ? t < end : t > end) t = end;
        const double u = selector == 0 ? value : t, v = selector == 0 ? t : value;
        if (const KXX_CODE rc = eval(u, v, ws->point(ws->num_of_pnts))) return rc;
        ++ws->num_of_pnts;
        if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(u, v, rect[0], rect[1], rect[2],
                                                              rect[3]))
            return rc;
        t += step;
    }
    return 0;
}

// Points of an arc or circle line by the workspace's method: the settings' count, points per
// segment, or the chord count for the angle span at the radius (a line run downwards as many
// as upwards).
inline KXX_CODE gdx__IsoArcCount(double span, double radius, int* n) {
    const gdx_approx_data* ws = gdx__ApproxData;
    switch (ws->method) {
        case GDX_APPROX_CHORD: {
            double inc = 0.0;
            return gdx__GetArcAngleInc(0.0, std::fabs(span), radius, &inc, n);
        }
        case GDX_APPROX_PER_SEG:
            *n = ws->settings->pnts_per_seg;
            return 0;
        default:
            *n = ws->settings->num_of_pnts;
            return 0;
    }
}
