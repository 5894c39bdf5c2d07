#pragma once
// Creation of DXF entities in a neutral DXF model (module DXCR, id 103). Every creator takes
// options (not read), the db_ptr the entity is made from (0 = none), the kind's values, the DXF
// model and the place of the new db_ptr (0 on entry, 0 on failure). Arrays and strings passed
// in are copied into the entity's memory; the caller keeps them. A created entity belongs to
// its model.
#include "dxf/dxfi.h"

inline constexpr int DXCR_ID = 103;
enum : KXX_CODE {
    DXCR_NULL_MEMPTR = 0x670001,
    DXCR_MALLOC_ERR = 0x670002,
    DXCR_REALLOC_ERR = 0x670003,
    DXCR_INVALID_ARG = 0x670004,
    DXCR_INVALID_OPTIONS = 0x670005,
};
extern const KXX_MODULE dxcr;

KXX_CODE dxcr_Initialize(int options);
KXX_CODE dxcr_Terminate(int options);
// Block names: letters, digits, "$", "_", "-" (an asterisk only first) stay, letters in upper
// case, every other byte becomes "_"; cut to 255 characters.
KXX_CODE dxcr__CheckBlockName(char* name);

// ---- One-record entities -------------------------------------------------------------------

KXX_CODE dxcr_Point(int options, MDA_PTR orig, const double* location, int model, MDA_PTR* out);
KXX_CODE dxcr_Line(int options, MDA_PTR orig, const double* start, const double* end,
                   const double* extrusion, double thickness, int model, MDA_PTR* out);
KXX_CODE dxcr_Ray(int options, MDA_PTR orig, const double* base, const double* direction,
                  int model, MDA_PTR* out);
KXX_CODE dxcr_Xline(int options, MDA_PTR orig, const double* base, const double* direction,
                    int model, MDA_PTR* out);
KXX_CODE dxcr_Circle(int options, MDA_PTR orig, const double* center, double radius,
                     const double* extrusion, int model, MDA_PTR* out);
// Angles in degrees.
KXX_CODE dxcr_Arc(int options, MDA_PTR orig, const double* center, double radius,
                  double start_angle, double end_angle, const double* extrusion, int model,
                  MDA_PTR* out);
// Parameters in radians; the major axis end point relative to the centre.
KXX_CODE dxcr_Ellipse(int options, MDA_PTR orig, const double* center, const double* major_axis,
                      double ratio, double start_parm, double end_parm, const double* extrusion,
                      int model, MDA_PTR* out);
KXX_CODE dxcr_3DFace(int options, MDA_PTR orig, const double* corners, int model, MDA_PTR* out);
KXX_CODE dxcr_Spline(int options, MDA_PTR orig, int degree, int flag, int num_knots,
                     int num_ctrl, const double* knots, const double* ctrl_pts,
                     const double* weights, int model, MDA_PTR* out);
KXX_CODE dxcr_Text(int options, MDA_PTR orig, const double* location, double height,
                   const char* text, double rotation, double x_scale, double oblique,
                   const char* style, int text_flag, int hjust, int vjust, const double* align,
                   int model, MDA_PTR* out);
KXX_CODE dxcr_LWPolyline(int options, MDA_PTR orig, short flag, double const_width,
                         double thickness, double elevation, int n, const double* points,
                         const double* bulges, const double* widths, int model, MDA_PTR* out);
KXX_CODE dxcr_Block(int options, MDA_PTR orig, int flag, char* name, char* name2,
                    const char* description, const double* base, const char* xref,
                    int num_ent, int num_attr, const MDA_PTR* entities, const MDA_PTR* attr_defs,
                    int model, MDA_PTR* out);
KXX_CODE dxcr_Insert(int options, MDA_PTR orig, char* name, const double* location,
                     double x_scale, double y_scale, double z_scale, double rotation, int columns,
                     int rows, double column_spacing, double row_spacing, int attr_flag,
                     int num_attr, MDA_PTR block, const MDA_PTR* attr_insts, int model,
                     MDA_PTR* out);
