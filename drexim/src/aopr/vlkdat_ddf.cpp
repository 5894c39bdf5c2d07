// The host-entity dictionary "vlkdat": one kind per host element kind read for an export or
// counted by a translation, with the fields of the kinds the readers fill.
// Generated from the kind table; sizes come from the layout pass.
#include <array>
#include <cstdint>

#include "aomp/aomp_dimdata.h"
#include "aopr/aopr.h"
#include "kxelib/ddf/ddf_layout.h"

namespace {

// Wraps a plain number as a dimension, with the middle member left at 0. Besides real lengths the
// table uses two special values: -1 for the line string's count and the length of its variable
// array, and 0 for the unsized arrays of the dimension data kinds.
constexpr DDF_DIM E(int a) { return {static_cast<std::int16_t>(a), 0, DDF_OP_VALUE}; }
// Builds one field record. `name` is a position in kNames, not a text, so F(33, DDF_DOUBLE, 0,
// {E(1)}) is a single double called "radius". All calls sit in the initializer of kTables and so
// run while compiling.
constexpr DDF_FIELD F(int name, int type, int flags, std::initializer_list<DDF_DIM> dims) {
    // Value-initialization zeroes whatever is not set below, including the dimensions a field does
    // not use.
    DDF_FIELD r{};
    r.name_index = static_cast<std::int16_t>(name);
    r.type = static_cast<std::int8_t>(type);
    r.flags = static_cast<std::int16_t>(flags);
    r.ndims = static_cast<std::int8_t>(dims.size());
    int k = 0;
    // Dimensions keep the order of the list, outermost first: {E(-1), E(3)} is a run of points
    // with three doubles each. A list longer than `dims` can hold would stop the build, since
    // writing past an array is not allowed in a constant expression.
    for (const DDF_DIM& d : dims) r.dims[k++] = d;
    // These three need an explicit -1 because value-initialization would have left them at 0.
    r.count = -1;
    r.let_index = -1;
    r.ref_index = -1;
    r.key = 0;
    return r;
}
// Closes the run of records of a kind. It takes a place in the field table like any field, so it
// is included in kCounts and in the offsets of kFirst.
constexpr DDF_FIELD EndEnt() {
    DDF_FIELD r{};
    r.type = DDF_ENDENT;
    // 0 would be a valid position in kNames, that of "angle", so a record without a name has to
    // carry -1.
    r.name_index = -1;
    r.key = -1;
    r.let_index = -1;
    r.ref_index = -1;
    return r;
}

// Field names, sorted byte-wise.
constexpr const char* kNames[] = {"angle", "asymptote", "center", "comps", "dim_lines", "dispmode", "distance", "endang", "ext_lines", "focus", "frames", "headtype", "linkmode", "masks", "nf", "np", "npts", "ns", "num_comps", "num_dim_lines", "num_ext_lines", "num_frames", "num_masks", "num_parents", "num_symbols", "num_texts", "o_coord", "origin", "parents", "place_holder", "plane", "posmode", "pt", "radius", "rmajor", "rminor", "scale", "stepx", "stepy", "strang", "symang", "symbols", "symlen", "teta1", "teta2", "texts", "u", "v1", "v2", "v_coord", "vecang", "veclen", "vecpt", "vector", "vertice", "w1", "w2", "x_axis", "x_vector", "xvector", "xyhead", "xypts", "xytail", "xyzpts", "y_axis", "y_vector", "yvector", "zvector"};
// F sets nothing that refers to this list; a field is described by its name, type, flags and
// dimensions alone.
constexpr const char* kDescs[] = {""};
// The number of rows in each of the parallel kind arrays below. Row k of all of them describes the
// same kind, so a kind is added or removed at the same position in every one. Too many entries
// stop the build, but too few do not: the missing ones at the end become zero or null.
constexpr int kKinds = 102;
// All field records with the closing ones included. It equals the last entry of kFirst plus the
// last entry of kCounts: 295 + 3 = 298.
constexpr int kRecords = 298;
// The type and form that identify each kind, ascending by type and then by form. Forms need not be
// consecutive: type 4 has forms 1 and 24. Row 20 is (20, 1), but that match is a coincidence,
// since row 24 is (24, 1) and row 26 is already (28, 1). A row number must therefore not be taken
// for a type.
constexpr MDA_TF kTF[kKinds] = {ddf_MakeTF(1, 1), ddf_MakeTF(2, 1), ddf_MakeTF(3, 1), ddf_MakeTF(3, 2), ddf_MakeTF(4, 1), ddf_MakeTF(4, 24), ddf_MakeTF(5, 1), ddf_MakeTF(5, 2), ddf_MakeTF(6, 1), ddf_MakeTF(7, 1), ddf_MakeTF(8, 1), ddf_MakeTF(8, 2), ddf_MakeTF(9, 1), ddf_MakeTF(12, 1), ddf_MakeTF(13, 1), ddf_MakeTF(14, 1), ddf_MakeTF(15, 1), ddf_MakeTF(16, 1), ddf_MakeTF(17, 1), ddf_MakeTF(17, 2), ddf_MakeTF(20, 1), ddf_MakeTF(21, 1), ddf_MakeTF(22, 1), ddf_MakeTF(23, 1), ddf_MakeTF(24, 1), ddf_MakeTF(25, 1), ddf_MakeTF(28, 1), ddf_MakeTF(30, 1), ddf_MakeTF(31, 1), ddf_MakeTF(31, 2), ddf_MakeTF(31, 3), ddf_MakeTF(31, 4), ddf_MakeTF(33, 1), ddf_MakeTF(33, 2), ddf_MakeTF(33, 3), ddf_MakeTF(33, 4), ddf_MakeTF(34, 1), ddf_MakeTF(46, 1), ddf_MakeTF(47, 1), ddf_MakeTF(60, 1), ddf_MakeTF(60, 2), ddf_MakeTF(60, 3), ddf_MakeTF(61, 1), ddf_MakeTF(63, 1), ddf_MakeTF(63, 2), ddf_MakeTF(63, 3), ddf_MakeTF(63, 4), ddf_MakeTF(64, 1), ddf_MakeTF(64, 2), ddf_MakeTF(64, 3), ddf_MakeTF(80, 1), ddf_MakeTF(81, 1), ddf_MakeTF(82, 1), ddf_MakeTF(83, 1), ddf_MakeTF(83, 2), ddf_MakeTF(84, 1), ddf_MakeTF(85, 1), ddf_MakeTF(86, 1), ddf_MakeTF(87, 1), ddf_MakeTF(88, 1), ddf_MakeTF(89, 1), ddf_MakeTF(90, 1), ddf_MakeTF(91, 1), ddf_MakeTF(92, 1), ddf_MakeTF(93, 1), ddf_MakeTF(94, 1), ddf_MakeTF(95, 1), ddf_MakeTF(99, 1), ddf_MakeTF(99, 2), ddf_MakeTF(99, 3), ddf_MakeTF(99, 4), ddf_MakeTF(99, 5), ddf_MakeTF(99, 6), ddf_MakeTF(99, 7), ddf_MakeTF(99, 8), ddf_MakeTF(99, 9), ddf_MakeTF(99, 11), ddf_MakeTF(100, 1), ddf_MakeTF(102, 1), ddf_MakeTF(102, 2), ddf_MakeTF(102, 3), ddf_MakeTF(104, 1), ddf_MakeTF(107, 1), ddf_MakeTF(110, 1), ddf_MakeTF(131, 1), ddf_MakeTF(132, 1), ddf_MakeTF(201, 1), ddf_MakeTF(201, 2), ddf_MakeTF(250, 1), ddf_MakeTF(251, 1), ddf_MakeTF(1000, 1), ddf_MakeTF(1000, 2), ddf_MakeTF(1000, 3), ddf_MakeTF(1000, 4), ddf_MakeTF(10000, 1), ddf_MakeTF(10000, 2), ddf_MakeTF(10000, 3), ddf_MakeTF(10000, 4), ddf_MakeTF(10000, 5), ddf_MakeTF(10000, 6), ddf_MakeTF(10000, 7), ddf_MakeTF(10000, 8)};
// Names are matched to kinds by position only. A comma lost between two of them would join the
// literals into one and move every later name up a row without an error. Rows 42 and 82 differ
// only in the spelling "occurence" and "occurrence", which is what keeps the two names distinct.
constexpr const char* kKindNames[kKinds] = {"velka_point", "velka_line", "velka_curve", "velka_curve2", "velka_plane", "velka_reference_plane", "velka_surface", "velka_surface2", "velka_face", "velka_volume", "velka_axis_system_3d", "velka_axis_system_3d_unfixed", "velka_transformation", "velka_edge", "velka_skin", "velka_monoparametric_constraint", "velka_biparametric_constraint", "velka_polyhedral_surface", "velka_polyhedral_solid", "velka_exact_solid", "velka_circle", "velka_ellipse", "velka_parabola", "velka_hyperbola", "velka_composite_curve", "velka_net", "velka_ditto", "velka_dview", "velka_light_source_1", "velka_light_source_2", "velka_light_source_3", "velka_light_source_4", "velka_angle_law", "velka_radius_law", "velka_parameter_law", "velka_area_law", "velka_box", "velka_nurbs_curve", "velka_nurbs_surface", "velka_piping_connector_1", "velka_piping_connector_2", "velka_piping_connector_3", "velka_connector_occurence", "velka_pipe_1", "velka_pipe_2", "velka_pipe_3", "velka_pipe_4", "velka_graphics_primitive_1", "velka_graphics_primitive_2", "velka_graphics_primitive_3", "velka_point_2d", "velka_line_2d", "velka_circle_2d", "velka_axis_system_2d", "velka_axis_system_2d_unfixed", "velka_transformation_2d", "velka_point_grid", "velka_ellipse_2d", "velka_parabola_2d", "velka_hyperbola_2d", "velka_curve_2d", "velka_dditto", "velka_dimension", "velka_line_grid", "velka_draw_structure", "velka_symbol", "velka_symbol_occurrence", "velka_text_dimension2", "velka_leader_text", "velka_distance_dimension", "velka_length_dimension", "velka_angle_dimension", "velka_radius_dimension", "velka_diameter_dimension", "velka_chamfer_dimension", "velka_slope_dimension", "velka_tolerance_symbol", "velka_arrow_2d", "velka_shape_2d", "velka_shape_approx", "velka_shape_open", "velka_schematic_connector", "velka_connector_occurrence", "velka_line_string", "velka_piping_line", "velka_logical_line", "velka_screen", "velka_window", "velka_filter_box_3d", "velka_layer_filter", "velka_master_workspace", "velka_ddetail_workspace", "velka_sddetail_workspace", "velka_sdetail_workspace", "velka_ext_line_data", "velka_dim_line_data", "velka_dim_symbol_data", "velka_dim_text_data", "velka_dim_parent_data", "velka_dim_frame_data", "velka_dim_mask_data", "velka_dim_geom_comp_data"};
// Display texts in the same row order. The last eight, for the forms of type 10000, are empty but
// must stay in place so that the list still has one entry for each kind.
constexpr const char* kKindDescs[kKinds] = {"Space Point", "Space Line", "Space Curve", "Space Curve (2)", "Plane", "Reference Plane", "Surface", "Surface (2)", "Face", "Volume", "Space Axis System", "Space Axis System (unfixed)", "Space Transformation", "Edge", "Skin", "Monoparametric Constraint", "Biparametric Constraint", "Polyhedral Surface", "Polyhedral Solid", "Exact Solid", "Space Circle", "Space Ellipse", "Space Parabola", "Space Hyperbola", "Composite Curve", "Net", "Space Ditto", "Draw View", "Light Source (1)", "Light Source (2)", "Light Source (3)", "Light Source (4)", "Angle Law", "Radius Law", "Parameter Law", "Area Law", "Box", "NURBS Curve", "NURBS Surface", "Piping Connector (1)", "Piping Connector (2)", "Piping Connector (3)", "Connector Occurrence", "Pipe (1)", "Pipe (2)", "Pipe (3)", "Pipe (4)", "Graphic Primitive (1)", "Graphic Primitive (2)", "Graphic Primitive (3)", "Draw Point", "Draw Line", "Draw Circle", "Draw Axis System", "Draw Axis System (unfixed)", "Draw Transformation", "Point Grid", "Draw Ellipse", "Draw Parabola", "Draw Hyperbola", "Draw Curve", "Draw Ditto", "Dimension (old)", "Line Grid", "Draw Structure", "Symbol", "Symbol Occurrence", "Text (old)", "Leader Text (old)", "Distance Dimension (old)", "Length Dimension (old)", "Angle Dimension (old)", "Radius Dimension (old)", "Diameter Dimension (old)", "Chamfer Dimension (old)", "Slope Dimension (old)", "Tolerance Symbol (old)", "Arrow", "Closed Shape", "Closed Shape(approximation)", "Open Shape", "Schematic Connector", "Schematic Connector Occurrence", "Line String", "Piping Line", "Logical Line", "Screen", "Window", "Filter Box", "Layer Filter", "Master Workspace", "Draw Detail Workspace", "Space/Draw Detail Workspace", "Space Detail Workspace", "", "", "", "", "", "", "", ""};
// Position in the field table of each kind's first record. Every entry is the previous one plus
// the previous kind's count: the circle in row 20 starts at 55 and has 6 records, so the ellipse
// in row 21 starts at 61. Adding a field to a kind shifts the start of all kinds after it, and
// kRecords with them.
constexpr std::int16_t kFirst[kKinds] = {0, 2, 6, 8, 10, 14, 18, 20, 22, 24, 26, 31, 36, 41, 43, 45, 47, 49, 51, 53, 55, 61, 69, 76, 84, 86, 88, 90, 92, 94, 96, 98, 100, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 126, 128, 130, 132, 134, 136, 138, 142, 147, 151, 155, 159, 168, 175, 181, 188, 190, 192, 194, 202, 204, 206, 208, 210, 212, 214, 216, 218, 220, 222, 224, 226, 228, 241, 243, 245, 247, 249, 251, 254, 256, 258, 260, 262, 264, 266, 268, 270, 272, 274, 277, 280, 283, 286, 289, 292, 295};
// Records per kind, the closing one included, so a count of 2 means a single field. The arrow in
// row 77 has 13: twelve fields and the end.
constexpr std::int16_t kCounts[kKinds] = {2, 4, 2, 2, 4, 4, 2, 2, 2, 2, 5, 5, 5, 2, 2, 2, 2, 2, 2, 2, 6, 8, 7, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 5, 4, 4, 4, 9, 7, 6, 7, 2, 2, 2, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 13, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
// The empty braces zero all entries: no kind has attributes set here.
constexpr std::uint32_t kUattrs[kKinds] = {};
constexpr std::uint8_t kInfo[kKinds] = {};

// Holds the fields together with the sizes worked out from them, so that a single constant
// initializer can produce both and they cannot drift apart.
struct Tables {
    std::array<DDF_FIELD, kRecords> fields;
    // Sizes are in bytes and have to fit 16 bits. The cast that fills them would silently cut a
    // value above 65535.
    std::array<std::uint16_t, kKinds> sizes;
};
// The lambda is called on the spot and, because kTables is constexpr, runs entirely while
// compiling. That gives room for a loop over a modifiable copy, while the finished tables are
// constants, and it is what lets the static_asserts below read the sizes.
constexpr Tables kTables = [] {
    // The records stand in the row order of the kind arrays, each run closed by EndEnt, and
    // nothing but kFirst and kCounts ties a run to its kind. Within a run the order has to follow
    // the members of the record. Kinds without described data carry a lone "place_holder", an int
    // or a short. The sizes start as zeros and are filled by the loop after the list.
    Tables t{{{
        F(63, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(46, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(49, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(26, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(32, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(47, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(48, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(32, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(47, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(48, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(59, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(66, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(67, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(59, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(66, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(67, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(59, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(66, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(67, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(30, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(9)}),
        F(2, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(33, DDF_DOUBLE, 0, {E(1)}),
        F(39, DDF_DOUBLE, 0, {E(1)}),
        F(7, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(30, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(9)}),
        F(2, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(34, DDF_DOUBLE, 0, {E(1)}),
        F(35, DDF_DOUBLE, 0, {E(1)}),
        F(0, DDF_DOUBLE, 0, {E(1)}),
        F(39, DDF_DOUBLE, 0, {E(1)}),
        F(7, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(30, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(9)}),
        F(54, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(9, DDF_DOUBLE, 0, {E(1)}),
        F(0, DDF_DOUBLE, 0, {E(1)}),
        F(55, DDF_DOUBLE, 0, {E(1)}),
        F(56, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(30, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(9)}),
        F(2, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}),
        F(6, DDF_DOUBLE, 0, {E(1)}),
        F(1, DDF_DOUBLE, 0, {E(1)}),
        F(0, DDF_DOUBLE, 0, {E(1)}),
        F(55, DDF_DOUBLE, 0, {E(1)}),
        F(56, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(61, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(53, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(6, DDF_DOUBLE, 0, {E(1)}),
        F(46, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(2, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(33, DDF_DOUBLE, 0, {E(1)}),
        F(39, DDF_DOUBLE, 0, {E(1)}),
        F(7, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(57, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(64, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(57, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(64, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(58, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(65, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(43, DDF_DOUBLE, 0, {E(1)}),
        F(44, DDF_DOUBLE, 0, {E(1)}),
        F(37, DDF_DOUBLE, 0, {E(1)}),
        F(38, DDF_DOUBLE, 0, {E(1)}),
        F(15, DDF_SHORT, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(14, DDF_SHORT, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(17, DDF_SHORT, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(2, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(34, DDF_DOUBLE, 0, {E(1)}),
        F(35, DDF_DOUBLE, 0, {E(1)}),
        F(0, DDF_DOUBLE, 0, {E(1)}),
        F(39, DDF_DOUBLE, 0, {E(1)}),
        F(7, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(54, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(9, DDF_DOUBLE, 0, {E(1)}),
        F(0, DDF_DOUBLE, 0, {E(1)}),
        F(55, DDF_DOUBLE, 0, {E(1)}),
        F(56, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(2, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(6, DDF_DOUBLE, 0, {E(1)}),
        F(1, DDF_DOUBLE, 0, {E(1)}),
        F(0, DDF_DOUBLE, 0, {E(1)}),
        F(55, DDF_DOUBLE, 0, {E(1)}),
        F(56, DDF_DOUBLE, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(27, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(43, DDF_DOUBLE, 0, {E(1)}),
        F(44, DDF_DOUBLE, 0, {E(1)}),
        F(37, DDF_DOUBLE, 0, {E(1)}),
        F(38, DDF_DOUBLE, 0, {E(1)}),
        F(15, DDF_SHORT, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(14, DDF_SHORT, DDF_ARRAY | DDF_FIXED, {E(2)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(60, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(62, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(52, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}),
        F(36, DDF_DOUBLE, 0, {E(1)}),
        F(40, DDF_DOUBLE, 0, {E(1)}),
        F(42, DDF_DOUBLE, 0, {E(1)}),
        F(50, DDF_DOUBLE, 0, {E(1)}),
        F(51, DDF_DOUBLE, 0, {E(1)}),
        F(11, DDF_INT, 0, {E(1)}),
        F(12, DDF_INT, 0, {E(1)}),
        F(31, DDF_INT, 0, {E(1)}),
        F(5, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(16, DDF_COUNT, 0, {E(-1)}),
        F(61, DDF_DOUBLE, DDF_ARRAY | DDF_VARIABLE, {E(-1), E(3)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_SHORT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(29, DDF_INT, 0, {E(1)}),
        EndEnt(),
        F(20, DDF_INT, 0, {E(1)}),
        F(8, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(19, DDF_INT, 0, {E(1)}),
        F(4, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(24, DDF_INT, 0, {E(1)}),
        F(41, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(25, DDF_INT, 0, {E(1)}),
        F(45, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(23, DDF_INT, 0, {E(1)}),
        F(28, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(21, DDF_INT, 0, {E(1)}),
        F(10, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(22, DDF_INT, 0, {E(1)}),
        F(13, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
        F(18, DDF_INT, 0, {E(1)}),
        F(3, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, {E(0)}),
        EndEnt(),
    }}, {}};
    // Runs after the whole field list is in place, since each size is derived from the kind's
    // records.
    for (int k = 0; k < kKinds; ++k) {
        // The call receives the address of the kind's first record and no count, so the run has to
        // be closed by its EndEnt. A wrong entry in kFirst would start the layout in the middle of
        // another kind: 56 instead of 55 would lay out the circle without its plane.
        t.sizes[k] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[kFirst[k]]));
    }
    return t;
}();

// Looks a size up by type and form while compiling, for the checks below. The search is linear and
// does not rely on the order of kTF; if a pair were listed twice, the first row would win.
constexpr std::uint16_t SizeOf(MDA_TF tf) {
    for (int k = 0; k < kKinds; ++k) {
        if (kTF[k] == tf) return kTables.sizes[k];
    }
    // No C++ type has size 0, so asking for a pair that is missing from kTF makes the
    // static_assert fail instead of passing unnoticed.
    return 0;
}
// These checks tie the dictionary to the C++ records: a field added on one side only stops the
// build when it changes the size. They compare sizes alone, so two members of equal size listed in
// the wrong order would still pass, and the order has to be kept by hand.
static_assert(SizeOf(ddf_MakeTF(1, 1)) == sizeof(VLK_POINT));
// The line's fields are 2 + 3 + 3 = 8 doubles, the same count with which aopr_SpaceLine reads the
// record. The size compared here also covers the store header in front of them, so it is the
// header plus 64 bytes.
static_assert(SizeOf(ddf_MakeTF(2, 1)) == sizeof(VLK_LINE));
// Plane 9, center 3, radius and two angles make 15 doubles, the count used by aopr_SpaceCircle. A
// change to the fields of a kind read this way has to be made in the table, in the record and in
// the count of its reader.
static_assert(SizeOf(ddf_MakeTF(20, 1)) == sizeof(VLK_CIRCLE));
static_assert(SizeOf(ddf_MakeTF(21, 1)) == sizeof(VLK_ELLIPSE));
static_assert(SizeOf(ddf_MakeTF(22, 1)) == sizeof(VLK_PARABOLA));
static_assert(SizeOf(ddf_MakeTF(23, 1)) == sizeof(VLK_HYPERBOLA));
// The drafting kinds have points of two doubles and no plane, which is why the circle falls from
// 15 doubles to 5 and the ellipse from 17 to 7.
static_assert(SizeOf(ddf_MakeTF(80, 1)) == sizeof(VLK_POINT_2D));
static_assert(SizeOf(ddf_MakeTF(81, 1)) == sizeof(VLK_LINE_2D));
static_assert(SizeOf(ddf_MakeTF(82, 1)) == sizeof(VLK_CIRCLE_2D));
static_assert(SizeOf(ddf_MakeTF(86, 1)) == sizeof(VLK_ELLIPSE_2D));
static_assert(SizeOf(ddf_MakeTF(87, 1)) == sizeof(VLK_PARABOLA_2D));
static_assert(SizeOf(ddf_MakeTF(88, 1)) == sizeof(VLK_HYPERBOLA_2D));
// The arrow mixes eleven doubles with four ints, so it cannot be read as one run of doubles:
// aopr_Arrow fills it member by member.
static_assert(SizeOf(ddf_MakeTF(100, 1)) == sizeof(VLK_ARROW_2D));
// Covers only the fixed part of a line string: the points are allocated apart by
// aopr_DrawLineString, at 24 bytes each. That is the three doubles of the inner dimension E(3),
// although the host supplies only x and y and the third is set to 0.
static_assert(SizeOf(ddf_MakeTF(110, 1)) == sizeof(VLK_LINE_STRING));
// The eight forms of type 10000 share one shape, a count followed by an unsized array, and differ
// only in the field names. Each is still checked against its own record, so that one of them can
// change without the others.
static_assert(SizeOf(ddf_MakeTF(10000, 1)) == sizeof(VLK_EXT_LINE_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 2)) == sizeof(VLK_DIM_LINE_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 3)) == sizeof(VLK_DIM_SYMBOL_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 4)) == sizeof(VLK_DIM_TEXT_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 5)) == sizeof(VLK_DIM_PARENT_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 6)) == sizeof(VLK_DIM_FRAME_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 7)) == sizeof(VLK_DIM_MASK_DATA));
static_assert(SizeOf(ddf_MakeTF(10000, 8)) == sizeof(VLK_DIM_GEOM_COMP_DATA));

}  // namespace

// A const object at namespace scope is local to its source file by default; `extern` makes this
// one visible to the rest of the program. The tables it is built from stay private to this file
// and last for the whole run of the program, so pointers to them remain valid.
extern const DDF vlkdat_ddf =
    ddf_Describe("vlkdat", 1, 0, kKinds, kTF, kNames, kDescs, kTables.fields.data(), kFirst,
                 kCounts, kKindNames, kKindDescs, kUattrs, kTables.sizes.data(), kInfo);
