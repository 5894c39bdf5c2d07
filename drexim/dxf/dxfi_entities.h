/*
 * Describes the kinds of the DXF model three times over: a type-form code that names the kind, a
 * dense index for table lookup and a struct for its bytes in memory. Codes and indexes are listed
 * in the same order, so the code at position n belongs to index n. Records refer to other entities
 * through MDA_PTR and reach variable-length data through plain pointers, usually with the length
 * in a count member nearby. Nothing here allocates or checks lengths, so whoever fills a record
 * has to set count and pointer together. Offsets quoted below assume 8-byte pointers and counts no
 * wider than that.
 */
#pragma once
// The memory records of the 118 kinds of the neutral DXF model, their type-form codes and kind
// indexes.
//
// Each record is the 16-byte entity header, the kind's sub-entities (sub-header, entity header,
// extended data) and its fields in dictionary order, every field aligned to its own size and the
// whole padded to 8 (the dictionary checks every record against its layout). Counted arrays are
// pointers to one block in the entity's memory chain; references are 4-byte db_ptrs. Extruded
// forms and the polyline kinds share the record of their plain or base kind.
#include <cstdint>

#include "kxelib/ddf/ddf.h"
#include "kxelib/mda/mda.h"

// One more than the last index, DXF_PROXY_TFI at 117, so an array of this size can be indexed by
// every DXFI_TFI value. It is a plain number that does not follow the enum; a new kind means
// raising it by hand.
inline constexpr int dxfi_kKinds = 118;

// ---- Type-form codes and kind indexes -------------------------------------------------

inline constexpr MDA_TF DXFSUBHDR_TF = ddf_MakeTF(49534, 0);
// The three sub-entities nested inside other records are kinds in their own right, forms 0, 1 and
// 2 of one type. They hold indexes 0 to 2 although their type number is the highest in the list,
// so the list as a whole is not sorted by type.
inline constexpr MDA_TF DXFHDR_TF = ddf_MakeTF(49534, 1);
inline constexpr MDA_TF DXFXED_TF = ddf_MakeTF(49534, 2);
inline constexpr MDA_TF DXF_HEADER_TF = ddf_MakeTF(1, 0);
// Type 100 is split by form, one form for each table. The same form numbers return under type
// 10001 for the table entries, so the layer table (100, 2) goes with the layer data (10001, 2).
// Form 7 is skipped in both.
inline constexpr MDA_TF DXF_LINE_TYPE_TABLE_TF = ddf_MakeTF(100, 1);
inline constexpr MDA_TF DXF_LAYER_TABLE_TF = ddf_MakeTF(100, 2);
inline constexpr MDA_TF DXF_TEXT_STYLE_TABLE_TF = ddf_MakeTF(100, 3);
inline constexpr MDA_TF DXF_VIEW_TABLE_TF = ddf_MakeTF(100, 4);
inline constexpr MDA_TF DXF_UCS_TABLE_TF = ddf_MakeTF(100, 5);
inline constexpr MDA_TF DXF_VIEW_PORT_TABLE_TF = ddf_MakeTF(100, 6);
inline constexpr MDA_TF DXF_APPLICATION_TABLE_TF = ddf_MakeTF(100, 8);
inline constexpr MDA_TF DXF_DIMENSION_STYLE_TABLE_TF = ddf_MakeTF(100, 9);
inline constexpr MDA_TF DXF_BLOCK_RECORD_TABLE_TF = ddf_MakeTF(100, 10);
// From here to type 700, form 0 is the plain kind and form 1 its _EXT twin, so a circle is (302,
// 0) or (302, 1). DXF_HATCH_TF has form 0 alone and DXF_POLYLINE_BASE1_TF has form 10000, so
// adding 1 to a form does not give a valid code for every type.
inline constexpr MDA_TF DXF_BLOCK_TF = ddf_MakeTF(200, 0);
inline constexpr MDA_TF DXF_BLOCK_EXT_TF = ddf_MakeTF(200, 1);
inline constexpr MDA_TF DXF_LINE_TF = ddf_MakeTF(300, 0);
inline constexpr MDA_TF DXF_LINE_EXT_TF = ddf_MakeTF(300, 1);
inline constexpr MDA_TF DXF_POINT_TF = ddf_MakeTF(301, 0);
inline constexpr MDA_TF DXF_POINT_EXT_TF = ddf_MakeTF(301, 1);
inline constexpr MDA_TF DXF_CIRCLE_TF = ddf_MakeTF(302, 0);
inline constexpr MDA_TF DXF_CIRCLE_EXT_TF = ddf_MakeTF(302, 1);
inline constexpr MDA_TF DXF_ARC_TF = ddf_MakeTF(303, 0);
inline constexpr MDA_TF DXF_ARC_EXT_TF = ddf_MakeTF(303, 1);
inline constexpr MDA_TF DXF_TRACE_TF = ddf_MakeTF(304, 0);
inline constexpr MDA_TF DXF_TRACE_EXT_TF = ddf_MakeTF(304, 1);
inline constexpr MDA_TF DXF_SOLID_TF = ddf_MakeTF(305, 0);
inline constexpr MDA_TF DXF_SOLID_EXT_TF = ddf_MakeTF(305, 1);
inline constexpr MDA_TF DXF_TEXT_TF = ddf_MakeTF(306, 0);
inline constexpr MDA_TF DXF_TEXT_EXT_TF = ddf_MakeTF(306, 1);
inline constexpr MDA_TF DXF_SHAPE_TF = ddf_MakeTF(307, 0);
inline constexpr MDA_TF DXF_SHAPE_EXT_TF = ddf_MakeTF(307, 1);
inline constexpr MDA_TF DXF_INSERT_TF = ddf_MakeTF(308, 0);
inline constexpr MDA_TF DXF_INSERT_EXT_TF = ddf_MakeTF(308, 1);
inline constexpr MDA_TF DXF_2DPOLYLINE_TF = ddf_MakeTF(309, 0);
inline constexpr MDA_TF DXF_2DPOLYLINE_EXT_TF = ddf_MakeTF(309, 1);
// Shares type 309 with the 2D polyline, so a test on the type number alone cannot tell the base
// kind from that polyline; the form has to be looked at too.
inline constexpr MDA_TF DXF_POLYLINE_BASE1_TF = ddf_MakeTF(309, 10000);
inline constexpr MDA_TF DXF_3DLINE_TF = ddf_MakeTF(310, 0);
inline constexpr MDA_TF DXF_3DLINE_EXT_TF = ddf_MakeTF(310, 1);
inline constexpr MDA_TF DXF_3DFACE_TF = ddf_MakeTF(311, 0);
inline constexpr MDA_TF DXF_3DFACE_EXT_TF = ddf_MakeTF(311, 1);
inline constexpr MDA_TF DXF_DIMENSION_TF = ddf_MakeTF(312, 0);
inline constexpr MDA_TF DXF_DIMENSION_EXT_TF = ddf_MakeTF(312, 1);
inline constexpr MDA_TF DXF_ELLIPSE_TF = ddf_MakeTF(313, 0);
inline constexpr MDA_TF DXF_ELLIPSE_EXT_TF = ddf_MakeTF(313, 1);
inline constexpr MDA_TF DXF_LEADER_TF = ddf_MakeTF(314, 0);
inline constexpr MDA_TF DXF_LEADER_EXT_TF = ddf_MakeTF(314, 1);
inline constexpr MDA_TF DXF_MLINE_TF = ddf_MakeTF(315, 0);
inline constexpr MDA_TF DXF_MLINE_EXT_TF = ddf_MakeTF(315, 1);
inline constexpr MDA_TF DXF_MTEXT_TF = ddf_MakeTF(316, 0);
inline constexpr MDA_TF DXF_MTEXT_EXT_TF = ddf_MakeTF(316, 1);
inline constexpr MDA_TF DXF_OLEFRAME_TF = ddf_MakeTF(317, 0);
inline constexpr MDA_TF DXF_OLEFRAME_EXT_TF = ddf_MakeTF(317, 1);
inline constexpr MDA_TF DXF_RAY_TF = ddf_MakeTF(318, 0);
inline constexpr MDA_TF DXF_RAY_EXT_TF = ddf_MakeTF(318, 1);
inline constexpr MDA_TF DXF_XLINE_TF = ddf_MakeTF(319, 0);
inline constexpr MDA_TF DXF_XLINE_EXT_TF = ddf_MakeTF(319, 1);
inline constexpr MDA_TF DXF_SPLINE_TF = ddf_MakeTF(320, 0);
inline constexpr MDA_TF DXF_SPLINE_EXT_TF = ddf_MakeTF(320, 1);
inline constexpr MDA_TF DXF_TOLERANCE_TF = ddf_MakeTF(321, 0);
inline constexpr MDA_TF DXF_TOLERANCE_EXT_TF = ddf_MakeTF(321, 1);
inline constexpr MDA_TF DXF_3DSOLID_TF = ddf_MakeTF(322, 0);
inline constexpr MDA_TF DXF_3DSOLID_EXT_TF = ddf_MakeTF(322, 1);
inline constexpr MDA_TF DXF_BODY_TF = ddf_MakeTF(323, 0);
inline constexpr MDA_TF DXF_BODY_EXT_TF = ddf_MakeTF(323, 1);
inline constexpr MDA_TF DXF_REGION_TF = ddf_MakeTF(324, 0);
inline constexpr MDA_TF DXF_REGION_EXT_TF = ddf_MakeTF(324, 1);
// Types 325 to 333 continue the polyline family that began at 309. A test for any polyline kind
// therefore needs 309 as well as this run. Type 334 lies outside it, since dxf_lwpolyline is a
// different record.
inline constexpr MDA_TF DXF_3DPOLYLINE_TF = ddf_MakeTF(325, 0);
inline constexpr MDA_TF DXF_3DPOLYLINE_EXT_TF = ddf_MakeTF(325, 1);
inline constexpr MDA_TF DXF_CURVE_FIT_TF = ddf_MakeTF(326, 0);
inline constexpr MDA_TF DXF_CURVE_FIT_EXT_TF = ddf_MakeTF(326, 1);
inline constexpr MDA_TF DXF_SPLINE_FIT_TF = ddf_MakeTF(327, 0);
inline constexpr MDA_TF DXF_SPLINE_FIT_EXT_TF = ddf_MakeTF(327, 1);
inline constexpr MDA_TF DXF_BSPLINE_CURVE_TF = ddf_MakeTF(328, 0);
inline constexpr MDA_TF DXF_BSPLINE_CURVE_EXT_TF = ddf_MakeTF(328, 1);
inline constexpr MDA_TF DXF_BEZIER_BSPLINE_CURVE_TF = ddf_MakeTF(329, 0);
inline constexpr MDA_TF DXF_BEZIER_BSPLINE_CURVE_EXT_TF = ddf_MakeTF(329, 1);
inline constexpr MDA_TF DXF_POLYGON_MESH_TF = ddf_MakeTF(330, 0);
inline constexpr MDA_TF DXF_POLYGON_MESH_EXT_TF = ddf_MakeTF(330, 1);
inline constexpr MDA_TF DXF_POLYFACE_MESH_TF = ddf_MakeTF(331, 0);
inline constexpr MDA_TF DXF_POLYFACE_MESH_EXT_TF = ddf_MakeTF(331, 1);
inline constexpr MDA_TF DXF_BSPLINE_SURF_TF = ddf_MakeTF(332, 0);
inline constexpr MDA_TF DXF_BSPLINE_SURF_EXT_TF = ddf_MakeTF(332, 1);
inline constexpr MDA_TF DXF_BEZIER_BSPLINE_SURF_TF = ddf_MakeTF(333, 0);
inline constexpr MDA_TF DXF_BEZIER_BSPLINE_SURF_EXT_TF = ddf_MakeTF(333, 1);
inline constexpr MDA_TF DXF_LWPOLYLINE_TF = ddf_MakeTF(334, 0);
inline constexpr MDA_TF DXF_LWPOLYLINE_EXT_TF = ddf_MakeTF(334, 1);
inline constexpr MDA_TF DXF_HATCH_TF = ddf_MakeTF(335, 0);
inline constexpr MDA_TF DXF_ARCTEXT_TF = ddf_MakeTF(336, 0);
inline constexpr MDA_TF DXF_ARCTEXT_EXT_TF = ddf_MakeTF(336, 1);
inline constexpr MDA_TF DXF_RTEXT_TF = ddf_MakeTF(337, 0);
inline constexpr MDA_TF DXF_RTEXT_EXT_TF = ddf_MakeTF(337, 1);
inline constexpr MDA_TF DXF_ATTRIBUTE_DEFINITION_TF = ddf_MakeTF(400, 0);
inline constexpr MDA_TF DXF_ATTRIBUTE_DEFINITION_EXT_TF = ddf_MakeTF(400, 1);
inline constexpr MDA_TF DXF_ATTRIBUTE_INSTANCE_TF = ddf_MakeTF(500, 0);
inline constexpr MDA_TF DXF_ATTRIBUTE_INSTANCE_EXT_TF = ddf_MakeTF(500, 1);
inline constexpr MDA_TF DXF_VERTEX_TF = ddf_MakeTF(600, 0);
inline constexpr MDA_TF DXF_VERTEX_EXT_TF = ddf_MakeTF(600, 1);
inline constexpr MDA_TF DXF_VIEW_PORT_TF = ddf_MakeTF(700, 0);
inline constexpr MDA_TF DXF_VIEW_PORT_EXT_TF = ddf_MakeTF(700, 1);
// The dictionary kinds are forms 1 and 2 of type 800, with no form 0. They also differ in layout:
// dxf_dictionary_object has a list of back references that the main dictionary lacks.
inline constexpr MDA_TF DXF_MAIN_DICTIONARY_OBJECT_TF = ddf_MakeTF(800, 1);
inline constexpr MDA_TF DXF_DICTIONARY_OBJECT_TF = ddf_MakeTF(800, 2);
inline constexpr MDA_TF DXF_GROUP_OBJECT_TF = ddf_MakeTF(801, 0);
inline constexpr MDA_TF DXF_MLINESTYLE_OBJECT_TF = ddf_MakeTF(802, 0);
inline constexpr MDA_TF DXF_DICTIONARYWDFLT_OBJECT_TF = ddf_MakeTF(803, 0);
inline constexpr MDA_TF DXF_LAYOUT_OBJECT_TF = ddf_MakeTF(804, 0);
inline constexpr MDA_TF DXF_UNSUPPORTED_OBJECT_TF = ddf_MakeTF(899, 0);
inline constexpr MDA_TF DXF_CLASS_TF = ddf_MakeTF(900, 0);
inline constexpr MDA_TF DXF_ANY_TF = ddf_MakeTF(10000, 0);
inline constexpr MDA_TF DXF_LINE_TYPE_TABLE_DATA_TF = ddf_MakeTF(10001, 1);
inline constexpr MDA_TF DXF_LAYER_TABLE_DATA_TF = ddf_MakeTF(10001, 2);
inline constexpr MDA_TF DXF_TEXT_STYLE_TABLE_DATA_TF = ddf_MakeTF(10001, 3);
inline constexpr MDA_TF DXF_VIEW_TABLE_DATA_TF = ddf_MakeTF(10001, 4);
inline constexpr MDA_TF DXF_UCS_TABLE_DATA_TF = ddf_MakeTF(10001, 5);
inline constexpr MDA_TF DXF_VIEW_PORT_TABLE_DATA_TF = ddf_MakeTF(10001, 6);
inline constexpr MDA_TF DXF_APPLICATION_TABLE_DATA_TF = ddf_MakeTF(10001, 8);
inline constexpr MDA_TF DXF_DIMENSION_STYLE_TABLE_DATA_TF = ddf_MakeTF(10001, 9);
inline constexpr MDA_TF DXF_BLOCK_RECORD_TABLE_DATA_TF = ddf_MakeTF(10001, 10);
inline constexpr MDA_TF DXF_PROXY_TF = ddf_MakeTF(10002, 0);

