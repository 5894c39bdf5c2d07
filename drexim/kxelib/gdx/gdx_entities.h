#pragma once
// Stable interface: the memory records of the 36 GDX entity kinds and their type-form codes.
//
// Each record is the 16-byte entity header followed by the kind's fields in dictionary order,
// every field aligned to its own size and the whole padded to 8 (a test checks each record against
// the layout of gdx_ddf). Counted arrays are pointers to one block of the entity; arrays marked
// multi are row-pointer arrays made by mda_MallocArray; references are 4-byte db_ptrs. Records
// are 8-aligned because an entity is padded to a multiple of 8.
#include <cstdint>

#include "kxelib/ddf/ddf.h"
#include "kxelib/mda/mda.h"

// ---- Type-form codes (form 0; the kind is known by its type)
// --------------------------------------

inline constexpr MDA_TF GDX_CONIC_TF = ddf_MakeTF(0, 0);
inline constexpr MDA_TF GDX_NURB_CURVE_TF = ddf_MakeTF(1, 0);
inline constexpr MDA_TF GDX_ARC_TF = ddf_MakeTF(2, 0);
inline constexpr MDA_TF GDX_SPLINE_CURVE_TF = ddf_MakeTF(3, 0);
inline constexpr MDA_TF GDX_POLYLINE_TF = ddf_MakeTF(4, 0);
inline constexpr MDA_TF GDX_COMP_CURVE_TF = ddf_MakeTF(5, 0);
inline constexpr MDA_TF GDX_OFFSET_CURVE_TF = ddf_MakeTF(6, 0);
inline constexpr MDA_TF GDX_TRIM_CURVE_TF = ddf_MakeTF(7, 0);
inline constexpr MDA_TF GDX_NURB_SURF_TF = ddf_MakeTF(10, 0);
inline constexpr MDA_TF GDX_SPLINE_SURF_TF = ddf_MakeTF(11, 0);
inline constexpr MDA_TF GDX_RULED_SURF_TF = ddf_MakeTF(12, 0);
inline constexpr MDA_TF GDX_REV_SURF_TF = ddf_MakeTF(13, 0);
inline constexpr MDA_TF GDX_EXT_SURF_TF = ddf_MakeTF(14, 0);
inline constexpr MDA_TF GDX_PLANE_TF = ddf_MakeTF(15, 0);
inline constexpr MDA_TF GDX_CYLINDER_TF = ddf_MakeTF(16, 0);
inline constexpr MDA_TF GDX_CONE_TF = ddf_MakeTF(17, 0);
inline constexpr MDA_TF GDX_SPHERE_TF = ddf_MakeTF(18, 0);
inline constexpr MDA_TF GDX_TORUS_TF = ddf_MakeTF(19, 0);
inline constexpr MDA_TF GDX_OFFSET_SURF_TF = ddf_MakeTF(20, 0);
inline constexpr MDA_TF GDX_RECT_TRIM_SURF_TF = ddf_MakeTF(21, 0);
inline constexpr MDA_TF GDX_CURVE_MESH_TF = ddf_MakeTF(30, 0);
inline constexpr MDA_TF GDX_RECT_MESH_TF = ddf_MakeTF(31, 0);
inline constexpr MDA_TF GDX_FACET_SHELL_TF = ddf_MakeTF(32, 0);
inline constexpr MDA_TF GDX_POLY_SHELL_TF = ddf_MakeTF(33, 0);
inline constexpr MDA_TF GDX_VERTEX_TF = ddf_MakeTF(40, 0);
inline constexpr MDA_TF GDX_EDGE_TF = ddf_MakeTF(41, 0);
inline constexpr MDA_TF GDX_EDGE_CURVE_TF = ddf_MakeTF(42, 0);
inline constexpr MDA_TF GDX_COMP_EDGE_CURVE_TF = ddf_MakeTF(43, 0);
inline constexpr MDA_TF GDX_LOOP_TF = ddf_MakeTF(44, 0);
inline constexpr MDA_TF GDX_CURVE_BOUNDED_SURF_TF = ddf_MakeTF(45, 0);
inline constexpr MDA_TF GDX_FACE_TF = ddf_MakeTF(46, 0);
inline constexpr MDA_TF GDX_SHELL_TF = ddf_MakeTF(47, 0);
inline constexpr MDA_TF GDX_SOLID_TF = ddf_MakeTF(48, 0);
inline constexpr MDA_TF GDX_ATTRIBUTES_TF = ddf_MakeTF(100, 0);
inline constexpr MDA_TF GDX_MODEL_VAR_TF = ddf_MakeTF(110, 0);
inline constexpr MDA_TF GDX_COMPONENT_TF = ddf_MakeTF(200, 0);

