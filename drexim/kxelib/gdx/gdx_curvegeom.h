#pragma once
// Stable interface: curve geometry on NURBS and the other curve kinds: exact NURBS forms of arcs,
// conics and composites, sub-curves, trims turned into curves of their base kind, projection of
// points onto curves and curve length.
#include "kxelib/gdx/gdx_kernel.h"

// ---- Exact NURBS forms (option 0x1: entered, out the db_ptr; else a curve in memory) ----------
// Centre, radius and (option 0x2, in degrees) sweep of a NURBS curve known to be a circular arc.
KXX_CODE gdx__CircleParametersFromNurb(int options, const gdx_nurb_curve* curve, double* centre,
                                       double* radius, double* sweep);
KXX_CODE gdx_ParmSplToNurbCurve(int options, int model, MDA_PTR spline, double tol, GDX_OUT* out);

// ---- Sub-curves between parameters ts < te of the source (option 0x1: entered) --------------
KXX_CODE gdx__ExtractArcSubCurve(int options, const gdx_arc* arc, int model, double ts, double te,
                                 GDX_OUT* out);
KXX_CODE gdx__ExtractConicSubCurve(int options, const gdx_conic* conic, int model, double ts,
                                   double te, GDX_OUT* out);
KXX_CODE gdx__ExtractOffsetCurveSubCurve(int options, const gdx_offset_curve* curve, int model,
                                         double ts, double te, GDX_OUT* out);
KXX_CODE gdx__ExtractParmSplSubCurve(int options, const gdx_spline_curve* spline, int model,
                                     double ts, double te, double tol, GDX_OUT* out);
// ts and te are composite parameters; one remaining piece is the result itself.
KXX_CODE gdx__ExtractCompCurveSubCurve(int options, const gdx_comp_curve* curve, int model,
                                       double ts, double te, double tol, GDX_OUT* out);

// ---- Trim curves as curves of their base kind ------------------------------------------------
KXX_CODE gdx_ConvertTrimCurveToCurve(int options, MDA_PTR trim, int model, GDX_OUT* out);

// ---- Projection of a point onto a curve ------------------------------------------------------
// Newton refinement of the foot from a start parameter: the iteration of convergence (>= 1), or
// -1 limit passed, -2 no decrease three times, -3 degenerate step; the outputs hold the best
// iterate. Nothing is posted.
int gdx__ProjectPtCurveNewton(int options, const gdx_nurb_curve* curve, const double* point,
                              double start, int limit, double point_tol, double angle_tol,
                              double* parm, double* foot);
// Option 0x1: start and result normalised over range.
int gdx__ProjectPntCurveNewton(int options, MDA_PTR curve, int closed, const double* range,
                               const double* point, double start, int limit, double point_tol,
                               double angle_tol, double* parm, double* foot);
KXX_CODE gdx__ProjectPointArc(int options, MDA_PTR arc, const double* point, double* foot,
                              double* parm);
KXX_CODE gdx__ProjectPointInfiniteConic(int options, MDA_PTR conic, const double* point, int limit,
                                        double* foot, double* parm);
// Options: 0x1 normalised start and result, 0x20 the curve taken as open, 0x40 coarse search
// first (the start unused). NOCONVERGE (not posted) leaves the best answer in the outputs.
KXX_CODE gdx_ProjectPointCurve(int options, MDA_PTR curve, const double* point, double start,
                               int limit, double* foot, double* parm);
KXX_CODE gdx__CoarseProjectPointCurve(const double* point, MDA_PTR curve, int degree, int closed,
                                      int m, const double* points, const double* parms, int* i0,
                                      int* i1, double* parm, double* dist2, double* foot);
KXX_CODE gdx__ProjectPointTrimCurve(int options, MDA_PTR trim, const double* point, int limit,
                                    double* foot, double* parm);
enum : int { GDX_PROJ_OPEN = 0x20, GDX_PROJ_COARSE = 0x40 };

// ---- Curve length ------------------------------------------------------------------------------
// Arc length between ta and tb (tb < ta crosses the seam of a closed curve) to `accuracy` percent.
// BADSUBPARMS and ENTITYNOTCURVE are returned without a message.
KXX_CODE gdx_CurveGetLength(int options, MDA_PTR curve, double ta, double tb, double accuracy,
                            double* length);
// Steps of the adaptive measurement: 1 when the top span or record was accepted (its length
// written), 0 when it was split. A conic span record is 14 doubles (t, point, derivative at each
// end); a Bezier record degree + 1 homogeneous points, the right half of a split written into the
// next record.
int gdx__ConicLengthUtility(int options, const gdx_conic* conic, double* stack, int top,
                            double accuracy, double* length);
int gdx__BezierLengthUtility(int options, int degree, int rational, double* stack, int first,
                             double accuracy, double* length);

