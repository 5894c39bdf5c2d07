// The DXF dictionary: kinds in TF order, sizes laid out for the original 32-bit build, shared
// field lists, union selectors and the records the code uses.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/ddf/ddf_layout.h"

namespace {

// One expected row of the dictionary. The two dictionary-wide tests check it: one looks up type
// and form and compares the place, name and info found, the other lays the kind's records out
// afresh and compares the size with bytes.
struct Kind {
    int type, form, tfi;
    const char* name;
    int bytes;  // as stated for 4-byte pointers, entity header included
    int info;
};
// The rows stand in tfi order, so each tfi equals the row's own index, 0 to 117. That order is
// ascending type, then form, with the type read as signed 16 bits: 49534 is 0xC17E, has its top
// bit set and so comes before type 1. A kind put into the middle of the dictionary shifts the tfi
// of every row after it.
const Kind kKinds[] = {
    {49534, 0, 0, "dxfsubhdr", 64, 2},
    {49534, 1, 1, "dxfhdr", 632, 6},
    {49534, 2, 2, "dxfxed", 8, 6},
    {1, 0, 3, "dxf_header", 6536, 4},
    {100, 1, 4, "dxf_line_type_table", 128, 4},
    {100, 2, 5, "dxf_layer_table", 128, 4},
    {100, 3, 6, "dxf_text_style_table", 128, 4},
    {100, 4, 7, "dxf_view_table", 128, 4},
    {100, 5, 8, "dxf_ucs_table", 128, 4},
    {100, 6, 9, "dxf_view_port_table", 128, 4},
    {100, 8, 10, "dxf_application_table", 128, 4},
    {100, 9, 11, "dxf_dimension_style_table", 128, 4},
    {100, 10, 12, "dxf_block_record_table", 128, 4},
    {200, 0, 13, "dxf_block", 1800, 4},
    {200, 1, 14, "dxf_block_ext", 1800, 5},
    {300, 0, 15, "dxf_line", 768, 4},
    {300, 1, 16, "dxf_line_ext", 768, 5},
    {301, 0, 17, "dxf_point", 752, 4},
    {301, 1, 18, "dxf_point_ext", 752, 5},
    {302, 0, 19, "dxf_circle", 752, 4},
    {302, 1, 20, "dxf_circle_ext", 752, 5},
    {303, 0, 21, "dxf_arc", 768, 4},
    {303, 1, 22, "dxf_arc_ext", 768, 5},
    {304, 0, 23, "dxf_trace", 816, 4},
    {304, 1, 24, "dxf_trace_ext", 816, 5},
    {305, 0, 25, "dxf_solid", 816, 4},
    {305, 1, 26, "dxf_solid_ext", 816, 5},
    {306, 0, 27, "dxf_text", 1104, 4},
    {306, 1, 28, "dxf_text_ext", 1104, 5},
    {307, 0, 29, "dxf_shape", 816, 4},
    {307, 1, 30, "dxf_shape_ext", 816, 5},
    {308, 0, 31, "dxf_insert", 1072, 4},
    {308, 1, 32, "dxf_insert_ext", 1072, 5},
    {309, 0, 33, "dxf_2dpolyline", 808, 5},
    {309, 1, 34, "dxf_2dpolyline_ext", 808, 5},
    {309, 10000, 35, "dxf_polyline_base1", 808, 4},
    {310, 0, 36, "dxf_3dline", 768, 4},
    {310, 1, 37, "dxf_3dline_ext", 768, 5},
    {311, 0, 38, "dxf_3dface", 824, 4},
    {311, 1, 39, "dxf_3dface_ext", 824, 5},
    {312, 0, 40, "dxf_dimension", 1480, 4},
    {312, 1, 41, "dxf_dimension_ext", 1480, 5},
    {313, 0, 42, "dxf_ellipse", 792, 4},
    {313, 1, 43, "dxf_ellipse_ext", 792, 5},
    {314, 0, 44, "dxf_leader", 1104, 4},
    {314, 1, 45, "dxf_leader_ext", 1104, 5},
    {315, 0, 46, "dxf_mline", 816, 4},
    {315, 1, 47, "dxf_mline_ext", 816, 5},
    {316, 0, 48, "dxf_mtext", 1096, 4},
    {316, 1, 49, "dxf_mtext_ext", 1096, 5},
    {317, 0, 50, "dxf_oleframe", 720, 4},
    {317, 1, 51, "dxf_oleframe_ext", 720, 5},
    {318, 0, 52, "dxf_ray", 768, 4},
    {318, 1, 53, "dxf_ray_ext", 768, 5},
    {319, 0, 54, "dxf_xline", 768, 4},
    {319, 1, 55, "dxf_xline_ext", 768, 5},
    {320, 0, 56, "dxf_spline", 840, 4},
    {320, 1, 57, "dxf_spline_ext", 840, 5},
    {321, 0, 58, "dxf_tolerance", 1048, 4},
    {321, 1, 59, "dxf_tolerance_ext", 1048, 5},
    {322, 0, 60, "dxf_3dsolid", 760, 4},
    {322, 1, 61, "dxf_3dsolid_ext", 760, 5},
    {323, 0, 62, "dxf_body", 760, 4},
    {323, 1, 63, "dxf_body_ext", 760, 5},
    {324, 0, 64, "dxf_region", 760, 4},
    {324, 1, 65, "dxf_region_ext", 760, 5},
    {325, 0, 66, "dxf_3dpolyline", 808, 5},
    {325, 1, 67, "dxf_3dpolyline_ext", 808, 5},
    {326, 0, 68, "dxf_curve_fit", 808, 5},
    {326, 1, 69, "dxf_curve_fit_ext", 808, 5},
    {327, 0, 70, "dxf_spline_fit", 808, 5},
    {327, 1, 71, "dxf_spline_fit_ext", 808, 5},
    {328, 0, 72, "dxf_bspline_curve", 808, 5},
    {328, 1, 73, "dxf_bspline_curve_ext", 808, 5},
    {329, 0, 74, "dxf_bezier_bspline_curve", 808, 5},
    {329, 1, 75, "dxf_bezier_bspline_curve_ext", 808, 5},
    {330, 0, 76, "dxf_polygon_mesh", 808, 5},
    {330, 1, 77, "dxf_polygon_mesh_ext", 808, 5},
    {331, 0, 78, "dxf_polyface_mesh", 808, 5},
    {331, 1, 79, "dxf_polyface_mesh_ext", 808, 5},
    {332, 0, 80, "dxf_bspline_surf", 808, 5},
    {332, 1, 81, "dxf_bspline_surf_ext", 808, 5},
    {333, 0, 82, "dxf_bezier_bspline_surf", 808, 5},
    {333, 1, 83, "dxf_bezier_bspline_surf_ext", 808, 5},
    {334, 0, 84, "dxf_lwpolyline", 768, 4},
    {334, 1, 85, "dxf_lwpolyline_ext", 768, 5},
    {335, 0, 86, "dxf_hatch", 1064, 4},
    {336, 0, 87, "dxf_arctext", 1376, 4},
    {336, 1, 88, "dxf_arctext_ext", 1376, 5},
    {337, 0, 89, "dxf_rtext", 776, 4},
    {337, 1, 90, "dxf_rtext_ext", 776, 5},
    {400, 0, 91, "dxf_attribute_definition", 1104, 4},
    {400, 1, 92, "dxf_attribute_definition_ext", 1104, 5},
    {500, 0, 93, "dxf_attribute_instance", 1096, 4},
    {500, 1, 94, "dxf_attribute_instance_ext", 1096, 5},
    {600, 0, 95, "dxf_vertex", 800, 4},
    {600, 1, 96, "dxf_vertex_ext", 800, 5},
    {700, 0, 97, "dxf_view_port", 1352, 4},
    {700, 1, 98, "dxf_view_port_ext", 1352, 5},
    {800, 1, 99, "dxf_main_dictionary_object", 104, 4},
    {800, 2, 100, "dxf_dictionary_object", 112, 4},
    {801, 0, 101, "dxf_group_object", 624, 4},
    {802, 0, 102, "dxf_mlinestyle_object", 648, 4},
    {803, 0, 103, "dxf_dictionarywdflt_object", 112, 4},
    {804, 0, 104, "dxf_layout_object", 560, 4},
    {899, 0, 105, "dxf_unsupported_object", 96, 4},
    {900, 0, 106, "dxf_class", 864, 4},
    {10000, 0, 107, "dxf_any", 720, 4},
    {10001, 1, 108, "dxf_line_type_table_data", 896, 4},
    {10001, 2, 109, "dxf_layer_table_data", 624, 4},
    {10001, 3, 110, "dxf_text_style_table_data", 912, 4},
    {10001, 4, 111, "dxf_view_table_data", 568, 4},
    {10001, 5, 112, "dxf_ucs_table_data", 472, 4},
    {10001, 6, 113, "dxf_view_port_table_data", 696, 4},
    {10001, 8, 114, "dxf_application_table_data", 352, 4},
    {10001, 9, 115, "dxf_dimension_style_table_data", 1960, 4},
    {10001, 10, 116, "dxf_block_record_table_data", 320, 4},
    {10002, 0, 117, "dxf_proxy", 720, 4},};

// The records of a kind, from its first through its end record.
std::vector<DDF_FIELD> Records(int tfi) {
    // fld_indices gives the place of the kind's first record in the one shared record array and
    // ent_fldcnts the number of records. The result is a copy, so positions in it count from the
    // kind's own first record and changes to it do not reach the dictionary.
    const DDF_FIELD* first = dxfi_ddf.fld_data + dxfi_ddf.fld_indices[tfi];
    return {first, first + dxfi_ddf.ent_fldcnts[tfi]};
}
std::string Name(const DDF_FIELD& r) {
    // A negative name_index marks a record without a name; it must not be used as an index into
    // fld_names. Nested fields carry their whole dotted path as name, such as
    // "appxdata.xdata.gc_data".
    return r.name_index >= 0 ? dxfi_ddf.fld_names[r.name_index] : "";
}

TEST(DxfDictionary, KindsNamesAndInfoInTFOrder) {
    // The loop below visits only the rows of kKinds, so a kind added to the dictionary without a
    // row here is caught by this count alone.
    ASSERT_EQ(dxfi_ddf.tf_count, 118);
    EXPECT_STREQ(dxfi_ddf.name, "dxfi");
    EXPECT_EQ(dxfi_ddf.version, 1);
    EXPECT_EQ(dxfi_ddf.release, 2);
    ASSERT_EQ(dxfi_ddf.subent_count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dxfi_ddf.subent_tfis[i], i);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // The type goes into the high 16 bits and the form into the low 16: type 300 with form 1
        // gives 0x012C0001, which has to be found at 16, the place of dxf_line_ext.
        const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(k.type), static_cast<unsigned>(k.form));
        EXPECT_EQ(ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, tf), k.tfi);
        EXPECT_STREQ(dxfi_ddf.ent_names[k.tfi], k.name);
        EXPECT_EQ(dxfi_ddf.ent_info[k.tfi], k.info);
    }
    // The sub-entity kinds sort first: their type makes the TF negative.
    EXPECT_EQ(ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, 0xC17E0001u), 1);
    // Type 1 with form 0 is the lowest positive value of the table, so it follows straight after
    // the three negative ones, at 3. In an unsigned order it would be the first and the
    // sub-entities the last, and the search would depend on the wrong order.
    EXPECT_EQ(ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, 0x00010000u), 3);
    EXPECT_STREQ(dxfi_ddf.ent_descs[DXF_LWPOLYLINE_EXT_TFI],
                 "Light-weight Polyline entity (extruded form)");
}

