// The GDX dictionary: kinds, their codes, descriptions and the layout of their records.
#include <cstddef>
#include <map>
#include <string>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

using GdxDictionaryTest = GdxModelTest;

// The type numbers have gaps (7 is followed by 10, 21 by 30), so they cannot index the
// dictionary's arrays. Each row is looked up by its typeform, and the position found serves names
// and descriptions alike.
TEST_F(GdxDictionaryTest, KindsCodesDescriptionsAndReferenceFlags) {
    const struct {
        int type;
        const char* name;
        const char* description;
        // Set for kinds that refer to other entities: gdx_trim_curve, which has a curve field,
        // sets it, gdx_polyline does not.
        bool refs;
    } kinds[] = {
        {0, "gdx_conic", "Parametric Conic Arc", false},
        {1, "gdx_nurb_curve", "General Rational B-Spline Curve", false},
        {2, "gdx_arc", "Parametric Circular Arc", false},
        {3, "gdx_spline_curve", "Parametric Spline Curve", false},
        {4, "gdx_polyline", "Polyline Curve", false},
        {5, "gdx_comp_curve", "Composite Curve", true},
        {6, "gdx_offset_curve", "Offset Curve", true},
        {7, "gdx_trim_curve", "Trim Curve", true},
        {10, "gdx_nurb_surf", "General Rational B-Spline Surface", false},
        {11, "gdx_spline_surf", "Parametric Spline Surface", false},
        {12, "gdx_ruled_surf", "Ruled Surface", true},
        {13, "gdx_rev_surf", "Revolved Surface", true},
        {14, "gdx_ext_surf", "Extruded Surface", true},
        {15, "gdx_plane", "Plane Surface", false},
        {16, "gdx_cylinder", "Cylindrical Surface", false},
        {17, "gdx_cone", "Conical Surface", false},
        {18, "gdx_sphere", "Spherical Surface", false},
        {19, "gdx_torus", "Toroidal Surface", false},
        {20, "gdx_offset_surf", "Offset Surface", true},
        {21, "gdx_rect_trim_surf", "Rectangular Trimmed Surface", true},
        {30, "gdx_curve_mesh", "Curve Mesh Surface", true},
        {31, "gdx_rect_mesh", "Rectangular Surface Point Mesh", false},
        {32, "gdx_facet_shell", "Facet Shell Surface", false},
        {33, "gdx_poly_shell", "Polygon Shell Surface", false},
        {40, "gdx_vertex", "Vertex", false},
        {41, "gdx_edge", "Edge", true},
        {42, "gdx_edge_curve", "Edge Curve", true},
        {43, "gdx_comp_edge_curve", "Composite Edge Curve", true},
        {44, "gdx_loop", "Loop", true},
        {45, "gdx_curve_bounded_surf", "Curve Bounded Surface", true},
        {46, "gdx_face", "Face", true},
        {47, "gdx_shell", "Shell", true},
        {48, "gdx_solid", "Solid", true},
        {100, "gdx_attributes", "GDX Attributes", true},
        {110, "gdx_model_var", "GDX Model Variables", false},
        {200, "gdx_component", "GDX Component", true},
    };
    // The table has 36 rows with distinct type numbers, so this count and a successful lookup of
    // each row together show that the dictionary has no kind the table lacks. A new kind needs a
    // row here and a new count.
    ASSERT_EQ(gdx_ddf.tf_count, 36);
    EXPECT_STREQ(gdx_ddf.name, "gdx");
    EXPECT_EQ(gdx_ddf.version, 3);
    EXPECT_EQ(gdx_ddf.release, 0);
    EXPECT_EQ(gdx_ddf.fld_name_count, 164);
    EXPECT_EQ(gdx_ddf.vdesc_count, 20);
    EXPECT_EQ(gdx_ddf.opcode_count, 14);
    EXPECT_EQ(gdx_ddf.ptr_group_count, 2);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const MDA_TF tf = ddf_MakeTF(k.type, 0);
        // A negative result means the typeform was not found; the assertion ends the test before
        // it can be used as an index into ent_names and ent_descs.
        const int tfi = ddf_FindTF(gdx_ddf.typeforms, gdx_ddf.tf_count, tf);
        ASSERT_GE(tfi, 0);
        EXPECT_STREQ(gdx_ddf.ent_names[tfi], k.name);
        EXPECT_STREQ(gdx_ddf.ent_descs[tfi], k.description);
        EXPECT_EQ(gdx__KindHoldsRefs(tf), k.refs);
        // Every kind can be allocated zeroed and walked.
        void* e = nullptr;
        // The record is built in memory and not entered through mda_CreateEntity, so the test
        // still owns it and frees it at the end of the pass.
        ASSERT_EQ(mda_MallocEntity2(0, model_, tf, &e), 0);
        // The callback accepts every field and returns zero, so a nonzero result can come only
        // from the walk itself.
        EXPECT_EQ(
            mda_TraverseEntity(
                0, e, [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) { return KXX_CODE{0}; }),
            0);
        mda_FreeEntity(0, e);
    }
    // Derived counts: a NURBS curve's order is its degree + 1.
    const DDF_OPCODE& op = gdx_ddf.opcodes[0];
    // With 1 as the number added, degree 3 gives order 4. The check relies on this opcode being
    // the first in the table.
    EXPECT_EQ(op.op, DDF_OP_ADD);
    EXPECT_EQ(op.b, 1);
}

