#pragma once
// The export mapping (module AOMP, id 206): host elements read into host-entity records and made
// into DXF entities, with the attribute mapping every routine ends with.
#include <array>
#include <vector>

#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline constexpr int AOMP_ID = 206;
enum : KXX_CODE {
    AOMP_MEMORY_ERR = 0xce0001,
    AOMP_VLKGEO_GET_DITTO = 0xce0002,
    AOMP_VLKGEO_GENERIC_ERROR = 0xce0003,
    AOMP_VLKGEO_OLD_TEXT_WARNING = 0xce0004,
    AOMP_CONVERTED_3D_ELLIPSE = 0xce0005,
    AOMP_KATAKANA_TOO_LONG = 0xce0006,
    AOMP_PLACED_IN_ITSELF = 0xce0007,
    AOMP_NESTED_TOO_DEEP = 0xce0008,
    AOMP_PLANE_WITHOUT_NORMAL = 0xce0009,
    AOMP_NOT_FINITE = 0xce000a,
    AOMP_DEGENERATE = 0xce000b,
};
extern const KXX_MODULE aomp;
extern OTM_TREE* aomp_DittoStackTree;

KXX_CODE aomp_Initialize();
void aomp_Terminate();
KXX_CODE aomp_MapAttributes(int options, int model, int element, MDA_PTR entity);
KXX_CODE aomp_SetSpaceFlag();
KXX_CODE aomp_MatrixToDXFExtVect(const double* matrix, double* extrusion);
MDA_PTR aomp_IsDuplicateEntity(int element);

// Mapping routines: (host element, mapping information record) -> message code.
KXX_CODE aomp_DrawPointToDXFPoint(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawLineToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpacePointToDXFPoint(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceLineToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawCircleToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceCircleToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawEllipseToDXFEllipse(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawEllipseToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawParabolaToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawHyperbolaToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceEllipseToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceParabolaToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceHyperbolaToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawCurveToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawCurveToDXFSpline(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceCurveToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceCurveToDXFSpline(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawLineStringToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawShapeToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_CompositeCurveToDXFPolyline(int element, OLM_LIST* map_info);
KXX_CODE aomp_GraphicPrimitiveToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawDetailToDXFBlock(int element, OLM_LIST* map_info);
KXX_CODE aomp_DetailToDXFBlock(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawDittoToDXFInsert(int element, OLM_LIST* map_info);
KXX_CODE aomp_ExplodeDrawDitto(int element, OLM_LIST* map_info);
KXX_CODE aomp_DittoToDXFInsert(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawSymbolToDXFBlock(int element, OLM_LIST* map_info);
KXX_CODE aomp_SymOccurToDXFInsert(int element, OLM_LIST* map_info);
// The two extreme points of a set of points (three doubles each): mode 1 the nearest and farthest
// from the reference point, any other mode the first and last counterclockwise about the
// reference's centre (doubles 4 and 5) from its first point; the count becomes 2.
KXX_CODE aomp_OrderPoints(int mode, const double* reference, int* count, double* points);

// Rotation angle (0 to 2 pi), scale and X, Y translation of a placement matrix.
void aomp_GetMatrixInfo(const double* matrix, double* angle, double* scale, double* shift);
// The extrusion direction of a host plane (nine doubles: its first and second axis are the second
// and third columns) and the matrix from world to the direction's object coordinate system.
KXX_CODE aomp_PlaneToDXFExtVect(const double* plane, double* matrix, double* extrusion);
// The angle of a host plane's first axis in the object system of `world_to_object` (radians).
double aomp__FirstAxisAngle(const double* plane, const double* world_to_object);
// `angle` moved up by whole turns until it is not below `from`.
double aomp__AngleAfter(double angle, double from);
// Whether n values are all finite numbers: anything else has no place in a drawing file.
bool aomp__Finite(const double* v, int n);
// The refusals of an element that has no place in a drawing: a value that is not a finite number,
// or no extent (a radius of zero or less, too few points). Given back, not issued: the export
// driver names the element left out with the reason.
KXX_CODE aomp__NotFinite();
KXX_CODE aomp__Degenerate();

// Polylines of neutral curves: the curve's approximation within the run's curve tolerance; a
// neutral polyline written as an LWPOLYLINE through the placement matrix (kind 2) or as a
// POLYLINE of vertices; points mapped through the placement matrix (z taken as 0); the vertices of
// a POLYLINE (kind 3: 3D vertices).
KXX_CODE aomp_MapToGDXPolyline(MDA_PTR curve, MDA_PTR* polyline);
// As aomp_MapToGDXPolyline for a curve reaching `size` from its centre or point: no finer than a
// ten-millionth of that size, so that a huge curve gets a bounded number of points; a size that
// is not a number is refused.
KXX_CODE aomp__MapToGDXPolylineOfSize(MDA_PTR curve, double size, MDA_PTR* polyline);
KXX_CODE aomp_GDXPolylineToDXFPolyline(int kind, MDA_PTR polyline, OLM_LIST* map_info,
                                       MDA_PTR* made);
KXX_CODE aomp_ApplyMatrixToPoints(const double* points, int count, OLM_LIST* map_info,
                                  double** mapped);
KXX_CODE aomp_CreateDXFVertices(int model, int kind, double bulge, int count, const double* points,
                                MDA_PTR* vertices);
// A scratch geometry model, and its release.
KXX_CODE aomp__CreateGDXModel(int* model);
KXX_CODE aomp__DeleteModel(int model);

// The displayed texts the host attaches to an element, as TEXTs through the matrix; the default
// attributes are left as they were found.
KXX_CODE aomp_ProcessAssocText(int element, const double* matrix, OLM_LIST* map_info);

// Views as paper-space viewports. A frozen layer's name as a viewport takes it.
using AOMP_LAYER_NAME = std::array<char, 32>;
KXX_CODE aomp_ViewToDXFViewport(int view, OLM_LIST* map_info);
// The view's background plane, set, scale, mirror flag, angle (degrees), origin (2) and frame (4:
// xmin, xmax, ymax, ymin) and view flag; with views on layers of their own, angle 0 and scale 1.
KXX_CODE aomp__GetViewData(int view, int* bplane, int* set, double* scale, int* mirror,
                           double* angle, double* origin, double* frame, int* flag);
// The layers a view's viewport freezes: those of the other views that received an entity, and
// "0" unless a view has it.
KXX_CODE aomp__FreezeLayers(int view, int* count, std::vector<AOMP_LAYER_NAME>* names);

// Patterns of shapes, by the host pattern's kind: a hatching's line families, a pattern of dots and
// a colour pattern below release 14 as "*HATCH" blocks, a colour pattern from release 14 as a solid
// HATCH; the INSERTs or the HATCH appended to the mapping information record's list.
KXX_CODE aomp_PatternToDXFInsert(int element, OLM_LIST* map_info, int pattern);
KXX_CODE aomp_DotPatternToDXFInsert(int element, OLM_LIST* map_info, int pattern);
KXX_CODE aomp_ColorPatternToDXFInsert(int element, OLM_LIST* map_info, int pattern);
KXX_CODE aomp_ColorPatternToDXFHatch(int element, OLM_LIST* map_info, int pattern);