// Laid out with 4-byte pointers, every kind has the size stated for the original build.
TEST(DxfDictionary, LayoutForFourBytePointersGivesTheStatedSizes) {
    // The layout is run on a copy reaching from the first record to the end of kind 117. It takes
    // writable records, and the loop over the sub-entity records below changes counts, while the
    // other tests go on reading dxfi_ddf as laid out for this build.
    std::vector<DDF_FIELD> all(dxfi_ddf.fld_data,
                               dxfi_ddf.fld_data + dxfi_ddf.fld_indices[117] +
                                   dxfi_ddf.ent_fldcnts[117]);
    // The sub-entities have to be laid out before the kinds that embed them, because their sizes
    // go into the embedding records next.
    std::size_t sub[3] = {};
    for (int s = 0; s < 3; ++s)
        sub[s] = ddf_LayoutKind(&all[dxfi_ddf.fld_indices[s]], true, 4);
    EXPECT_EQ(sub[0], 64u);
    EXPECT_EQ(sub[1], 632u);
    EXPECT_EQ(sub[2], 8u);
    // An embedding record names its sub-entity by tfi in key and holds that sub-entity's size in
    // count. The copy still has the sizes of this build there, for example 16 for dxfxed where
    // 4-byte pointers give 8, so without this step the kinds embedding it would come out too
    // large.
    for (DDF_FIELD& r : all)
        if (r.type == DDF_SUBENT) r.count = static_cast<std::int16_t>(sub[r.key]);
    for (const Kind& k : kKinds) {
        // The three sub-entities were compared with literal sizes above and are laid out with the
        // other flag value, so they are passed over here.
        if (k.tfi < 3) continue;
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ddf_LayoutKind(&all[dxfi_ddf.fld_indices[k.tfi]], false, 4),
                  static_cast<std::size_t>(k.bytes));
    }
    // Structure and union elements of the extended data.
    auto key = [&](const char* name) {
        // Searches the copy just laid out, not dxfi_ddf, so the keys compared are those for 4-byte
        // pointers. When no structure record has the name the result is -1, which equals none of
        // the expected values and fails the check.
        for (const DDF_FIELD& r : all)
            if (r.type == DDF_STRUCT && Name(r) == name) return static_cast<int>(r.key);
        return -1;
    };
    EXPECT_EQ(key("appxdata"), 268);
    EXPECT_EQ(key("appxdata.xdata"), 40);
    EXPECT_EQ(key("appxdata.xdata.gc_data"), 32);
    // On this build the pointers widen the records: the extended data holds one.
    EXPECT_EQ(dxfi_ddf.ent_sizes[DXFXED_TFI], 16);
    // Ties the dictionary to the C++ record: a field added to one of the two alone makes the sizes
    // differ.
    EXPECT_EQ(dxfi_ddf.ent_sizes[DXF_LINE_TFI], sizeof(dxf_line));
}