inline constexpr int gdx_TFType(MDA_TF tf) {
    return static_cast<int>(tf >> 16);
}
// Curves are types 0 to 7, surfaces 10 to 21.
inline constexpr bool gdx_IsCurveTF(MDA_TF tf) {
    return tf <= GDX_TRIM_CURVE_TF;
}
inline constexpr bool gdx_IsSurfaceTF(MDA_TF tf) {
    return tf >= GDX_NURB_SURF_TF && tf <= GDX_RECT_TRIM_SURF_TF;
}

// Conic forms (gdx_conic::crvtyp).
enum : char { GDX_PARABOLA = 1, GDX_ELLIPSE = 2, GDX_HYPERBOLA = 3 };

// Forms of a NURBS curve (gdx_nurb_curve::type).
enum : char {
    GDX_NURB_GENERAL = 0,
    GDX_NURB_LINE = 1,
    GDX_NURB_CIRCLE = 2,
    GDX_NURB_ELLIPSE = 3,
    GDX_NURB_PARABOLA = 4,
    GDX_NURB_HYPERBOLA = 5,
    GDX_NURB_COMPOSITE = 6,
    GDX_NURB_OFFSET = 7,
    GDX_NURB_POINT = 8,
};

inline constexpr int GDX_MAX_DEG = 30;
inline constexpr int GDX_MAX_ORDER = GDX_MAX_DEG + 1;

// ---- Curves -------------------------------------------------------------------------------

struct alignas(8) gdx_conic {
    MDA_ENTITY_HEADER hdr;
    char crvtyp;
    double coeffs[5];
    double t0, t1;
    double angle;
    double* matrix;  // 12 doubles, or null
};

struct alignas(8) gdx_nurb_curve {
    MDA_ENTITY_HEADER hdr;
    char type;
    MDA_COUNT degree;
    MDA_COUNT order;  // degree + 1
    MDA_COUNT num_of_knots;
    MDA_COUNT num_of_ctrl_pts;
    char planar, xy_planar, closed, rational, periodic;
    double* knots;     // [num_of_knots]
    double* ctrl_pts;  // [num_of_ctrl_pts][4]: w x, w y, w z, w
    double bounds[2];
    double plane_normal[3];
};

struct alignas(8) gdx_arc {
    MDA_ENTITY_HEADER hdr;
    double center[2];
    double z_depth;
    double radius;
    double start_angle, end_angle;
    double* matrix;
};

struct alignas(8) gdx_spline_curve {
    MDA_ENTITY_HEADER hdr;
    char type;  // degree for 1 to 3, 6 above
    char xy_planar;
    MDA_COUNT degree;
    MDA_COUNT nsegs;
    MDA_COUNT order;
    double* t;           // [nsegs + 1]
    double** xyz_coefs;  // multi [nsegs][order * 3]: x terms, then y, then z
};

struct alignas(8) gdx_polyline {
    MDA_ENTITY_HEADER hdr;
    char planar, xy_planar, closed;
    MDA_COUNT num_of_pnts;
    double* points;  // [num_of_pnts][3]
    double plane_normal[3];
};

struct alignas(8) gdx_comp_curve {
    MDA_ENTITY_HEADER hdr;
    char continuity;
    char planar, xy_planar, closed;
    MDA_COUNT num_of_curves;
    MDA_PTR* curves;           // [num_of_curves]
    char* sense;               // [num_of_curves], or null: every member along its own direction
    std::int32_t* trans_code;  // [num_of_curves], null until computed
    double* parm_range;        // [num_of_curves]
    double plane_normal[3];
};

