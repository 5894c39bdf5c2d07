/*
 * Declares records laid out like the dictionary's kinds, type/form tags that identify those kinds,
 * and functions that fill a record from a host element. A caller picks the reader for the
 * element's kind, passes an entity of the matching record type and gets a message code back. Space
 * and drawing geometry are separate kinds, so a circle has two records, two tags and two readers.
 */
#pragma once
// Host element readers of an export (module AOPR, id 207): each fills an entity of the host-entity
// model "VELKA Model" (dictionary vlkdat) from the element's data block as the host gives it.
#include <cstdint>

#include "kxelib/ddf/ddf.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"

inline constexpr int AOPR_ID = 207;
// The module id sits above the low 16 bits: 207 is 0xcf, so the first code is 207 * 65536 + 1 =
// 0xcf0001. A new code keeps that prefix.
enum : KXX_CODE {
    AOPR_MEMORY_ERR = 0xcf0001,
    AOPR_VLKGEO_GENERIC_ERROR = 0xcf0002,
};
extern const KXX_MODULE aopr;

extern const DDF vlkdat_ddf;

// The records of the kinds the readers fill (their layouts are checked against the dictionary).
struct VLK_POINT {
    // The entity header comes first in the records here, with the kind's own data after it.
    // Reordering or resizing a field breaks the match with the dictionary.
    MDA_ENTITY_HEADER h;
    double xyzpts[3];
};
struct VLK_LINE {
    MDA_ENTITY_HEADER h;
    double u[2];
    double v_coord[3];
    double o_coord[3];
};
struct VLK_CIRCLE {
    MDA_ENTITY_HEADER h;
    double plane[9];
    double center[3];
    double radius, strang, endang;
};
struct VLK_ELLIPSE {
    MDA_ENTITY_HEADER h;
    double plane[9];
    double center[3];
    double rmajor, rminor, angle, strang, endang;
};
struct VLK_PARABOLA {
    MDA_ENTITY_HEADER h;
    double plane[9];
    double vertice[3];
    double focus, angle, w1, w2;
};
struct VLK_HYPERBOLA {
    MDA_ENTITY_HEADER h;
    double plane[9];
    double center[3];
    double distance, asymptote, angle, w1, w2;
};
struct VLK_POINT_2D {
    MDA_ENTITY_HEADER h;
    double xypts[2];
};
struct VLK_LINE_2D {
    MDA_ENTITY_HEADER h;
    double vector[2];
    double distance;
    double u[2];
};
// Unlike the space circle, this one has no plane and its centre has two coordinates, so the two
// records can't stand in for each other.
struct VLK_CIRCLE_2D {
    MDA_ENTITY_HEADER h;
    double center[2];
    double radius, strang, endang;
};
struct VLK_ELLIPSE_2D {
    MDA_ENTITY_HEADER h;
    double center[2];
    double rmajor, rminor, angle, strang, endang;
};
struct VLK_PARABOLA_2D {
    MDA_ENTITY_HEADER h;
    double vertice[2];
    double focus, angle, w1, w2;
};
struct VLK_HYPERBOLA_2D {
    MDA_ENTITY_HEADER h;
    double center[2];
    double distance, asymptote, angle, w1, w2;
};
struct VLK_ARROW_2D {
    MDA_ENTITY_HEADER h;
    double xyhead[2], xytail[2], vecpt[2];
    double scale, symang, symlen, vecang, veclen;
    // Fixed-width integers keep this part of the layout the same whatever the size of a plain int.
    std::int32_t headtype, linkmode, posmode, dispmode;
};
struct VLK_LINE_STRING {
    MDA_ENTITY_HEADER h;
    // Counts points, not doubles: 4 points take 12 doubles in xypts, which lies outside the
    // record.
    MDA_COUNT npts;
    double (*xypts)[3];  // x and y in the first two of each point
};

inline constexpr MDA_TF VLK_TF_POINT = ddf_MakeTF(1, 1);
inline constexpr MDA_TF VLK_TF_LINE = ddf_MakeTF(2, 1);
inline constexpr MDA_TF VLK_TF_POINT_2D = ddf_MakeTF(80, 1);
inline constexpr MDA_TF VLK_TF_LINE_2D = ddf_MakeTF(81, 1);
inline constexpr MDA_TF VLK_TF_LINE_STRING = ddf_MakeTF(110, 1);
inline constexpr MDA_TF VLK_TF_CIRCLE = ddf_MakeTF(20, 1);
inline constexpr MDA_TF VLK_TF_ELLIPSE = ddf_MakeTF(21, 1);
inline constexpr MDA_TF VLK_TF_PARABOLA = ddf_MakeTF(22, 1);
inline constexpr MDA_TF VLK_TF_HYPERBOLA = ddf_MakeTF(23, 1);
inline constexpr MDA_TF VLK_TF_CIRCLE_2D = ddf_MakeTF(82, 1);
// Drawing tags can't be computed from space tags by a fixed offset: circle goes from 20 to 82, but
// ellipse from 21 to 86.
inline constexpr MDA_TF VLK_TF_ELLIPSE_2D = ddf_MakeTF(86, 1);
inline constexpr MDA_TF VLK_TF_PARABOLA_2D = ddf_MakeTF(87, 1);
inline constexpr MDA_TF VLK_TF_HYPERBOLA_2D = ddf_MakeTF(88, 1);
inline constexpr MDA_TF VLK_TF_CURVE = ddf_MakeTF(3, 1);
inline constexpr MDA_TF VLK_TF_CURVE_2D = ddf_MakeTF(89, 1);
inline constexpr MDA_TF VLK_TF_SHAPE_2D = ddf_MakeTF(102, 1);

KXX_CODE aopr_Initialize();
KXX_CODE aopr_Terminate();

// Readers: (host element, entity of the matching kind) -> message code.
KXX_CODE aopr_SpacePoint(int element, void* entity);
// The compiler can't check the entity's type through void*. A VLK_LINE_2D passed here would
// compile, yet it holds 5 doubles after the header where VLK_LINE holds 8.
KXX_CODE aopr_SpaceLine(int element, void* entity);
KXX_CODE aopr_SpaceCircle(int element, void* entity);
KXX_CODE aopr_SpaceEllipse(int element, void* entity);
KXX_CODE aopr_SpaceParabola(int element, void* entity);
KXX_CODE aopr_SpaceHyperbola(int element, void* entity);
KXX_CODE aopr_DrawPoint(int element, void* entity);
KXX_CODE aopr_DrawLine(int element, void* entity);
KXX_CODE aopr_DrawCircle(int element, void* entity);
KXX_CODE aopr_DrawEllipse(int element, void* entity);
KXX_CODE aopr_DrawParabola(int element, void* entity);
KXX_CODE aopr_DrawHyperbola(int element, void* entity);
KXX_CODE aopr_DrawLineString(int element, void* entity);
KXX_CODE aopr_Arrow(int element, void* entity);
