#pragma once
// Stable interface: the curve kernel of the GDX model. Transformation matrices, B-spline basis
// functions and knot spans, curve evaluation, knot operations, curve properties, continuity and
// conversion of curves to NURBS form.
//
// Conventions (every routine):
//  - A routine returns 0 or a message code unless its comment says it returns a value.
//  - `options` is a bit mask, 0 for the ordinary call.
//  - A routine that takes a db_ptr locks the entity for the call; a routine with two underscores
//    takes the memory of an entity the caller holds locked.
//  - Derivative arrays: entries 0..nder of three doubles; entry 0 the point, entry k the k-th
//    derivative with respect to the curve's own parameter.
//  - NURBS control points are weighted: (w x, w y, w z, w).
#include <cstdint>

#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/kxx/kxx.h"

// ---- Option bits ----------------------------------------------------------------------------

enum : int {
    GDX_EVAL_NORMALISED = 1,   // parameter given in [0, 1]
    GDX_EVAL_LEFT = 4,         // at a knot, breakpoint, vertex or joint: the piece that ends there
    GDX_KNOT_LEFT = 8,         // the same for knot and breakpoint searches only
    GDX_EVAL_SNAP = 0x800000,  // a parameter within PARM_SPACE_PNT_TOL of an end is moved onto it
    GDX_CLOSURE_PARM_TOL = 4,  // closure within PARM_SPACE_PNT_TOL
    GDX_CLOSE_EXACT = 0x8000,  // make the ends of a closed NURBS curve meet exactly
    GDX_CONT_GEOMETRIC = 2,    // G1 and G2 in place of C1 and C2
    GDX_CONT_RECORD = 0x200,   // record the level of every junction of a composite
    GDX_SAME_NO_KNOTS = 64,    // gdx__SameNurbCurve: do not compare knots
    GDX_MATRIX_INVERSE = 16,   // apply the inverse of a rigid placement
    GDX_MATRIX_VECTORS = 32,   // vectors: no translation
    GDX_CONVERT_ENTER = 1,     // enter the new curve in the model and return its db_ptr
    GDX_CONVERT_POINT_IN_PLACE = 2,  // gdx__PointToNurbCurve: change the curve in the out word
};

// Where a conversion delivers its result: the db_ptr with GDX_CONVERT_ENTER, else the address of
// a new entity in memory, which the caller enters or frees.
// GDX_OUT{} clears the whole word: the wider member is the one initialised (clang sets no more
// than the member it initialises).
union GDX_OUT {
    MDA_PTR db_ptr;
    void* entity = nullptr;
};

// ---- Transformation matrices: 12 doubles, rows (R row, t); p' = R p + t ----------------------

extern const double gdx__IdentityMatrix[12];
KXX_CODE gdx_ApplyMatrix3D(int options, int n, const double* m, const double* in, double* out);
KXX_CODE gdx_ApplyMatrix4D(int options, int n, const double* m, int rational, const double* in,
                           double* out);
// c = a . b: b applied first. c may be a or b.
KXX_CODE gdx_ConcatMatrix(int options, const double* a, const double* b, double* c);
// R = Rx(ax) Ry(ay) Rz(az), t = (tx, ty, tz).
KXX_CODE gdx_CreateMatrixFromXYZAngles(int options, double ax, double ay, double az, double tx,
                                       double ty, double tz, double* out);
KXX_CODE gdx_CreateMatrixFromAxisAngle(int options, const double* point, const double* axis,
                                       double angle, double* out);
// p -> scale (R p + origin); INVALID_SCALE (identity written) for scale <= 0.
KXX_CODE gdx_MatrixCreate(int options, double scale, const double* origin, double ax, double ay,
                          double az, double* out);
KXX_CODE gdx_InvertMatrix(int options, const double* m, double* out);  // rigid inverse
KXX_CODE gdx_TransposeMatrix(int options, const double* m, double* out);
KXX_CODE gdx_GetMatrixScales(int options, const double* m, double* sx, double* sy, double* sz);
double gdx_GetMatrixDeterminant(const double* m);
int gdx_SameMatrix(int options, const double* a, const double* b);  // 1 same, 0 not
KXX_CODE gdx_GetMatrixAngles(int options, const double* m, double* angles);

// ---- B-spline basis and knot spans ----------------------------------------------------------