TEST(DxfDictionary, ExtrudedFormsAndPolylineKindsShareTheirBaseFields) {
    // Each pair has the base kind first. The polyline kinds are all compared with
    // dxf_polyline_base1, whose record the code also uses to reach the fields of the more special
    // kinds.
    const std::pair<int, int> same[] = {
        {DXF_LINE_TFI, DXF_LINE_EXT_TFI},
        {DXF_BLOCK_TFI, DXF_BLOCK_EXT_TFI},
        {DXF_VIEW_PORT_TFI, DXF_VIEW_PORT_EXT_TFI},
        {DXF_POLYLINE_BASE1_TFI, DXF_2DPOLYLINE_TFI},
        {DXF_POLYLINE_BASE1_TFI, DXF_POLYGON_MESH_EXT_TFI},
        {DXF_POLYLINE_BASE1_TFI, DXF_BEZIER_BSPLINE_SURF_TFI},
    };
    for (const auto& [plain, other] : same) {
        SCOPED_TRACE(dxfi_ddf.ent_names[other]);
        EXPECT_EQ(dxfi_ddf.ent_sizes[plain], dxfi_ddf.ent_sizes[other]);
        const auto a = Records(plain), b = Records(other);
        // Has to stop the test on a mismatch, since the loop indexes both lists by the length of
        // the first.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(Name(a[i]), Name(b[i]));
            EXPECT_EQ(a[i].type, b[i].type);
            EXPECT_EQ(a[i].offset, b[i].offset);
        }
    }
    // The symbol tables differ only in the description of their entries.
    const auto lt = Records(DXF_LINE_TYPE_TABLE_TFI), la = Records(DXF_LAYER_TABLE_TFI);
    ASSERT_EQ(lt.size(), la.size());
    // The last record is the kind's end record, so the last real field is the one before it, at
    // size - 2.
    const DDF_FIELD& entries = la[la.size() - 2];
    EXPECT_EQ(Name(entries), "table_data");
    EXPECT_STREQ(dxfi_ddf.fld_descs[entries.desc_index], "Layer Table entries");
}