struct alignas(8) gdx_offset_curve {
    MDA_ENTITY_HEADER hdr;
    double plane_normal[3];
    double off_distance;
    double t0, t1;
    MDA_PTR curve;
};

struct alignas(8) gdx_trim_curve {
    MDA_ENTITY_HEADER hdr;
    char sense;
    double t0, t1;
    MDA_PTR curve;
};

// ---- Surfaces -----------------------------------------------------------------------------

struct alignas(8) gdx_nurb_surf {
    MDA_ENTITY_HEADER hdr;
    char type;
    MDA_COUNT u_degree, v_degree;
    MDA_COUNT num_of_u_knots, num_of_v_knots;
    MDA_COUNT num_of_u_ctrl_pts, num_of_v_ctrl_pts;
    char u_closed, v_closed, rational, u_periodic, v_periodic;
    double* u_knots;
    double* v_knots;
    MDA_COUNT u_coords;  // num_of_u_ctrl_pts * 4
    double** ctrl_pts;   // multi [num_of_v_ctrl_pts][u_coords]
    MDA_COUNT u_order, v_order;
    double u_bounds[2];
    double v_bounds[2];
};

struct gdx_poly_surf_patch {
    double*** patches;  // multi [v_order][u_order][3]
};

struct alignas(8) gdx_spline_surf {
    MDA_ENTITY_HEADER hdr;
    char type;
    MDA_COUNT u_degree, v_degree;
    MDA_COUNT nusegs, nvsegs;
    double* ubrkpt;  // [nusegs + 1]
    double* vbrkpt;  // [nvsegs + 1]
    MDA_COUNT u_order, v_order;
    gdx_poly_surf_patch** poly_surf;  // multi [nusegs][nvsegs]
};

struct alignas(8) gdx_ruled_surf {
    MDA_ENTITY_HEADER hdr;
    char end_flag;
    MDA_PTR first_curve, second_curve;
};

struct alignas(8) gdx_rev_surf {
    MDA_ENTITY_HEADER hdr;
    double revolve_pnt[3];
    double revolve_vec[3];
    double start_angle, end_angle;
    MDA_PTR gen_curve;
};

struct alignas(8) gdx_ext_surf {
    MDA_ENTITY_HEADER hdr;
    double extrude_vec[3];
    MDA_PTR gen_curve;
    double v_parm;
};

struct alignas(8) gdx_plane {
    MDA_ENTITY_HEADER hdr;
    double center[3], axis_vec[3], ref_vec[3];
    double u_parm, v_parm;
};

struct alignas(8) gdx_cylinder {
    MDA_ENTITY_HEADER hdr;
    double center[3], axis_vec[3], ref_vec[3];
    double radius, top_parm;
};

struct alignas(8) gdx_cone {
    MDA_ENTITY_HEADER hdr;
    double center[3], axis_vec[3], ref_vec[3];
    double radius, angle, top_parm;
};

struct alignas(8) gdx_sphere {
    MDA_ENTITY_HEADER hdr;
    double center[3], axis_vec[3], ref_vec[3];
    double radius;
};

struct alignas(8) gdx_torus {
    MDA_ENTITY_HEADER hdr;
    double center[3], axis_vec[3], ref_vec[3];
    double maj_radius, min_radius;
};

struct alignas(8) gdx_offset_surf {
    MDA_ENTITY_HEADER hdr;
    double off_distance;
    MDA_PTR surface;
};

struct alignas(8) gdx_rect_trim_surf {
    MDA_ENTITY_HEADER hdr;
    char u_sense, v_sense;
    double u0, u1, v0, v1;
    MDA_PTR surface;
};

// ---- Meshes and shells --------------------------------------------------------------------

struct alignas(8) gdx_curve_mesh {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_surf_curves;
    MDA_PTR* curves;
    MDA_PTR* parm_curves;
};

struct alignas(8) gdx_rect_mesh {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_u_points, num_v_points;
    double*** mesh_points;  // multi [num_u_points][num_v_points][3]
    double*** mesh_parms;   // multi [num_u_points][num_v_points][2]
};

struct gdx_facet_seg {
    MDA_COUNT num_facet_edges;
    std::int32_t* facet_edge_points;  // [num_facet_edges][2]
};