// Position of a kind in the list of codes, from 0 to 117 without gaps. The enum is unscoped with
// int underneath, so a value can index an array directly. Inserting a kind in the middle means
// renumbering what follows and reordering any table laid out by these indexes.
enum DXFI_TFI : int {
    DXFSUBHDR_TFI = 0,
    DXFHDR_TFI = 1,
    DXFXED_TFI = 2,
    DXF_HEADER_TFI = 3,
    DXF_LINE_TYPE_TABLE_TFI = 4,
    DXF_LAYER_TABLE_TFI = 5,
    DXF_TEXT_STYLE_TABLE_TFI = 6,
    DXF_VIEW_TABLE_TFI = 7,
    DXF_UCS_TABLE_TFI = 8,
    DXF_VIEW_PORT_TABLE_TFI = 9,
    DXF_APPLICATION_TABLE_TFI = 10,
    DXF_DIMENSION_STYLE_TABLE_TFI = 11,
    DXF_BLOCK_RECORD_TABLE_TFI = 12,
    DXF_BLOCK_TFI = 13,
    // An _EXT index is its plain kind's index plus 1, here 13 and 14. Odd or even says nothing
    // about the form, because DXF_POLYLINE_BASE1_TFI at 35 and DXF_HATCH_TFI at 86 have no twin:
    // the line pair is 15 and 16, the 3D line pair 36 and 37, the arc text pair 87 and 88.
    DXF_BLOCK_EXT_TFI = 14,
    DXF_LINE_TFI = 15,
    DXF_LINE_EXT_TFI = 16,
    DXF_POINT_TFI = 17,
    DXF_POINT_EXT_TFI = 18,
    DXF_CIRCLE_TFI = 19,
    DXF_CIRCLE_EXT_TFI = 20,
    DXF_ARC_TFI = 21,
    DXF_ARC_EXT_TFI = 22,
    DXF_TRACE_TFI = 23,
    DXF_TRACE_EXT_TFI = 24,
    DXF_SOLID_TFI = 25,
    DXF_SOLID_EXT_TFI = 26,
    DXF_TEXT_TFI = 27,
    DXF_TEXT_EXT_TFI = 28,
    DXF_SHAPE_TFI = 29,
    DXF_SHAPE_EXT_TFI = 30,
    DXF_INSERT_TFI = 31,
    DXF_INSERT_EXT_TFI = 32,
    DXF_2DPOLYLINE_TFI = 33,
    DXF_2DPOLYLINE_EXT_TFI = 34,
    DXF_POLYLINE_BASE1_TFI = 35,
    DXF_3DLINE_TFI = 36,
    DXF_3DLINE_EXT_TFI = 37,
    DXF_3DFACE_TFI = 38,
    DXF_3DFACE_EXT_TFI = 39,
    DXF_DIMENSION_TFI = 40,
    DXF_DIMENSION_EXT_TFI = 41,
    DXF_ELLIPSE_TFI = 42,
    DXF_ELLIPSE_EXT_TFI = 43,
    DXF_LEADER_TFI = 44,
    DXF_LEADER_EXT_TFI = 45,
    DXF_MLINE_TFI = 46,
    DXF_MLINE_EXT_TFI = 47,
    DXF_MTEXT_TFI = 48,
    DXF_MTEXT_EXT_TFI = 49,
    DXF_OLEFRAME_TFI = 50,
    DXF_OLEFRAME_EXT_TFI = 51,
    DXF_RAY_TFI = 52,
    DXF_RAY_EXT_TFI = 53,
    DXF_XLINE_TFI = 54,
    DXF_XLINE_EXT_TFI = 55,
    DXF_SPLINE_TFI = 56,
    DXF_SPLINE_EXT_TFI = 57,
    DXF_TOLERANCE_TFI = 58,
    DXF_TOLERANCE_EXT_TFI = 59,
    DXF_3DSOLID_TFI = 60,
    DXF_3DSOLID_EXT_TFI = 61,
    DXF_BODY_TFI = 62,
    DXF_BODY_EXT_TFI = 63,
    DXF_REGION_TFI = 64,
    DXF_REGION_EXT_TFI = 65,
    DXF_3DPOLYLINE_TFI = 66,
    DXF_3DPOLYLINE_EXT_TFI = 67,
    DXF_CURVE_FIT_TFI = 68,
    DXF_CURVE_FIT_EXT_TFI = 69,
    DXF_SPLINE_FIT_TFI = 70,
    DXF_SPLINE_FIT_EXT_TFI = 71,
    DXF_BSPLINE_CURVE_TFI = 72,
    DXF_BSPLINE_CURVE_EXT_TFI = 73,
    DXF_BEZIER_BSPLINE_CURVE_TFI = 74,
    DXF_BEZIER_BSPLINE_CURVE_EXT_TFI = 75,
    DXF_POLYGON_MESH_TFI = 76,
    DXF_POLYGON_MESH_EXT_TFI = 77,
    DXF_POLYFACE_MESH_TFI = 78,
    DXF_POLYFACE_MESH_EXT_TFI = 79,
    DXF_BSPLINE_SURF_TFI = 80,
    DXF_BSPLINE_SURF_EXT_TFI = 81,
    DXF_BEZIER_BSPLINE_SURF_TFI = 82,
    DXF_BEZIER_BSPLINE_SURF_EXT_TFI = 83,
    DXF_LWPOLYLINE_TFI = 84,
    DXF_LWPOLYLINE_EXT_TFI = 85,
    DXF_HATCH_TFI = 86,
    DXF_ARCTEXT_TFI = 87,
    DXF_ARCTEXT_EXT_TFI = 88,
    DXF_RTEXT_TFI = 89,
    DXF_RTEXT_EXT_TFI = 90,
    DXF_ATTRIBUTE_DEFINITION_TFI = 91,
    DXF_ATTRIBUTE_DEFINITION_EXT_TFI = 92,
    DXF_ATTRIBUTE_INSTANCE_TFI = 93,
    DXF_ATTRIBUTE_INSTANCE_EXT_TFI = 94,
    DXF_VERTEX_TFI = 95,
    DXF_VERTEX_EXT_TFI = 96,
    DXF_VIEW_PORT_TFI = 97,
    DXF_VIEW_PORT_EXT_TFI = 98,
    DXF_MAIN_DICTIONARY_OBJECT_TFI = 99,
    DXF_DICTIONARY_OBJECT_TFI = 100,
    DXF_GROUP_OBJECT_TFI = 101,
    DXF_MLINESTYLE_OBJECT_TFI = 102,
    DXF_DICTIONARYWDFLT_OBJECT_TFI = 103,
    DXF_LAYOUT_OBJECT_TFI = 104,
    DXF_UNSUPPORTED_OBJECT_TFI = 105,
    DXF_CLASS_TFI = 106,
    DXF_ANY_TFI = 107,
    // The nine entry kinds follow the order of the nine tables, so an entry index is its table's
    // index plus 104: the layer table is 5 and its entries are 109.
    DXF_LINE_TYPE_TABLE_DATA_TFI = 108,
    DXF_LAYER_TABLE_DATA_TFI = 109,
    DXF_TEXT_STYLE_TABLE_DATA_TFI = 110,
    DXF_VIEW_TABLE_DATA_TFI = 111,
    DXF_UCS_TABLE_DATA_TFI = 112,
    DXF_VIEW_PORT_TABLE_DATA_TFI = 113,
    DXF_APPLICATION_TABLE_DATA_TFI = 114,
    DXF_DIMENSION_STYLE_TABLE_DATA_TFI = 115,
    DXF_BLOCK_RECORD_TABLE_DATA_TFI = 116,
    DXF_PROXY_TFI = 117,
};

