#pragma once
// Private steps of the general conversion of a curve span into parameter runs: sampling, pole
// location, run building and refinement. The sample block holds, per sample, a (u, v) pair, a
// curve parameter and a surface point, with room for five points more than the samples taken.
#include <cstring>
#include <functional>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surface_int.h"

// The first derivative of a curve at t: from the left (the piece that ends there) or the right.
inline void gdx__CurveTangent(MDA_PTR curve, double t, bool left, double* T) {
    double d[6] = {};
    gdx_EvalCurveDerivs(left ? GDX_EVAL_LEFT : 0, curve, t, 1, d);
    for (int k = 0; k < 3; ++k) T[k] = d[3 + k];
}

// What the seam and pole settling needs of a surface: its rectangle, closure and pole edges (one
// int per edge v = v_min, u = u_max, v = v_max, u = u_min), the pole bits its pole distance is
// measured for, and its own pole search (by edge number) and vector conversion.
struct GdxBndyFrame {
    int options = 0;
    MDA_PTR surface = 0;
    double b[4] = {};
    int u_closed = 0, v_closed = 0;
    int pole_flags[4] = {};
    int pd_bits = 0;
    std::function<KXX_CODE(int edge, const double* d, double* value)> pole_value;
    std::function<KXX_CODE(double u, double v, const double* w, double* duv)> to_parm;
};
// Settles *u and *v of a curve point (tangent dir, neighbour (ref_u, ref_v)) on a pole edge or
// a seam; any other value is left as it was.
KXX_CODE gdx__SettleBndyValue(const GdxBndyFrame& f, double* u, double* v, const double* dir,
                              double ref_u, double ref_v);
// (du, dv) of a model vector w from the partial derivatives S_u and S_v at the point.
KXX_CODE gdx__ParmVecFromDerivs(const double* Su, const double* Sv, const double* w, double* out);

// The corners, edges and normal (as crossed, and of unit length) of a flat patch.
struct GdxFlatPatch {
    double P00[3], P10[3], P01[3], P11[3], du[3], dv[3], N_raw[3], N[3];
    double Ua, Ub, Va, Vb;  // the knot domain, whose ends the corners sit at
};
// Whether a NURBS surface is a flat patch: non-rational, at most two points and degree one each
// way, its diagonal not leaving the plane of its edges towards their normal beyond ANGLE_TOL.
bool gdx__FlatNurbPatch(const gdx_nurb_surf* s, GdxFlatPatch* f);
// A new curve in memory shaped like c (knots, weights, counts, closure, bounds, form, with a
// circle made an ellipse when asked), planar, its control points still c's.
KXX_CODE gdx__NewCurveLike(int model, const gdx_nurb_curve* c, bool circle_to_ellipse,
                           gdx_nurb_curve** out);

// The plane entity under a plane (itself) or a rectangular trim (tf: the surface's kind) whose
// base is a plane; NOPLANE (not posted) for a trim of anything else.
KXX_CODE gdx__PlaneOfSurface(MDA_PTR surface, MDA_TF tf, MDA_PTR* plane);
// At most this many runs come out of one span.
inline constexpr int kGdxMaxSpanRuns = 5;

// The pole flags of a surface (one int per edge v = v_min, u = u_max, v = v_max, u = u_min),
// read while MODEL_SPACE_PNT_TOL is ten times its value.
KXX_CODE gdx__ReadParmPoleFlags(MDA_PTR surface, int* bits, int* flags);

// Samples [t_start, t_end] evenly in n steps (n in: samples to take with sample 0, out: kept),
// dropping a sample within half MODEL_SPACE_PNT_TOL of the last kept one but always keeping the
// end; every kept sample is projected onto the surface. m: the largest squared distance of a
// kept curve point from its surface point; length: the sampled length. C and S: the curve and
// surface points of sample 0 in, of the last sample out. A start code places sample 0 again.
KXX_CODE gdx__GetPointsForUtility3(int flags, int model, MDA_PTR surface, MDA_PTR curve,
                                   double t_start, double t_end, int* n, double* uv, double* t,
                                   double* S, double* C, double* S_cur, int start_code,
                                   const double* start_tangent, double* m, double* length,
                                   gdx_rect_mesh** grid);
