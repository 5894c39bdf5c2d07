#pragma once
// The bridge between the neutral DXF model and the neutral geometry (module DGDX, id 107):
// extrusion matrices, bulged segments as arcs, and the bridge's message family.
#include "dxf/dxfi.h"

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