int gdx__FindKnot(int options, const double* U, int num_of_knots, int order, double t);
int gdx__SeqFindKnotSpan(const double* U, int m, int order, double t, int direction);
int gdx__SeqFindKnot(int options, int count, const double* B, double t);  // -1 when none
void gdx__GetNurbsBasisFunc(const double* U, int s, int p, double t, double* N);
KXX_CODE gdx__BasisFunctDerivs2(const double* U, int s, int p, double t, int nd, double* rows);
KXX_CODE gdx__DifferentiateBsplineFuncts(const double* U, int s, int p, double t, int nd,
                                         double* rows);
double gdx__GetNonRatBasisFuncValue(int p, int m, const double* U, int i, double t);
KXX_CODE gdx__UniformCubicBasisFuncs(const double* U, double h, int i, double t, double* N);
// C may be A.
KXX_CODE gdx__NurbCurvRatDerivs(const double* A, const double* w, int nder, int xy_planar,
                                double* C);
int gdx__NumberOfKnotSpans(int options, int m, int p, const double* U, const double* range);
void gdx__GetNurbCurveCtrlPoint(const gdx_nurb_curve* curve, int i, double* point);
// Bezier matrix of order n (power-basis coefficients from control points; inverse with the
// flag), as n row pointers into one block; free with gdx__FreeBezierMatrix.
KXX_CODE gdx__AllocateBezierMatrix(int inverse, int n, double*** matrix);
KXX_CODE gdx__FreeBezierMatrix(int options, double** matrix);

// ---- Curve evaluation -----------------------------------------------------------------------

KXX_CODE gdx_EvalCurveDerivs(int options, MDA_PTR curve, double t, int nder, double* der);
// The same on a curve its caller holds locked.
KXX_CODE gdx__EvalLockedCurveDerivs(int options, const void* curve, double t, int nder, double* der);
KXX_CODE gdx__EvalArcDerivs(int options, const gdx_arc* arc, double t, int nder, double* der);
KXX_CODE gdx__EvalConicDerivs(int options, const gdx_conic* conic, double t, int nder, double* der);
KXX_CODE gdx__EvalNurbCurveDerivs(int options, const gdx_nurb_curve* curve, double t, int nder,
                                  double* der);
// While it lives, the curve is taken to stay as it is (a tessellation of a locked curve): its
// evaluations on a span already checked against the thread's span cache skip that check.
// Results are the same as without it.
class GdxNurbCurveRun {
  public:
    explicit GdxNurbCurveRun(const gdx_nurb_curve* curve);
    ~GdxNurbCurveRun();
    GdxNurbCurveRun(const GdxNurbCurveRun&) = delete;
    GdxNurbCurveRun& operator=(const GdxNurbCurveRun&) = delete;

  private:
    const void* curve_;
    const void* previous_ = nullptr;
};
KXX_CODE gdx__EvalParmSplDerivs(int options, const gdx_spline_curve* spline, double t, int nder,
                                double* der);
KXX_CODE gdx_EvalParmSplDerivs(int options, const gdx_spline_curve* spline, double t, int nder,
                               double* der);
void gdx__EvalParmSpl(int options, const gdx_spline_curve* spline, double t, int nder, double* der);
KXX_CODE gdx__EvalPolylineDerivs(int options, const gdx_polyline* polyline, double t, int nder,
                                 double* der);
KXX_CODE gdx_EvalPolylineDerivs(int options, const gdx_polyline* polyline, double t, int nder,
                                double* der);
KXX_CODE gdx__CheckParmRange(int options, double* t, double low, double high);
void gdx__EvalVVPoly(const double* C, int n, double u, int nd, double* out);
void gdx__EvalHorner(const double* C, double u, int n, double* out);
void gdx__EvalFormDeriv(int m, const double* in, double* out);
KXX_CODE gdx__EvalCoef(const double* coeffs, int n, double t, double* point, int kind);
KXX_CODE gdx__EvalCoefPntTang(const double* coeffs, int n, double t, double* point, double* tangent,
                              int kind);
KXX_CODE gdx_GetCurveCurvature(int options, const double* der, double* curvature);

// ---- Composite, trim and offset curves ------------------------------------------------------

KXX_CODE gdx__EvalCompositeDerivs(int options, const gdx_comp_curve* curve, double t, int nder,
                                  double* der);
KXX_CODE gdx__FindCompositeCurveParm(int options, const gdx_comp_curve* curve, double t,
                                     MDA_PTR* member, double* member_t);
KXX_CODE gdx__GetCompCurvePBounds(int options, const gdx_comp_curve* curve, double* bounds);
// ends = {t0, t1} of the trim; range = {a, b} of the base curve.
KXX_CODE gdx__ConvertParmToTrimParm(int options, double t, int closed, int sense,
                                    const double* ends, const double* range, double* tau);
