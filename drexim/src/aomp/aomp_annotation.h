#pragma once
// Annotations exploded into plain DXF entities: arrows, the geometric components of dimensions
// cut where masks and text frames lie over them, the roughness symbol, the block that gathers an
// annotation's entities, the DIMENSION text and the overrides of dimension variables.
#include "aomp/aomp.h"
#include "aomp/aomp_blocks.h"
#include "dxf/dxfi.h"

struct VLK_ARROW_2D;

// The default attributes of the pieces of an element's block, pushed for the scope: in the block,
// in model space for a space element, else in paper space when drafts go there.
struct AOMP_IN_BLOCK : AOMP_ATTRIBUTES {
    explicit AOMP_IN_BLOCK(int element);
};

// Arrows: a named "ARROW<n>" block of the shaft and head placed at the origin; the INSERT joins
// the mapping information record's list. The pieces of one arrow join the given list.
KXX_CODE aomp_ArrowToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp__CreateArrowComps(VLK_ARROW_2D* arrow, int element, OLM_LIST* map_info);

// One geometric component (type 1 a line, points start and end; 2 an arc or circle, points start,
// end and centre; 3 the annotation's own curve) as a DXF entity with the element's attributes,
// appended to the list. Any other type makes nothing.
KXX_CODE aomp__CreateDXFEntity(int element, int type, const double* data, OLM_LIST* map_info);
// The annotation's curve as a SPLINE, or a polyline in the mode "graphic" and before release 13.
KXX_CODE aomp__AnnotationCurve(int element, OLM_LIST* map_info, MDA_PTR* made);
// A text point (x, y) put onto the line through start and end when it is off it; z is 0.
KXX_CODE aomp__SnapTextPointToDimLine(const double* point, const double* start, const double* end,
                                      double* result);
// Appends a dimension-variable override to a growable extended-data list: 1070 with the group
// code, then its value (texts copied). aomp__FreeXData releases such a list and its texts.
KXX_CODE aomp__AddXData(DXF_XDATA** list, int* count, int group_code, const void* value);
void aomp__FreeXData(DXF_XDATA* list, int count);

// The exploding: the annotation's components (or the roughness symbol) as plain entities in an
// anonymous block ("*UDIM<n>", "*D<n>" in the concept modes) placed by an INSERT at the origin,
// which joins the list; an annotation that gives no entity gives neither. The block of a
// DIMENSION is that of its exploding, its INSERT taken off the list again (-1 when none came).
KXX_CODE aomp_DimensionExplode(int element, OLM_LIST* map_info);
KXX_CODE aomp__ProcessDimComps(int element, OLM_LIST* map_info);
KXX_CODE aomp_GetDimensionBlock(int element, OLM_LIST* map_info, MDA_PTR* block);
// The DIMENSION text of a text record ("<>" standing for the measured value); freed by the caller.
KXX_CODE aomp_GetDimensionText(const void* texts, char** text);

// Cutting by masks and text frames: a line or arc component (six doubles) written without the
// stretch under the first mask or, without masks, the first frame; a curve is written whole.
struct VLK_DIM_SEGMENT;
KXX_CODE aomp_ApplyMaskToCurve(int element, OLM_LIST* map_info, int type, const double* points,
                               const void* masks, const void* frames, int options);
// Where a line or arc component meets the segments, each point once (three doubles each, freed
// by the caller with std::free; none when *found is 0).
KXX_CODE aomp_GetMaskIntersectionPnts(int type, const double* points, int count,
                                      const VLK_DIM_SEGMENT* segments, int* found, double** cuts);
KXX_CODE aomp__MakeMaskLine(int count, const double* points, int model, MDA_PTR* out);
KXX_CODE aomp__MakeMaskArc(const double* start, const double* end, const double* centre,
                           int model, MDA_PTR* out);
int aomp__CompareMaskPoints(const void* a, const void* b);

// The point about which frames and dimension lines are drawn at the view's scale (z 0); left as
// it was where the annotation gives none.
KXX_CODE aomp__GetDimTextFocusPoint(int model, int element, OLM_LIST* map_info,
                                    const void* dim_lines, double* focus);
// The DXF justification of a text's host anchor: horizontal 0 left, 1 centre, 2 right; vertical
// 0 baseline, 2 middle, 3 top.
KXX_CODE aomp__GetAnchorPoint(int element, int* horizontal, int* vertical);

// The roughness symbol (annotation types 16 and 17): its texts, check mark, bars and circles
// drawn from the fifth text's size, with the leader of type 17.
KXX_CODE aomp__ProcessRoughnessSymbol(int element, OLM_LIST* map_info);
