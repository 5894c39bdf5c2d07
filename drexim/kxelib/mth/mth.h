#pragma once
// The mathematics module (MTH, id 11): vectors, angles, matrices, small linear systems, sorting and
// bounds, lines and planes, point sets, plane loops and swept angles.
//
// Conventions of every routine:
//  - Vectors, points and matrices are arrays of doubles owned by the caller. A count n works on the
//    first n components (0 or less: none). Space routines take x, y, z; the 2D ones x, y.
//  - Matrices are row-major and act on column vectors: v' = M.v. An axis-system matrix is 3 x 4 (or
//    4 x 4 with the row 0 0 0 1): columns 0 to 2 are the local axes, column 3 the origin.
//  - An options argument is a bit mask; a routine ignores it unless its comment names bits.
//  - Fixed zero tolerance 1e-13 (1e-9 for the pivots of the band decomposition); every other
//    threshold is an argument.
//  - A routine that can fail returns a message code: 0, a code of the MTH catalogue, or one of the
//    two unposted statuses below. It posts a message only where its comment says so.
//  - Arrays that a routine hands back (band arrays, ranges, hits) come from malloc; the caller
//    releases them with free.
#include <cstdint>

#include "kxelib/kxx/kxx.h"

// The MTH catalogue.
inline constexpr KXX_CODE MTH_COLINEARPLANEPNTS = 0xB0001;
inline constexpr KXX_CODE MTH_NOMEMORY = 0xB0002;
inline constexpr KXX_CODE MTH_SAMEPOINT = 0xB0003;
inline constexpr KXX_CODE MTH_PARALLELLINES = 0xB0004;
inline constexpr KXX_CODE MTH_SINGULAREQS = 0xB0005;
inline constexpr KXX_CODE MTH_INVALID_RANGE = 0xB0006;
inline constexpr KXX_CODE MTH_INVALID_OPT = 0xB0007;
inline constexpr KXX_CODE MTH_MINMAX = 0xB0008;
inline constexpr KXX_CODE MTH_SINGULAR_MATRIX = 0xB0009;
inline constexpr KXX_CODE MTH_ORIGIN_POINT = 0xB000A;
inline constexpr KXX_CODE MTH_SELFINTERSECT_LOOP = 0xB000B;
inline constexpr KXX_CODE MTH_ORIGIN_CROSSING = 0xB000C;
inline constexpr KXX_CODE MTH_DEGENERATE_LINE = 0xB000D;

// Statuses outside the catalogue, never posted. Callers compare with these exact values.
inline constexpr KXX_CODE MTH_ZERO_VECTOR = 0xBFFFE;   // length not above 1e-13
inline constexpr KXX_CODE MTH_ZERO_DIVISOR = 0xBFFFF;  // divisor below 1e-13

extern const KXX_MODULE mth;
extern const char* const mth___Text[];
extern const KXX_MESSAGE mth___Message[];

// Read-only axis vectors: the normal of plane geometry without one, and its fallback.
extern const double mth__XNormal[3];
extern const double mth__ZNormal[3];

// Registers the MTH catalogue; the library start calls it. The module has no stop routine.
KXX_CODE mth_Initialize();

// ---- Vectors, points, angles and comparisons ----------------------------------------------------
// Component-wise routines may write over an input.

void mth_AddVector(std::int32_t n, const double* a, const double* b, double* out);       // a + b
void mth_SubtractVector(std::int32_t n, const double* a, const double* b, double* out);  // a - b
void mth_MakeVector(std::int32_t n, const double* a, const double* b, double* out);      // b - a
void mth_MultiplyVector(std::int32_t n, const double* v, double s, double* out);         // s.v
// v / s; MTH_ZERO_DIVISOR (out untouched) when |s| < 1e-13.
KXX_CODE mth_DivideVector(std::int32_t n, const double* v, double s, double* out);
double mth_DotVector(std::int32_t n, const double* a, const double* b);
void mth_CrossVector(const double* a, const double* b, double* out);
double mth_GetVectorMag(std::int32_t n, const double* v);
double mth_GetDistance(std::int32_t n, const double* a, const double* b);
double mth_GetSquaredDistance(std::int32_t n, const double* a, const double* b);
// Unit vector, snapped to the exact axis when only one component is not negligible.
// MTH_ZERO_VECTOR with out = v when |v| <= 1e-13.
KXX_CODE mth_UnitizeVector(std::int32_t n, const double* v, double* out);
// Foot of p on the axis through base along the unit direction dir, and p's radius about it.
void mth_GetVectorRadPoint(const double* base, const double* dir, const double* p, double* distance,
                           double* foot);