KXX_CODE gdx__ConvertTrimParmToParm(int options, double tau, int closed, int sense,
                                    const double* ends, const double* range, double* t);
KXX_CODE gdx__EvalOffsetCurveDerivs(int options, const gdx_offset_curve* curve, double t, int nder,
                                    double* der);
KXX_CODE gdx__EvalOffsetCurvePnt(int options, MDA_PTR base, const double* normal, double distance,
                                 double t, double* point);

// ---- Knot operations on NURBS curves (the curve locked by the caller) -------------------------

KXX_CODE gdx_InsertKnotCurve(int options, gdx_nurb_curve* curve, double u, int r,
                             int* multiplicity);
KXX_CODE gdx__NewPointsKnotInsert(int options, const gdx_nurb_curve* curve, double u, int k, int r,
                                  double* Q);
KXX_CODE gdx_RefineKnotsCurve(int options, gdx_nurb_curve* curve, const double* X, double tol,
                              int last);
// Takes out every interior knot whose removal moves the curve by at most tol; count = knots gone.
KXX_CODE gdx_RemoveKnotsCurve(int options, gdx_nurb_curve* curve, double tol, int* count);
KXX_CODE gdx_RemoveMultKnotsCurve(int options, gdx_nurb_curve* curve, int* changed);
KXX_CODE gdx_MakeKnotsEqual(int options, int count, double* knots, const double* range, double tol,
                            int* changed);
KXX_CODE gdx_ForceCleanEndKnotsNurbCurve(int options, gdx_nurb_curve* curve, int* changed);
// Clamps unclamped ends at the domain ends; the counts of knots and points stay.
KXX_CODE gdx__UnclampToClampNurbCurve(int options, gdx_nurb_curve* curve);
KXX_CODE gdx_ReparmNurbCurve(int options, gdx_nurb_curve* curve, double t0, double t1);
KXX_CODE gdx__ReverseNurbCurveParm(double* knots, int num_of_knots, int degree, double* points,
                                   int num_points, int coords, double* extra, int num_extra,
                                   double* bounds);
KXX_CODE gdx_ElevateCurveDegree(int options, gdx_nurb_curve* curve);
KXX_CODE gdx_DiscontToContNurbCurve(int options, gdx_nurb_curve* curve);
KXX_CODE gdx__InverseKnotInsertion(const gdx_nurb_curve* curve, const double* point, int i,
                                   double* u);
// Both out arrays come from malloc and belong to the caller.
KXX_CODE gdx_GetKnotInfo(int options, int count, const double* knots, int* distinct,
                         double** values, int** multiplicities);
KXX_CODE gdx__CopyNurbCurve(int options, int model, const gdx_nurb_curve* curve,
                            gdx_nurb_curve** copy);
int gdx__SameNurbCurve(int options, const gdx_nurb_curve* a, const gdx_nurb_curve* b, double tol);
// The piece of a NURBS curve between t0 and t1, clamped, as a new curve of the model.
KXX_CODE gdx_ExtractSubCurve(int options, int model, const gdx_nurb_curve* curve, double t0,
                             double t1, double tol, GDX_OUT* out);

// ---- Curve properties ------------------------------------------------------------------------

KXX_CODE gdx_GetCurveDegree(int options, MDA_PTR curve, int* degree);
KXX_CODE gdx__GetCurveDegree(int options, const void* entity, int* degree);
KXX_CODE gdx_GetCurvePBounds(int options, MDA_PTR curve, double* range);
KXX_CODE gdx__GetCurvePBounds(int options, const void* curve, double* range);
KXX_CODE gdx_GetCurveClosure(int options, MDA_PTR curve, int* closed);
KXX_CODE gdx_SetNurbCurveClosedFlag(int options, gdx_nurb_curve* curve, double tol);
KXX_CODE gdx_GetCurvePlanarity(int options, MDA_PTR curve, double tol, int* planar, int* xy_planar,
                               double* d, double* normal);
KXX_CODE gdx__GetCurvePlanarity(int options, void* curve, double tol, int* planar, int* xy_planar,
                                double* d, double* normal);
KXX_CODE gdx_SetNurbCurvePlanarFlag(int options, gdx_nurb_curve* curve, double tol);
KXX_CODE gdx_GetCurveRationality(int options, MDA_PTR curve, int* rational);
KXX_CODE gdx__GetCurveRationality(int options, const void* curve, int* rational);
KXX_CODE gdx_GetCurveNumSegs(int options, const void* curve, int* count);
KXX_CODE gdx_CheckCurveDegenerate(int options, MDA_PTR curve, double tol, int* degenerate);