// ---- Records ---------------------------------------------------------------------------

struct DXF_SUBHDR {
    // Handles are held as text, 32 bytes each, which leaves room for 31 characters and a
    // terminator. The two make a 64-byte block that needs no alignment; behind the entity header
    // it fills bytes 16 to 79, so the next member starts at 80.
    char handle[32];
    char owner_handle[32];
};

// Properties common to the drawable kinds, embedded by value, so each such record carries the full
// block, long names included. The members end at byte 629 and the doubles round the size up to
// 632. In a drawable record the block covers bytes 80 to 711.
struct DXF_HDR {
    char handle[32];
    char line_type[256];
    char lay_name[256];
    double elevation;
    double thickness;
    double ltype_scale;
    double lineweight;
    std::int32_t color;
    std::int32_t space;
    std::int32_t visibility;
    // The integers before it end at byte 588, so four bytes of padding put the vector at 592.
    // Plain kinds have this member as well as _EXT kinds; the type-form code tells the two apart,
    // not the layout.
    double extrusion[3];
    char block_flag;
    // The layer and the line type are held twice, as text in lay_name and line_type and as
    // references here. Nothing in the struct ties the two forms together, so changing one leaves
    // the other as it was.
    MDA_PTR entlayerobjhandle;
    MDA_PTR entltypeobjhandle;
    char entflags;
};

// One extended-data value with its tag. The union is as large as pnt, 24 bytes, and starts at byte
// 8 because it contains doubles, so even a 4-byte integer takes 32 bytes. The members overlap:
// reading one that the selector does not name gives the bytes of another.
struct DXF_GC_DATA {
    std::uint16_t selector;  // the member in force: its record after the union's
    union {
        // ival and lval have the same type and the same address, so a number stored through one
        // reads back the same through the other.
        std::int32_t ival;
        std::int32_t lval;
        double fval;
        // The union holds just the address of the text. Copying the value copies that address, and
        // both copies then refer to the same characters.
        char* tval;
        MDA_PTR pval;
        double pnt[3];
    };
};

struct DXF_XDATA {
    // This takes 4 bytes, but the value after it needs 8-byte alignment and begins at byte 8. One
    // element is therefore 40 bytes, and xdata[2] starts at byte 80.
    std::int32_t gc;
    DXF_GC_DATA gc_data;
};

// The extended data of one application: ngroups elements at xdata. A full walk visits
// appxdata[i].xdata[j] and has to take the limit for j from the same appxdata[i], as each
// application has its own count.
struct DXF_APPXDATA {
    char appid[256];
    std::int32_t table_entry;
    MDA_COUNT ngroups;
    DXF_XDATA* xdata;
};

// A count and a pointer, 16 bytes in all. It closes the common part of a record: in drawable
// records it ends at byte 728, where the kind's own fields begin; in tables and objects, which
// have no DXF_HDR, it ends at 96; in table entries, which have no DXF_SUBHDR either, at 32.
struct DXF_XED {
    MDA_COUNT napps;
    DXF_APPXDATA* appxdata;
};

