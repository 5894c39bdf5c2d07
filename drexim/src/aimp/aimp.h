#pragma once
// The import mapping (module AIMP, id 204) and host element creation (module AICR, id 205): DXF
// entities made into host elements, with the attributes, the counts and the current-state
// parameters every mapping routine shares.
#include <cstdint>

#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline constexpr int AIMP_ID = 204;
enum : KXX_CODE {
    AIMP_MEMORY_ERR = 0xcc0001,
    AIMP_POLYLINE_NOT_MAPPED = 0xcc0002,
    AIMP_INVALID_POLYLINE = 0xcc0003,
    AIMP_VLKGEO_GENERIC_ERROR = 0xcc0004,
    AIMP_BLANK_DXF_TEXT = 0xcc0005,
    AIMP_TEXT_ON_SKEWED_PLANE = 0xcc0006,
    AIMP_CURVE_ON_SKEWED_PLANE = 0xcc0007,
    AIMP_LAYER_NOT_IN_FILTER = 0xcc0008,
    AIMP_EMPTY_BLOCK = 0xcc0009,
    AIMP_PATTERN_NOT_FOUND = 0xcc000a,
    AIMP_NO_COLOR_PATTERNS_FOUND = 0xcc000b,
    AIMP_IDENTICAL_BLOCK_NAME = 0xcc000c,
    AIMP_INVALID_POLYCURVE = 0xcc000d,
    AIMP_VIEWPORT_UNSUPPORTED = 0xcc000e,
    AIMP_RECURSIVE_BLOCK = 0xcc000f,
    AIMP_BLOCK_TOO_DEEP = 0xcc0010,
    AIMP_MISSING_BLOCK = 0xcc0011,
    AIMP_ARRAY_TOO_LARGE = 0xcc0012,
    AIMP_INVALID_LEADER = 0xcc0013,
    AIMP_TOLERANCE_WITHOUT_SYMBOL = 0xcc0014,
    AIMP_DIMENSION_WITHOUT_BLOCK = 0xcc0015,
    AIMP_DIMENSION_TEXT_TOO_LONG = 0xcc0016,
    AIMP_HATCH_FILL_LEFT_OUT = 0xcc0017,
};
inline constexpr int AICR_ID = 205;
enum : KXX_CODE {
    AICR_MEMORY_ERR = 0xcd0001,
    AICR_VLKGEO_GENERIC_ERROR = 0xcd0002,
    AICR_COINCIDENT_POINT_LINE = 0xcd0003,
    AICR_GRAPHISM_NOT_FOUND = 0xcd0004,
    AICR_MINIMUM_TEXT_HEIGHT = 0xcd0005,
    AICR_HATCHING_BOUNDRY_PROBLEM = 0xcd0006,
    AICR_TEXT_LINE_SPLIT = 0xcd0007,
    AICR_TEXT_CUT = 0xcd0008,
    AICR_CHARACTERS_NOT_HELD = 0xcd0009,
};
extern const KXX_MODULE aimp;
extern const KXX_MODULE aicr;

// Run-wide trees: {DXF colour, host pattern}, detail names (17 bytes), {MTEXT, host element}.
extern OTM_TREE* aimp_ColorTree;
extern OTM_TREE* aimp_DetailNameTree;
extern OTM_TREE* aimp_MtextTree;
// While set, created elements are not counted (boundaries the hatch import erases again).
extern int aimp_TemporaryEntity;
// The kind the uncount looks for; -1 for none.
extern int TEMP_GLOBAL_TF;

KXX_CODE aimp_Initialize();
KXX_CODE aimp_Terminate();
KXX_CODE aicr_Initialize();
KXX_CODE aicr_Terminate();
OTM_TREE* aimp__GetColorTree();
OTM_TREE* aimp__GetDetailNameTree();

// The mapping information record of an import: its 96-byte buffer holds the attribute stack, its
// items are the host elements made (4 bytes each).
OLM_LIST* aimp__AttrStack(OLM_LIST* map_info);
void aimp__SetAttrStack(OLM_LIST* map_info, OLM_LIST* stack);

// Colour, line type, layer and show state of a DXF entity put onto a host element; never fails.
KXX_CODE aimp_MapAttributes(int options, MDA_PTR entity, int model, int element,
                            OLM_LIST* attr_stack);
// The same for an entity the caller holds locked at `address`.
void aimp__MapLockedAttributes(void* address, int model, int element, OLM_LIST* attr_stack);
// Counts of created elements by host-entity kind, in the host-entity model.
KXX_CODE aimp__IncrementVelkaEntityCount(int options, MDA_TF kind);
// The host elements counted so far, which tells the dispatch whether an entity made any.
extern long aimp__VelkaEntitiesMade;
// The ditto the last insert mapped made (its last copy), 0 when it made none.
extern int aimp__InsertDitto;
KXX_CODE aimp__DecrimentVelkaEntityCount(int options, MDA_TF kind);
int aimp__RemoveText(MDA_PTR ptr);
// The host element an entity was translated into before, 0 for none.
int aimp_IsDuplicateEntity(MDA_PTR entity);

