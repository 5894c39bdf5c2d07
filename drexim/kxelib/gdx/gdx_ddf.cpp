// The GDX dictionary gdx_ddf: the 36 kinds of the neutral geometry model and their fields.
// Sizes and paddings come from the layout pass; a test checks them against the entity records.
#include <array>
#include <cstdint>

#include "kxelib/ddf/ddf_layout.h"
#include "kxelib/gdx/gdx.h"

namespace {

// A dimension of one value. A positive number is the extent itself, as E(12) for a matrix; a
// negative one names a slot of the same kind, defined by the count or let record that carries the
// same number. In gdx_nurb_curve both num_of_knots and knots have E(-3), so the array is as long
// as the count says.
constexpr DDF_DIM E(int a) {
    // The cast is needed because braces reject the narrowing of a non-constant int. It does not
    // check the range, so extents and slot numbers have to fit 16 bits.
    return {static_cast<std::int16_t>(a), 0, DDF_OP_VALUE};
}
// Serves arrays with one entry more than a count. Break points bound segments from both sides, so
// Add(-2, 1) in gdx_spline_curve gives 4 values of t for 3 segments. The sum sits in the dimension
// itself and needs neither a let program nor a slot.
constexpr DDF_DIM Add(int a, int b) {
    return {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), DDF_OP_ADD};
}
// Gives the row length of xyz_coefs in gdx_spline_curve, three coordinates for each coefficient.
// For degree 3 the let puts 4 into slot -3, Mul(-3, 3) makes 12 doubles a segment, and 5 segments
// take 60.
constexpr DDF_DIM Mul(int a, int b) {
    return {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), DDF_OP_MUL};
}

// name, description, type, flags, dimensions, count, reference range, let program, key, values
constexpr DDF_FIELD F(int name, int desc, int type, int flags, std::initializer_list<DDF_DIM> dims,
                      int count = -1, int ref_index = -1, int ref_count = 0, int let = -1,
                      int key = 0, int values = 0) {
    // The empty braces give a defined value to what is not assigned below, such as field_num and
    // the dimensions past the given ones; constant evaluation would reject reading them otherwise.
    DDF_FIELD r{};
    // Tied to the reference range, not to the pointer type. native_geom_ptrs in gdx_attributes is
    // an array of pointers without a range, so its modifiers stay 0 and the DDF_REFANY flag marks
    // it instead.
    r.modifiers = ref_count > 0 ? std::uint32_t{DDF_MOD_REFTYPE} : 0u;
    r.name_index = static_cast<std::int16_t>(name);
    r.desc_index = static_cast<std::int16_t>(desc);
    // Position of the program's first opcode in kOpcodes, counted in single opcodes. The programs
    // are two opcodes long, hence the even values 0 to 12 in the table; -1 stands on records that
    // compute nothing.
    r.let_index = static_cast<std::int16_t>(let);
    // Has two uses. On a DDF_STRUCT it is the number of records that follow up to and including
    // EndStruct, so facet_seg with two members has 3. On a field with described values it is the
    // first of value_count entries in kValues: units starts at 2 and takes 14. A wrong number here
    // makes the struct swallow or lose records.
    r.count = static_cast<std::int16_t>(count);
    r.ref_count = static_cast<std::int16_t>(ref_count);
    // Together with ref_count selects a run of kPtrData, the kinds the pointer may refer to. 8 and
    // 12 allow entries 8 to 19, the surfaces; 24 and 1 allow the vertex alone.
    r.ref_index = static_cast<std::int16_t>(ref_index);
    r.key = static_cast<std::int16_t>(key);
    r.type = static_cast<std::int8_t>(type);
    r.flags = static_cast<std::int16_t>(flags);
    r.value_count = static_cast<std::uint8_t>(values);
    // Tells how many entries of dims are in use, at most three in this table, as for mesh_points
    // with its two point counts and three coordinates. A list longer than the array would stop the
    // build, since the table is made in constant evaluation.
    r.ndims = static_cast<std::int8_t>(dims.size());
    int k = 0;
    for (const DDF_DIM& d : dims) r.dims[k++] = d;
    return r;
}
// Closes the member list of a DDF_STRUCT. It is one of the records its struct announces, so a
// struct's count is its members plus one: color has red, green, blue and name, hence 5.
constexpr DDF_FIELD EndStruct() {
    return F(-1, 0, DDF_ENDSTRUCT, 0, {}, 0, 0);
}
// Closes a kind. The numbering loop finds the border between two kinds by this record's type
// alone, so a kind needs exactly one, as its last record. Its key of -1 also sets it apart from
// EndStruct, whose key is 0.
constexpr DDF_FIELD EndEnt() {
    return F(-1, 0, DDF_ENDENT, 0, {}, 0, -1, 0, -1, -1);
}