KXX_CODE dxcr_Dimension(int options, MDA_PTR orig, char* block_name, const char* style,
                        const double* def_point, const double* mid_point,
                        const double* clone_point, int type, int attach_point,
                        int line_spacing_style, const char* text, const double* def1,
                        const double* def2, const double* def3, const double* def4,
                        double leader_length, double rotation, double x_axis_angle,
                        double oblique, double text_rotation, double line_spacing_factor,
                        double measurement, MDA_PTR block, int model, MDA_PTR* out);

// ---- Vertex-owning entities ----------------------------------------------------------------

// Vertex flags.
enum : int {
    DXCR_VTX_2D = 0,
    DXCR_VTX_3D = 32,
    DXCR_VTX_MESH = 64,
    DXCR_VTX_FITTED = 72,
    DXCR_VTX_FRAME = 80,
    DXCR_VTX_FACE = 128,
    DXCR_VTX_FACE_POINT = 192,
};
// corners: 4 vertex numbers from 0, -1 for none; or null.
KXX_CODE dxcr_Vertex(int options, MDA_PTR orig, const double* location, double bulge, int flag,
                     const int* corners, int model, MDA_PTR* out);
KXX_CODE dxcr_Polyline(int options, MDA_PTR orig, int closed, const double* location,
                       double start_width, double end_width, int m_count, int n_count,
                       int m_density, int n_density, int kind, int attr_flag, int n,
                       const MDA_PTR* vertices, int model, MDA_PTR* out);
KXX_CODE dxcr_3DPolyline(int options, MDA_PTR orig, int closed, int n, const double* points,
                         int model, MDA_PTR* out);
// points: m rows of n point addresses.
KXX_CODE dxcr_PolygonMesh(int options, MDA_PTR orig, int m, int n, const double* const* const* points,
                          int model, MDA_PTR* out);
KXX_CODE dxcr_PolyfaceMesh(int options, MDA_PTR orig, int nv, const double* points, int nf,
                           const int* corner_counts, const int* const* corners, int model,
                           MDA_PTR* out);
KXX_CODE dxcr_BSplineSurf(int options, MDA_PTR orig, int closed_m, int closed_n, int degree,
                          int ctrl_m, int ctrl_n, int nc, const double* ctrl_pts, int fit_m,
                          int fit_n, int nfit, const double* const* const* fit_pts, int model,
                          MDA_PTR* out);
KXX_CODE dxcr_BezierBSplineSurf(int options, MDA_PTR orig, int closed_m, int closed_n, int ctrl_m,
                                int ctrl_n, int nc, const double* ctrl_pts, int fit_m, int fit_n,
                                int nfit, const double* const* const* fit_pts, int model,
                                MDA_PTR* out);

// ---- Hatches and viewports -----------------------------------------------------------------

KXX_CODE dxcr_Hatch(int options, MDA_PTR orig, const double* elevation_point, const char* pattern,
                    int associative, int solid_fill, int num_paths, const MDA_PTR* boundaries,
                    int style, int pattern_type, double angle, double scale_or_spacing,
                    int double_hatch, int num_def_lines, double pixel_size, int num_seeds,
                    const double* seeds, const double* extrusion, double thickness, int model,
                    MDA_PTR* out);
KXX_CODE dxcr_Viewport(int options, MDA_PTR orig, const double* center, double width,
                       double height, int id, int status, const double* target,
                       const double* view_dir, double twist, double view_height,
                       const double* view_center, double lens_length, double front_clip,
                       double back_clip, int version, int view_mode, int circle_zoom,
                       int fast_zoom, int ucs_icon, int snap_status, int grid_status,
                       int snap_style, int snap_isopair, int hidden_plot, int render_mode,
                       int ucs_vp, int ucs_ortho_type, int status_flags, double snap_angle,
                       double elevation, const double* snap_base, const double* snap_spacing,
                       const double* grid_spacing, const double* ucs_origin,
                       const double* ucs_x_dir, const double* ucs_y_dir, int num_frozen,
                       const char* const* frozen_layers, MDA_PTR clip_boundary, MDA_PTR ucs,
                       MDA_PTR base_ucs, const char* style_sheet, int model, MDA_PTR* out);