// The drawing's settings in one flat record. It is the one entity record without extended data,
// and it has no sub-header either, so its own fields start at byte 16. Code that walks dxfxed for
// any kind has to leave this one out.
struct alignas(8) dxf_header {
    MDA_ENTITY_HEADER hdr;
    std::int32_t acadmaintver;
    char acadver[32];
    // acadver fills bytes 20 to 51, so four bytes of padding come before this double at 56.
    // Members of mixed width alternate throughout the record, which makes offsets worth taking
    // with offsetof rather than by adding up sizes.
    double angbase;
    std::int32_t angdir;
    std::int32_t attdia;
    std::int32_t attmode;
    std::int32_t attreq;
    std::int32_t aunits;
    std::int32_t auprec;
    std::int32_t axismode;
    double axisunit[2];
    double backz;
    std::int32_t blipmode;
    std::int32_t cecolor;
    double celtscale;
    char celtype[256];
    std::int32_t celweight;
    std::int32_t cepsntype;
    double chamfera;
    double chamferb;
    double chamferc;
    double chamferd;
    char clayer[256];
    std::int32_t cmljust;
    double cmlscale;
    char cmlstyle[256];
    std::int32_t coords;
    std::int32_t cyclecurr;
    std::int32_t cyclekeep;
    std::int32_t delobj;
    std::int32_t dimadec;
    std::int32_t dimalt;
    std::int32_t dimaltd;
    double dimaltf;
    double dimaltrnd;
    std::int32_t dimalttd;
    std::int32_t dimalttz;
    std::int32_t dimaltu;
    std::int32_t dimaltz;
    char dimapost[256];
    std::int32_t dimaso;
    double dimasz;
    std::int32_t dimaunit;
    std::int32_t dimazin;
    // The dimension settings recur in dxf_dimension_style_table_data, but in another order and not
    // with the same types throughout: dimldrblk is text with a separate reference here and a bare
    // MDA_PTR there. Copying between the two has to go member by member, not as a block of bytes.
    char dimblk[256];
    MDA_PTR dimblkobjhandle;
    char dimblk1[256];
    MDA_PTR dimblk1objhandle;
    char dimblk2[256];
    MDA_PTR dimblk2objhandle;
    double dimcen;
    std::int32_t dimclrd;
    std::int32_t dimclre;
    std::int32_t dimclrt;
    std::int32_t dimdec;
    double dimdle;
    double dimdli;
    std::int32_t dimdsep;
    double dimexe;
    double dimexo;
    std::int32_t dimfit;
    std::int32_t dimfrac;
    double dimgap;
    std::int32_t dimjust;
    char dimldrblk[256];
    MDA_PTR dimldrblkobjhandle;
    double dimlfac;
    std::int32_t dimlim;
    std::int32_t dimlwd;
    std::int32_t dimlwe;
    char dimpost[256];
    double dimrnd;
    std::int32_t dimsah;
    double dimscale;
    std::int32_t dimsd1;
    std::int32_t dimsd2;
    std::int32_t dimse1;
    std::int32_t dimse2;
    std::int32_t dimsho;
    std::int32_t dimsoxd;
    char dimstyle[256];
    std::int32_t dimtad;
    std::int32_t dimtdec;
    double dimtfac;
    std::int32_t dimtih;
    std::int32_t dimtix;
    double dimtm;
    std::int32_t dimtmove;
    std::int32_t dimtofl;
    std::int32_t dimtoh;
    std::int32_t dimtol;
    std::int32_t dimtolj;
    double dimtp;
    double dimtsz;
    double dimtvp;
    char dimtxsty[256];
    double dimtxt;
    std::int32_t dimtzin;
    std::int32_t dimunit;
    std::int32_t dimupt;
    std::int32_t dimzin;
    std::int32_t dispsilh;
    std::int32_t dragmode;
    char dwgcodepage[256];
    double elevation;
    std::int32_t endcaps;
    // The maximum comes before the minimum here, and likewise in limmax, pextmax and plimmax.
    // dxf_layout_object has them the other way round, so copying two neighbouring corners at once
    // would swap them.
    double extmax[3];
    double extmin[3];
    std::int32_t extnames;
    double facetres;
    std::int32_t fastzoom;
    double filletrad;
    std::int32_t fillmode;
    std::int32_t flatland;
    double frontz;
    std::int32_t gridmode;
    double gridunit[2];
    std::int32_t handles;
    MDA_PTR handseed;
    char hyperlinkbase[256];
    double insbase[3];
    std::int32_t insunits;
    std::int32_t isolines;
    std::int32_t joinstyle;
    double lenslength;
    std::int32_t limcheck;
    double limmax[2];
    double limmin[2];
    double ltscale;
    std::int32_t lunits;
    std::int32_t luprec;
    std::int32_t lwdisplay;
    std::int32_t maxactvp;
    std::int32_t measurement;
    char menu[256];
    std::int32_t mirrtext;
    std::int32_t olestartup;
    std::int32_t orthomode;
    std::int32_t osmode;
    std::int32_t pdmode;
    double pdsize;
    // A leading p marks the paper-space counterpart of a setting in pelevation, pextmax, pextmin,
    // pinsbase, plimcheck, plimmax, plimmin and the pucs group. The letter alone is no test:
    // pdmode, pickstyle and plinegen are settings with no counterpart in the record.
    double pelevation;
    std::int32_t pellipse;
    double pextmax[3];
    double pextmin[3];
    std::int32_t pickstyle;
    double pinsbase[3];
    std::int32_t plimcheck;
    double plimmax[2];
    double plimmin[2];
    std::int32_t plinegen;
    double plinewid;
    std::int32_t proxygraphics;
    std::int32_t psltscale;
    std::int32_t pstylemode;
    double psvpscale;
    char pucsname[256];
    double pucsorg[3];
    // Six origins, one for each side, held as separate members in alphabetical order: back,
    // bottom, front, left, right, top. They are not an array, so a side given as a number has to
    // be mapped to its member by name. The ucsorg group further down is built the same way.
    double pucsorgback[3];
    double pucsorgbottom[3];
    double pucsorgfront[3];
    double pucsorgleft[3];
    double pucsorgright[3];
    double pucsorgtop[3];
    std::int32_t pucsorthoview;
    double pucsxdir[3];
    double pucsydir[3];
    std::int32_t qtextmode;
    std::int32_t regenmode;
    std::int32_t shadedge;
    std::int32_t shadedif;
    double sketchinc;
    std::int32_t skpoly;
    double snapang;
    double snapbase[2];
    std::int32_t snapisopair;
    std::int32_t snapmode;
    std::int32_t snapstyle;
    double snapunit[2];
    std::int32_t splframe;
    std::int32_t splinesegs;
    std::int32_t splinetype;
    char stylesheet[256];
    std::int32_t surftab1;
    std::int32_t surftab2;
    std::int32_t surftype;
    std::int32_t surfu;
    std::int32_t surfv;
    double target[3];
    // The six td members are pairs of 32-bit integers. A value needs both elements, so comparing
    // or copying just the first loses part of it.
    std::int32_t tdcreate[2];
    std::int32_t tdindwg[2];
    std::int32_t tducreate[2];
    std::int32_t tdupdate[2];
    std::int32_t tdusrtimer[2];
    std::int32_t tduupdate[2];
    std::int32_t textqlty;
    double textsize;
    char textstyle[256];
    double thickness;
    std::int32_t tilemode;
    double tracewid;
    std::int32_t treedepth;
    std::int32_t ucsflag;
    std::int32_t ucsicon;
    char ucsname[256];
    double ucsorg[3];
    double ucsorgback[3];
    double ucsorgbottom[3];
    double ucsorgfront[3];
    double ucsorgleft[3];
    double ucsorgright[3];
    double ucsorgtop[3];
    std::int32_t ucsorthoview;
    double ucsxdir[3];
    double ucsydir[3];
    std::int32_t unitmode;
    std::int32_t useri1;
    std::int32_t useri2;
    std::int32_t useri3;
    std::int32_t useri4;
    std::int32_t useri5;
    double userr1;
    double userr2;
    double userr3;
    double userr4;
    double userr5;
    std::int32_t usrtimer;
    double viewctr[3];
    double viewsize;
    double viewtwisthdr;
    std::int32_t visretain;
    double vpointhdr[3];
    std::int32_t worldview;
    std::int32_t xedit;
    // From here on come references to things that are also held by name further up: celtype,
    // clayer, cmlstyle, dimstyle, dimtxsty and textstyle among them. Name and reference are
    // independent members, so a change of the current layer has to reach both clayer and
    // curlayerobjhandle.
    MDA_PTR curltypeobjhandle;
    MDA_PTR curlayerobjhandle;
    MDA_PTR curmlstyleobjhandle;
    MDA_PTR curdimstyleobjhandle;
    MDA_PTR curdimtextstyleobjhandle;
    MDA_PTR curpucsobjhandle;
    MDA_PTR curtextstyleobjhandle;
    MDA_PTR curucsobjhandle;
    MDA_PTR curucsbaseobjhandle;
    MDA_PTR curucsorthorefobjhandle;
    MDA_PTR curpucsbaseobjhandle;
    MDA_PTR curpucsorthorefobjhandle;
};

