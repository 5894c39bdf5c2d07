// The one-record creators: kinds, fields, defaults and names; refused input leaves the model as
// it was.
#include <string>

#include "dxf/tests/dxf_model_fixture.h"

namespace {

using Creators = DxfModelTest;
// The three coordinates of kP differ, so checking a single one, such as xyzend[2] == 3, also shows
// that the order was kept.
const double kO[3] = {0, 0, 0}, kZ[3] = {0, 0, 1}, kP[3] = {1, 2, 3};

// The creator picks the record from the thickness: 0.0 gives the plain line and 2.5 the extended
// one. The form decides which kind list the entity joins, so a reader must ask for the matching
// record type.
TEST_F(Creators, LineTakesItsExtrudedFormFromItsThickness) {
    MDA_PTR flat = 0, thick = 0;
    ASSERT_EQ(dxcr_Line(0, 0, kO, kP, kZ, 0.0, model_, &flat), 0);
    ASSERT_EQ(dxcr_Line(0, mda_MakePtr(9, 4), kO, kP, kZ, 2.5, model_, &thick), 0);
    EXPECT_EQ(TF(flat), DXF_LINE_TF);
    EXPECT_EQ(TF(thick), DXF_LINE_EXT_TF);
    const auto l = Read<dxf_line_ext>(thick);
    EXPECT_EQ(l.dxfhdr.thickness, 2.5);
    EXPECT_EQ(l.xyzend[2], 3.0);
    // An origin pointer that is passed in is kept. With 0, as for the flat line, the entity
    // becomes its own origin.
    EXPECT_EQ(l.hdr.orig_db_ptr, mda_MakePtr(9, 4));
    EXPECT_EQ(Read<dxf_line>(flat).hdr.orig_db_ptr, flat);
    EXPECT_EQ(KindCount(model_, DXF_LINE_EXT_TFI), 1);
    EXPECT_STREQ(l.dxfhdr.line_type, "BYLAYER");
}

// The cases pin down the rule: letters become upper case; digits, '-', '$' and '_' stay; other
// bytes become '_'. A '*' survives just at the start, so "*U12" is kept but "A*B" becomes "A_B".
// The rule works on bytes, which is why the two-byte accented letter turns into two underscores.
// Names are cut at 255 characters.
TEST_F(Creators, BlockNameRule) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"my block#1", "MY_BLOCK_1"},
        {"ab-c$d_9", "AB-C$D_9"},
        {"A*B", "A_B"},
        {"*U12", "*U12"},
        {"caf\xc3\xa9", "CAF__"},
        {"", ""},
        {std::string(300, 'x'), std::string(255, 'X')},
    };
    for (const auto& c : cases) {
        // The check edits the name in place, so it gets a writable copy and not the table's own
        // string.
        std::string name = c.in;
        EXPECT_EQ(dxcr__CheckBlockName(name.data()), 0);
        // Compared as C strings because the check shortens the name by its terminator: the
        // std::string of the 300-character case still reports size 300.
        EXPECT_STREQ(name.c_str(), c.out.c_str());
    }
    // A null name is accepted and reported as success.
    EXPECT_EQ(dxcr__CheckBlockName(nullptr), 0);
}