// A union member's selector is the place of its record after the union's own.
TEST(DxfDictionary, UnionSelectorsCountRecordsAfterTheUnion) {
    // Maps the name of each direct member of the union to its selector. The union's count covers
    // its own record as well as those under it, so the members lie from i + 1 up to, but not
    // including, i + count, and the first of them gets selector j - i - 1 = 0.
    auto members = [](int tfi, const char* union_name) {
        const auto recs = Records(tfi);
        std::map<std::string, int> at;
        for (std::size_t i = 0; i < recs.size(); ++i) {
            if (Name(recs[i]) != union_name) continue;
            const std::string prefix = std::string(union_name) + ".";
            for (std::size_t j = i + 1; j < i + static_cast<std::size_t>(recs[i].count); ++j) {
                const std::string n = Name(recs[j]);
                // The first test keeps names that begin with the prefix, the second drops those
                // with a further dot, which are fields inside a member. Dropped records still
                // advance j, and that is why selectors have gaps: "line" is 0 and "carc" 4,
                // because three records of the line lie between them.
                if (n.rfind(prefix, 0) == 0 && n.find('.', prefix.size()) == std::string::npos)
                    at[n.substr(prefix.size())] = static_cast<int>(j - i - 1);
            }
        }
        return at;
    };
    const auto seg = members(DXF_HATCH_TFI, "path.seg");
    // at() throws for a missing member. A lookup that inserted a default would give 0, which is
    // just the value expected here.
    EXPECT_EQ(seg.at("line"), 0);
    EXPECT_EQ(seg.at("carc"), 4);
    EXPECT_EQ(seg.at("earc"), 11);
    EXPECT_EQ(seg.at("spline"), 19);
    EXPECT_EQ(seg.at("pline"), 29);
    const auto gc = members(DXFXED_TFI, "appxdata.xdata.gc_data");
    // The constants the code stores as selectors must equal the record positions, so reordering
    // the members in the dictionary means changing the constants too.
    EXPECT_EQ(gc.at("ival"), DXFI_XD_INT);
    EXPECT_EQ(gc.at("lval"), DXFI_XD_LONG);
    EXPECT_EQ(gc.at("fval"), DXFI_XD_DOUBLE);
    EXPECT_EQ(gc.at("tval"), DXFI_XD_TEXT);
    EXPECT_EQ(gc.at("pval"), DXFI_XD_PTR);
    EXPECT_EQ(gc.at("pnt"), DXFI_XD_POINT);
    EXPECT_EQ(offsetof(DXF_GC_DATA, ival), 8u);
    EXPECT_EQ(offsetof(dxf_hatch_path_seg, line), 8u);
}