// Current-state parameters of the run's host model by name.
KXX_CODE aicr_ReadIntCurStateParam(const char* name, std::int32_t* values, int count, int* nread,
                                   int model);
KXX_CODE aicr_ReadDoubleCurStateParam(const char* name, double* values, int count, int* nread,
                                      int model);
KXX_CODE aicr_SetIntCurStateParam(const char* name, const std::int32_t* values, int count,
                                  int model);
KXX_CODE aicr_SetDoubleCurStateParam(const char* name, const double* values, int count, int model);
KXX_CODE aicr_SetCharCurStateParam(const char* name, const char* values, int count, int length,
                                   int model);
// Sets those given: integers other than -1, IAFHAU above 0.
KXX_CODE aicr_SetCurStateParams(int umirul, int sptact, int ugrprg, double iafhau, int sechvu,
                                int secrit, int model);
// The element's thickness class from a DXF lineweight.
KXX_CODE aicr_SetElementThicknessFromLineweight(int element, double lineweight);
int aicr__ThicknessClass(double lineweight);

// Host lines and points; flags 1 where the line ends at its point, 0 where it runs on.
KXX_CODE aicr_DrawLine(const double* p1, int f1, const double* p2, int f2, int model,
                       double lineweight, int* element);
KXX_CODE aicr_Line(const double* p1, int f1, const double* p2, int f2, int model, double lineweight,
                   int* element);
KXX_CODE aicr_DrawPoint(const double* p, int model, int* element);
KXX_CODE aicr_Point(const double* p, int model, int* element);

// Host circles and ellipses, drafting and space; angles in degrees, a plane as nine doubles
// (origin, first and second axis as the columns of three rows).
KXX_CODE aicr_DrawCircle(const double* centre, double radius, double start, double end, int model,
                         double lineweight, int* element);
KXX_CODE aicr_SpaceCircle(const double* plane, const double* centre, double radius, double start,
                          double end, int model, double lineweight, int* element);
KXX_CODE aicr_DrawEllipse(const double* centre, double major, double minor, double angle,
                          double start, double end, int model, double lineweight, int* element);
KXX_CODE aicr_SpaceEllipse(const double* plane, const double* centre, double major, double minor,
                           double angle, double start, double end, int model, double lineweight,
                           int* element);