TEST_F(Creators, BlockInsertAndDimensionNames) {
    // Must be a writable array, since the creator corrects the name in the caller's buffer.
    char name[] = "door 1";
    MDA_PTR block = 0;
    ASSERT_EQ(dxcr_Block(0, 0, 2, name, nullptr, "a door", nullptr, nullptr, 0, 0, nullptr,
                         nullptr, model_, &block),
              0);
    EXPECT_STREQ(name, "DOOR_1");  // the caller sees the corrected name
    const auto b = Read<dxf_block>(block);
    EXPECT_STREQ(b.bname, "DOOR_1");
    EXPECT_STREQ(b.bname2, "");
    EXPECT_STREQ(b.description, "a door");
    EXPECT_EQ(b.num_ent, 0);
    EXPECT_NE(b.ent_ptr, nullptr);  // allocated also when empty
    EXPECT_EQ(b.att_def, nullptr);
    EXPECT_EQ(b.dxfhdr.color, 0);  // no default header

    MDA_PTR insert = 0;
    // No name is given, so the insert takes it from the block. The counts 0 and -3 are not refused
    // but both end up as 1.
    ASSERT_EQ(dxcr_Insert(0, 0, nullptr, nullptr, 1, 1, 1, 0, 0, -3, 0, 0, 0, 0, block, nullptr,
                          model_, &insert),
              0);
    const auto i = Read<dxf_insert>(insert);
    EXPECT_STREQ(i.name, "DOOR_1");
    EXPECT_EQ(i.ccount, 1);
    EXPECT_EQ(i.rcount, 1);
    EXPECT_EQ(i.block, block);
    std::int32_t parents = 0;
    // The insert registers itself as a parent of the block it refers to; before it there was none
    // to count.
    mda_GetParentCount(0, block, &parents);
    EXPECT_EQ(parents, 1);

    char dim_block[] = "*d2";
    MDA_PTR dim = 0;
    ASSERT_EQ(dxcr_Dimension(0, 0, dim_block, nullptr, kP, nullptr, nullptr, 1, 5, 1, "<>",
                             nullptr, nullptr, nullptr, nullptr, 0, 30, 0, 0, 0, 1, 12.5, block,
                             model_, &dim),
              0);
    // The dimension is inspected under its lock and not through a copy, because its text is
    // reached through a pointer into the entity's storage.
    void* e = nullptr;
    mda_LockEntity(0, dim, &e);
    const auto* d = static_cast<const dxf_dimension*>(e);
    // The name goes through the same rule as block names: the leading '*' stays and the letter is
    // raised.
    EXPECT_STREQ(d->bname, "*D2");
    // A missing dimension style stays empty, whereas a missing text style is replaced by STANDARD.
    EXPECT_STREQ(d->dimstyle, "");
    EXPECT_STREQ(d->dimtxt, "<>");
    EXPECT_EQ(d->xyzdef[1], 2.0);
    EXPECT_EQ(d->actualmeasurement, 12.5);
    EXPECT_EQ(d->dimstyleobjhandle, 0u);
    mda_UnlockEntity(0, dim);
}

TEST_F(Creators, TextStyleLengthAndAlignment) {
    const std::string long_text(2000, 't');
    MDA_PTR t = 0;
    ASSERT_EQ(dxcr_Text(0, 0, kO, 2, long_text.c_str(), 0, 1, 0, nullptr, 0, 0, 0, kP, model_,
                        &t),
              0);
    void* e = nullptr;
    mda_LockEntity(0, t, &e);
    const auto* text = static_cast<const dxf_text*>(e);
    // Text beyond the limit is cut without an error: 2000 characters go in and 1023 are kept.
    EXPECT_EQ(std::string(text->text).size(), 1023u);
    EXPECT_STREQ(text->tstyle, "STANDARD");
    EXPECT_EQ(text->xyzaln[0], 0.0);  // both justifications 0: no alignment point
    mda_UnlockEntity(0, t);
    // The same alignment point as before, but now one justification is 2, so the point is stored.
    ASSERT_EQ(dxcr_Text(0, 0, kO, 2, "x", 0, 1, 0, "ROMANS", 0, 2, 0, kP, model_, &t), 0);
    const auto aligned = Read<dxf_text>(t);
    EXPECT_EQ(aligned.xyzaln[2], 3.0);
    EXPECT_STREQ(aligned.tstyle, "ROMANS");
}