// Cuts the n samples into runs where they lie on a pole edge or jump across a pole: run_ends
// the last sample of each run (at most five: else NOCONVERGE, not posted), pole_parms the curve
// parameters of the run boundaries on poles. A sample on a pole edge inside the sequence is
// duplicated to end one run and start the next.
KXX_CODE gdx__LocatePolesForUtility3(int flags, MDA_PTR surface, MDA_PTR curve, double t_start,
                                     double t_end, int n, double* uv, double* t, double* S,
                                     int* pole_flags, int start_pole_code, double m, double p,
                                     int* run_count, int* run_ends, int* end_at_pole,
                                     int* pole_count, double* pole_parms);

// The working values of one span's conversion that the run steps share.
struct GdxSpanFrame {
    int flags, model;
    MDA_PTR curve, surface;
    double t_start, t_end;
    double b[4];                  // u_min, u_max, v_min, v_max
    double c_range[2];            // the curve's parameter range
    int curve_closed;
    int u_closed, v_closed;
    double p;                     // base parameter tolerance
    double snap_u, snap_v;        // snap tolerances
    double jump_u, jump_v;        // jump thresholds
    int aspect;                   // 0, 1 long in u, 2 long in v
    int pole_flags[4];
    int start_pole_code;
    gdx_rect_mesh** grid;
    // The rules of the NURBS converter: a collapsed span hands on the end it leaves from, one
    // point off a lone run's line is borne, and a straight piece along a parameter line is made
    // exactly one (on the bound within the snap tolerance).
    bool curve_following = false;
};

// The runs of a span from its n samples (capacity n + 5; m the largest squared distance between
// curve and surface met, length the sampled length): a span of no length as a line along the
// pole it sits on (degenerate set), else the samples cut at poles and seams, refined, with
// chord-length fit parameters, a closed curve started at a pole bridged along it; dev raised to
// the square root of m and last_uv handed on. The runs made are freed on failure.
KXX_CODE gdx__SpanRunsFromSamples(GdxSpanFrame& f, int n, double* uv, double* t, double* S,
                                  double m, double length, double tol, gdx_parm_run** runs,
                                  double* out_dev, double* last_uv, bool* degenerate);
// Appends one record per run of the samples (run_ends: the last sample of each) to the list:
// unwrapped across seams, a run straight in (u, v) as its two end points, the ends of a whole
// closed curve reconciled. lt: the u and v line tolerances of the last run.
KXX_CODE gdx__BuildRunsForUtility3(const GdxSpanFrame& f, const double* uv, const double* t,
                                   const double* S, int run_count, const int* run_ends,
                                   gdx_parm_run** head, gdx_parm_run** tail, double* lt,
                                   bool end_at_pole = false);
// The count points of a run unwrapped across the seams of the closed directions (w), and
// whether they lie on a straight line in (u, v): near the least-squares line within the line
// tolerances, no chord across it. lt: the u and v line tolerances, widened along a seam, for a
// run that jumps the seam often or along the long direction. bear_one_off: one point off the
// line is borne, the last one then put on the line (inside the bounds of an open direction).
bool gdx__UnwrapStraightRun(const GdxSpanFrame& f, const double* uv, int count,
                            std::vector<double>* w, double* lt, bool bear_one_off = false);
// Refines every run of the list where its chords are uneven (quadratic arcs next to a pole),
// gives it normalised chord-length fit parameters and drops coincident points.
KXX_CODE gdx__RefineRunsForUtility3(const GdxSpanFrame& f, gdx_parm_run* head, int end_at_pole,
                                    int pole_count, const double* pole_parms);

// Cuts the runs of a list where they cross a seam of the surface: a straight piece at its
// crossing, a sampled run at a sample on the seam or at the point where the curve meets the seam
// between two samples. Each cut ends one run and starts the next on the seam, on the side the
// curve arrives from and leaves into. NOCONVERGE (posted) when the cuts do not come to an end.
// Option of the seam search following a NURBS curve: too many cuts are returned unposted, as
// TOO_MANY_SEAM_JUMPS when the last was a crossing in v.
inline constexpr int GDX_SEAM_CURVE_FOLLOWING = 0x1;
KXX_CODE gdx__FindSeamCrossForUtility3(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                       double t0, double t1, gdx_parm_run** head,
                                       gdx_parm_run** tail, double tol_u, double tol_v,
                                       double dev_tol, int* poles, double iso_tol);

// The iso-curve of a surface at u = value (u_held) or v = value, entered in the model; where the
// running direction has no end, the straight iso-line over [lo, hi] of it.
KXX_CODE gdx__SeamIsoCurve(int model, MDA_PTR surface, bool u_held, double value, double lo,
                           double hi, bool unbounded, double tol, MDA_PTR* iso);