// Mapping routines of arcs, circles and ellipses (options bit 1: space elements, else drafting).
KXX_CODE aimp_DXFArcToCircle(int options, MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFCircleToCircle(int options, MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFEllipseToEllipse(int options, MDA_PTR entity, OLM_LIST* map_info);
// 1 when an arc (angles in degrees) is too short, too small or too large for a host circle.
int aimp_CheckArc(double radius, double start, double end);
// Host lines approximating a DXF ARC or CIRCLE within the curve tolerance.
KXX_CODE aimp_DXFArcToLines(int options, MDA_PTR entity, OLM_LIST* map_info);
// The plane of an extrusion direction around `point`, which goes from the direction's object
// coordinate system to world coordinates in place.
KXX_CODE aimp_DXFExtVectToPlane(double* extrusion, double* point, double* plane);
// Replaces a DXF arc, circle or ellipse by its projection onto the XY plane under the same
// identifier.
KXX_CODE aimp__ProjectDXFToXYPlane(MDA_PTR entity);
// A neutral curve replaced by its projection onto the XY plane under the same identifier;
// a NURBS curve flattened in place; a curve replaced by its linear approximation (one polyline,
// or a composite curve of several), the curve itself deleted.
KXX_CODE aimp__ProjectGDXToXYPlane(MDA_PTR curve);
KXX_CODE aimp__FlattenNurbCurve(MDA_PTR curve);
KXX_CODE aimp__ApproxCurveByPolylines(MDA_PTR curve, int model, MDA_PTR* result);
// A neutral arc mapped through a DXF ARC that carries the header of `entity` and handed to the
// import driver; for a drafting import (options bit 1 clear) first brought onto the XY plane.
KXX_CODE aimp_GDXArcToCircle(int options, MDA_PTR arc, MDA_PTR entity, OLM_LIST* map_info);

// Mapping routines of lines, points, rays and construction lines.
KXX_CODE aimp_DXFLineToDrawLine(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFLineToLine(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFPointToDrawPoint(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFPointToPoint(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFRayToDrawLine(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFRayToLine(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFXlineToLine(int options, MDA_PTR entity, OLM_LIST* map_info);
// One host line per segment of a neutral polyline (options bit 1: space lines).
KXX_CODE aimp_GDXPolylineToLines(int options, MDA_PTR polyline, MDA_PTR entity,
                                 OLM_LIST* map_info);
KXX_CODE aimp__PointsToLine(int options, const double* p1, const double* p2, int* count,
                            MDA_PTR entity, OLM_LIST* map_info);
int aimp__ParmToIndex(double parameter);

// Host drafting shapes: closure 0 a closed outline, 1 an open one; `flag` is passed on; points
// are (x, y) pairs.
KXX_CODE aicr_DrawShape(int closure, int flag, int count, const double* points, int model,
                        double lineweight, int* element);
// Host curves from pieces of polynomials over [0, 1]: per piece `order` coefficients of x, then
// of y, then of z, in rising powers.
KXX_CODE aicr_DrawCurve(int pieces, int order, const double* const* coefficients, int model,
                        double lineweight, int* element);
KXX_CODE aicr_SpaceCurve(int pieces, int order, const double* const* coefficients, int model,
                         double lineweight, int* element);

// Mapping routines of polylines and solids. A polyline as one host element per segment (options
// bit 1: space elements, else drafting), or as one drafting shape once freed of its bulges.
KXX_CODE aimp_DXFLWPolylineToComposite(int options, MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFPolylineToComposite(int options, MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_GDXCompCurveToVelka(int options, MDA_PTR curve, MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFLWPolylineToDrawShape(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFPolylineToDrawShape(MDA_PTR entity, OLM_LIST* map_info);
// 1 when a vertex has a bulge, 0 when none, else the code of the failed lock.
KXX_CODE aimp_LWPolylineHasBulge(MDA_PTR entity);
KXX_CODE aimp_PolylineHasBulge(MDA_PTR entity);
// The entity itself when it has no bulge or fewer than two vertices, else a new entity whose
// arcs are chains of straight segments (the caller deletes it).
KXX_CODE aimp_GetNonBulgedLWPolyline(MDA_PTR entity, MDA_PTR* result);
KXX_CODE aimp_GetNonBulgedPolyline(MDA_PTR entity, MDA_PTR* result);
KXX_CODE aimp_RemoveLWPolylineBulges(MDA_PTR entity, MDA_PTR* result);
KXX_CODE aimp_RemovePolylineBulges(MDA_PTR entity, MDA_PTR* result);
KXX_CODE aimp_DXFSolidToDrawShape(MDA_PTR entity, OLM_LIST* map_info);

// A SPLINE or spline-fit POLYLINE as a host curve (options bit 2: drafting import, flattened
// onto the XY plane; bit 1: a space curve).
KXX_CODE aimp_DXFSplineToCurve(int options, MDA_PTR entity, OLM_LIST* map_info);

// Blocks as host details and inserts as host dittos (options of aimp__GetInsertPlacement: 1 keeps
// the insert's Z, otherwise Z is 0). A detail's name is made valid and unique in place.
KXX_CODE aimp_DXFBlockToDetail(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFBlockToDrawDetail(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_ProcessBlockName(char* name);
// Forgets the details of the run's blocks kept beside the cross-reference tree.
// Whether the nesting bound cut the block: its entities were named then.
bool aimp__BlockCut(MDA_PTR block);
void aimp__ForgetDetails();
// Drops the host values of the attributes mapped in a run (their tables go with the run).
void aimp__ForgetMappedAttributes();
KXX_CODE aimp_DXFInsertToDitto(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFInsertToDrawDitto(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp__GetInsertPlacement(int options, const void* insert, int row, int column,
                                  double* point);
// The 12 numbers by columns of a space ditto: the axes of the object coordinate system of the
// extrusion turned by the angle (degrees), and the placement point given in that system.
KXX_CODE aimp_CreateDittoMatrix(const double* extrusion, double angle, const double* point,
                                double* matrix);
KXX_CODE aicr_Detail(OLM_LIST* map_info, const char* name, int count, const MDA_PTR* entities,
                     int model, int* detail);
KXX_CODE aicr_DrawDetail(OLM_LIST* map_info, const double* base, const char* name, int count,
                         const MDA_PTR* entities, int attr_count, const MDA_PTR* attr_defs,
                         int model, int* detail);
KXX_CODE aicr_Ditto(int detail, double scale, const double* matrix, int model, int* ditto);
KXX_CODE aicr_DrawDitto(int detail, double scale, int mirror, double angle, const double* point,
                        int model, int* ditto);

// Layer filters and viewports as host views.
KXX_CODE aimp_CreateGenFilter();
KXX_CODE aimp_DXFFrozenLayerToFilter(int model, int count, const char (*names)[256], int* filter);
KXX_CODE aimp_DXFViewportToView(MDA_PTR entity, OLM_LIST* map_info, int bplane, int view);

// Hatches as patterned drafting shapes, and the colour pattern of a filled shape.
KXX_CODE aimp_DXFHatchToPattern(MDA_PTR entity, OLM_LIST* map_info);
// The paths lie in the object coordinate system of the extrusion (null: the world's).
// Whether the last aicr_DrawPattern kept the shape without its pattern, the host model having none
// of the name: the hatch's mapping names it.
extern bool aicr__PatternLeftOut;
KXX_CODE aicr_DrawPattern(OLM_LIST* map_info, const char* name, std::int16_t solid_fill,
                          int path_count, const void* paths, const double* extrusion, int model,
                          int* shape);
KXX_CODE aimp__AddColorPattern(int element, OLM_LIST* map_info);