// Offsets of the fields the walk finds in place, against the records the code uses (derived
// counts are computed by the walk, not shown to it).
std::map<std::string, std::ptrdiff_t>* g_offsets = nullptr;
// Stores, under the field's name, how many bytes the field lies from the start of its record. The
// callback receives nothing from the test but the entity walked, so g_offsets must point to a map
// before the walk starts. A name met twice keeps its last offset.
KXX_CODE RecordOffset(void* entity, MDA_COUNT, int code, void* address, const DDF_FIELD* field) {
    if (field == nullptr || address == nullptr || code > DDF_COUNT) return 0;
    // Fields with either flag are left out, so that the subtraction below is done for in-place
    // fields alone.
    if (field->flags & (DDF_PTRFIXED | DDF_VARIABLE)) return 0;
    (*g_offsets)[gdx_ddf.fld_names[field->name_index]] =
        static_cast<char*>(address) - static_cast<char*>(entity);
    return 0;
}

// Compares what the walk reports with offsetof on the C++ structs, so a member moved in the struct
// but not in the dictionary, or the reverse, shows up as a different offset.
TEST_F(GdxDictionaryTest, WalkFindsEveryInPlaceFieldWhereTheRecordHasIt) {
    const struct {
        MDA_TF tf;
        // A nested member goes by its path and is measured from the start of the whole record:
        // color.blue counts from gdx_attributes, not from color.
        const char* field;
        std::size_t offset;
    } cases[] = {
        {GDX_CONIC_TF, "crvtyp", offsetof(gdx_conic, crvtyp)},
        {GDX_CONIC_TF, "coeffs", offsetof(gdx_conic, coeffs)},
        {GDX_CONIC_TF, "angle", offsetof(gdx_conic, angle)},
        {GDX_NURB_CURVE_TF, "degree", offsetof(gdx_nurb_curve, degree)},
        {GDX_NURB_CURVE_TF, "num_of_knots", offsetof(gdx_nurb_curve, num_of_knots)},
        {GDX_NURB_CURVE_TF, "num_of_ctrl_pts", offsetof(gdx_nurb_curve, num_of_ctrl_pts)},
        {GDX_NURB_CURVE_TF, "periodic", offsetof(gdx_nurb_curve, periodic)},
        {GDX_NURB_CURVE_TF, "bounds", offsetof(gdx_nurb_curve, bounds)},
        {GDX_NURB_CURVE_TF, "plane_normal", offsetof(gdx_nurb_curve, plane_normal)},
        {GDX_ARC_TF, "end_angle", offsetof(gdx_arc, end_angle)},
        {GDX_SPLINE_CURVE_TF, "nsegs", offsetof(gdx_spline_curve, nsegs)},
        {GDX_POLYLINE_TF, "plane_normal", offsetof(gdx_polyline, plane_normal)},
        {GDX_COMP_CURVE_TF, "num_of_curves", offsetof(gdx_comp_curve, num_of_curves)},
        {GDX_COMP_CURVE_TF, "plane_normal", offsetof(gdx_comp_curve, plane_normal)},
        {GDX_OFFSET_CURVE_TF, "curve", offsetof(gdx_offset_curve, curve)},
        {GDX_TRIM_CURVE_TF, "t1", offsetof(gdx_trim_curve, t1)},
        {GDX_TRIM_CURVE_TF, "curve", offsetof(gdx_trim_curve, curve)},
        {GDX_NURB_SURF_TF, "v_periodic", offsetof(gdx_nurb_surf, v_periodic)},
        {GDX_NURB_SURF_TF, "num_of_v_ctrl_pts", offsetof(gdx_nurb_surf, num_of_v_ctrl_pts)},

        {GDX_NURB_SURF_TF, "v_bounds", offsetof(gdx_nurb_surf, v_bounds)},
        {GDX_SPLINE_SURF_TF, "nvsegs", offsetof(gdx_spline_surf, nvsegs)},
        {GDX_EXT_SURF_TF, "v_parm", offsetof(gdx_ext_surf, v_parm)},
        {GDX_CONE_TF, "top_parm", offsetof(gdx_cone, top_parm)},
        {GDX_RECT_TRIM_SURF_TF, "surface", offsetof(gdx_rect_trim_surf, surface)},
        {GDX_RECT_MESH_TF, "num_v_points", offsetof(gdx_rect_mesh, num_v_points)},
        {GDX_EDGE_TF, "sense", offsetof(gdx_edge, sense)},
        {GDX_EDGE_CURVE_TF, "mod_pref_flag", offsetof(gdx_edge_curve, mod_pref_flag)},
        {GDX_EDGE_CURVE_TF, "approx_curv", offsetof(gdx_edge_curve, approx_curv)},
        {GDX_CURVE_BOUNDED_SURF_TF, "num_of_bounds",
         offsetof(gdx_curve_bounded_surf, num_of_bounds)},
        {GDX_FACE_TF, "num_of_loops", offsetof(gdx_face, num_of_loops)},
        {GDX_SOLID_TF, "num_of_shells", offsetof(gdx_solid, num_of_shells)},
        {GDX_ATTRIBUTES_TF, "color.blue", offsetof(gdx_attributes, color.blue)},
        {GDX_ATTRIBUTES_TF, "hierarchy", offsetof(gdx_attributes, hierarchy)},
        {GDX_MODEL_VAR_TF, "native_precision", offsetof(gdx_model_var, native_precision)},
        {GDX_COMPONENT_TF, "parameters", offsetof(gdx_component, parameters)},
    };
    std::map<std::string, std::ptrdiff_t> offsets;
    g_offsets = &offsets;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        void* e = nullptr;
        ASSERT_EQ(mda_MallocEntity2(0, model_, c.tf, &e), 0);
        // Names such as plane_normal occur in several records. Without the clear, an offset left
        // by an earlier record could stand in for a field this walk did not report.
        offsets.clear();
        ASSERT_EQ(mda_TraverseEntity(0, e, RecordOffset), 0);
        // Has to come before the next line, because operator[] inserts a missing name with offset
        // 0, which would agree with a field at the very start of a record.
        EXPECT_EQ(offsets.count(c.field), 1u);
        EXPECT_EQ(offsets[c.field], static_cast<std::ptrdiff_t>(c.offset));
        mda_FreeEntity(0, e);
    }
    // The map is local to the test, so the global pointer must not outlive it.
    g_offsets = nullptr;
}

}  // namespace