// The frame of one seam search, with the seam iso-curves it makes on first use (deleted with it).
struct GdxSeamSearch {
    int model = 0;
    MDA_PTR surface = 0, curve = 0;
    double b[4] = {}, U = 0, V = 0, jump_u = 0, jump_v = 0, mspt = 0;
    int closed_u = 0, closed_v = 0, unb_u = 0, unb_v = 0;
    int* poles = nullptr;
    double iso_tol = 0;
    MDA_PTR iso[2] = {0, 0};  // u held at u_min, v held at v_min
    double window[2][2] = {};
    ~GdxSeamSearch() {
        for (const MDA_PTR p : iso)
            if (p != 0) gdx_DeleteEntity(0, p);
    }

    // The seam iso-curve of a direction (0: u = u_min, running in v), over [lo, hi] of the
    // running parameter.
    KXX_CODE seam_curve(int dir, double lo, double hi) {
        if (iso[dir] != 0) return 0;
        const bool unbounded = dir == 0 ? unb_v != 0 : unb_u != 0;
        if (const KXX_CODE rc = gdx__SeamIsoCurve(model, surface, dir == 0, dir == 0 ? b[0] : b[2],
                                                  lo, hi, unbounded, iso_tol, &iso[dir]))
            return rc;
        window[dir][0] = lo, window[dir][1] = hi;
        return 0;
    }
    // Reads the surface's rectangle and closure; the jump thresholds follow.
    KXX_CODE open(MDA_PTR s) {
        surface = s;
        if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
        if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &closed_u, &closed_v)) return rc;
        U = b[1] - b[0], V = b[3] - b[2];
        jump_u = 0.4 * U, jump_v = 0.4 * V;
        return 0;
    }
    void tangent(double t, bool left, double* D) const { gdx__CurveTangent(curve, t, left, D); }
    // A surface's own evaluation, in place of the general one.
    std::function<void(double u, double v, double* S)> eval;
    void point(double u, double v, double* S) const {
        if (eval) eval(u, v, S);
        else gdx_EvalSurfacePnt(0, surface, u, v, S);
    }
    // A surface's own settling of points on its seams, in place of the general one.
    std::function<KXX_CODE(int options, double* uv, const double* D, double ref_u, double ref_v)>
        place;
    KXX_CODE settle(int options, double* uv, const double* D, double ref_u, double ref_v) const {
        if (place) return place(options, uv, D, ref_u, ref_v);
        return gdx__GenModelToParmBndyUtility(options, surface, uv, uv + 1, D, ref_u, ref_v, poles);
    }
};


// A new run of n points inserted after r (the tail follows when r was the tail).
KXX_CODE gdx__InsertRunAfter(gdx_parm_run* r, int n, gdx_parm_run** tail, gdx_parm_run** out);
void gdx__SetRunPoint(gdx_parm_run* r, int i, const double* uv, double t, const double* xyz);
// Every straight piece of the list whose end lies beyond a seam is cut there, the rest
// continuing from the opposite bound; the pieces this adds are not looked at again.
KXX_CODE gdx__CutStraightRuns(GdxSeamSearch& s, gdx_parm_run* head, double tol_u, double tol_v,
                              gdx_parm_run** tail);
// Cuts a run of n points at point i: the run keeps points 0 to i, the new run N after it holds
// copies of points i to n - 1.
KXX_CODE gdx__SplitRunAt(gdx_parm_run* r, int i, gdx_parm_run** tail, gdx_parm_run** N);
// Cuts a run of n points between points i - 1 and i at a seam crossing: the run ends at it,
// placed for the curve arriving along D, and the new run N after it starts at it, placed for the
// curve leaving, and goes on with copies of points i to n - 1.
KXX_CODE gdx__CutRunAtCrossing(const GdxSeamSearch& s, gdx_parm_run* r, int i, const double* uv,
                               double t, const double* xyz, const double* D, gdx_parm_run** tail,
                               gdx_parm_run** N);

// Projects polyline points 1 onward onto the surface, each seeded by the one before, snapping
// them onto bounds within p; a closed curve's last point is its first. C and S: the current point
// and its surface point; m: the largest squared distance between them.
KXX_CODE gdx__GetPointsForUtility1(int flags, int model, MDA_PTR surface, MDA_PTR curve,
                                   int* count, double* uv, double* C, double* S, int* map,
                                   const double* model_pnts, double p, double* m,
                                   gdx_rect_mesh** grid);
