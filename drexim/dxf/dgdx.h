#pragma once
// The bridge between the neutral DXF model and the neutral geometry (module DGDX, id 107):
// extrusion matrices, bulged segments as arcs, and the bridge's message family.
#include "dxf/dxfi.h"

#include <vector>

struct gdx_arc;

inline constexpr int DGDX_ID = 107;
enum : KXX_CODE {
    DGDX_NULL_MEMPTR = 0x6b0001,
    DGDX_MALLOC_ERR = 0x6b0002,
    DGDX_REALLOC_ERR = 0x6b0003,
    DGDX_INVALID_ARG = 0x6b0004,
    DGDX_INVALID_FORM = 0x6b0005,
    DGDX_INVALID_OPTIONS = 0x6b0006,
    DGDX_NO_DXF_ENTITY = 0x6b0007,
    DGDX_INVALID_GDX_MODEL = 0x6b0008,
    DGDX_INVALID_MODEL = 0x6b0009,
    DGDX_INVALID_PTR = 0x6b000a,
    DGDX_NO_GDX_ENTITY = 0x6b000b,
    DGDX_NOT_DXF_CURVE = 0x6b000c,
    DGDX_NOT_DXF_SURFACE = 0x6b000d,
    DGDX_NOT_GDX_CURVE = 0x6b000e,
    DGDX_NOT_GDX_SURFACE = 0x6b000f,
    DGDX_DISCONTINUOUS_COMP_CRV = 0x6b0010,
    DGDX_GDX_ENTITY_NOT_SUPPORTED = 0x6b0011,
    DGDX_INVALID_DXF_POLYLINE = 0x6b0012,
    DGDX_INVALID_POLYCURVE = 0x6b0013,
};
extern const KXX_MODULE dgdx;

KXX_CODE dgdx_Initialize();
KXX_CODE dgdx_Terminate();
// The matrix of the object coordinate system of an extrusion direction (arbitrary-axis rule):
// columns X, Y, Z axes, no translation; the identity for a direction too short to use.
KXX_CODE dgdx__DXFExtVecToGDXMtx(int options, const double* extrusion, double* matrix);
// The extrusion direction of an arc's matrix (its third column) and the matrix that remains
// inside that direction's object coordinate system.
KXX_CODE dgdx__GDXMtxToDXFExtVec(int options, const double* matrix, double* extrusion,
                                 double* ocs_matrix);
// Centre of the bulged segment p1-p2, with start and end ordered counter-clockwise.
KXX_CODE dgdx__ArcFromBulgeAndPoints(int options, double bulge, const double* p1,
                                     const double* p2, double* center, double* start,
                                     double* end);
KXX_CODE dgdx__MakeBulgeArc(int options, MDA_PTR orig, const double* matrix, const double* center,
                            const double* start, const double* end, int model, MDA_PTR* out);