// (p.x + d.cos a, p.y + d.sin a, p.z).
KXX_CODE mth_OffsetPoint(const double* p, double angle, double distance, double* out);
// p + d.unit(axis); the code of mth_UnitizeVector (out untouched) for a zero axis.
KXX_CODE mth_OffsetPointAlongAxis(std::int32_t options, const double* p, double distance,
                                  const double* axis, double* out);
void mth_RotateVector2D(double angle, const double* v, double* out);

// 1 when every component differs by at most 1e-13.
std::int32_t mth_CheckCoinPoint(std::int32_t n, const double* a, const double* b);
// 1 when the points are no farther apart than the tolerance.
std::int32_t mth_CheckCoinPointsTol(std::int32_t options, double tolerance, std::int32_t n,
                                    const double* a, const double* b);
// Index of the first component differing by more than 1e-13, or -1.
std::int32_t mth_CompareDouble(std::int32_t n, const double* a, const double* b);
// 1 when |a - b| is within the tolerance relative to the longer vector.
std::int32_t mth_CompareVector(std::int32_t n, const double* a, const double* b, double tolerance);
// Cosine of the angle between a and b, clamped to [-1, 1]; 0.0 when either is zero.
double mth_CosineTwoVectors(const double* a, const double* b, std::int32_t n);

// Polar angle of p in [0, 2pi): status 1, or status 2 (angle untouched) at the origin. Returns 0.
KXX_CODE mth_GetAngle2DPoint(std::int32_t options, const double* p, double* angle,
                             std::int32_t* status);
// Sine and cosine, exact at multiples of pi/2.
void mth_GetAngleSinCos(double angle, double* sine, double* cosine);
// atan2(y, x) in [0, 2pi); 0.0 for (0, 0).
double mth_GetAtan2(double y, double x);
// Brings start into [0, 2pi) and end into (start, start + 2pi]; equal angles are a full circle.
KXX_CODE mth_NormalizeAngles(std::int32_t options, double* start, double* end, double tolerance);
// Maps t into [lo, lo + r) (bit 2 or none) or (lo, lo + r] (bit 1). Posts MTH_INVALID_RANGE for a
// range below the double epsilon.
KXX_CODE mth_NormalizeParameterToRange(std::int32_t options, double lo, double range, double* t);

// ---- Matrices and transforms --------------------------------------------------------------------

void mth_GetIdentMatrix(std::int32_t rows, std::int32_t columns, double* out);
// C (m x p) = A (m x n) . B (n x p); C must not overlap A or B.
KXX_CODE mth_MatrixProduct(std::int32_t options, std::int32_t m, std::int32_t n, std::int32_t p,
                           const double* a, const double* b, double* c);
// C = op(A) . op(B) on blocks with row strides; a transpose flag is 0 or 1 (anything else: no-op).
// The inner length comes from A. C must not overlap A or B.
KXX_CODE mth_MultiplyMatrices(std::int32_t options, const double* a, std::int32_t a_stride,
                              std::int32_t a_rows, std::int32_t a_columns, std::int32_t a_transpose,
                              const double* b, std::int32_t b_stride, std::int32_t b_rows,
                              std::int32_t b_columns, std::int32_t b_transpose, double* c,
                              std::int32_t c_stride);