// Field names in alphabetical order, addressed by position through the first argument of F: 0 is
// angle, 163 is z_depth. A name shared by several kinds stands here once, as matrix at 58 for
// conics, arcs and attributes. Members of a struct carry the struct's name before a dot. A name
// inserted in the middle moves the later ones up, and the F calls that use those positions have to
// move with them.
constexpr const char* kNames[] = {
    "angle",
    "angle_precision",
    "approx_curv",
    "axis_vec",
    "bounds",
    "center",
    "closed",
    "coeffs",
    "color",
    "color.blue",
    "color.green",
    "color.name",
    "color.red",
    "comp_edge_curve",
    "continuity",
    "crvtyp",
    "ctrl_pts",
    "curve",
    "curves",
    "data",
    "degree",
    "edge_curve",
    "edges",
    "edges.edge",
    "edges.sense",
    "end_angle",
    "end_flag",
    "end_vertex",
    "extrude_vec",
    "faces",
    "faces.face",
    "faces.parm",
    "faces.sense",
    "faces.surf",
    "facet_parms",
    "facet_points",
    "facet_seg",
    "facet_seg.facet_edge_points",
    "facet_seg.num_facet_edges",
    "first_curve",
    "first_is_outer",
    "gen_curve",
    "geometry",
    "hierarchy",
    "id",
    "implicit_outer",
    "instance",
    "instance.component",
    "instance.id",
    "instance.matrix",
    "instance.state",
    "knots",
    "label",
    "level",
    "loops",
    "loops.loop",
    "loops.sense",
    "maj_radius",
    "matrix",
    "mesh_parms",
    "mesh_points",
    "min_radius",
    "mod_curve",
    "mod_pref_flag",
    "native_geom_ptrs",
    "native_precision",
    "ngeometry",
    "ninstances",
    "nsegs",
    "num_faces",
    "num_facet_points",
    "num_facet_segs",
    "num_of_bounds",
    "num_of_ctrl_pts",
    "num_of_curves",
    "num_of_edge_curves",
    "num_of_edges",
    "num_of_faces",
    "num_of_knots",
    "num_of_levels",
    "num_of_loops",
    "num_of_pnts",
    "num_of_ptrs",
    "num_of_shells",
    "num_of_u_ctrl_pts",
    "num_of_u_knots",
    "num_of_v_ctrl_pts",
    "num_of_v_knots",
    "num_points",
    "num_polygons",
    "num_surf_curves",
    "num_u_points",
    "num_v_points",
    "nusegs",
    "nvsegs",
    "off_distance",
    "open_surf",
    "order",
    "parameters",
    "parm_curves",
    "parm_range",
    "parms",
    "periodic",
    "planar",
    "plane_normal",
    "points",
    "poly_surf",
    "poly_surf.patches",
    "polygons",
    "polygons.num_polygon_pnts",
    "polygons.polygon_pnts",
    "precision",
    "radius",
    "rational",
    "ref_vec",
    "revolve_pnt",
    "revolve_vec",
    "second_curve",
    "sense",
    "shells",
    "shells.sense",
    "shells.shell",
    "start_angle",
    "start_vertex",
    "surf",
    "surf_curves",
    "surf_curves.edge_curve",
    "surf_curves.sense",
    "surf_sense",
    "surface",
    "t",
    "t0",
    "t1",
    "top_parm",
    "trans_code",
    "type",
    "u0",
    "u1",
    "u_bounds",
    "u_closed",
    "u_coords",
    "u_degree",
    "u_knots",
    "u_order",
    "u_parm",
    "u_periodic",
    "u_sense",
    "ubrkpt",
    "units",
    "v0",
    "v1",
    "v_bounds",
    "v_closed",
    "v_degree",
    "v_knots",
    "v_order",
    "v_parm",
    "v_periodic",
    "v_sense",
    "vbrkpt",
    "xy_planar",
    "xyz_coefs",
    "xyz_loc",
    "z_depth",
};

// Texts addressed by position, from the second argument of F and from kValues. The geometry and
// topology kinds point to position 0; the texts from 1 on serve gdx_attributes, gdx_model_var and
// gdx_component. Positions 10, 11, 13 to 26 and 36 to 39 describe values rather than fields, so
// they are reached through kValues.
constexpr const char* kDescs[] = {
    "",
    "1st color coord. as % of full intensity",
    "2nd color coord. as % of full intensity",
    "3rd color coord. as % of full intensity",
    "Color name",
    "Transformation Matrix",
    "Entity Label",
    "Number of levels associated",
    "Level numbers",
    "Hierarchy",
    "Parent Attributes Apply",
    "Local Attributes Apply",
    "GDX Model Length Units",
    "Unknown",
    "Miles",
    "Feet",
    "Inches",
    "Mils (0.001 inch)",
    "Microinches",
    "Kilometers",
    "Hectometers",
    "Decameters",
    "Meters",
    "Decimeters",
    "Centimeters",
    "Millimeters",
    "Microns",
    "Model Space Point Tolerance",
    "Global Angle Tolerance",
    "Precision used in the native model",
    "unique component id",
    "number of instances",
    "instance id",
    "instanced component",
    "transformation of instance",
    "visibility state",
    "visible",
    "hidden",
    "suppressed",
    "pruned",
    "number of geometry entities",
    "geometry",
    "units and tolerances",
    "associated data file",
};

// Pairs of a stored value and the position of its text in kDescs, in three runs: 0 to 1 for
// hierarchy, 2 to 15 for units, 16 to 19 for instance.state. Unit codes jump from 5 to 11, so a
// code has to be matched, not used as an offset. A units value of 17 matches entry 14, {17, 25},
// and text 25 is Millimeters.
constexpr DDF_VDESC kValues[] = {
    {0, 10},  {1, 11},  {0, 13},  {1, 14},  {2, 15},  {3, 16},  {4, 17},
    {5, 18},  {11, 19}, {12, 20}, {13, 21}, {14, 22}, {15, 23}, {16, 24},
    {17, 25}, {18, 26}, {0, 36},  {1, 37},  {2, 38},  {3, 39},
};