// Cuts the projected points of a polyline at the poles they reach or cross (at most five runs,
// else BADDATA, not posted); a point on a pole edge inside the sequence is duplicated.
KXX_CODE gdx__LocatePolesForUtility1(int flags, int model, MDA_PTR surface, MDA_PTR curve,
                                     int* count, double* uv, int* map, const double* model_pnts,
                                     int* pole_flags, int start_pole_code, double p,
                                     int* run_count, int* run_ends, gdx_rect_mesh** grid);
// What cutting projected points at poles needs of the surface: its rectangle, pole edges (v_min,
// u_max, v_max, u_min) and the bands that take a last point onto one; its points, the foot of a
// model point on it, and the settling of a point on a pole edge (options GDX_PARM_ARRIVING or
// 0) from the curve's direction and a reference (u, v).
struct GdxPoleCut {
    double b[4] = {};
    int pf[4] = {};
    double snap_u = 0, snap_v = 0;
    std::function<void(double u, double v, double* S)> eval;
    std::function<void(const double* P, double* foot)> foot;
    std::function<KXX_CODE(int options, double* uv, const double* dir, double ref_u,
                           double ref_v)>
        place;
};
// The pole step of gdx__LocatePolesForUtility1 on any surface (map: the model point of each
// (u, v), count grows by the points duplicated).
KXX_CODE gdx__CutPointsAtPoles(const GdxPoleCut& s, int* count, double* uv, int* map,
                               const double* model_pnts, int start_pole_code, int* run_count,
                               int* run_ends);
// Of a list of more than one run, a run of more than two points lying wholly on the seam of a
// closed direction (b: the rectangle) keeps only its ends, the second taking the last point's
// other coordinate.
KXX_CODE gdx__ShortenSeamRuns(gdx_parm_run* head, const double* b, int u_closed, int v_closed);
// The seam step of gdx__FindSeamCrossForUtility1 on the frame s: straight pieces cut where they
// leave the rectangle, longer runs at a point on a seam or a jump across one.
KXX_CODE gdx__CutRunsAtSeams(GdxSeamSearch& s, gdx_parm_run** head, gdx_parm_run** tail,
                             double tol_u, double tol_v);
// Cuts runs of projected points where they cross a seam, the crossing interpolated in (u, v).
KXX_CODE gdx__FindSeamCrossForUtility1(int options, MDA_PTR surface, gdx_parm_run** head,
                                       gdx_parm_run** tail, double tol_u, double tol_v,
                                       int* poles);

// One parameter curve of a conversion, marked when it is the last made for its segment.
struct GdxChainEntry {
    gdx_nurb_curve* curve;
    bool last_of_segment;
};
// The curves of a conversion in groups to be joined, in curve order: a curve joins the one
// before it when that one ends its segment where this one starts (within 1e-12 in (u, v)).
std::vector<std::vector<gdx_nurb_curve*>> gdx__GroupParmCurves(
    const std::vector<GdxChainEntry>& chain);
// How the runs of a segment become parameter curves on one surface: its rectangle, closure and
// pole bits, the number of segments of the curve, the seam tolerance p; snap_ends brings a
// straight piece's ends onto the rectangle and takes a piece along a pole edge for a point; fit
// interpolates or fits the runs of the curve-following utility (fit_run, seven points or more),
// else they become polylines; a polyline run dropped as a point still hands its last chord on
// with chord_of_dropped; orig, when set, is recorded on each curve. eval: a surface point;
// direction: the (u, v) direction of the curve's tangent at t (from the left or right) at uv.
struct GdxRunsToCurves {
    int model = 0;
    double b[4] = {};
    int u_closed = 0, v_closed = 0, pole_bits = 0, segs = 0;
    double p = 0;
    bool snap_ends = false, fit = true, chord_of_dropped = false;
    MDA_PTR orig = 0;
    std::function<void(double u, double v, double* S)> eval;
    std::function<void(double t, bool left, const double* uv, double* d)> direction;
    std::function<KXX_CODE(gdx_parm_run* run, gdx_nurb_curve** fit)> fit_run;
};
// The runs of the segment [ts, te] (util1: made by a polyline utility) turned into parameter
// curves appended to chain in order, each run freed as it is used: two-point runs as lines (a
// point, or dropped when the curve has more pieces, for no length; on a seam, the side the curve
// comes from or goes to), others as polylines, quadratics or fits.
KXX_CODE gdx__RunsToParmCurves(const GdxRunsToCurves& f, bool util1, double ts, double te,
                               gdx_parm_run** runs, std::vector<GdxChainEntry>* chain);
