#pragma once
// Dimensions, leaders and geometric tolerances of the import: DXF DIMENSION, LEADER and TOLERANCE
// entities as host dimensions, leader texts and tolerance symbols, and the host dimensions made
// from DXF definition points.
#include <string>
#include <vector>

#include "aimp/aimp.h"

// Host dimensions from definition points (three doubles, X and Y used; angles in degrees), each
// measured on temporary host geometry that is erased again. The new dimension goes to the last
// argument.
KXX_CODE aicr_DistanceDim(int model, const double* p13, const double* p14, const double* p11,
                          double rotation, double oblique, int* dimension);
KXX_CODE aicr_LengthDim(int model, const double* p13, const double* p14, const double* p11,
                        int* dimension);
KXX_CODE aicr_RadiusDim(int model, const double* p10, const double* p15, const double* p11,
                        int* dimension);
KXX_CODE aicr_DiameterDim(int model, const double* p10, const double* p15, int* dimension);
// The angle on an arc about the vertex p15 between the legs through p13 and p14, its arc
// through p10.
KXX_CODE aicr_CirAngleDim(int model, const double* p15, const double* p13, const double* p14,
                          const double* p10, int* dimension);
// The angle between the line p15-p10 and the line p13-p14, its arc through p16, its text at p11.
KXX_CODE aicr_LinAngleDim(int model, const double* p15, const double* p13, const double* p10,
                          const double* p14, const double* p16, const double* p11, int* dimension);
// Angles in [0, 2pi) of n points about a centre (0.0 for a point at the centre); the points are
// moved to the centre's frame in place.
KXX_CODE aicr__GetArcAngs(const double* centre, int n, double (*points)[3], double* angles);

// DXF DIMENSION entities: as host dimensions of their kind (an ordinate one as a text with a
// leader), or exploded, their block a detail placed once.
KXX_CODE aimp_DXFDimensionToDimension(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFLinearDimToDistanceDim(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFAlignedDimToLengthDim(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFRadiusDimToRadiusDim(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFDiameterDimToDiameterDim(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXF3PntAngularDimToAngleDim(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXF4PntAngularDimToAngleDim(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFOrdinateDimToLeaderText(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFDimensionExplode(MDA_PTR entity, OLM_LIST* map_info);

// DXF LEADER entities as host leaders on a text ("concept") or as drafting lines, and TOLERANCE
// entities as host geometric tolerance symbols.
KXX_CODE aimp_DXFLeaderToLeader(MDA_PTR entity, OLM_LIST* map_info);
KXX_CODE aimp_DXFToleranceToGeomTolSym(MDA_PTR entity, OLM_LIST* map_info);
// The tolerance text cut into GDT groups ("{...}"), value runs and new lines ("\n").
KXX_CODE aimp_ParseTolerance(const char* text, int* count, std::vector<std::string>* tokens);
// The symbol of a tolerance built compartment by compartment from its tokens; -1 until made.
KXX_CODE aicr_GeomTolSymbol(MDA_PTR tolerance, int count, const std::vector<std::string>& tokens,
                            const double* vector, const double* point, int model, int* symbol);