// This and the next eight table records have one layout. A table holds references to its entries,
// not their bytes; the entries are entities with records of their own, here
// dxf_line_type_table_data.
struct alignas(8) dxf_line_type_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    // The name ends at byte 128, so the count sits there, the pointer follows at 136 and the
    // record is 144 bytes long. A loop bounded by the count does not touch table_data when the
    // count is 0.
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_layer_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_text_style_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_view_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_ucs_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

// Its entries are dxf_view_port_table_data records. dxf_view_port is something else, a drawable
// kind with a DXF_HDR, and the members of the two do not line up.
struct alignas(8) dxf_view_port_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_application_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_dimension_style_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

struct alignas(8) dxf_block_record_table {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[32];
    MDA_COUNT num_entries;
    MDA_PTR* table_data;
};

// Gathers its contents by reference in two lists, entities at ent_ptr and attribute definitions at
// att_def. Both counts stand before both pointers, so pair them by name: num_ent with ent_ptr and
// num_attr with att_def.
struct alignas(8) dxf_block {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    std::int32_t bflag;
    std::int16_t xrefindex;
    char purgedflag;
    // Character arrays need no alignment, so this one starts right after purgedflag, at the odd
    // offset 735. The three texts run to 1503, and a single byte of padding brings xyzloc to 1504.
    char bname[256];
    char bname2[256];
    char description[256];
    double xyzloc[3];
    char xref[256];
    MDA_COUNT num_ent;
    MDA_COUNT num_attr;
    MDA_PTR* ent_ptr;
    MDA_PTR* att_def;
    char xrefblkisoverlaid;
    MDA_PTR xdictionary;
};

// Shows the pattern of a drawable record: the common part up to byte 728, then the kind's own
// fields. The start point is at 728, the end point at 752, and the record is 776 bytes long.
struct alignas(8) dxf_line {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzstr[3];
    double xyzend[3];
};

struct alignas(8) dxf_point {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double xaxisang;
};

struct alignas(8) dxf_circle {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double radius;
};

// Begins like dxf_circle, with centre and radius at the same offsets, and then adds two angles.
// The two structs are still unrelated types, so code serving both has to go by the kind and copy
// the shared values.
struct alignas(8) dxf_arc {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double radius;
    // DXF arcs run counterclockwise from start to end, so the end angle may be the smaller number.
    // From 270 to 90 degrees the difference is -180; adding 360 gives the real sweep of 180,
    // through angle 0.
    double sang;
    double eang;
};

// Has the same layout as dxf_solid, and nothing in the fields tells them apart. The corners are
// four members, not an array, so a loop over them needs a list of their addresses.
struct alignas(8) dxf_trace {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyz1[3];
    double xyz2[3];
    double xyz3[3];
    double xyz4[3];
};

// DXF gives the corners of a solid in zigzag order, so the outline runs 1, 2, 4, 3. A unit square
// is (0,0), (1,0), (0,1), (1,1); joining the points as numbered would draw a bow tie instead. A
// triangle repeats its third corner as the fourth.
struct alignas(8) dxf_solid {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyz1[3];
    double xyz2[3];
    double xyz3[3];
    double xyz4[3];
};

struct alignas(8) dxf_text {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double height;
    // No length stands beside this pointer, so the extent of the text has to come from the
    // characters themselves. The style name below is different, a fixed 256 bytes inside the
    // record.
    char* text;
    double rang;
    double xscale;
    double oang;
    char tstyle[256];
    std::int32_t tflag;
    std::int32_t hjust;
    std::int32_t vjust;
    // In DXF the second alignment point counts when horizontal or vertical justification is
    // non-zero. With both at 0 the text is placed by xyzloc, so moving a text means shifting both
    // points.
    double xyzaln[3];
    MDA_PTR shapefileobjhandle;
    double secondtextloc[2];
};

struct alignas(8) dxf_shape {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double size;
    char name[32];
    double rang;
    double xscale;
    double oang;
    MDA_PTR shapefileobjhandle;
};

struct alignas(8) dxf_insert {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    char name[256];
    double xyzloc[3];
    double xscale;
    double yscale;
    double zscale;
    double rang;
    // An insert can stand for a whole grid of copies. With 3 columns and 2 rows there are 6, and
    // the last lies 2 * cspace and 1 * rspace from the first, before rotation. Code that treats an
    // insert as a single copy misses the other five.
    std::int32_t ccount;
    std::int32_t rcount;
    double cspace;
    double rspace;
    std::int32_t attr_flag;
    // Counts the references at att_inst, not the member that follows it. Between the two, block is
    // one single reference to the inserted block, which is also given by name at the top of the
    // record.
    MDA_COUNT num_attr;
    MDA_PTR block;
    MDA_PTR* att_inst;
};

// Serves 21 kinds: the base itself and the plain and _EXT forms of ten polyline kinds, through the
// aliases at the end of the file. The struct has no member for the kind, so a function handed just
// a pointer also needs the type-form code to know whether it has a curve or a mesh.
struct alignas(8) dxf_polyline_base1 {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double dswidth;
    double dewidth;
    std::int32_t mmcnt;
    std::int32_t mncnt;
    std::int32_t smdens;
    std::int32_t sndens;
    std::int32_t attr_flag;
    std::int32_t closed_flag1;
    std::int32_t closed_flag2;
    std::int32_t degree;
    std::int32_t linetype_cont;
    // Counts references to dxf_vertex entities, so changing a vertex changes another record and
    // not this one. dxf_lwpolyline works the other way and keeps its coordinates in arrays of its
    // own.
    MDA_COUNT num_vtx;
    MDA_PTR* vertex;
};

// Matches dxf_line field for field but is a separate type with a code of its own, 310 against 300.
// A pointer to one does not convert to a pointer to the other.
struct alignas(8) dxf_3dline {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzstr[3];
    double xyzend[3];
};

// Unlike a trace or a solid, a DXF 3D face lists its corners in order around the outline: 1, 2, 3,
// 4. Converting a solid to a face therefore means exchanging the last two corners.
struct alignas(8) dxf_3dface {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyz1[3];
    double xyz2[3];
    double xyz3[3];
    double xyz4[3];
    std::int32_t iveflg;
};

struct alignas(8) dxf_dimension {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    char bname[256];
    char dimstyle[256];
    double xyzdef[3];
    double xyzmdp[3];
    double xyzcln[3];
    // In DXF the type of a dimension decides which definition points have a meaning. Look at this
    // before reading xyzdf1 to xyzdf4, since the record has room for all of them in every
    // dimension.
    std::int32_t dimtyp;
    std::int32_t attachpt;
    std::int32_t linespacingstyle;
    char* dimtxt;
    double xyzdf1[3];
    double xyzdf2[3];
    double xyzdf3[3];
    double xyzdf4[3];
    double ldrlen;
    double rotang;
    double hordir;
    double oblang;
    double txtang;
    double linespacingfactor;
    double actualmeasurement;
    // The style and the block are held twice, as text in dimstyle and bname at the start of the
    // record and as references here at its end. An edit has to reach both places.
    MDA_PTR dimstyleobjhandle;
    MDA_PTR block;
};

struct alignas(8) dxf_ellipse {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double center[3];
    // In DXF this is a vector from the centre, not a position. With the centre at (5,0,0) and the
    // axis (2,0,0), the axis ends at (7,0,0). Moving an ellipse changes the centre and leaves this
    // alone.
    double majaxis[3];
    double minlen;
    double strparm;
    double endparm;
};

struct alignas(8) dxf_leader {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    char dimstyle[256];
    double height;
    double width;
    std::int32_t arrowhead;
    std::int32_t pathtype;
    std::int32_t annotation;
    std::int32_t hookdir;
    std::int32_t hookline;
    MDA_COUNT numvtx;
    // Points to rows of three doubles in one block, so vertex[i] steps by 24 bytes and vertex[2]
    // starts at byte 48. It is not an array of pointers to points.
    double (*vertex)[3];
    // Declared as MDA_COUNT, though no array in the record goes with it. The same is true of
    // isclosed in dxf_mline and elm_color in dxf_mlinestyle_object_element, so the type alone does
    // not mark a member as a length.
    MDA_COUNT color;
    double horzdir[3];
    double offdir[3];
    double txtoffset[3];
    MDA_PTR text;
    MDA_PTR dimstyleobjhandle;
};

// The data of one line at one vertex. The two lists are independent, each with its own count, so
// one loop limit must not serve for both.
struct dxf_mline_vertex_lineparms {
    MDA_COUNT numparm;
    double* parameter;
    MDA_COUNT numarea;
    double* areafill;
};

struct dxf_mline_vertex {
    double xyzloc[3];
    double direction[3];
    double miter[3];
    // No count for this array stands in the vertex. DXF repeats the parameters for each line of
    // the style, so the length is numlines of the owning dxf_mline, and a function given only a
    // vertex has to be given that number as well.
    dxf_mline_vertex_lineparms* lineparms;
    std::int32_t buffer;
};

