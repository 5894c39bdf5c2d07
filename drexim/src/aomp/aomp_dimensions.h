#pragma once
// Host dimensions as DXF DIMENSION entities of the style "STANDARD", with the dimension variables
// each one carries: the drawing's defaults from the first one written, "ACAD" "DSTYLE" extended
// data for the variables in which a dimension differs from its style.
#include "aomp/aomp.h"
#include "dxf/dxfi.h"

// The entry of the DIMENSION export: the annotation's components read, the mapping of its
// annotation type run, the components released.
KXX_CODE aomp_DimensionToDXFDimension(int annotation, int element, OLM_LIST* map_info);
KXX_CODE aomp_DistanceDimToDXFLinearDim(int element, OLM_LIST* map_info);
KXX_CODE aomp_LengthDimToDXFAlignedDim(int element, OLM_LIST* map_info);
// The linear mapping both take: dimension type 128 (rotated) or 129 (aligned).
KXX_CODE aomp__LinearDimToDXFLinearDim(int element, OLM_LIST* map_info, int type);
KXX_CODE aomp_RadiusDimToDXFRadiusDim(int element, OLM_LIST* map_info);
KXX_CODE aomp_DiameterDimToDXFDiameterDim(int element, OLM_LIST* map_info);
KXX_CODE aomp_AngleDimToDXFAngularDim(int element, OLM_LIST* map_info);
// `q` moved by `d` in the direction of h - t, z 0.
KXX_CODE aomp__OffsetPointAlong(const double* q, const double* h, const double* t, double d,
                                double* out);
// The centre of the first drafting circle among a dimension's parents, its point in the direction
// of `p` and the opposite point (two doubles each), through the placement matrix; -1 when no
// parent is a drafting circle.
KXX_CODE aomp__GetArcPoints(int model, OLM_LIST* map_info, const void* parents, const double* p,
                            double* centre, double* a, double* b);

// Adds the overrides to a DIMENSION just made (the first one writes the defaults first). The
// records are those of the annotation's components; symbols may be none.
KXX_CODE aomp_AddDimStyleOverrides(int element, MDA_PTR dimension, const void* ext_lines,
                                   const void* dim_lines, const void* texts, const void* symbols);
KXX_CODE aomp_SetDimStyleDefaultVals(const char* style, int element, const void* ext_lines,
                                     const void* dim_lines, const void* texts, const void* symbols);
KXX_CODE aomp_SetHeaderDefaultDimVals(int element, const void* ext_lines, const void* dim_lines,
                                      const void* texts, const void* symbols);
// The DIMSTYLE entry of that exact name in the DXF model, 0 when there is none.
KXX_CODE aomp_GetDimStylePtr(const char* style, MDA_PTR* found);

// The analysers: each sets the variables the element's state gives and leaves the others.
KXX_CODE aomp__AnalyzeTextAttrs(int element, int model, const void* texts, char* dimpost,
                                double* dimgap, double* dimtxt, std::int32_t* dimtad,
                                std::int32_t* dimtih, std::int32_t* dimtoh, std::int32_t* dimdec,
                                std::int32_t* dimtdec, std::int32_t* dimclrt);
KXX_CODE aomp__AnalyzeEndSymbolAttrs(int element, int model, const void* symbols, double* dimasz,
                                     std::int32_t* dimsah, char* dimblk, char* dimblk1,
                                     char* dimblk2);
KXX_CODE aomp__AnalyzeExtLineAttrs(int element, int model, const void* ext_lines, double* dimexo,
                                   double* dimexe, std::int32_t* dimclre);

// The checkers: the overrides of one group of variables appended to a list of extended-data
// items where the element differs from the locked style entry.
KXX_CODE aomp__CheckDimTextAttrs(DXF_XDATA** list, int* count,
                                 const dxf_dimension_style_table_data* style, int element,
                                 int model, const void* texts);
KXX_CODE aomp__CheckDimEndSymbolAttrs(DXF_XDATA** list, int* count,
                                      const dxf_dimension_style_table_data* style, int element,
                                      int model, const void* symbols);
KXX_CODE aomp__CheckDimExtLineAttrs(DXF_XDATA** list, int* count,
                                    const dxf_dimension_style_table_data* style, int element,
                                    int model, const void* ext_lines);
// The "ACAD" extended data of a locked DIMENSION: "DSTYLE", "{", the n items, "}".
KXX_CODE aomp_AddXDataToDim(dxf_dimension* dimension, const DXF_XDATA* list, int n);
// Whether the drawing's dimension defaults are still to be written (set again only by tests).
extern bool aomp_DimDefaultsPending;