// Let programs, each one operation followed by DDF_OP_END. Two operands come first, then the slot
// that receives the result: {-5, 4, -7, DDF_OP_MUL} puts four times slot -5 into slot -7. Degree
// plus one appears several times because the result slot is part of the opcode: order is slot -2
// in gdx_nurb_curve but -3 in gdx_spline_curve. New programs belong at the end, or the let
// positions in the table shift.
constexpr DDF_OPCODE kOpcodes[] = {
    {-1, 1, -2, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END}, {-1, 1, -3, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END},
    {-5, 4, -7, DDF_OP_MUL}, {0, 0, 0, DDF_OP_END}, {-1, 1, -8, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END},
    {-2, 1, -9, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END}, {-1, 1, -5, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END},
    {-2, 1, -6, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END},
};

// Kinds that pointer fields may refer to, ordered so that fields can take them in runs, not by
// type number. Entries 0 to 23 are the curves, the surfaces, then curve bounded surface, face,
// shell and solid, which lets geometry in gdx_component accept them as one run. Entries 24 to 30
// are taken singly: 25 is type 42, the edge curve, and 26 is type 41, the edge. Moving an entry
// silently changes what the table's ranges mean.
constexpr MDA_TF kPtrData[] = {
    ddf_MakeTF(0, 0),   ddf_MakeTF(1, 0),  ddf_MakeTF(2, 0),  ddf_MakeTF(3, 0),  ddf_MakeTF(4, 0),
    ddf_MakeTF(5, 0),   ddf_MakeTF(6, 0),  ddf_MakeTF(7, 0),  ddf_MakeTF(10, 0), ddf_MakeTF(11, 0),
    ddf_MakeTF(12, 0),  ddf_MakeTF(13, 0), ddf_MakeTF(14, 0), ddf_MakeTF(15, 0), ddf_MakeTF(16, 0),
    ddf_MakeTF(17, 0),  ddf_MakeTF(18, 0), ddf_MakeTF(19, 0), ddf_MakeTF(20, 0), ddf_MakeTF(21, 0),
    ddf_MakeTF(45, 0),  ddf_MakeTF(46, 0), ddf_MakeTF(47, 0), ddf_MakeTF(48, 0), ddf_MakeTF(40, 0),
    ddf_MakeTF(42, 0),  ddf_MakeTF(41, 0), ddf_MakeTF(43, 0), ddf_MakeTF(44, 0), ddf_MakeTF(200, 0),
    ddf_MakeTF(110, 0),
};
// Names for the two runs at the head of kPtrData. The entries from 20 on belong to neither; fields
// reach them by their own ranges.
constexpr const char* kPtrNames[] = {"p_curves", "p_surfs"};
// A field that takes any curve repeats 0 and 8 from these lists, one that takes any surface 8 and
// 12. A curve kind added to the first run therefore changes these numbers, the ranges in the F
// calls, and the start of whatever follows.
constexpr std::int16_t kPtrCounts[] = {8, 12};
constexpr std::int16_t kPtrIndices[] = {0, 8};

// Common length of the tables that are indexed by a kind's ordinal: type numbers, starts, counts,
// sizes, names, descriptions, kUattrs and kEntInfo.
constexpr int kKinds = 36;
// Records of all kinds including the end records: the last kind starts at 259 and has 13, which
// makes 272. With a smaller number the table would not compile; a larger one would leave blank
// records at the tail.
constexpr int kRecords = 272;

// Keeps the records and the sizes computed from them in one object, because a single compile-time
// run has to produce both: the layout that yields a size also settles the paddings in the records.
struct Tables {
    std::array<DDF_FIELD, kRecords> fields;
    // In the order of the kinds. With 16 bits a size has to stay below 65536 bytes; a larger one
    // would be cut by the cast and then differ from sizeof in the assertions below.
    std::array<std::uint16_t, kKinds> sizes;
};