// Offsets of the in-place fields the walk finds, against the records the code uses.
std::map<std::string, std::ptrdiff_t>* g_offsets = nullptr;
// Walk callback that notes each field's distance from the start of the entity under its dictionary
// name. It reaches its result map through g_offsets, which must be set before the walk. A name met
// twice keeps the later offset.
KXX_CODE RecordOffset(void* entity, MDA_COUNT, int code, void* address, const DDF_FIELD* field) {
    if (field == nullptr || address == nullptr || code > DDF_COUNT) return 0;
    // The data of these fields lies behind a pointer, in storage apart from the record, so its
    // distance from the entity says nothing about the record's layout.
    if (field->flags & (DDF_PTRFIXED | DDF_VARIABLE)) return 0;
    (*g_offsets)[dxfi_ddf.fld_names[field->name_index]] =
        static_cast<char*>(address) - static_cast<char*>(entity);
    return 0;
}

using DxfDictionaryWalk = DxfModelTest;
TEST_F(DxfDictionaryWalk, EveryKindAllocatesAndWalksWhereItsRecordHasItsFields) {
    // Starts at 3 because 0 to 2 are the sub-entities, which are walked as parts of the kinds that
    // embed them.
    for (int tfi = 3; tfi < dxfi_kKinds; ++tfi) {
        void* e = nullptr;
        ASSERT_EQ(mda_MallocEntity2(0, model_, dxfi_ddf.typeforms[tfi], &e), 0);
        EXPECT_EQ(mda_TraverseEntity(0, e,
                                     [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
                                         // The braces fix the lambda's deduced return type as
                                         // KXX_CODE, as the callback's signature needs; a bare 0
                                         // would deduce int.
                                         return KXX_CODE{0};
                                     }),
                  0);
        mda_FreeEntity(0, e);
    }
    // The field is the dictionary's short name, while the offset is taken through the embedded
    // header where there is one. So "color" against dxfhdr.color also checks that the walk adds
    // the place of the sub-entity within the entity.
    const struct {
        MDA_TF tf;
        const char* field;
        std::size_t offset;
    } cases[] = {
        {DXF_LINE_TF, "color", offsetof(dxf_line, dxfhdr.color)},
        {DXF_LINE_TF, "entflags", offsetof(dxf_line, dxfhdr.entflags)},
        {DXF_LINE_TF, "owner_handle", offsetof(dxf_line, dxfsubhdr.owner_handle)},
        {DXF_LINE_TF, "xyzend", offsetof(dxf_line, xyzend)},
        {DXF_HEADER_TF, "curpucsorthorefobjhandle",
         offsetof(dxf_header, curpucsorthorefobjhandle)},
        {DXF_HEADER_TF, "tdusrtimer", offsetof(dxf_header, tdusrtimer)},
        {DXF_HATCH_TF, "pixelsize", offsetof(dxf_hatch, pixelsize)},
        {DXF_VIEW_PORT_TF, "stylesheet", offsetof(dxf_view_port, stylesheet)},
        {DXF_LAYER_TABLE_DATA_TF, "lineweight", offsetof(dxf_layer_table_data, lineweight)},
        {DXF_DIMENSION_STYLE_TABLE_DATA_TF, "dimblk2objhandle",
         offsetof(dxf_dimension_style_table_data, dimblk2objhandle)},
        {DXF_ARCTEXT_TF, "wizardflag", offsetof(dxf_arctext, wizardflag)},
    };
    std::map<std::string, std::ptrdiff_t> offsets;
    g_offsets = &offsets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        void* e = nullptr;
        ASSERT_EQ(mda_MallocEntity2(0, model_, c.tf, &e), 0);
        // Kinds share field names through their common headers, so an offset left from the case
        // before could stand in for a field that this walk did not meet.
        offsets.clear();
        ASSERT_EQ(mda_TraverseEntity(0, e, RecordOffset), 0);
        // A field the walk did not report is inserted here as 0 and then fails against its nonzero
        // offset.
        EXPECT_EQ(offsets[c.field], static_cast<std::ptrdiff_t>(c.offset));
        mda_FreeEntity(0, e);
    }
}

}  // namespace