// ---- Continuity: -1 broken, 0 positions, 1 tangents, 2 curvatures, n the n-th derivatives -----
// tol: [0] distance, [1] tangent angle, [2] curvature difference, [3] relative derivative.

int gdx_TestCurveContinuity(int options, const double* tol, int level, const double* A,
                            const double* B);
KXX_CODE gdx_GetCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level);
KXX_CODE gdx_GetNurbCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level);
KXX_CODE gdx__GetNurbCurveContinuity(int options, const gdx_nurb_curve* curve, const double* tol,
                                     int* level);
KXX_CODE gdx_GetParmSplCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level);
KXX_CODE gdx__GetParmSplCurveContinuity(int options, const gdx_spline_curve* curve,
                                        const double* tol, int* level);
KXX_CODE gdx_GetPolylineContinuity(int options, MDA_PTR curve, const double* tol, int* level);
KXX_CODE gdx__GetPolylineContinuity(int options, const gdx_polyline* curve, const double* tol,
                                    int* level);
KXX_CODE gdx_GetCompositeContinuity(int options, MDA_PTR curve, const double* tol, int* level);
KXX_CODE gdx__GetCompositeContinuity(int options, gdx_comp_curve* curve, const double* tol,
                                     int* level);

// ---- Conversion to NURBS ---------------------------------------------------------------------

KXX_CODE gdx_ConvertCurveToNurbCurve(int options, MDA_PTR curve, int model, double tol, int degree,
                                     int iterations, GDX_OUT* out);
KXX_CODE gdx__ConvertCurveToNurbCurve(int options, void* curve, int model, double tol, int degree,
                                      int iterations, GDX_OUT* out);
KXX_CODE gdx__LineToNurbCurve(int options, int model, const double* start, const double* end,
                              GDX_OUT* out);
KXX_CODE gdx__PointToNurbCurve(int options, int model, const double* point, GDX_OUT* out);
KXX_CODE gdx__PolylineToNurbCurve(int options, int model, int xy, double z, int n,
                                  const double* points, double closure_tol, GDX_OUT* out);
KXX_CODE gdx__ConvertPolylineToNurbCurve(int options, const gdx_polyline* polyline, int model,
                                         GDX_OUT* out);
KXX_CODE gdx__CompositeToNurbCurve(int options, int model, int n, gdx_nurb_curve* const* members,
                                   double tol, GDX_OUT* out);
KXX_CODE gdx__ConicToNurbCurve(int options, int model, const gdx_conic* conic, GDX_OUT* out);
KXX_CODE gdx__CircleToNurbCurve(int options, int model, const gdx_arc* arc, GDX_OUT* out);
KXX_CODE gdx__ParmSplToNurbCurve(int options, int model, const gdx_spline_curve* spline, double tol,
                                 GDX_OUT* out);
KXX_CODE gdx__ApproxNurbCurveWithNurb(int options, int model, const gdx_nurb_curve* curve,
                                      double tol, int iterations, int degree, GDX_OUT* out);
KXX_CODE gdx__ConvertCompToNurbCurve(int options, const gdx_comp_curve* curve, int model,
                                     double tol, int iterations, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimCurveToCurve(int options, MDA_PTR base, double t0, double t1, int sense,
                                      int model, GDX_OUT* out);
// Trims by the kind of the base: the piece from t0 to t1 in the trim's direction (sense 0: against
// the base); a trim over the seam of a closed base runs on from the end into the start.
KXX_CODE gdx__ConvertTrimNurbToNurbCurve(int options, MDA_PTR base, double t0, double t1, int sense,
                                         int model, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimArcToArc(int options, MDA_PTR base, double t0, double t1, int sense,
                                  int model, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimConicToConic(int options, MDA_PTR base, double t0, double t1, int sense,
                                      int model, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimCompToCompCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                       int model, GDX_OUT* out);
KXX_CODE gdx__ConvertTrimTcToTc(int options, MDA_PTR base, double t0, double t1, int sense,
                                int model, GDX_OUT* out);

// ---- Topology services used by the curve kernel ----------------------------------------------

// Replaces the composite behind *curve by one without its members that are degenerate within
// tol (removed = 1); the old composite's parents refer to the new one and the old one goes.
KXX_CODE gdx_CCRemoveDegenCurves(int options, MDA_PTR* curve, double tol, int* removed);

// ---- Surface kernel services used by the curve kernel -----------------------------------------

KXX_CODE gdx_GetSurfaceDegree(int options, MDA_PTR surface, int* u_degree, int* v_degree);