// ---- Geometry to DXF -----------------------------------------------------------------------
// Every converter takes options, the geometry db_ptr, the DXF model and the place of the db_ptr
// of the DXF entity made (for a composite converted member by member, that of the last member).
enum : int { DGDX_ARC_AS_PLINE = 1 };  // dgdx_GetDXFData: arcs as two-vertex 2D polylines
KXX_CODE dgdx_GetDXFData(int options, MDA_PTR geometry, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXArcToDXF(int options, MDA_PTR arc, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXArcToDXFPline(int options, MDA_PTR arc, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXConicToEllipse(int options, MDA_PTR conic, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXNurbCurveToSpline(int options, MDA_PTR curve, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXPolylineToDXF(int options, MDA_PTR polyline, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXCompCurveToDXF(int options, MDA_PTR curve, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXNurbSurfToDXF(int options, MDA_PTR surface, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXExtSurfToDXF(int options, MDA_PTR surface, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXPlaneToExtLine(int options, MDA_PTR plane, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXRectMeshToPolyMesh(int options, MDA_PTR mesh, int model, MDA_PTR* out);
KXX_CODE dgdx__GDXPolyShellToDXF(int options, MDA_PTR shell, int model, MDA_PTR* out);
// The bulge of an arc's segment: counter-clockwise positive, turned round when the arc's matrix
// flips its plane.
double dgdx__ArcBulge(const gdx_arc* arc);

// ---- DXF to geometry -----------------------------------------------------------------------
// Every converter takes options (not read), the DXF entity, the geometry model and the place of
// the new geometry's db_ptr; the geometry carries the DXF entity's original db_ptr and belongs
// to the caller.
enum : int { DGDX_PLAIN = 1 };  // dgdx_GetGDXData: the plain curve of an entity with thickness
// matrix: 12 doubles applied to the result, or null.
KXX_CODE dgdx_GetGDXData(int options, MDA_PTR dxf_entity, const double* matrix, int model,
                         MDA_PTR* out);
KXX_CODE dgdx__ExtrudedToGDXExtSurf(int options, MDA_PTR dxf_entity, int model, MDA_PTR* out);
KXX_CODE dgdx__LineToGDXPolyline(int options, MDA_PTR line, int model, MDA_PTR* out);
KXX_CODE dgdx__PointToGDXPolyline(int options, MDA_PTR point, int model, MDA_PTR* out);
KXX_CODE dgdx__CircleToGDXArc(int options, MDA_PTR circle, int model, MDA_PTR* out);
KXX_CODE dgdx__ArcToGDXArc(int options, MDA_PTR arc, int model, MDA_PTR* out);
KXX_CODE dgdx__EllipseToGDXConic(int options, MDA_PTR ellipse, int model, MDA_PTR* out);
KXX_CODE dgdx__PolyCurveToGDXCompCurve(int options, MDA_PTR polyline, int model, MDA_PTR* out);
KXX_CODE dgdx__PolylineToGDXPolyline(int options, MDA_PTR polyline, int model, MDA_PTR* out);
KXX_CODE dgdx__PolyCurveToGDXNurbCurve(int options, MDA_PTR polyline, int model, MDA_PTR* out);
KXX_CODE dgdx__SplineToGDXNurbCurve(int options, MDA_PTR spline, int model, MDA_PTR* out);
KXX_CODE dgdx__LWPolylineToGDXCompCurve(int options, MDA_PTR polyline, int model, MDA_PTR* out);
// The export mapping's own light-weight polylines (closed by bit 1) as polylines.
KXX_CODE dgdx__LWPolylineToGDXPolyline(int options, MDA_PTR polyline, int model, MDA_PTR* out);
KXX_CODE dgdx__3DFaceToGDXPolyShell(int options, MDA_PTR face, int model, MDA_PTR* out);
KXX_CODE dgdx__PolyMeshToGDXRectMesh(int options, MDA_PTR mesh, int model, MDA_PTR* out);
KXX_CODE dgdx__PolyFaceMeshToGDXPolyShl(int options, MDA_PTR mesh, int model, MDA_PTR* out);
KXX_CODE dgdx__BSplineSurfToGDXNurbSurf(int options, MDA_PTR mesh, int model, MDA_PTR* out);
KXX_CODE dgdx__PolyBezierToGDXNurbSurf(int options, MDA_PTR mesh, int model, MDA_PTR* out);
// A vertex of a bulged polyline in its object coordinates; the bulge shapes the segment to the
// next vertex.
struct DGDX_BULGE_VERTEX {
    double point[3];
    double bulge;
};
// The chain of straight runs and arcs of a bulged polyline (closed: back to its first vertex),
// as its single member or as a composite curve; ocs carries object coordinates into the world.
KXX_CODE dgdx__BulgeChainToGDX(MDA_PTR orig, const double* ocs,
                               std::vector<DGDX_BULGE_VERTEX> vertices, bool closed, int model,
                               MDA_PTR* out);
// The uniform knots of a frame of `count` control points and degree d: from -d on by ones when
// closed, else clamped 0, 1, ..., count - d.
void dgdx__UniformKnots(int count, int degree, bool closed, double* knots);
// Posts INVALID_POLYCURVE at once naming the entity's kind.
KXX_CODE dgdx__InvalidPolycurve(MDA_PTR entity);
// A polygon shell of the points (3 doubles each, parameters (0, 0)) and polygons (0-based point
// numbers) given.
KXX_CODE dgdx__MakePolyShell(MDA_PTR orig, const std::vector<double>& points,
                             const std::vector<std::vector<int>>& polygons, int model,
                             MDA_PTR* out);
// The frame points of a spline surface mesh (its VERTEX entities flagged as frame points, in
// order), 3 doubles each.
KXX_CODE dgdx__SurfaceFrame(const dxf_polyline_base1* mesh, std::vector<double>* frame);
// The NURBS surface of a frame of m x n points (row by row) with nu x nv control points: a
// control point past the frame repeats the one m rows or n columns before it.
KXX_CODE dgdx__FrameToNurbSurf(MDA_PTR orig, const std::vector<double>& frame, int m, int n,
                               int u_degree, int v_degree, int nu, int nv,
                               const std::vector<double>& u_knots,
                               const std::vector<double>& v_knots, const double* u_bounds,
                               const double* v_bounds, int model, MDA_PTR* out);