// One result of a group of curves, appended to results: the group joined into one curve (its
// members freed), or its only curve; the chain holds none of them any more.
KXX_CODE gdx__JoinParmGroup(int model, std::vector<gdx_nurb_curve*>& group,
                            std::vector<GdxChainEntry>& chain,
                            std::vector<gdx_nurb_curve*>& results);
// The ends of the parameter curves of a closed model curve made to meet: within p of each other
// both go to their midpoint (a single curve is then marked closed); on opposite bounds of a
// closed direction (b: the rectangle) each keeps its bound and both take the mean of the other
// coordinate.
KXX_CODE gdx__CloseParmCurveEnds(std::vector<gdx_nurb_curve*>& results, const double* b,
                                 int u_closed, int v_closed, double p);
// A straight piece from a to c lying on a seam bound (code 1: the lower bound, 2: the upper, per
// direction) goes to the bound on the side the curve comes from (din) or goes to (dout), beyond
// p in (u, v).
KXX_CODE gdx__SeamSideOfPiece(double* a, double* c, const double* din, const double* dout,
                              int code_u, int code_v, const double* b, double p);

// The conversion of a curve on a surface segment by segment into parameter curves, the runs of
// each segment made into curves, the curves of segments that meet joined, the results brought
// into the rectangle and a closed curve's ends made to meet; a curve collapsed to a point gives
// the point curve of its projection. fit: the runs of the general segment utility are
// interpolated or fitted with the degree, else every run is a line, polyline or point.
KXX_CODE gdx__ModelToParmCurves(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                double tol, int max_iter, int degree, bool fit,
                                GDX_OUT** out_curves, int* out_count, double* out_dev);

// Whether a seam jump inside a run is genuine: the part of the run after it (the seam coordinate
// of its samples at uv[first], uv[first + 2] ... uv[last]) moves at least dev_tol away from the
// seam value in the parameter and its farthest sample at least dist_tol away from the seam
// iso-curve (*iso, made over [iso_lo, iso_hi] when it is none) in model space. options: 32 for a
// u seam, 0 for a v seam. valid is left as it was when a step fails.
KXX_CODE gdx__MTPSeamCrossingIsValid(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                     MDA_PTR* iso, int first, int last, const double* uv,
                                     double lo, double hi, double iso_lo, double iso_hi,
                                     double dev_tol, double dist_tol, double iso_tol, int count,
                                     int* valid);

// The squared distance of fitted point i from what it stands for.
using GdxSpanMeasure = std::function<KXX_CODE(int i, double* d2)>;
// The span walk of the convergence checkers: points first to n - 2 of each span still under
// watch are measured until one lies beyond bound2, which marks its span for halving. When spans
// are left marked (all_untested: any span; else only when a point failed or the last span went
// unmeasured), new_knots (malloc) holds the knots with those spans halved and n_add their count.
// max_d2: the largest squared distance measured.
KXX_CODE gdx__CheckFitSpans(const gdx_nurb_curve* curve, const double* parms, int n, int first,
                            double min_frac, double bound2, bool all_untested,
                            const GdxSpanMeasure& measure, int** span_flags, double** new_knots,
                            int* n_add, double* max_d2);
// The measure of a parameter-space fit: point i (uv_pnts) projected onto the fit from its fit
// parameter, the foot's surface point (eval, within the rectangle b) against model point i; a
// foot outside the rectangle by more than PARM_SPACE_PNT_TOL counts 0.
GdxSpanMeasure gdx__ParmFitMeasure(const gdx_nurb_curve* curve, const double* b,
                                   const double* uv_pnts, const double* fit_parms,
                                   const double* model_pnts,
                                   std::function<KXX_CODE(double u, double v, double* S)> eval);