// Gauss-Jordan inverse with partial pivoting; out may be in. Posts MTH_INVALID_RANGE (n < 1),
// MTH_NOMEMORY or MTH_SINGULAR_MATRIX (out untouched).
KXX_CODE mth_MatrixInverse(std::int32_t options, std::int32_t n, const double* in, double* out);
// 3 x 3 right-handed rotation by the angle about a non-zero axis through the origin.
KXX_CODE mth_GetAxisMatrix(const double* axis, double angle, double* out);
// out = M.v, or M^T.v with option bit 8; out may be v.
KXX_CODE mth_ApplyRotMatrixVector(std::int32_t options, const double* m, const double* v,
                                  double* out);
// The unit axes of the plane of three points, as the columns of a 3 x 3 matrix.
void mth_GetPlanePntMatrix(const double* p0, const double* p1, const double* p2, double* out);
// u, v with (u, v, a) right-handed and orthonormal; MTH_ZERO_VECTOR from the last unit step.
KXX_CODE mth_FindTwoPerpAxesToAxis(std::int32_t options, const double* axis, double* u, double* v);
// Local-to-global matrix of unit axes and an origin: 3 x 4, or 4 x 4 with option bit 1.
KXX_CODE mth_MatrixLocalToGlobalSys(std::int32_t options, const double* x_axis,
                                    const double* y_axis, const double* z_axis,
                                    const double* origin, double* out);
// Global-to-local matrix (the inverse of the previous): 3 x 4, or 4 x 4 with option bit 1.
KXX_CODE mth_MatrixGlobalToLocalSys(std::int32_t options, const double* x_axis,
                                    const double* y_axis, const double* z_axis,
                                    const double* origin, double* out);
// Rotation by the angle about the line through origin along axis: 3 x 4, or 4 x 4 with bit 1.
KXX_CODE mth_MatrixRotateAboutAxis(std::int32_t options, const double* origin, const double* axis,
                                   double angle, double* out);
// out = M.(p, 1) with M 3 x 4 (or the top of a 4 x 4); out may be p.
KXX_CODE mth_TransformPoint(std::int32_t options, const double* p, const double* m, double* out);
// out = M.(v, 0); out may be v.
KXX_CODE mth_TransformVector(std::int32_t options, const double* v, const double* m, double* out);

// ---- Banded systems, least-squares line, two-by-two systems -------------------------------------
// Band storage: n rows of 2m + 1 doubles; A(i, j) at i.(2m + 1) + m + (j - i).

// Packs A (row stride `stride`) into a new band array. A half bandwidth m below 1 is computed and
// written back. Posts MTH_NOMEMORY (FATAL).
KXX_CODE mth_FullMatrixToBanded(std::int32_t options, const double* a, std::int32_t stride,
                                std::int32_t n, std::int32_t* m, double** band);
// In-place L.U without pivoting; MTH_SINGULAREQS (unposted) for a pivot not above 1e-9.
KXX_CODE mth_LuDecomposeBanded(std::int32_t options, double* band, std::int32_t n, std::int32_t m);
// Solves L.U.x = b; b is left holding y of L.y = b. x may be b.
KXX_CODE mth_ForBackSubstitution(std::int32_t options, const double* band, std::int32_t n,
                                 std::int32_t m, double* b, double* x);
// Least-squares segment through n points (x, y at k.stride); with option bit 2 the second output
// is a direction. Returns 1 when the points define no line.
KXX_CODE mth_LeastSquaresLine2D(std::int32_t options, const double* points, std::int32_t n,
                                std::int32_t stride, double tolerance, double* first,
                                double* second);
// a (row-major 2 x 2) . x = b; MTH_SINGULAREQS (unposted, x untouched) when singular.
KXX_CODE mth_SolveTwoLinearEqs(const double* a, const double* b, double tolerance, double* x);

// ---- Sorting, active ranges and bounds ----------------------------------------------------------

// Selection sort in place: order 1 ascending, any other value descending.
void mth_SortDouble(std::int32_t order, std::int32_t n, double* values);
// Sorts table rows by a key column (order 1 ascending, 2 descending), moving the optional tags
// with them. Posts MTH_INVALID_OPT for another order.
KXX_CODE mth_SortDoubleArrayByBubble(std::int32_t order, std::int32_t rows, std::int32_t columns,
                                     double* table, std::int32_t key_column, std::int32_t* tags);