// The data is nested three deep: numvtx vertices, numlines parameter sets at each vertex, and the
// values inside each set. With 3 vertices and 2 lines there are 6 dxf_mline_vertex_lineparms in
// all. Changing numlines means resizing the array at each vertex.
struct alignas(8) dxf_mline {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    char style_name[32];
    MDA_PTR style;
    double scale;
    std::int32_t flag;
    MDA_COUNT isclosed;
    MDA_COUNT numvtx;
    MDA_COUNT numlines;
    double base[3];
    dxf_mline_vertex* vertex;
};

struct alignas(8) dxf_mtext {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    MDA_COUNT numstr;
    char* text;
    char style[256];
    double xyzloc[3];
    // The direction is a vector here, where dxf_text has the angle rang. In the plane the angle is
    // atan2 of y and x, so (0,1,0) stands for a quarter turn.
    double textdir[3];
    double height;
    double width;
    double linespacingfactor;
    std::int32_t attpnt;
    std::int32_t flowdir;
    std::int32_t linespacingstyle;
    double boxht;
    double boxwid;
    MDA_PTR shapefileobjhandle;
};

// Adds nothing to the common part. The record says that such an entity exists, with its layer,
// colour and extended data, but has no place for what the frame contains.
struct alignas(8) dxf_oleframe {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
};

// Has the same layout as dxf_xline. In DXF a ray runs one way from its base and an xline both
// ways, so the kind has to travel with the data. Base plus vector is a further point on the line,
// not its end.
struct alignas(8) dxf_ray {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double base[3];
    double vector[3];
};

struct alignas(8) dxf_xline {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double base[3];
    double vector[3];
};

struct alignas(8) dxf_spline {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    std::int32_t degree;
    std::int32_t flag;
    // By the usual B-spline rule there are numcntrl + degree + 1 knots: a cubic with 4 control
    // points has 8. Adding a control point therefore changes two counts and more than one array.
    MDA_COUNT numknot;
    MDA_COUNT numcntrl;
    MDA_COUNT numfit;
    double knottol;
    double cntrltol;
    double fittol;
    std::int32_t tangent;
    double strtan[3];
    double endtan[3];
    double* knotval;
    double (*cntrlpnt)[3];
    // Has no count of its own. Weights go with control points, so weight[i] belongs to cntrlpnt[i]
    // and numcntrl is the limit. fitpnt is separate and goes by numfit.
    double* weight;
    double (*fitpnt)[3];
};

struct alignas(8) dxf_tolerance {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double vector[3];
    char* text;
    // A size of its own sits beside the name and the reference of a dimension style, so the record
    // can state a text height without a lookup in the style table.
    double textheight;
    char dimstyle[256];
    MDA_PTR dimstyleobjhandle;
};

struct alignas(8) dxf_3dsolid {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    std::int32_t flag;
    double xyzloc[3];
    MDA_COUNT numline;
    // Rows of a fixed 512 bytes, so the block takes numline * 512 bytes however short the lines
    // are: 3 rows take 1536, and row 2 starts at 1024. A line has to fit its row together with any
    // terminator, or it runs into the next.
    char (*text)[512];
};

// Repeats the layout of dxf_3dsolid, as dxf_region does. The row width is written out in all three
// structs, so a change to it has to be made three times.
struct alignas(8) dxf_body {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    std::int32_t flag;
    double xyzloc[3];
    MDA_COUNT numline;
    char (*text)[512];
};

struct alignas(8) dxf_region {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    std::int32_t flag;
    double xyzloc[3];
    MDA_COUNT numline;
    char (*text)[512];
};

struct alignas(8) dxf_lwpolyline {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    std::int16_t pflag;
    double cwidth;
    double thick;
    double elev;
    // The one count for points, bulge and widths. Entries with the same index describe the same
    // vertex, so inserting or removing a vertex has to shift all three arrays alike.
    MDA_COUNT npoints;
    double (*points)[2];
    // In DXF a bulge bends the segment from its vertex to the next and is the tangent of a quarter
    // of the arc's angle. 0 is a straight segment and 1 a half circle, since tan(180 / 4 degrees)
    // = 1; a negative value bends the other way.
    double* bulge;
    double (*widths)[2];
};

// Hatch boundaries are flat, so points in the segment types have two doubles where the entity
// records mostly have three. The depth comes from the hatch itself, not from the segment.
struct dxf_hatch_path_seg_line {
    double start[2];
    double end[2];
};

struct dxf_hatch_path_seg_carc {
    double center[2];
    double radius;
    double startangle;
    double endangle;
    // The two angles alone leave open which way round the arc goes; this decides it. Reversing a
    // segment means changing the flag as well as the order of the angles.
    std::int16_t isccw;
};

struct dxf_hatch_path_seg_earc {
    double center[2];
    // In DXF this is relative to the centre, and the minor axis follows from it by the ratio. With
    // (4,0) and a ratio of 0.5 the long half-axis is 4 and the short one 2.
    double axisendpt[2];
    double minmajratio;
    double startangle;
    double endangle;
    std::int16_t isccw;
};

// The one segment type that contains pointers. Copying a segment by value leaves both copies
// sharing the knots, control points and weights. Control points step by 16 bytes here, against 24
// in dxf_spline.
struct dxf_hatch_path_seg_spline {
    std::int32_t splinedegree;
    std::int16_t rational;
    std::int16_t periodic;
    MDA_COUNT numknot;
    double* knotval;
    MDA_COUNT numcntrl;
    double (*cntrlpnt)[2];
    double* weight;
};

// Holds a single vertex, not a whole polyline, so a boundary with 4 corners takes 4 elements of
// the segment array. The closed flag is present in each of them.
struct dxf_hatch_path_seg_pline {
    std::int16_t closed;
    double vertex[2];
    double bulge;
};

// The union is 64 bytes, the size of dxf_hatch_path_seg_earc: 58 bytes of data rounded up. It
// starts at byte 8, behind the selector and its padding, which makes an element 72 bytes whichever
// member is in force.
struct dxf_hatch_path_seg {
    std::uint16_t selector;  // the member in force: its record after the union's
    union {
        dxf_hatch_path_seg_line line;
        dxf_hatch_path_seg_carc carc;
        dxf_hatch_path_seg_earc earc;
        dxf_hatch_path_seg_spline spline;
        dxf_hatch_path_seg_pline pline;
        double dummy[8];
    };
};

// Describes one boundary in two ways: references to entities at boundaryobj and geometry of its
// own at seg. The counts are independent, and editing a referenced entity does not alter the
// segments stored here.
struct dxf_hatch_path {
    std::int32_t pathflag;
    MDA_COUNT numboundaryobj;
    MDA_PTR* boundaryobj;
    MDA_COUNT nseg;
    dxf_hatch_path_seg* seg;
    std::int32_t dummy2;
};

// One family of parallel pattern lines. The first passes through through_pt and each further one
// is shifted by offset again: with an offset of (0, 0.5) the third line passes 1.0 above the
// point. In DXF a family without dashes is drawn unbroken.
struct dxf_hatch_hatchlines {
    double lineangle;
    double through_pt[2];
    double offset[2];
    MDA_COUNT numdash;
    double* dashlength;
};

struct alignas(8) dxf_hatch {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double pt0[3];
    char name[256];
    // Four 16-bit members fill bytes 1008 to 1015 exactly, so angle follows at 1016 without
    // padding. doublehatch further down stands alone and costs six bytes of padding before
    // pixelsize.
    std::int16_t assoc;
    std::int16_t solidfill;
    std::int16_t style;
    std::int16_t patterntype;
    double angle;
    double scaleorspacing;
    std::int16_t doublehatch;
    double pixelsize;
    // First of three separate count and array pairs: boundaries, pattern lines and seed points.
    // Copying a hatch in depth has to follow each path further, into boundaryobj and seg, and each
    // pattern line into dashlength.
    MDA_COUNT numpath;
    dxf_hatch_path* path;
    MDA_COUNT numdeflines;
    dxf_hatch_hatchlines* hatchlines;
    MDA_COUNT numseed;
    double (*seedpoint)[2];
};

struct alignas(8) dxf_arctext {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    char* text;
    char fontname[256];
    char bigfontname[256];
    double centerpt[3];
    double radius;
    double widthfactor;
    double height;
    double charspacing;
    double arcoffset;
    double rightoffset;
    double leftoffset;
    double startangle;
    double endangle;
    // Ten 16-bit members run from here to fonttype, 20 bytes behind a double, so the 32-bit color
    // lands on a multiple of 4 with no gap. Adding one more would insert two bytes of padding.
    std::int16_t charorder;
    std::int16_t direction;
    std::int16_t alignment;
    std::int16_t side;
    std::int16_t bold;
    std::int16_t italic;
    std::int16_t underline;
    std::int16_t charset;
    std::int16_t pitch;
    std::int16_t fonttype;
    std::int32_t color;
    std::int16_t wizardflag;
    MDA_PTR textstyleobjhandle;
    MDA_PTR arcobjhandle;
};

struct alignas(8) dxf_rtext {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double rotang;
    double height;
    // Qualifies how contents is to be read, so the two have to be copied and changed together.
    std::int16_t typeflag;
    char* contents;
    MDA_PTR textstyleobjhandle;
};