// Built by a lambda that constexpr forces to run at compile time: first the records are written,
// then numbered, then laid out. After that the table is constant, and an index outside it would
// have stopped the build rather than failed at run time.
constexpr Tables kTables = [] {
    // Slots begin again at -1 with each kind: -1 is the degree in gdx_nurb_curve but the number of
    // points in gdx_polyline. The count or let record stands before the fields that use its slot,
    // and a struct's members follow it directly, so records cannot be reordered freely. Arrays
    // marked DDF_FIXED have constant extents; those with DDF_PTRFIXED include the 12-double matrix
    // blocks and lists sized by a count.
    Tables t{
        {{
            // gdx_conic
            F(15, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(7, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(5)}, -1, -1, 0, -1, 0, 0),
            F(131, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(132, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(0, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(58, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(12)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_nurb_curve
            F(135, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(20, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(97, 0, DDF_LET, 0, {E(-2)}, -1, -1, 0, 0, 0, 0),
            F(78, 0, DDF_COUNT, 0, {E(-3)}, -1, -1, 0, -1, 1, 0),
            F(73, 0, DDF_COUNT, 0, {E(-4)}, -1, -1, 0, -1, 1, 0),
            F(103, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(160, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(6, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(113, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(102, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(51, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-3)}, -1, -1, 0, -1, 0, 0),
            F(16, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-4), E(4)}, -1, -1, 0, -1, 0, 0),
            F(4, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}, -1, -1, 0, -1, 0, 0),
            F(104, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_arc
            F(5, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}, -1, -1, 0, -1, 0, 0),
            F(163, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(112, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(122, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(25, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(58, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(12)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_spline_curve
            F(135, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(160, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(20, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(68, 0, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 2, 0),
            F(97, 0, DDF_LET, 0, {E(-3)}, -1, -1, 0, 2, 0, 0),
            F(130, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {Add(-2, 1)}, -1, -1, 0, -1, 0, 0),
            F(161, 0, DDF_DOUBLE, DDF_ARRAY | DDF_VARIABLE, {E(-2), Mul(-3, 3)}, -1, -1, 0, -1, 0,
              0),
            EndEnt(),
            // gdx_polyline
            F(103, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(160, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(6, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(81, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(105, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-1), E(3)}, -1, -1, 0, -1, 0, 0),
            F(104, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_comp_curve
            F(14, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(103, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(160, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(6, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(74, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 4, 0),
            F(18, 0, DDF_PTR, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, 0, 8, -1, 0, 0),
            F(118, 0, DDF_CHAR, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(134, 0, DDF_INT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(100, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(104, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_offset_curve
            F(104, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(95, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(131, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(132, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(17, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            EndEnt(),
            // gdx_trim_curve
            F(118, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(131, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(132, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(17, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            EndEnt(),
            // gdx_nurb_surf
            F(135, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(141, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(153, 0, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 0, 0),
            F(85, 0, DDF_COUNT, 0, {E(-3)}, -1, -1, 0, -1, 1, 0),
            F(87, 0, DDF_COUNT, 0, {E(-4)}, -1, -1, 0, -1, 1, 0),
            F(84, 0, DDF_COUNT, 0, {E(-5)}, -1, -1, 0, -1, 0, 0),
            F(86, 0, DDF_COUNT, 0, {E(-6)}, -1, -1, 0, -1, 1, 0),
            F(139, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(152, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(113, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(145, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(157, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(142, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-3)}, -1, -1, 0, -1, 0, 0),
            F(154, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-4)}, -1, -1, 0, -1, 0, 0),
            F(140, 0, DDF_LET, 0, {E(-7)}, -1, -1, 0, 4, 0, 0),
            F(16, 0, DDF_DOUBLE, DDF_ARRAY | DDF_VARIABLE, {E(-6), E(-7)}, -1, -1, 0, -1, 0, 0),
            F(143, 0, DDF_LET, 0, {E(-8)}, -1, -1, 0, 6, 0, 0),
            F(155, 0, DDF_LET, 0, {E(-9)}, -1, -1, 0, 8, 0, 0),
            F(138, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}, -1, -1, 0, -1, 0, 0),
            F(151, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(2)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_spline_surf
            F(135, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(141, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(153, 0, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 0, 0),
            F(93, 0, DDF_COUNT, 0, {E(-3)}, -1, -1, 0, -1, 2, 0),
            F(94, 0, DDF_COUNT, 0, {E(-4)}, -1, -1, 0, -1, 2, 0),
            F(147, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {Add(-3, 1)}, -1, -1, 0, -1, 0, 0),
            F(159, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {Add(-4, 1)}, -1, -1, 0, -1, 0, 0),
            F(143, 0, DDF_LET, 0, {E(-5)}, -1, -1, 0, 10, 0, 0),
            F(155, 0, DDF_LET, 0, {E(-6)}, -1, -1, 0, 12, 0, 0),
            F(106, 0, DDF_STRUCT, DDF_ARRAY | DDF_VARIABLE, {E(-3), E(-4)}, 2, -1, 0, -1, 0, 0),
            F(107, 0, DDF_DOUBLE, DDF_ARRAY | DDF_VARIABLE, {E(-6), E(-5), E(3)}, -1, -1, 0, -1, 0,
              0),
            EndStruct(),
            EndEnt(),
            // gdx_ruled_surf
            F(26, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(39, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            F(117, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            EndEnt(),
            // gdx_rev_surf
            F(115, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(116, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(122, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(25, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(41, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            EndEnt(),
            // gdx_ext_surf
            F(28, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(41, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            F(156, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_plane
            F(5, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(3, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(114, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(144, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(156, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_cylinder
            F(5, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(3, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(114, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(112, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(133, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_cone
            F(5, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(3, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(114, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(112, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(0, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(133, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_sphere
            F(5, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(3, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(114, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(112, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_torus
            F(5, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(3, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(114, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            F(57, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(61, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_offset_surf
            F(95, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(129, 0, DDF_PTR, 0, {E(1)}, -1, 8, 12, -1, 0, 0),
            EndEnt(),
            // gdx_rect_trim_surf
            F(146, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(158, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(136, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(137, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(149, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(150, 0, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(129, 0, DDF_PTR, 0, {E(1)}, -1, 8, 12, -1, 0, 0),
            EndEnt(),
            // gdx_curve_mesh
            F(90, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 2, 0),
            F(18, 0, DDF_PTR, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, 0, 8, -1, 0, 0),
            F(99, 0, DDF_PTR, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, 0, 8, -1, 0, 0),
            EndEnt(),
            // gdx_rect_mesh
            F(91, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 2, 0),
            F(92, 0, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 2, 0),
            F(60, 0, DDF_DOUBLE, DDF_ARRAY | DDF_VARIABLE, {E(-1), E(-2), E(3)}, -1, -1, 0, -1, 0,
              0),
            F(59, 0, DDF_DOUBLE, DDF_ARRAY | DDF_VARIABLE, {E(-1), E(-2), E(2)}, -1, -1, 0, -1, 0,
              0),
            EndEnt(),
            // gdx_facet_shell
            F(70, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 2, 0),
            F(35, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-1), E(3)}, -1, -1, 0, -1, 0, 0),
            F(34, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-1), E(2)}, -1, -1, 0, -1, 0, 0),
            F(71, 0, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 1, 0),
            F(36, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-2)}, 3, -1, 0, -1, 0, 0),
            F(38, 0, DDF_COUNT, 0, {E(-3)}, -1, -1, 0, -1, 1, 0),
            F(37, 0, DDF_LONG, DDF_ARRAY | DDF_PTRFIXED, {E(-3), E(2)}, -1, -1, 0, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_poly_shell
            F(88, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 2, 0),
            F(105, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-1), E(3)}, -1, -1, 0, -1, 0, 0),
            F(101, 0, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(-1), E(2)}, -1, -1, 0, -1, 0, 0),
            F(89, 0, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 1, 0),
            F(108, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-2)}, 3, -1, 0, -1, 0, 0),
            F(109, 0, DDF_COUNT, 0, {E(-3)}, -1, -1, 0, -1, 1, 0),
            F(110, 0, DDF_LONG, DDF_ARRAY | DDF_PTRFIXED, {E(-3)}, -1, -1, 0, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_vertex
            F(162, 0, DDF_DOUBLE, DDF_ARRAY | DDF_FIXED, {E(3)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_edge
            F(123, 0, DDF_PTR, 0, {E(1)}, -1, 24, 1, -1, 0, 0),
            F(27, 0, DDF_PTR, 0, {E(1)}, -1, 24, 1, -1, 0, 0),
            F(21, 0, DDF_PTR, 0, {E(1)}, -1, 25, 1, -1, 0, 0),
            F(118, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_edge_curve
            F(62, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            F(69, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(29, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 3, -1, 0, -1, 0, 0),
            F(33, 0, DDF_PTR, 0, {E(1)}, -1, 8, 12, -1, 0, 0),
            F(31, 0, DDF_PTR, 0, {E(1)}, -1, 0, 8, -1, 0, 0),
            EndStruct(),
            F(63, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(2, 0, DDF_PTR, 0, {E(1)}, -1, 4, 1, -1, 0, 0),
            EndEnt(),
            // gdx_comp_edge_curve
            F(75, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(6, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(125, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 3, -1, 0, -1, 0, 0),
            F(127, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(126, 0, DDF_PTR, 0, {E(1)}, -1, 25, 1, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_loop
            F(76, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(22, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 3, -1, 0, -1, 0, 0),
            F(24, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(23, 0, DDF_PTR, 0, {E(1)}, -1, 26, 1, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_curve_bounded_surf
            F(124, 0, DDF_PTR, 0, {E(1)}, -1, 8, 12, -1, 0, 0),
            F(96, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(45, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(40, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(72, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(13, 0, DDF_PTR, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, -1, 27, 1, -1, 0, 0),
            EndEnt(),
            // gdx_face
            F(128, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(124, 0, DDF_PTR, 0, {E(1)}, -1, 8, 12, -1, 0, 0),
            F(40, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(80, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(54, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 3, -1, 0, -1, 0, 0),
            F(56, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(55, 0, DDF_PTR, 0, {E(1)}, -1, 28, 1, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_shell
            F(77, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(29, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 3, -1, 0, -1, 0, 0),
            F(32, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(30, 0, DDF_PTR, 0, {E(1)}, -1, 21, 1, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_solid
            F(40, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(83, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(119, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 3, -1, 0, -1, 0, 0),
            F(120, 0, DDF_CHAR, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(121, 0, DDF_PTR, 0, {E(1)}, -1, 22, 1, -1, 0, 0),
            EndStruct(),
            EndEnt(),
            // gdx_attributes
            F(82, 0, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(64, 0, DDF_PTR, DDF_ARRAY | DDF_PTRFIXED | DDF_REFANY, {E(-1)}, -1, -1, 0, -1, 0, 0),
            F(8, 0, DDF_STRUCT, 0, {E(1)}, 5, -1, 0, -1, 0, 0),
            F(12, 1, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(10, 2, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(9, 3, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(11, 4, DDF_VSTRING, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndStruct(),
            F(58, 5, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(12)}, -1, -1, 0, -1, 0, 0),
            F(52, 6, DDF_VSTRING, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(79, 7, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 1, 0),
            F(53, 8, DDF_VSTRING, DDF_ARRAY | DDF_PTRFIXED, {E(-2)}, -1, -1, 0, -1, 0, 0),
            F(43, 9, DDF_CHAR, 0, {E(1)}, 0, -1, 0, -1, 0, 2),
            EndEnt(),
            // gdx_model_var
            F(148, 12, DDF_INT, 0, {E(1)}, 2, -1, 0, -1, 0, 14),
            F(111, 27, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(1, 28, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(65, 29, DDF_DOUBLE, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
            // gdx_component
            F(44, 30, DDF_VSTRING, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(67, 31, DDF_COUNT, 0, {E(-1)}, -1, -1, 0, -1, 1, 0),
            F(46, 0, DDF_STRUCT, DDF_ARRAY | DDF_PTRFIXED, {E(-1)}, 5, -1, 0, -1, 0, 0),
            F(48, 32, DDF_VSTRING, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            F(47, 33, DDF_PTR, 0, {E(1)}, -1, 29, 1, -1, 0, 0),
            F(49, 34, DDF_DOUBLE, DDF_ARRAY | DDF_PTRFIXED, {E(12)}, -1, -1, 0, -1, 0, 0),
            F(50, 35, DDF_INT, 0, {E(1)}, 16, -1, 0, -1, 0, 4),
            EndStruct(),
            F(66, 40, DDF_COUNT, 0, {E(-2)}, -1, -1, 0, -1, 1, 0),
            F(42, 41, DDF_PTR, DDF_ARRAY | DDF_PTRFIXED, {E(-2)}, -1, 0, 24, -1, 0, 0),
            F(98, 42, DDF_PTR, 0, {E(1)}, -1, 30, 1, -1, 0, 0),
            F(19, 43, DDF_VSTRING, 0, {E(1)}, -1, -1, 0, -1, 0, 0),
            EndEnt(),
        }},
        {}};
    // i runs on through the records of all kinds and is not reset, while k merely counts end
    // records. After the 36th, i stands at 272, the end of the table.
    for (int i = 0, k = 0; k < kKinds; ++k) {
        // field_num: the record's ordinal within its kind
        for (int n = 0;; ++n, ++i) {
            // End records are numbered as well: the six fields of gdx_conic get 0 to 5 and its end
            // record 6. The longest kind, gdx_nurb_surf, reaches 20, far within eight bits.
            t.fields[i].field_num = static_cast<std::uint8_t>(n);
            if (t.fields[i].type == DDF_ENDENT) {
                // The break skips the loop's own increment, so the step past the end record is
                // made here. Without it the next kind would start on the same end record and stop
                // at once, and the later records would keep number 0.
                ++i;
                break;
            }
        }
    }
    // The layout gets the address of a kind's first record and no length. The starts written here
    // are those of kFldIndices and have to change with them. One more field in gdx_arc, for
    // example, moves the start of each later kind by one, here and in kFldIndices, and raises the
    // arc's entry in kFldCounts and kRecords too.
    t.sizes[0] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[0]));
    // Records 7 to 21. The knot count is a field of its own, not derived from degree and poles: a
    // cubic with 6 poles must store 10 knots itself, while its ctrl_pts has 6 times 4 doubles. No
    // array uses slot -2, the order.
    t.sizes[1] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[7]));
    // The arc's centre has just two coordinates; z_depth is a separate double. Its matrix is a
    // block of 12 doubles held by pointer, as in gdx_conic.
    t.sizes[2] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[22]));
    t.sizes[3] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[29]));
    t.sizes[4] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[37]));
    // One count sizes four parallel arrays here: curves, sense, trans_code and parm_range. A
    // composite of 3 curves has 3 entries in each, so a change to the count has to touch all four.
    t.sizes[5] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[44]));
    t.sizes[6] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[55]));
    t.sizes[7] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[61]));
    // The pole net is num_of_v_ctrl_pts rows of u_coords doubles, and the let for u_coords stands
    // just before ctrl_pts because the array needs its slot. With 5 poles in u and 3 in v that is
    // 3 rows of 20 doubles, 60 in all.
    t.sizes[8] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[66]));
    // The patches form a grid of nusegs by nvsegs structs with a single array as member, v order
    // by u order by 3. A patch of degree 3 in both directions has 4 x 4 x 3 = 48 doubles. The
    // break point lists are one longer than the segment counts, as for spline curves.
    t.sizes[9] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[87]));
    t.sizes[10] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[100]));
    t.sizes[11] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[104]));
    t.sizes[12] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[110]));
    t.sizes[13] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[114]));
    t.sizes[14] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[120]));
    t.sizes[15] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[126]));
    t.sizes[16] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[133]));
    t.sizes[17] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[138]));
    t.sizes[18] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[144]));
    t.sizes[19] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[147]));
    // Both pointer lists have num_surf_curves entries, so curves and parm_curves run in parallel,
    // and both accept the same eight curve kinds.
    t.sizes[20] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[155]));
    // Points and parameters share the two mesh counts and differ in the last extent: a mesh of 4
    // by 3 has 36 doubles in mesh_points and 24 in mesh_parms.
    t.sizes[21] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[159]));
    // num_facet_edges lies inside the struct, so slot -3 belongs to the facet segment at hand, not
    // to the shell. facet_edge_points has two longs for each of that segment's edges: 3 edges take
    // 6.
    t.sizes[22] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[164]));
    // Built like the facet shell, except that polygon_pnts has a single long per point of the
    // polygon, where facet_edge_points has pairs.
    t.sizes[23] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[173]));
    t.sizes[24] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[182]));
    t.sizes[25] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[184]));
    // The struct is called faces as in gdx_shell but has other members: a surface and a curve,
    // taken from the general ranges. approx_curv has the range 4 and 1, which admits a
    // gdx_polyline and nothing else.
    t.sizes[26] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[189]));
    t.sizes[27] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[198]));
    t.sizes[28] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[205]));
    t.sizes[29] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[211]));
    // The loops of a face are structs of a sense and a pointer to a gdx_loop. Loop, shell and
    // solid follow the same pattern for edges, faces and shells: count, array of structs, then
    // sense and reference.
    t.sizes[30] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[218]));
    t.sizes[31] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[227]));
    t.sizes[32] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[233]));
    // color is a struct without DDF_ARRAY, a single one with extent 1, but its members still
    // follow it and end with EndStruct. Two counts are at work in this kind: slot -1 for the
    // native pointers, -2 for the levels.
    t.sizes[33] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[240]));
    t.sizes[34] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[254]));
    // instance.component refers to gdx_component again, so components can nest. The geometry range
    // of 24 kinds leaves out the four mesh and shell surfaces of types 30 to 33, along with
    // vertices, edges and loops.
    t.sizes[35] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[259]));
    return t;
}();

// Type numbers in the order of the kinds. The numbers have gaps, so a type is not an ordinal: type
// 10 is ordinal 8, whose entry in the parallel tables is gdx_nurb_surf with its records from 66.
// Changing the order here means changing all of those tables.
constexpr MDA_TF kTypeforms[] = {
    ddf_MakeTF(0, 0),  ddf_MakeTF(1, 0),   ddf_MakeTF(2, 0),   ddf_MakeTF(3, 0),
    ddf_MakeTF(4, 0),  ddf_MakeTF(5, 0),   ddf_MakeTF(6, 0),   ddf_MakeTF(7, 0),
    ddf_MakeTF(10, 0), ddf_MakeTF(11, 0),  ddf_MakeTF(12, 0),  ddf_MakeTF(13, 0),
    ddf_MakeTF(14, 0), ddf_MakeTF(15, 0),  ddf_MakeTF(16, 0),  ddf_MakeTF(17, 0),
    ddf_MakeTF(18, 0), ddf_MakeTF(19, 0),  ddf_MakeTF(20, 0),  ddf_MakeTF(21, 0),
    ddf_MakeTF(30, 0), ddf_MakeTF(31, 0),  ddf_MakeTF(32, 0),  ddf_MakeTF(33, 0),
    ddf_MakeTF(40, 0), ddf_MakeTF(41, 0),  ddf_MakeTF(42, 0),  ddf_MakeTF(43, 0),
    ddf_MakeTF(44, 0), ddf_MakeTF(45, 0),  ddf_MakeTF(46, 0),  ddf_MakeTF(47, 0),
    ddf_MakeTF(48, 0), ddf_MakeTF(100, 0), ddf_MakeTF(110, 0), ddf_MakeTF(200, 0),
};
// First record of each kind, the running sum of kFldCounts: 0, then 0 + 7 = 7, 7 + 15 = 22, 22 + 7
// = 29. The literal starts in the layout calls above repeat this list.
constexpr std::int16_t kFldIndices[] = {0,   7,   22,  29,  37,  44,  55,  61,  66,  87,  100, 104,
                                        110, 114, 120, 126, 133, 138, 144, 147, 155, 159, 164, 173,
                                        182, 184, 189, 198, 205, 211, 218, 227, 233, 240, 254, 259};
// Counts include EndStruct and EndEnt. gdx_vertex has 2 records for its one field, and the 14 of
// gdx_attributes are twelve fields, color and its members among them, plus two end records.
constexpr std::int16_t kFldCounts[] = {7, 15, 7, 8, 7, 11, 6, 5, 21, 13, 4, 6, 4, 6, 6, 7,  5, 6,
                                       3, 8,  4, 5, 9, 9,  2, 5, 9,  7,  6, 7, 9, 6, 7, 14, 5, 13};
// Also the names of the C++ records that the assertions at the end measure, in the same order. A
// kind inserted here without its partner in the other tables would shift each later name against
// its fields.
constexpr const char* kEntNames[] = {
    "gdx_conic",        "gdx_nurb_curve",
    "gdx_arc",          "gdx_spline_curve",
    "gdx_polyline",     "gdx_comp_curve",
    "gdx_offset_curve", "gdx_trim_curve",
    "gdx_nurb_surf",    "gdx_spline_surf",
    "gdx_ruled_surf",   "gdx_rev_surf",
    "gdx_ext_surf",     "gdx_plane",
    "gdx_cylinder",     "gdx_cone",
    "gdx_sphere",       "gdx_torus",
    "gdx_offset_surf",  "gdx_rect_trim_surf",
    "gdx_curve_mesh",   "gdx_rect_mesh",
    "gdx_facet_shell",  "gdx_poly_shell",
    "gdx_vertex",       "gdx_edge",
    "gdx_edge_curve",   "gdx_comp_edge_curve",
    "gdx_loop",         "gdx_curve_bounded_surf",
    "gdx_face",         "gdx_shell",
    "gdx_solid",        "gdx_attributes",
    "gdx_model_var",    "gdx_component",
};
// Matched to kEntNames by position alone, so a text has to be added at the ordinal of its kind.
constexpr const char* kEntDescs[] = {
    "Parametric Conic Arc",
    "General Rational B-Spline Curve",
    "Parametric Circular Arc",
    "Parametric Spline Curve",
    "Polyline Curve",
    "Composite Curve",
    "Offset Curve",
    "Trim Curve",
    "General Rational B-Spline Surface",
    "Parametric Spline Surface",
    "Ruled Surface",
    "Revolved Surface",
    "Extruded Surface",
    "Plane Surface",
    "Cylindrical Surface",
    "Conical Surface",
    "Spherical Surface",
    "Toroidal Surface",
    "Offset Surface",
    "Rectangular Trimmed Surface",
    "Curve Mesh Surface",
    "Rectangular Surface Point Mesh",
    "Facet Shell Surface",
    "Polygon Shell Surface",
    "Vertex",
    "Edge",
    "Edge Curve",
    "Composite Edge Curve",
    "Loop",
    "Curve Bounded Surface",
    "Face",
    "Shell",
    "Solid",
    "GDX Attributes",
    "GDX Model Variables",
    "GDX Component",
};
// Sized by kKinds, unlike the lists around it, so it grows with the number of kinds by itself and
// stays zero throughout.
constexpr std::uint32_t kUattrs[kKinds] = {};
// 4: the kind holds references; 1: it carries a matrix block.
constexpr std::uint8_t kEntInfo[] = {1, 0, 1, 0, 0, 4, 4, 4, 0, 0, 4, 4, 4, 0, 0, 0, 0, 0,
                                     4, 4, 4, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 5, 0, 5};

}  // namespace

// A const at namespace scope has internal linkage unless declared otherwise; extern makes the
// object available to other translation units. The tables it draws on are constexpr, thus complete
// before any run-time initialisation, and have static storage, so addresses taken from them stay
// valid for the whole run.
extern const DDF gdx_ddf = [] {
    // These tables are parallel by ordinal or, for names and texts, addressed by index, so they
    // belong together: fields from another build of the table with these starts would give wrong
    // kinds.
    DDF d = ddf_Describe("gdx", 3, 0, kKinds, kTypeforms, kNames, kDescs, kTables.fields.data(),
                         kFldIndices, kFldCounts, kEntNames, kEntDescs, kUattrs,
                         kTables.sizes.data(), kEntInfo);
    // Reference lists, value texts and let programs are not among the arguments above and are
    // attached here. Without them ref_index, let_index and the value runs of the records would
    // lead nowhere. The 2 is the common length of the three group lists and has to follow them by
    // hand.
    d.ptr_group_count = 2;
    // Only the start is handed over. The highest range used in the table is 30 with 1, which ends
    // exactly with the 31 entries; a new range has to stay within the list as well.
    d.ptr_data = kPtrData;
    d.ptr_names = kPtrNames;
    d.ptr_counts = kPtrCounts;
    d.ptr_indices = kPtrIndices;
    // Taken from the array, so an added value needs no second edit here, but it does need a
    // matching count and value_count in its field.
    d.vdesc_count = static_cast<std::int32_t>(std::size(kValues));
    d.vdescs = kValues;
    // Counts single opcodes with their end marks: 14 for the seven programs.
    d.opcode_count = static_cast<std::int32_t>(std::size(kOpcodes));
    d.opcodes = kOpcodes;
    return d;
}();

// Every entity record matches the dictionary layout.
static_assert(kTables.sizes[0] == sizeof(gdx_conic));
// Only the total is compared. A member added or widened on one side usually shows, but two swapped
// members of equal size do not, so the order of the records has to be kept in step by hand.
static_assert(kTables.sizes[1] == sizeof(gdx_nurb_curve));
static_assert(kTables.sizes[2] == sizeof(gdx_arc));
static_assert(kTables.sizes[3] == sizeof(gdx_spline_curve));
static_assert(kTables.sizes[4] == sizeof(gdx_polyline));
static_assert(kTables.sizes[5] == sizeof(gdx_comp_curve));
static_assert(kTables.sizes[6] == sizeof(gdx_offset_curve));
static_assert(kTables.sizes[7] == sizeof(gdx_trim_curve));
static_assert(kTables.sizes[8] == sizeof(gdx_nurb_surf));
// The let records stand among the fields here too, so orders and u_coords have to be considered
// when the surface record is changed.
static_assert(kTables.sizes[9] == sizeof(gdx_spline_surf));
static_assert(kTables.sizes[10] == sizeof(gdx_ruled_surf));
static_assert(kTables.sizes[11] == sizeof(gdx_rev_surf));
static_assert(kTables.sizes[12] == sizeof(gdx_ext_surf));
static_assert(kTables.sizes[13] == sizeof(gdx_plane));
static_assert(kTables.sizes[14] == sizeof(gdx_cylinder));
static_assert(kTables.sizes[15] == sizeof(gdx_cone));
static_assert(kTables.sizes[16] == sizeof(gdx_sphere));
static_assert(kTables.sizes[17] == sizeof(gdx_torus));
static_assert(kTables.sizes[18] == sizeof(gdx_offset_surf));
static_assert(kTables.sizes[19] == sizeof(gdx_rect_trim_surf));
static_assert(kTables.sizes[20] == sizeof(gdx_curve_mesh));
static_assert(kTables.sizes[21] == sizeof(gdx_rect_mesh));
// Measures the outer record. facet_seg refers to a separate block of structs, so a change within
// that inner struct does not show up here and needs its own care.
static_assert(kTables.sizes[22] == sizeof(gdx_facet_shell));
static_assert(kTables.sizes[23] == sizeof(gdx_poly_shell));
static_assert(kTables.sizes[24] == sizeof(gdx_vertex));
static_assert(kTables.sizes[25] == sizeof(gdx_edge));
static_assert(kTables.sizes[26] == sizeof(gdx_edge_curve));
static_assert(kTables.sizes[27] == sizeof(gdx_comp_edge_curve));
static_assert(kTables.sizes[28] == sizeof(gdx_loop));
static_assert(kTables.sizes[29] == sizeof(gdx_curve_bounded_surf));
static_assert(kTables.sizes[30] == sizeof(gdx_face));
static_assert(kTables.sizes[31] == sizeof(gdx_shell));
static_assert(kTables.sizes[32] == sizeof(gdx_solid));
// Records with pointers, such as this one, have sizes that depend on the pointer width of the
// platform, so the check is made anew for each target the file is compiled for.
static_assert(kTables.sizes[33] == sizeof(gdx_attributes));
static_assert(kTables.sizes[34] == sizeof(gdx_model_var));
// The last ordinal, kKinds - 1. A new kind needs an assertion of its own, since nothing here loops
// over the kinds.
static_assert(kTables.sizes[35] == sizeof(gdx_component));