struct alignas(8) gdx_facet_shell {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_facet_points;
    double* facet_points;  // [num_facet_points][3]
    double* facet_parms;   // [num_facet_points][2]
    MDA_COUNT num_facet_segs;
    gdx_facet_seg* facet_seg;
};

struct gdx_polygon {
    MDA_COUNT num_polygon_pnts;
    std::int32_t* polygon_pnts;  // indices into points
};

struct alignas(8) gdx_poly_shell {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_points;
    double* points;  // [num_points][3]
    double* parms;   // [num_points][2]
    MDA_COUNT num_polygons;
    gdx_polygon* polygons;
};

// ---- Topology -----------------------------------------------------------------------------

struct alignas(8) gdx_vertex {
    MDA_ENTITY_HEADER hdr;
    double xyz_loc[3];
};

struct alignas(8) gdx_edge {
    MDA_ENTITY_HEADER hdr;
    MDA_PTR start_vertex, end_vertex;
    MDA_PTR edge_curve;
    char sense;
};

struct gdx_edge_curve_face {
    MDA_PTR surf;
    MDA_PTR parm;  // the curve in surf's parameter space, or null
};

struct alignas(8) gdx_edge_curve {
    MDA_ENTITY_HEADER hdr;
    MDA_PTR mod_curve;
    MDA_COUNT num_faces;
    gdx_edge_curve_face* faces;
    char mod_pref_flag;
    MDA_PTR approx_curv;
};

struct gdx_surf_curve_use {
    char sense;
    MDA_PTR edge_curve;
};

struct alignas(8) gdx_comp_edge_curve {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_of_edge_curves;
    char closed;
    gdx_surf_curve_use* surf_curves;
};

struct gdx_edge_use {
    char sense;
    MDA_PTR edge;
};

struct alignas(8) gdx_loop {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_of_edges;
    gdx_edge_use* edges;
};

struct alignas(8) gdx_curve_bounded_surf {
    MDA_ENTITY_HEADER hdr;
    MDA_PTR surf;
    char open_surf, implicit_outer, first_is_outer;
    MDA_COUNT num_of_bounds;
    MDA_PTR* comp_edge_curve;
};

struct gdx_loop_use {
    char sense;
    MDA_PTR loop;
};

struct alignas(8) gdx_face {
    MDA_ENTITY_HEADER hdr;
    char surf_sense;
    MDA_PTR surf;
    char first_is_outer;
    MDA_COUNT num_of_loops;
    gdx_loop_use* loops;
};

struct gdx_face_use {
    char sense;
    MDA_PTR face;
};

struct alignas(8) gdx_shell {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_of_faces;
    gdx_face_use* faces;
};

struct gdx_shell_use {
    char sense;
    MDA_PTR shell;
};

struct alignas(8) gdx_solid {
    MDA_ENTITY_HEADER hdr;
    char first_is_outer;
    MDA_COUNT num_of_shells;
    gdx_shell_use* shells;
};

// ---- Attributes, model variables and components ------------------------------------------

struct gdx_color {
    double red, green, blue;
    char* name;
};

struct alignas(8) gdx_attributes {
    MDA_ENTITY_HEADER hdr;
    MDA_COUNT num_of_ptrs;
    MDA_PTR* native_geom_ptrs;
    gdx_color color;
    double* matrix;
    char* label;
    MDA_COUNT num_of_levels;
    char** level;
    char hierarchy;  // 0 parent attributes apply, 1 local attributes apply
};

struct alignas(8) gdx_model_var {
    MDA_ENTITY_HEADER hdr;
    std::int32_t units;
    double precision;
    double angle_precision;
    double native_precision;
};

struct gdx_instance {
    char* id;
    MDA_PTR component;
    double* matrix;
    std::int32_t state;  // 0 visible, 1 hidden, 2 suppressed, 3 pruned
};

struct alignas(8) gdx_component {
    MDA_ENTITY_HEADER hdr;
    char* id;
    MDA_COUNT ninstances;
    gdx_instance* instance;
    MDA_COUNT ngeometry;
    MDA_PTR* geometry;
    MDA_PTR parameters;
    char* data;
};