// A block reaches these through att_def. The three strings are separate pointers, so a deep copy
// has to duplicate text, prompt and tag one by one.
struct alignas(8) dxf_attribute_definition {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double txtstr[3];
    double height;
    char* text;
    char* prompt;
    char* tag;
    std::int32_t aflag;
    std::int32_t flen;
    double rang;
    double xscale;
    double oang;
    char tstyle[256];
    std::int32_t tflag;
    std::int32_t hjust;
    std::int32_t vjust;
    double xyzaln[3];
    MDA_PTR shapefileobjhandle;
};

// Follows dxf_attribute_definition but has no prompt, so everything from tag on sits one pointer
// earlier. Creating an instance from a definition has to go member by member; a block copy would
// put the prompt where the tag belongs.
struct alignas(8) dxf_attribute_instance {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double txtstr[3];
    double height;
    char* text;
    char* tag;
    std::int32_t aflag;
    std::int32_t flen;
    double rang;
    double xscale;
    double oang;
    char tstyle[256];
    std::int32_t tflag;
    std::int32_t hjust;
    std::int32_t vjust;
    double xyzaln[3];
    MDA_PTR shapefileobjhandle;
};

struct alignas(8) dxf_vertex {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double vdswidth;
    double vdewidth;
    double bulge;
    std::int32_t vflag;
    double tandir;
    // In DXF a face of a polyface mesh is itself a vertex record that lists up to four vertex
    // numbers. They count from 1, a negative number hides the edge that starts there and 0 means
    // unused: {1, 2, -3, 0} is a triangle whose third edge is hidden. As an array index, -3
    // becomes 2.
    std::int32_t face_mesh[4];
};

struct alignas(8) dxf_view_port {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
    double xyzloc[3];
    double width;
    double height;
    std::int32_t id;
    std::int32_t status;
    double xyztarget[3];
    double xyzdir[3];
    double twist;
    double vheight;
    double xycenter[2];
    double lens_len;
    double front_clip;
    double back_clip;
    std::int32_t version;
    std::int32_t view_mode;
    std::int32_t cir_zoom;
    std::int32_t fast_zoom;
    std::int32_t ucsicon;
    std::int32_t snap_status;
    std::int32_t grid_status;
    std::int32_t snap_style;
    std::int32_t snap_isopair;
    std::int32_t hidden_plot;
    std::int32_t rendermode;
    std::int32_t ucsvp;
    std::int32_t ucsorthotype;
    std::int32_t statusflags;
    double snap_ang;
    double elevation;
    double xysnap[2];
    double snapspace[2];
    double gridspace[2];
    double ucsorg[3];
    double ucsxdir[3];
    double ucsydir[3];
    // The one count for both lists that follow, the names in rows of 256 bytes and the references.
    // Adding a layer means growing both, or a loop over the shorter one runs past its end.
    MDA_COUNT lay_num;
    char (*lay_name)[256];
    MDA_PTR* lay_ptrs;
    char purgedflag;
    std::int16_t xrefindex;
    std::int32_t flag;
    MDA_PTR clipboundobjhandle;
    MDA_PTR ucsobjhandle;
    MDA_PTR baseucsobjhandle;
    char stylesheet[256];
};

// One dictionary entry, a text key with the reference it stands for. The fields need no padding
// between them and take 260 bytes, so entry 2 starts at byte 520. The array has no index beside
// it; finding a key means comparing the entries.
struct dxf_main_dictionary_object_soft_ptr {
    char entry_desc[256];
    MDA_PTR obj_ptr;
};

struct alignas(8) dxf_main_dictionary_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    std::int32_t hardownerflag;
    std::int32_t cloningflag;
    MDA_COUNT num_soft_ptr;
    dxf_main_dictionary_object_soft_ptr* soft_ptr;
};

struct dxf_dictionary_object_soft_ptr {
    char entry_desc[256];
    MDA_PTR obj_ptr;
};

struct alignas(8) dxf_dictionary_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    std::int32_t hardownerflag;
    std::int32_t cloningflag;
    MDA_COUNT num_soft_ptr;
    // Goes with soft_back_ptr, while num_soft_ptr goes with soft_ptr. The element types differ:
    // soft_ptr has keyed entries of 260 bytes, soft_back_ptr bare references of 4.
    MDA_COUNT num_soft_back_ptr;
    dxf_dictionary_object_soft_ptr* soft_ptr;
    MDA_PTR* soft_back_ptr;
};

struct alignas(8) dxf_group_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[256];
    char description[256];
    std::int32_t name_flag;
    std::int32_t select_flag;
    // Members of the group are references, so an entity's own record does not change when it joins
    // or leaves. Here each count stands directly before its array, unlike in the dictionary
    // records.
    MDA_COUNT num_ent;
    MDA_PTR* group_ent;
    MDA_COUNT num_soft_back_ptr;
    MDA_PTR* soft_back_ptr;
};

struct dxf_mlinestyle_object_element {
    double elm_offset;
    MDA_COUNT elm_color;
    MDA_PTR ltype;
};

struct alignas(8) dxf_mlinestyle_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[256];
    char description[256];
    double start_ang;
    double end_ang;
    std::int32_t color;
    std::int32_t attflag;
    MDA_COUNT num_elm;
    dxf_mlinestyle_object_element* element;
    // A plain integer beside num_elm, the count that belongs to element. Loops over the element
    // array take num_elm as their limit.
    std::int32_t linesinstyle;
    MDA_COUNT num_soft_back_ptr;
    MDA_PTR* soft_back_ptr;
};

struct dxf_dictionarywdflt_object_soft_ptr {
    char entry_desc[256];
    MDA_PTR obj_ptr;
};

struct alignas(8) dxf_dictionarywdflt_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    std::int32_t cloningflag;
    // In DXF a dictionary with a default answers an unknown key with this object, so a failed
    // search through soft_ptr ends here. The record has no hardownerflag, which puts cloningflag
    // at byte 96, where the other dictionaries have that flag.
    MDA_PTR default_obj_ptr;
    MDA_COUNT num_soft_ptr;
    MDA_COUNT num_soft_back_ptr;
    dxf_dictionarywdflt_object_soft_ptr* soft_ptr;
    MDA_PTR* soft_back_ptr;
};

struct alignas(8) dxf_layout_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    char name[256];
    std::int32_t flag;
    std::int32_t taborder;
    // Minimum before maximum, the reverse of dxf_header, here and in extmin and extmax.
    double limmin[2];
    double limmax[2];
    double inspt[3];
    double extmin[3];
    double extmax[3];
    double elevation;
    double ucsorg[3];
    double ucsxdir[3];
    double ucsydir[3];
    std::int32_t orthotype;
    MDA_PTR pspaceblock;
    MDA_PTR lastvport;
    MDA_PTR ucsobjhandle;
    MDA_PTR baseucsobjhandle;
};

// Keeps the common part and the back references and nothing else, so an object of this kind can
// still be found and linked, but its particular data has no place here.
struct alignas(8) dxf_unsupported_object {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    MDA_COUNT num_soft_back_ptr;
    MDA_PTR* soft_back_ptr;
};

// Nothing after the common part needs more than 2-byte alignment, so the fields pack without gaps:
// classnum at 96, the three names from 98 to 865, three more integers to 872, which is already a
// multiple of 8.
struct alignas(8) dxf_class {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_XED dxfxed;
    std::int16_t classnum;
    char name[256];
    char cppclassname[256];
    char appname[256];
    std::int16_t version;
    std::int16_t wasaproxy;
    std::int16_t itemclassid;
};

// Exactly the common part of the drawable records. Its members sit at the same offsets in each of
// them, which is what makes it fit for code that needs just the handle, layer or extended data.
struct alignas(8) dxf_any {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
};

struct dxf_line_type_table_data_shape {
    double val;
    std::int32_t complexshapecode;
    std::int32_t number;
    MDA_PTR ref;
    double scale;
    double rotang;
    double offset[2];
    std::int32_t shapeflag;
    std::int32_t stroffset;
    std::int32_t dummy;
};

struct alignas(8) dxf_line_type_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
    char desc[256];
    char alignment;
    // dash_len and embedded have no counts of their own; this is the one dash count in the record.
    // The shapes are counted apart by num_shapes, so the two limits must not be exchanged.
    MDA_COUNT num_dash;
    char ltypetextstr[256];
    double pattern_len;
    double* dash_len;
    std::int32_t* embedded;
    MDA_COUNT num_shapes;
    dxf_line_type_table_data_shape* shape;
};

struct alignas(8) dxf_layer_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
    // In DXF a negative colour number means that the layer is switched off, and the colour is its
    // absolute value: -3 is colour 3 on a hidden layer. Using the number directly as a palette
    // index needs the sign removed first.
    std::int32_t color_num;
    char line_type[256];
    MDA_PTR linetypeobjhandle;
    std::int32_t plotflag;
    std::int32_t lineweight;
};