TEST_F(Creators, SplineCopiesItsArraysAndFaceKeepsAllEdges) {
    // The array sizes belong together: a spline of degree 2 with 3 control points needs 3 + 2 + 1
    // = 6 knots.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const double ctrl[] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    MDA_PTR s = 0;
    ASSERT_EQ(dxcr_Spline(0, 0, 2, 8, 6, 3, knots, ctrl, nullptr, model_, &s), 0);
    void* e = nullptr;
    mda_LockEntity(0, s, &e);
    const auto* sp = static_cast<const dxf_spline*>(e);
    // The flat array is regrouped into points of three, so cntrlpnt[1][1] is ctrl[4], which is 1.
    EXPECT_EQ(sp->cntrlpnt[1][1], 1.0);
    EXPECT_EQ(sp->knotval[5], 1.0);
    // Without weights the field stays null, so a reader has to test it before use.
    EXPECT_EQ(sp->weight, nullptr);
    EXPECT_EQ(sp->numfit, 0);
    mda_UnlockEntity(0, s);
    // Four corners of three coordinates each, in order around the unit square.
    const double corners[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    MDA_PTR f = 0;
    ASSERT_EQ(dxcr_3DFace(0, 0, corners, model_, &f), 0);
    const auto face = Read<dxf_3dface>(f);
    // No edge is flagged as invisible.
    EXPECT_EQ(face.iveflg, 0);
    EXPECT_EQ(face.xyz3[1], 1.0);
    const double major[3] = {2, 0, 0};
    MDA_PTR el = 0;
    ASSERT_EQ(dxcr_Ellipse(0, 0, kP, major, 0.5, 0, 3, kZ, model_, &el), 0);
    // The field holds the ratio of the axes and not a length: with a major axis of length 2 the
    // minor one is 1, yet 0.5 is stored.
    EXPECT_EQ(Read<dxf_ellipse>(el).minlen, 0.5);
    MDA_PTR ray = 0;
    ASSERT_EQ(dxcr_Ray(0, 0, kO, kP, model_, &ray), 0);
    EXPECT_EQ(Read<dxf_ray>(ray).dxfhdr.lay_name[0], '\0');  // no default header
}

// Refused input posts DXCR INVALID_ARG, makes nothing and leaves the model as it was.
TEST_F(Creators, RefusedInputLeavesTheModelAsItWas) {
    const double zero[3] = {0, 0, 0};
    const double pts[4] = {0, 0, 1, 1};
    const double two[2] = {0, 0};
    // Taken once for all cases, so an entity left behind by any of them makes the check fail from
    // that case on.
    const std::int32_t before = Count(model_);
    const struct {
        const char* what;
        // Each case wraps its call in a function of the out pointer, so one loop can run creators
        // with quite different parameters.
        std::function<KXX_CODE(MDA_PTR*)> make;
    } cases[] = {
        {"line with zero extrusion",
         [&](MDA_PTR* p) { return dxcr_Line(0, 0, kO, kP, zero, 0.0, model_, p); }},
        {"circle without extrusion",
         [&](MDA_PTR* p) { return dxcr_Circle(0, 0, kO, 1, nullptr, model_, p); }},
        {"arc with zero extrusion",
         [&](MDA_PTR* p) { return dxcr_Arc(0, 0, kO, 1, 0, 90, zero, model_, p); }},
        {"empty light-weight polyline",
         [&](MDA_PTR* p) {
             // The arrays are valid and the count is 0, so the refusal rests on the count.
             return dxcr_LWPolyline(0, 0, 0, 0, 0, 0, 0, pts, two, pts, model_, p);
         }},
        {"polyline without bulges",
         [&](MDA_PTR* p) {
             // Here the count is 2 and one required array is null, the reverse of the case above.
             return dxcr_LWPolyline(0, 0, 0, 0, 0, 0, 2, pts, nullptr, pts, model_, p);
         }},
        {"empty 3D polyline",
         [&](MDA_PTR* p) { return dxcr_3DPolyline(0, 0, 0, 0, kP, model_, p); }},
        {"empty mesh", [&](MDA_PTR* p) { return dxcr_PolygonMesh(0, 0, 0, 3, nullptr, model_, p); }},
        {"empty 2D polyline",
         [&](MDA_PTR* p) {
             return dxcr_Polyline(0, 0, 0, kO, 0, 0, 0, 0, 0, 0, 0, 1, 0, nullptr, model_, p);
         }},
        {"spline without control points",
         [&](MDA_PTR* p) {
             return dxcr_Spline(0, 0, 3, 0, 0, 0, nullptr, nullptr, nullptr, model_, p);
         }},
        {"hatch with zero extrusion",
         [&](MDA_PTR* p) {
             return dxcr_Hatch(0, 0, kO, "SOLID", 0, 1, 0, nullptr, 0, 0, 0, 1, 0, 0, 0, 0,
                               nullptr, zero, 0, model_, p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that messages do not pile up from one refusal to the next.
        mpm_ClearStack(0);
        // Starts at a nonzero value, so the check for 0 below shows that the creator itself resets
        // the pointer on refusal.
        MDA_PTR out = 7;
        EXPECT_EQ(c.make(&out), DXCR_INVALID_ARG);
        EXPECT_EQ(out, 0u);
        EXPECT_EQ(mpm__LastError, DXCR_INVALID_ARG);
        EXPECT_EQ(Count(model_), before);
    }
}

// Only a DXF model takes DXF entities: the geometry dictionary holds a block kind of its own
// with a far smaller record.
TEST_F(Creators, ModelsThatAreNotDxfModelsAreRefused) {
    // A live model of another kind, so the refusal here has to come from the model's kind and not
    // from a bad number.
    const int gdx = NewGdxModel();
    const std::int32_t before = Count(gdx);
    char name[] = "B";
    // The other values cover numbers that stand for no DXF model, including zero and a negative
    // one.
    for (const int m : {gdx, 0, -1, 40, 65}) {
        SCOPED_TRACE(m);
        mpm_ClearStack(0);
        MDA_PTR out = 7;
        EXPECT_EQ(dxcr_Block(0, 0, 0, name, nullptr, "a block", kP, "xref", 0, 0, nullptr,
                             nullptr, m, &out),
                  DXCR_INVALID_ARG);
        EXPECT_EQ(out, 0u);
        EXPECT_EQ(mpm__LastError, DXCR_INVALID_ARG);
        out = 7;
        // A second creator with a valid point array shows that the model check is not particular
        // to blocks.
        EXPECT_EQ(dxcr_3DPolyline(0, 0, 0, 1, kP, m, &out), DXCR_INVALID_ARG);
        EXPECT_EQ(out, 0u);
    }
    EXPECT_EQ(Count(gdx), before);
}

// Without a name, an insert or a dimension reads a name only from a block.
TEST_F(Creators, NameIsTakenOnlyFromABlock) {
    // The creator has to look at the kind of the entity before reading a name, or these
    // coordinates would be taken for characters.
    const double at[3] = {1.5, 2.5, 3.5};  // bytes where a block keeps its name
    MDA_PTR text = 0;
    ASSERT_EQ(dxcr_Text(0, 0, at, 1, "t", 0, 1, 0, "ZZZ", 0, 0, 0, nullptr, model_, &text), 0);
    void* t = nullptr;
    MDA_PTR table = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model_, DXF_LAYER_TABLE_TF, &t, &table), 0);
    // The allocation hands back the record locked, so it is released, marked as modified, before
    // the creators get its pointer.
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, table);
    for (const MDA_PTR other : {text, table}) {
        MDA_PTR insert = 0, dim = 0;
        // An entity that is not a block does not make the call fail: the insert is still created,
        // with an empty name.
        ASSERT_EQ(dxcr_Insert(0, 0, nullptr, nullptr, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, other,
                              nullptr, model_, &insert),
                  0);
        EXPECT_STREQ(Read<dxf_insert>(insert).name, "");
        // The same rule for dimensions, with all optional input left out so that no other argument
        // could supply the name.
        ASSERT_EQ(dxcr_Dimension(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0,
                                 other, model_, &dim),
                  0);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, dim, &e), 0);
        EXPECT_STREQ(static_cast<const dxf_dimension*>(e)->bname, "");
        mda_UnlockEntity(0, dim);
    }
}

}  // namespace