// ---- Knot removal --------------------------------------------------------------------------------
// One record per distinct interior knot: its value, the index of its last copy, its multiplicity
// and the error of removing it once (DBL_MAX when it cannot be removed).
struct GDX_KNOT_REMOVE_ERR {
    double value;
    int index;
    int multiplicity;
    double error;
};
// Removes the knot value up to count times in place, each removal within tolerance / count.
KXX_CODE gdx_RemoveOneKnotCurve(int options, gdx_nurb_curve* curve, double value, int count,
                                double tolerance, int* removed);
// Records for the distinct knots whose last copies lie from first to last (BADDATA, not posted,
// for indices that name no such knots).
KXX_CODE gdx__GetNurbCurveKnotRemoveErrs(int options, const gdx_nurb_curve* curve, int first,
                                         int last, GDX_KNOT_REMOVE_ERR* records, int* count);

// ---- Linearity and degeneracy --------------------------------------------------------------------
// linear = 1 when the curve is straight: every turn of its control points, points or member ends
// within the tolerance (1 - cosine).
KXX_CODE gdx_IsCurveLinear(int options, MDA_PTR curve, double tolerance, int* linear);
// 1 when the control polygon is no longer than MODEL_SPACE_PNT_TOL.
int gdx__CheckNurbCurveDegenerate(const gdx_nurb_curve* curve);
// 1 when an open curve is a straight segment between its end control points.
int gdx__CheckNurbCurveLine(const gdx_nurb_curve* curve);

// ---- Fitting ----------------------------------------------------------------------------------
// The clamped non-rational curve of the order through n points (3 doubles each). Option 0x20: the
// parameters and knots are given. Plane mode 0 in z = 0, 1 not planar, 2 tested.
KXX_CODE gdx_NurbCurveThruNPoints(int options, int model, const double* points, int n, int order,
                                  const double* parms, const double* knots, int plane_mode,
                                  double tol, gdx_nurb_curve** curve);
enum : int { GDX_FIT_GIVEN = 0x20 };
// Least-squares fit of c control points of the order to q points (dim 2 or 3), the ends
// interpolated. Parameter and knot modes: 1 given, 0 computed and handed out (free with free),
// -1 computed and dropped. End condition 0 only; options 0x80000 uniform cubic basis, 0x400000
// averaged knots. BADDATA, COINPNTS and SINGULAREQS are not posted.
KXX_CODE gdx_LeastSquaresNurbCurve(int options, const double* points, int q, int dim, double** parms,
                                   int parm_mode, double** knots, int knot_mode,
                                   const double* end_tangents, int end_condition, int c, int order,
                                   double tol, int model, gdx_nurb_curve** curve);
KXX_CODE gdx__LeastSquaresNurbCurve(int options, const double* points, int q, int dim,
                                    double** parms, int parm_mode, double** knots, int knot_mode,
                                    int c, int order, double tol, int model, gdx_nurb_curve** curve);
// Normal-equation band matrix (half bandwidth p, or n - 1 when n <= p) from basis rows; allocated
// with malloc when *matrix is null.
KXX_CODE gdx__GetLeastSquaresMatrix(int rows, int n, int p, const double* basis, const int* first,
                                    const int* ranges, double** matrix);
KXX_CODE gdx__LeastSquaresKnotVector(int options, const double* parms, int q, int num_knots, int p,
                                     double* knots);
enum : int { GDX_FIT_UNIFORM_CUBIC = 0x80000, GDX_FIT_AVERAGED_KNOTS = 0x400000 };

// ---- Conic recognition ---------------------------------------------------------------------------
// The axis-placement conic of a rational quadratic Bezier arc (control points P0 P1 P2, shape
// factor k = w0 w2 / (4 w1^2); 0.25 a parabola): origin, unit axes, sizes and parameter range.
KXX_CODE gdx__BezierConicToStep(const double* pts, double k, double* origin, double* X, double* Y,
                                double* size1, double* size2, double* start, double* end);
// Conic classes of the analysis.
enum : int {
    GDX_CONIC_NONE = 0,
    GDX_CONIC_PARABOLA = 1,
    GDX_CONIC_ELLIPSE = 2,
    GDX_CONIC_HYPERBOLA = 3,
    GDX_CONIC_CIRCLE = 4,
    GDX_CONIC_LINE = 5,
    GDX_CONIC_POINT = 6,
};
// Success for classes 1 to 3; INVALIDNURBCONIC (not posted) for the others, a circle with its
// parameters.
KXX_CODE gdx__ConicParametersFromNurb(const gdx_nurb_curve* curve, int model, int* cls,
                                      double* centre, double* u, double* v, double* a, double* b,
                                      double* t0, double* t1);
KXX_CODE gdx__ConicParamsToConic(int cls, const double* centre, int model, const double* u,
                                 const double* v, double a, double b, double t0, double t1,
                                 gdx_conic** result);
KXX_CODE gdx__ConicParamsToArc(const double* centre, int model, const double* u, const double* v,
                               double radius, double t0, double t1, gdx_arc** result);
KXX_CODE gdx__NurbCurveToConic(int options, int model, MDA_PTR curve, int* cls, GDX_OUT* result);
KXX_CODE gdx__NurbCurveToArc(int options, int model, MDA_PTR curve, GDX_OUT* result);