struct alignas(8) dxf_text_style_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t style_index;
    std::int32_t flag;
    // In DXF a style height of 0 means that the size is not fixed and each text brings its own.
    // Treating it as a real size would make text vanish; last_height holds a separate value.
    double height;
    double width;
    double oblique_ang;
    std::int32_t text_flag;
    double last_height;
    char prim_font[256];
    char big_font[256];
};

struct alignas(8) dxf_view_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
    // A named view states both height and width, while dxf_view_port_table_data has a height and
    // an aspect. Restoring a view into a viewport therefore has to compute the ratio.
    double height;
    double width;
    double xycenter[2];
    double xyzdir[3];
    double xyztarget[3];
    double lens_len;
    double front_clip;
    double back_clip;
    double twist;
    double ucsorg[3];
    double ucsxdir[3];
    double ucsydir[3];
    double elevation;
    std::int32_t view_mode;
    std::int32_t rendermode;
    std::int32_t isassociateducs;
    std::int32_t ucsorthoviewtype;
    MDA_PTR ucsobjhandle;
    MDA_PTR baseucsobjhandle;
};

struct alignas(8) dxf_ucs_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
    std::int32_t orthoviewtype;
    std::int32_t orthographictype;
    double xyzorigin[3];
    double xaxisdir[3];
    double yaxisdir[3];
    double elevation;
    double orthovieworigin[3];
    MDA_PTR orthoviewrefobjhandle;
};

struct alignas(8) dxf_view_port_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
    // In DXF these corners are fractions of the display, not drawing units: (0,0) to (1,1) fills
    // it, and (0.5,0) to (1,1) is the right half. The centre, snap and grid members below are on a
    // different scale.
    double xyllcor[2];
    double xyurcor[2];
    double xycenter[2];
    double xysnap[2];
    double snapspace[2];
    double gridspace[2];
    double viewdir[3];
    double xyztarget[3];
    double height;
    // Stands in for a width, which is height * aspect: a height of 10 and an aspect of 1.5 show 15
    // units across.
    double aspect;
    double lens_len;
    double front_clip;
    double back_clip;
    double snap_ang;
    double twist;
    double ucsorg[3];
    double ucsxdir[3];
    double ucsydir[3];
    double ucselevation;
    std::int32_t status;
    std::int32_t id;
    std::int32_t view_mode;
    std::int32_t cir_zoom;
    std::int32_t fast_zoom;
    std::int32_t ucsicon;
    std::int32_t snap_status;
    std::int32_t grid_status;
    std::int32_t snap_style;
    std::int32_t snap_isopair;
    std::int32_t rendermode;
    std::int32_t ucsvp;
    std::int32_t ucsorthoviewtype;
    MDA_PTR ucsobjhandle;
    MDA_PTR baseucsobjhandle;
};

// Nothing but the common part of a table entry and a flag. The name is what matters: extended data
// names its application in the appid of DXF_APPXDATA.
struct alignas(8) dxf_application_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
};

struct alignas(8) dxf_dimension_style_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char owner_handle[32];
    char entry_name[256];
    std::int32_t flag;
    // These names start at byte 360, after 99 bytes of handles and text and the flag at 356. The
    // order from here on differs from the header's, which sorts the same settings by name.
    char dimpost[256];
    char dimapost[256];
    char dimblk[256];
    char dimblk1[256];
    char dimblk2[256];
    double dimscale;
    double dimasz;
    double dimexo;
    double dimdli;
    double dimexe;
    double dimrnd;
    double dimdle;
    double dimtp;
    double dimtm;
    std::int32_t dimtol;
    std::int32_t dimlim;
    std::int32_t dimtih;
    std::int32_t dimtoh;
    std::int32_t dimse1;
    std::int32_t dimse2;
    std::int32_t dimtad;
    std::int32_t dimzin;
    std::int32_t dimazin;
    double dimtxt;
    double dimcen;
    double dimtsz;
    double dimaltf;
    double dimlfac;
    double dimtvp;
    double dimtfac;
    double dimgap;
    double dimaltrnd;
    std::int32_t dimalt;
    std::int32_t dimaltd;
    std::int32_t dimtofl;
    std::int32_t dimsah;
    std::int32_t dimtix;
    std::int32_t dimsoxd;
    std::int32_t dimclrd;
    std::int32_t dimclre;
    std::int32_t dimclrt;
    std::int32_t dimadec;
    std::int32_t dimunit;
    std::int32_t dimdec;
    std::int32_t dimtdec;
    std::int32_t dimaltu;
    std::int32_t dimalttd;
    std::int32_t dimaunit;
    std::int32_t dimfrac;
    std::int32_t dimdsep;
    std::int32_t dimtmove;
    std::int32_t dimjust;
    std::int32_t dimsd1;
    std::int32_t dimsd2;
    std::int32_t dimtolj;
    std::int32_t dimtzin;
    std::int32_t dimaltz;
    std::int32_t dimalttz;
    std::int32_t dimfit;
    std::int32_t dimupt;
    std::int32_t style_ref;
    std::int32_t dimlwd;
    std::int32_t dimlwe;
    MDA_PTR shapefileobjhandle;
    // A reference, in spite of sharing its name with a text member of dxf_header. The neighbouring
    // dimblk, dimblk1 and dimblk2 have both a name further up and a reference below.
    MDA_PTR dimldrblk;
    MDA_PTR dimblkobjhandle;
    MDA_PTR dimblk1objhandle;
    MDA_PTR dimblk2objhandle;
};

// Departs from the other entry records: it has no owner handle and no flag, and its name is
// block_name. Code written for entry_name at byte 99 does not fit, because the name starts at 67
// here.
struct alignas(8) dxf_block_record_table_data {
    MDA_ENTITY_HEADER hdr;
    DXF_XED dxfxed;
    std::int16_t xrefindex;
    char purgedflag;
    char entry_handle[32];
    char block_name[256];
    MDA_PTR block_ptr;
};

// Like dxf_any, the common part alone, but under a code of its own, so the type-form code is what
// tells the two apart.
struct alignas(8) dxf_proxy {
    MDA_ENTITY_HEADER hdr;
    DXF_SUBHDR dxfsubhdr;
    DXF_HDR dxfhdr;
    DXF_XED dxfxed;
};

using dxf_block_ext = dxf_block;
using dxf_line_ext = dxf_line;
using dxf_point_ext = dxf_point;
using dxf_circle_ext = dxf_circle;
using dxf_arc_ext = dxf_arc;
using dxf_trace_ext = dxf_trace;
using dxf_solid_ext = dxf_solid;
using dxf_text_ext = dxf_text;
using dxf_shape_ext = dxf_shape;
using dxf_insert_ext = dxf_insert;
using dxf_2dpolyline = dxf_polyline_base1;
using dxf_2dpolyline_ext = dxf_polyline_base1;
using dxf_3dline_ext = dxf_3dline;
using dxf_3dface_ext = dxf_3dface;
using dxf_dimension_ext = dxf_dimension;
using dxf_ellipse_ext = dxf_ellipse;
using dxf_leader_ext = dxf_leader;
using dxf_mline_ext = dxf_mline;
using dxf_mtext_ext = dxf_mtext;
using dxf_oleframe_ext = dxf_oleframe;
using dxf_ray_ext = dxf_ray;
using dxf_xline_ext = dxf_xline;
using dxf_spline_ext = dxf_spline;
using dxf_tolerance_ext = dxf_tolerance;
using dxf_3dsolid_ext = dxf_3dsolid;
using dxf_body_ext = dxf_body;
using dxf_region_ext = dxf_region;
using dxf_3dpolyline = dxf_polyline_base1;
using dxf_3dpolyline_ext = dxf_polyline_base1;
using dxf_curve_fit = dxf_polyline_base1;
using dxf_curve_fit_ext = dxf_polyline_base1;
using dxf_spline_fit = dxf_polyline_base1;
using dxf_spline_fit_ext = dxf_polyline_base1;
using dxf_bspline_curve = dxf_polyline_base1;
using dxf_bspline_curve_ext = dxf_polyline_base1;
using dxf_bezier_bspline_curve = dxf_polyline_base1;
using dxf_bezier_bspline_curve_ext = dxf_polyline_base1;
using dxf_polygon_mesh = dxf_polyline_base1;
using dxf_polygon_mesh_ext = dxf_polyline_base1;
using dxf_polyface_mesh = dxf_polyline_base1;
using dxf_polyface_mesh_ext = dxf_polyline_base1;
using dxf_bspline_surf = dxf_polyline_base1;
using dxf_bspline_surf_ext = dxf_polyline_base1;
using dxf_bezier_bspline_surf = dxf_polyline_base1;
using dxf_bezier_bspline_surf_ext = dxf_polyline_base1;
using dxf_lwpolyline_ext = dxf_lwpolyline;
using dxf_arctext_ext = dxf_arctext;
using dxf_rtext_ext = dxf_rtext;
using dxf_attribute_definition_ext = dxf_attribute_definition;
using dxf_attribute_instance_ext = dxf_attribute_instance;
using dxf_vertex_ext = dxf_vertex;
using dxf_view_port_ext = dxf_view_port;