// ---- Shared steps --------------------------------------------------------------------------

// Refused input (posted INVALID_ARG): nothing is made.
KXX_CODE dxcr__InvalidArg();
// Allocates an entity of the kind in memory, its fields zero; a model that is not a DXF model
// is refused.
template <class T>
KXX_CODE dxcr__New(int model, MDA_TF tf, T** entity) {
    *entity = nullptr;
    if (!dxfi__IsDxfModel(model)) return dxcr__InvalidArg();
    void* e = nullptr;
    const KXX_CODE rc = mda_MallocEntity2(0, model, tf, &e);
    *entity = static_cast<T*>(e);
    return rc;
}
// The end of every creator: with rc 0, records the original db_ptr and enters the entity with
// back pointers; on any failure frees it (deletes it once entered) and leaves *out 0. With
// DXCR_CHECK, a failed clean-up is posted as CLEANUP_ERR naming `file` and `line`; with
// DXCR_NO_REFS the creator knows the entity refers to nothing, so there are no back pointers to
// record and its fields are not walked for them.
enum : int { DXCR_CHECK = 1, DXCR_NO_REFS = 2 };
KXX_CODE dxcr__Finish(KXX_CODE rc, void* entity, MDA_PTR orig, MDA_PTR* out, int flags,
                      const char* file, int line);
// A copy of n bytes in the entity's memory chain, stored in *slot (null for n 0 or no source).
KXX_CODE dxcr__CopyArray(void* entity, const void* source, std::size_t bytes, void* slot);
// Copies 3 doubles when the source is given.
inline void dxcr__Copy3(double* to, const double* from) {
    if (from != nullptr)
        for (int i = 0; i < 3; ++i) to[i] = from[i];
}
inline void dxcr__Copy2(double* to, const double* from) {
    if (from != nullptr)
        for (int i = 0; i < 2; ++i) to[i] = from[i];
}
// An extrusion direction that is missing or of length 0.
bool dxcr__BadExtrusion(const double* extrusion);
// The name an insert or a dimension takes: the given one after the block-name rule, else the
// block entity's; left empty when the db_ptr names no block or the block cannot be locked.
void dxcr__BlockName(char* given, MDA_PTR block, char* field, std::size_t size);

#include <functional>
// Sets the kind's header fields of a vertex-owning entity.
using DXCR_VERTEX_FILL = std::function<void(dxf_polyline_base1*)>;
// Makes vertex i (with the given original db_ptr) into *out.
using DXCR_VERTEX_MAKER = std::function<KXX_CODE(int i, MDA_PTR orig, MDA_PTR* out)>;
KXX_CODE dxcr__VertexOwner(MDA_PTR orig, MDA_TF tf, int num_vtx, const DXCR_VERTEX_FILL& fill,
                           const DXCR_VERTEX_MAKER& make, int model, MDA_PTR* out);
KXX_CODE dxcr__SplineSurf(MDA_TF tf, MDA_PTR orig, int closed_m, int closed_n, int degree,
                          int ctrl_m, int ctrl_n, int nc, const double* ctrl_pts, int fit_m,
                          int fit_n, int nfit, const double* const* const* fit_pts, int model,
                          MDA_PTR* out);
KXX_CODE dxcr__BaseDirection(MDA_TF tf, MDA_PTR orig, const double* base, const double* direction,
                             int model, MDA_PTR* out);
static_assert(sizeof(dxf_ray) == sizeof(dxf_xline));