// ---- Data reduction ------------------------------------------------------------------------------
// Removes interior knots, smallest removal error first, while the accumulated error bound at every
// parameter stays within the tolerance; the bounds are updated. BADDATA (not posted) when a basis
// function has no parameter in its support.
KXX_CODE gdx__GetNurbCurveDataRedInfo(int options, gdx_nurb_curve* curve, const double* parms,
                                      double* bounds, int count, double tolerance);
// The reduced copy of a curve entity entered in the model (option 0x20000: left locked), or 0 when
// no knot could go.
KXX_CODE gdx_DataReduceNurbCurve(int options, int model, MDA_PTR curve, double tolerance,
                                 MDA_PTR* result);

// ---- Polylines and composites from NURBS curves and points ---------------------------------------
// A chain of straight segments (non-rational degree 1, or a straight line) as a polyline through its
// control points; NURBNOTPOLYLINE for any other curve.
KXX_CODE gdx__NurbCurveToPolyline(int options, int model, MDA_PTR curve, GDX_OUT* result);
// A polyline through n points (xy: given as x, y), straight runs merged.
KXX_CODE gdx__CreatePolyline(int options, MDA_PTR orig, int n, int xy, const double* points,
                             int model, double closure_tol, GDX_OUT* result);
// A composite of existing curves (n >= 2, else NOCOMPOSITE); option 0x80: in the plane z = 0.
KXX_CODE gdx__CreateCompositeCurve(int options, MDA_PTR orig, int n, const MDA_PTR* members,
                                   const void* unused1, const void* unused2, const void* unused3,
                                   int model, double tol, GDX_OUT* result);

// ---- Degree reduction ----------------------------------------------------------------------------
// Lowers the degree in place by up to `passes` degrees, each pass kept only when the reduced curve
// stays within the tolerance at the samples of every span; deviation the largest distance measured.
KXX_CODE gdx_ReduceCurveDegree(int options, gdx_nurb_curve* curve, int passes, double tolerance,
                               double* deviation);

// ---- Recognition of NURBS curves as simpler curves -----------------------------------------------
// By the curve's form code: an arc, conic, polyline, parametric spline (option 0x200), or a copy.
// Option 0x1: the new entity entered and its handle handed back.
KXX_CODE gdx_ConvertNurbCurveToCurve(int options, MDA_PTR curve, int model, double tolerance,
                                     GDX_OUT* result);
// The worker for general curves: the degree reduced in place first, then the forms in turn.
KXX_CODE gdx__NurbCurveToCurve(int options, MDA_PTR curve, double tolerance, int model,
                               GDX_OUT* result);
enum : int { GDX_RECOGNISE_SPLINE = 0x200 };
// A NURBS curve split at its breaks, every piece reduced and recognised on its own, as a composite
// of the pieces; NURBNOTCOMPOSITE when it has no break.
KXX_CODE gdx__NurbCurveToComposite(int options, MDA_PTR curve, double tolerance, int model,
                                   GDX_OUT* result);
// The least-squares fit with the ends interpolated and end derivatives prescribed (end condition 1:
// at the start, -1: at the end, 2: both; the derivatives one after the other in end_tangents).
KXX_CODE gdx__LeastSquaresNurbCurveEnds(const double* points, int q, int dim, double** parms,
                                        int parm_mode, double** knots, int knot_mode,
                                        const double* end_tangents, int end_condition, int c,
                                        int order, double tol, int model, gdx_nurb_curve** curve);

// ---- G1 approximation of a curve known through an evaluator ----------------------------------------
// Writes the point at t (3 doubles) and, for nder 1, the first derivative after it; 0 on success,
// any other code ends the caller's work and is handed on.
using GDX_CURVE_EVALUATOR = KXX_CODE (*)(double t, int nder, double* out);
// Samples [t0, t1] for a G1 fit of degree p within tol (point tolerance ptol): a point (count 1),
// a short curve (parameters in [0, 1] by sample index, parm_mode 1, or by chord length, 2), a line
// (straight, the two ends) or the adaptive walk (parameters in [t0, t1], marks: 1000 tol on the
// points that bound a dropped straight run). The arrays come from malloc; unused ones are null.
KXX_CODE gdx__GetPntsForG1NurbCurvApprox(int options, GDX_CURVE_EVALUATOR eval, double t0,
                                         double t1, int p, double tol, double ptol, int parm_mode,
                                         int* count, double** points, double** parms,
                                         double* length, int* closed_smoothly, int* planar,
                                         int* straight, double** marks);
// A non-rational G1 NURBS curve of degree 2 to 5 within tol of the evaluator's curve, over [0, 1],
// entered in the model with the options of mda_CreateEntity. BADDATA (not posted) for the degree.
KXX_CODE gdx_ApproxG1CurveWithG1Nurb(int options, int model, GDX_CURVE_EVALUATOR eval, double t0,
                                     double t1, int degree, double tol, double ptol, int parm_mode,
                                     MDA_PTR* curve);