// Merged extents along an axis of n boxes (min x y z, max x y z), as a new array of ranges.
// Posts MTH_INVALID_RANGE, MTH_NOMEMORY or MTH_MINMAX; outputs untouched on failure.
KXX_CODE mth_FindActiveRanges(std::int32_t options, std::int32_t n, const double* boxes,
                              std::int32_t axis, std::int32_t* range_count, double** ranges);
// Minimum and maximum of each of d coordinates; update 0 starts afresh, other values extend.
void mth_FindMinMaxCoord(std::int32_t update, std::int32_t d, std::int32_t count,
                         const double* points, double* minimum, double* maximum);
// Side of the rectangle (u min, u max, v min, v max) that the segment (two points of three doubles)
// lies on: 0 none, 1 u min, 2 v max, 3 u max, 4 v min; direction 1 increasing, 2 decreasing;
// partial 0 when the segment covers the whole side. Returns 0.
KXX_CODE mth_PointsOnBounds(std::int32_t options, const double* segment, const double* rectangle,
                            double tolerance, std::int32_t* side, std::int32_t* direction,
                            std::int32_t* partial);

// ---- Lines and planes ---------------------------------------------------------------------------
// A line is two points A, B (parameter 0 at A, 1 at B) or a point A and a direction D.

// 1 when the triangle of the points has an area not above the tolerance (dimension 2 or 3).
std::int32_t mth_CheckColin(std::int32_t dimension, double tolerance, const double* p0,
                            const double* p1, const double* p2);
// 1 when the path p0, p1, p2 runs on in one direction: 1 - cos(turn) <= tolerance.
std::int32_t mth_CheckDirColin(std::int32_t n, double tolerance, const double* p0, const double* p1,
                               const double* p2);
// Meeting point of A + s.D1 and B + t.D2: bit 1 writes s and t, bit 2 the point.
// MTH_PARALLELLINES (nothing written) for parallel or degenerate directions.
KXX_CODE mth_Intersect2DLines(std::int32_t options, double tolerance, const double* a,
                              const double* d1, const double* b, const double* d2, double* s,
                              double* t, double* point);
// Closest approach of two lines in space: bit 1 writes s and t, bit 2 a point (with bit 4 the one
// on line 2, else the midpoint of the two closest points).
KXX_CODE mth_Intersect3DLines(std::int32_t options, double tolerance, const double* a,
                              const double* d1, const double* b, const double* d2, double* s,
                              double* t, double* point);
// Foot point and parameter of q on a line in space (bit 2: the second argument is a direction).
// MTH_DEGENERATE_LINE (unposted; parameter 0, foot A) for a zero-length line.
KXX_CODE mth_PointToLine(std::int32_t options, const double* a, const double* b_or_d,
                         const double* q, double* foot, double* parameter);
// The same in the plane; a zero-length line gives parameter 0, foot A and 0.
KXX_CODE mth_PointToLine2D(std::int32_t options, const double* a, const double* b_or_d,
                           const double* q, double* foot, double* parameter);
// Distance of q from an unbounded line in n dimensions, with foot point and parameter; form 2 is
// the direction form.
double mth_PointToLineDistProjParm(std::int32_t form, std::int32_t n, const double* q,
                                   const double* a, const double* b_or_d, double* foot,
                                   double* parameter);
// Foot of p on the plane a.x + b.y + c.z = d (non-zero normal). Returns 0.
KXX_CODE mth_PointToPlane(std::int32_t options, const double* p, const double* plane, double* foot);
// 1 when q lies within the tolerance of the plane of p0, p1, p2; 0 when not; -1 without a plane.
std::int32_t mth_PointIn3PtPlane(const double* p0, const double* p1, const double* p2,
                                 const double* q, double tolerance);

// ---- Point sets ---------------------------------------------------------------------------------