// What the fitting loop of a run needs of its surface: the checker of a fit against the run's
// model points and the re-sampling of the run (knots of the last attempt or null, its control
// points). The loop ends after max_iter fits, or when the checker asks for more than max_ctrl
// control points; 0 leaves that bound out. curve and surface: the entities in the store.
struct GdxRunFitOps {
    MDA_PTR curve = 0, surface = 0;
    int max_iter = 0, max_ctrl = 0;
    std::function<KXX_CODE(const gdx_nurb_curve* fit, int** span_flags, double** knots,
                           int* n_add)>
        check;
    std::function<KXX_CODE(const double* knots, int num_ctrl)> resample;
};
// Fits a run of at least seven points by least squares with a curve of the degree, adding knots
// where the checker finds the fit off, re-sampling the run when no fit can be made or the fit
// strays between the points; an earlier fit stands in after repeated failures.
KXX_CODE gdx__FitRunLoop(const GdxRunFitOps& ops, int model, gdx_parm_run* run, int degree,
                         double tol, gdx_nurb_curve** result);
// The grid densities of the projections onto a NURBS surface (points per span in u and v) and
// its aspect: 0, 1 long in u, 2 long in v.
void gdx__NurbProjectionDensity(const gdx_nurb_surf* surface, int pole_mask, int* nu, int* nv,
                                int* aspect);
// One projection onto a NURBS surface: (u, v), the surface point, its squared distance from
// the point projected and the Newton status (negative: no convergence).
struct GdxNurbFoot {
    double u = 0, v = 0, S[3] = {0, 0, 0}, d2 = 1e20;
    int status = -1;
};
// The projections of the NURBS utilities, at most eight Newton steps: from (us, vs) when it lies
// in the rectangle, else a search of the conversion's grid (mode 0 builds it at nu x nv points a
// span, 1 reuses it), or of a grid ten times as dense over a fifth of each range about (wu, wv)
// (mode -1).
KXX_CODE gdx__ProjectNurbFoot(const gdx_nurb_surf* surface, const double* P, double us, double vs,
                              int mode, double**** grid, int nu, int nv, int pole_mask,
                              double step_tol, double perp_tol, GdxNurbFoot* f, double wu = 0,
                              double wv = 0);
// The same loop for a run of a NURBS curve on a NURBS surface (both in the store), bounded by
// max_ctrl_pts control points.
KXX_CODE gdx__FitNurbParmRun(gdx_parm_run* run, int degree, double tol, int max_ctrl_pts,
                             int model, const gdx_nurb_curve* curve,
                             const gdx_nurb_surf* surface, int pole_mask, double* out_dev,
                             gdx_nurb_curve** result);

// Brings a parameter curve into the rectangle b (u_min, u_max, v_min, v_max): where the curve
// follows its control polygon out across a side, one knot is inserted and the control points
// outside are clamped onto the side. The end points never move.
KXX_CODE gdx__ClampParmCurveToRect(gdx_nurb_curve* curve, const double* b);

// Places count new run points at the curve parameters t between old points i - 1 and i:
// their (u, v) and surface points.
using GdxResample =
    std::function<KXX_CODE(int i, const double* t, int count, double* uv, double* xyz)>;
// The re-sampling of a run whose fit failed: a point between every two points, or two (at 0.3
// and 0.7 of the span) in every knot span of the fit (knots, or null) that holds no fit
// parameter; then normalised chord-length fit parameters. The run's block is replaced only when
// every new point was placed.
KXX_CODE gdx__ResampleParmRun(gdx_parm_run* run, const double* knots, int degree, int num_ctrl,
                              const GdxResample& project);

// A piece [t0, t1] of a curve: the curve itself when that is its whole range (range), else the
// piece extracted within tol and entered in the model, deleted with this object.
struct GdxCurvePiece {
    MDA_PTR ptr = 0;
    bool made = false;
    GdxCurvePiece() = default;
    GdxCurvePiece(const GdxCurvePiece&) = delete;
    GdxCurvePiece& operator=(const GdxCurvePiece&) = delete;
    ~GdxCurvePiece() {
        if (made) gdx_DeleteEntity(0, ptr);
    }
    KXX_CODE open(MDA_PTR curve, int model, double t0, double t1, const double* range, double tol) {
        ptr = curve;
        if (t0 == range[0] && t1 == range[1]) return 0;
        GDX_OUT out{};
        if (const KXX_CODE rc =
                gdx_ExtractSubCurveFromCurve(GDX_CONVERT_ENTER, curve, model, t0, t1, tol, &out))
            return rc;
        ptr = out.db_ptr, made = true;
        return 0;
    }
};
// The points of a curve tessellated within the chord tolerance tol (3 doubles each), in a
// workspace of their own pushed above the current one.
KXX_CODE gdx__ChordPoints(MDA_PTR curve, double tol, std::vector<double>* points);