// 1 when every consecutive triple runs on in one direction (the point tolerance is not used).
std::int32_t mth_PointsCollinear(const double* points, std::int32_t count, std::int32_t dimension,
                                 double point_tolerance, double direction_tolerance);
// 1 when the points lie within the deviation tolerance of the line through their farthest pair
// (i, j), which must be farther apart than the span tolerance. i and j written only on success.
std::int32_t mth_PointsDefineLine(const double* points, std::int32_t count, std::int32_t dimension,
                                  double span_tolerance, double deviation_tolerance,
                                  std::int32_t* i, std::int32_t* j);
// 1 when the points lie on one circle: centre (dimension doubles), radius, unit normal (three).
std::int32_t mth_PointsDefineCircle(const double* points, std::int32_t count,
                                    std::int32_t dimension, double parallel_tolerance,
                                    double radius_tolerance, double* centre, double* radius,
                                    double* normal);
// Plane of points in space (bit 1: write the fitted plane even when not planar):
//  2 in z = 0, not all collinear; 1 planar; 0 not planar; -1 no plane; -2 in z = 0 but no plane.
std::int32_t mth_PointsInPlane(std::int32_t options, const double* points, std::int32_t count,
                               double tolerance, double* normal, double* d);
// Whether the first count points of a longer run in z = 0 already settle that the run is not all
// collinear (mth_PointsInPlane gives 2 for the run when its heights are all within the
// tolerance of 0): a triple found without stepping over repeated points up to the last one.
// With `from`, the search starts at that interior point and moves it past the points found
// settled and collinear: a later call on the same run grown longer need not ask them again.
bool mth__PlaneTripleAmong(const double* points, std::int32_t count, double tolerance,
                           std::int32_t* from = nullptr);

// ---- Plane loops --------------------------------------------------------------------------------
// Point i of an array with stride s has x at i.s and y at i.s + 1. Loops close implicitly; a
// counter-clockwise loop has a positive area.

double mth_Get2DArea(std::int32_t n, std::int32_t stride, const double* points);
// Position of a point: 0 on the boundary (within the tolerance), -1 inside, 1 outside.
KXX_CODE mth_PointInLoop(std::int32_t options, std::int32_t stride, const double* point,
                         std::int32_t n, const double* loop, double tolerance,
                         std::int32_t* position);
// Relation of two loops: 1 loop 2 lies in loop 1, -1 loop 1 in loop 2, 2 neither, 0 on failure.
KXX_CODE mth_LoopInnerOuter(std::int32_t options, std::int32_t stride, std::int32_t n1,
                            const double* loop1, std::int32_t n2, const double* loop2,
                            std::int32_t* relation);
// Parameters t in [0, 1] where the segment line (x0, y0, x1, y1) meets m line strings given by
// their point counts and packed (x, y) points, in visiting order; a new array (null when none).
KXX_CODE mth_GetLineStringInter2D(const double* line, std::int32_t m, const std::int32_t* counts,
                                  const double* points, std::int32_t* hit_count, double** hits);

// ---- Swept angles -------------------------------------------------------------------------------
// A range is (start, end), unwrapped: the end may pass 2pi when the points wind around the origin.

// Splits a polyline into runs at the origin (within the tolerance) and returns one range per run.
KXX_CODE mth_SweepAnglesContPoints(std::int32_t options, std::int32_t stride, std::int32_t n,
                                   const double* points, double tolerance, std::int32_t* run_count,
                                   double** ranges);
// Angle ranges of a loop of sub-curves about the origin; the flag tells the origin is on it.
KXX_CODE mth_SweepAnglesLoop(std::int32_t options, std::int32_t stride, std::int32_t sub_count,
                             const std::int32_t* sub_counts, std::int32_t total,
                             const double* points, double tolerance, std::int32_t* range_count,
                             double** ranges, std::int32_t* on_boundary);
// Sorts n ranges in place and merges them (bit 1: also those that only touch) into a new array.
KXX_CODE mth_SweepAnglesMerge(std::int32_t options, std::int32_t n, double* ranges,
                              std::int32_t* out_count, double** out_ranges);
