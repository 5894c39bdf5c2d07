// Entity headers from the default-header stack, the attributes of imported entities and their
// placement in blocks and inserts, and dimension-style overrides from extended data.
#include <cstring>

#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/eam/eam.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

using EntityHeader = DxfModelTest;

TEST_F(EntityHeader, DefaultRecordGivesTheDefaultHeader) {
    dxf_line* e = nullptr;
    ASSERT_EQ(dxcr__New(model_, DXF_LINE_TF, &e), 0);
    // The handle and line weight of the entity header must come through the call unchanged, while
    // the two sub-header handles must be emptied. Filling both sorts beforehand makes a wrong copy
    // or a missed clearing show.
    std::strcpy(e->dxfhdr.handle, "2F");
    std::strcpy(e->dxfsubhdr.handle, "ABCDEF12");
    std::strcpy(e->dxfsubhdr.owner_handle, "1F");
    e->dxfhdr.lineweight = 0.3;
    ASSERT_EQ(dxfi_SetEntityHeader(DXFI_CLEAR_HANDLES, e), 0);
    EXPECT_STREQ(e->dxfhdr.line_type, "BYLAYER");
    EXPECT_STREQ(e->dxfhdr.lay_name, "0");
    EXPECT_EQ(e->dxfhdr.color, 256);
    EXPECT_EQ(e->dxfhdr.extrusion[2], 1.0);
    EXPECT_EQ(e->dxfhdr.ltype_scale, 1.0);
    EXPECT_EQ(e->dxfhdr.elevation, 0.0);
    EXPECT_EQ(e->dxfhdr.thickness, 0.0);
    // Handles of the entity header and its line weight are never copied; option 2 empties the
    // sub-header's handles.
    EXPECT_STREQ(e->dxfhdr.handle, "2F");
    EXPECT_EQ(e->dxfhdr.lineweight, 0.3);
    EXPECT_EQ(e->dxfsubhdr.handle[0], '\0');
    EXPECT_EQ(e->dxfsubhdr.owner_handle[0], '\0');
    mda_FreeEntity(0, e);
}

TEST_F(EntityHeader, PushedRecordIsWhatNewEntitiesGet) {
    DXF_HDR h{};
    dxfi_GetFromHeaderStack(0, &h);
    dxfi__CopyName(h.lay_name, sizeof h.lay_name, "WALLS");
    h.color = 3;
    h.space = 1;
    // Entity headers are taken from the front of this list, so the record goes in at OLM_FIRST,
    // where it hides the default one without removing it.
    olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &h);
    dxf_point* e = nullptr;
    ASSERT_EQ(dxcr__New(model_, DXF_POINT_TF, &e), 0);
    dxfi_SetEntityHeader(0, e);
    EXPECT_STREQ(e->dxfhdr.lay_name, "WALLS");
    EXPECT_EQ(e->dxfhdr.space, 1);
    // The header stack is shared state, not the test's own. Taking the pushed record off brings
    // the default back to the front, so the same entity now gets colour 256 in place of 3.
    olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
    dxfi_SetEntityHeader(0, e);
    EXPECT_EQ(e->dxfhdr.color, 256);
    mda_FreeEntity(0, e);
}

// SetUp makes a stack of attribute records, Point supplies entities that stay locked, and Applied
// asks what applies to an entity against the records now on the stack. A test that calls Point
// unlocks what is in locked_ before it ends.
class Attributes : public DxfModelTest {
  protected:
    void SetUp() override {
        DxfModelTest::SetUp();
        EAM_ATTR_INFO info{};
        dxfi_InitAttrInfo(0, &info);
        EXPECT_EQ(info.size, 208u);
        stack_ = eam_AllocateAttrStack(0, &info);
        ASSERT_NE(stack_, nullptr);
    }
    void TearDown() override {
        eam_FreeAttrStack(0, stack_);
        DxfModelTest::TearDown();
    }
    // A point with the given header colour, line type and layer, entered in the model.
    dxf_point* Point(int color, const char* line_type, const char* layer) {
        // The address returned lies inside a write-locked entity and is good while that lock is
        // held. The pointer goes into locked_ for the test to unlock, so locked_.back() is the
        // point made last.
        const double at[3] = {2, 0, 0};
        MDA_PTR p = 0;
        EXPECT_EQ(dxcr_Point(0, 0, at, model_, &p), 0);
        void* e = nullptr;
        mda_LockEntity(MDA_LOCK_WRITE, p, &e);
        auto* pt = static_cast<dxf_point*>(e);
        pt->dxfhdr.color = color;
        dxfi__CopyName(pt->dxfhdr.line_type, 256, line_type);
        dxfi__CopyName(pt->dxfhdr.lay_name, 256, layer);
        locked_.push_back(p);
        return pt;
    }
    DXFI_ATTR Applied(void* entity) {
        // The caller owns the record returned and releases it with std::free, so it is copied out
        // first. A null result is flagged and becomes an empty record, which lets the test go on.
        auto* r = static_cast<DXFI_ATTR*>(eam_GetAppliedAttr(0, stack_, entity));
        EXPECT_NE(r, nullptr);
        DXFI_ATTR copy = r != nullptr ? *r : DXFI_ATTR{};
        std::free(r);
        return copy;
    }
    OLM_LIST* stack_ = nullptr;
    std::vector<MDA_PTR> locked_;
};

TEST_F(Attributes, HeaderAndLayerDecideWhatApplies) {
    AddLayers(model_, {{"WALLS", -7}}, "DASHED");
    ASSERT_EQ(dxfi_CreateLayerTable(0, model_), 0);
    // Colour 256 and BYLAYER both defer to the layer, so the point gets -7 and DASHED from WALLS.
    // The sign is kept: DXF marks a layer that is off by a negative colour.
    const DXFI_ATTR byl = Applied(Point(256, "BYLAYER", "WALLS"));
    EXPECT_EQ(byl.color, -7);
    EXPECT_STREQ(byl.line_type, "DASHED");
    EXPECT_STREQ(byl.layer, "WALLS");
    EXPECT_EQ(byl.db_ptr, locked_.back());
    const DXFI_ATTR own = Applied(Point(5, "CENTER", "WALLS"));
    EXPECT_EQ(own.color, 5);
    EXPECT_STREQ(own.line_type, "CENTER");
    // A layer the tree does not hold.
    const DXFI_ATTR lost = Applied(Point(256, "BYLAYER", "nosuch"));
    // With no layer to ask, the colour stays at 256 while the line type comes back empty, not as
    // BYLAYER.
    EXPECT_EQ(lost.color, 256);
    EXPECT_STREQ(lost.line_type, "");
    for (MDA_PTR p : locked_) mda_UnlockEntity(0, p);
}

TEST_F(Attributes, EntitiesInAnInsertTakeItsColourWhenByBlock) {
    // The record of an insert: colour 3, line type HIDDEN, all set.
    DXFI_ATTR top = dxfi__DefaultAttr;
    top.color = 3;
    dxfi__CopyName(top.line_type, sizeof top.line_type, "HIDDEN");
    top.set_flags = kDxfiAllSet;
    // The first record of the stack is overwritten in place, which gives the state inside an
    // insert without making an insert or a block.
    auto* pushed = static_cast<DXFI_ATTR*>(olm_GetObject(0, stack_, OLM_FIRST));
    *pushed = top;
    // Colour 0 and BYBLOCK take the record's 3 and HIDDEN. A value of the entity's own wins over
    // the record: DOTTED stays, and so does colour 5.
    EXPECT_EQ(Applied(Point(0, "BYBLOCK", "0")).color, 3);
    EXPECT_STREQ(Applied(Point(0, "BYBLOCK", "L2")).line_type, "HIDDEN");
    EXPECT_STREQ(Applied(Point(0, "DOTTED", "L2")).line_type, "DOTTED");
    EXPECT_EQ(Applied(Point(5, "BYLAYER", "0")).color, 5);
    for (MDA_PTR p : locked_) mda_UnlockEntity(0, p);
}

TEST_F(Attributes, InsertAndBlockPlaceTheBlockPoints) {
    const double base[3] = {1, 0, 0};
    char name[] = "B";
    MDA_PTR block = 0, insert = 0;
    ASSERT_EQ(dxcr_Block(0, 0, 0, name, nullptr, nullptr, base, nullptr, 0, 0, nullptr, nullptr,
                         model_, &block),
              0);
    const double at[3] = {10, 0, 0};
    ASSERT_EQ(dxcr_Insert(0, 0, nullptr, at, 2, 2, 2, 90, 1, 1, 0, 0, 0, 0, block, nullptr,
                          model_, &insert),
              0);
    // With the extrusion along Z the insert's coordinate system is the world's, so the 90 degree
    // turn is about the Z axis.
    With<dxf_insert>(insert, [](dxf_insert* i) { i->dxfhdr.extrusion[2] = 1.0; });
    void* ins = nullptr;
    void* blk = nullptr;
    mda_LockEntity(0, insert, &ins);
    mda_LockEntity(0, block, &blk);
    // The insert goes on first: the block's record, added second, combines the shift by the base
    // point with the placement already on the stack. r is that combined record, whose matrix takes
    // a block point straight to the drawing.
    ASSERT_NE(eam_AddToAttrStack(0, stack_, ins), nullptr);
    const auto* r = static_cast<DXFI_ATTR*>(eam_AddToAttrStack(0, stack_, blk));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->set_flags, kDxfiAllSet);
    // Block point (2, 0, 0): shifted to (1, 0, 0), scaled to (2, 0, 0), turned a quarter to
    // (0, 2, 0) and moved to (10, 2, 0).
    const double p[3] = {2, 0, 0};
    double w[3];
    gdx_ApplyMatrix3D(0, 1, r->matrix, p, w);
    EXPECT_NEAR(w[0], 10.0, 1e-14);
    EXPECT_NEAR(w[1], 2.0, 1e-14);
    EXPECT_NEAR(w[2], 0.0, 1e-14);
    // Asked for as applied attributes, neither composes a placement.
    const DXFI_ATTR applied = Applied(ins);
    EXPECT_EQ(applied.matrix[3], r->matrix[3]);
    mda_UnlockEntity(0, insert);
    mda_UnlockEntity(0, block);
}

// Extended data of one application, built in the entity's memory.
struct Xdata {
    // The group code decides what the text is turned into: 1070 an integer, 1005 an entity pointer
    // written in decimal, 1040 a double, anything else a text. The arrays and texts are allocated
    // on owner, so an Xdata frees nothing itself and may be used only while that entity lives.
    Xdata(void* owner, const char* app, const std::vector<std::pair<int, std::string>>& groups) {
        mda_Malloc(0, owner, sizeof(DXF_APPXDATA), &xed.appxdata);
        xed.napps = 1;
        DXF_APPXDATA& a = xed.appxdata[0];
        dxfi__CopyName(a.appid, sizeof a.appid, app);
        a.ngroups = static_cast<MDA_COUNT>(groups.size());
        mda_Malloc(0, owner, groups.size() * sizeof(DXF_XDATA), &a.xdata);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            DXF_XDATA& g = a.xdata[i];
            g.gc = groups[i].first;
            const std::string& v = groups[i].second;
            if (g.gc == 1070) {
                g.gc_data.selector = DXFI_XD_INT;
                g.gc_data.ival = std::stoi(v);
            } else if (g.gc == 1005) {
                g.gc_data.selector = DXFI_XD_PTR;
                g.gc_data.pval = static_cast<MDA_PTR>(std::stol(v));
            } else if (g.gc == 1040) {
                g.gc_data.selector = DXFI_XD_DOUBLE;
                g.gc_data.fval = std::stod(v);
            } else {
                g.gc_data.selector = DXFI_XD_TEXT;
                mda_Strdup(0, owner, v.c_str(), &g.gc_data.tval);
            }
        }
    }
    DXF_XED xed{};
};

// The list after DSTYLE is read as pairs: a 1070 names the style variable and the next group is
// its value. Here 40 sets dimscale to 2.5, 77 sets dimtad to 1 and 3 sets dimpost to ARCH; for 277
// only the return of 0 is checked.
TEST_F(EntityHeader, DimensionStyleOverridesFromExtendedData) {
    dxf_dimension_style_table_data* style = nullptr;
    ASSERT_EQ(dxcr__New(model_, DXF_DIMENSION_STYLE_TABLE_DATA_TF, &style), 0);
    style->dimscale = 1.0;
    const Xdata acad(style, "ACAD",
                     {{1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1040, "2.5"}, {1070, "77"},
                      {1070, "1"}, {1070, "3"}, {1000, "ARCH"}, {1070, "277"}, {1070, "9"},
                      {1002, "}"}});
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &acad.xed), 0);
    EXPECT_EQ(style->dimscale, 2.5);
    EXPECT_EQ(style->dimtad, 1);
    EXPECT_STREQ(style->dimpost, "ARCH");
    // Another application, or no DSTYLE: nothing changes.
    const Xdata other(style, "MINE", {{1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1040, "9"}});
    const Xdata plain(style, "ACAD", {{1000, "NOTE"}, {1070, "40"}});
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &other.xed), 0);
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &plain.xed), 0);
    EXPECT_EQ(style->dimscale, 2.5);
    // A malformed list is issued and ends the routine; what came before stays.
    const Xdata bad(style, "ACAD",
                    {{1000, "DSTYLE"}, {1002, "{"}, {1070, "41"}, {1040, "0.5"}, {1040, "1"},
                     {1070, "2"}});
    // The pair 41, 0.5 is applied first; then a 1040 stands where a 1070 must name the next
    // variable, and the routine stops. dimasz is therefore already 0.5.
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &bad.xed), DXFI_TRELLIFORM_ERR);
    EXPECT_EQ(style->dimasz, 0.5);
    const Xdata open(style, "ACAD", {{1000, "DSTYLE"}, {1002, "("}});
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &open.xed), DXFI_TRELLIFORM_ERR);
    mda_FreeEntity(0, style);
}

// A group whose value is not a text is never read as one, whatever its group code.
TEST_F(EntityHeader, DimensionStyleOverridesReadTextOnlyFromTextValues) {
    dxf_dimension_style_table_data* style = nullptr;
    ASSERT_EQ(dxcr__New(model_, DXF_DIMENSION_STYLE_TABLE_DATA_TF, &style), 0);
    // Turns a text group into a point while its group code stays 1000 or 1002, so only the
    // selector tells that tval must not be followed.
    auto make_point = [](DXF_XDATA& g) {
        g.gc_data.selector = DXFI_XD_POINT;
        g.gc_data.pnt[0] = 1.5;  // bytes that are no address
        g.gc_data.pnt[1] = 2.5;
    };
    Xdata found(style, "ACAD",
                {{1000, "x"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1040, "2.5"}});
    // The first group, a 1000 that is no text, is passed over in the search for DSTYLE, which is
    // found in the second; the 40 after it is then applied.
    make_point(found.xed.appxdata[0].xdata[0]);
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &found.xed), 0);
    EXPECT_EQ(style->dimscale, 2.5);
    Xdata brace(style, "ACAD", {{1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1040, "4"}});
    // The point now stands where the opening brace must be, so the list is malformed and its 40
    // has no effect: dimscale keeps the earlier 2.5 and does not become 4.
    make_point(brace.xed.appxdata[0].xdata[1]);
    EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &brace.xed), DXFI_TRELLIFORM_ERR);
    EXPECT_EQ(style->dimscale, 2.5);
    mda_FreeEntity(0, style);
}

// A handle override is taken only when it leads to an entity of the kind its variable names: a
// text style for 340, a block for 341 to 344; another kind leaves the style's own handle.
TEST_F(EntityHeader, DimensionStyleHandleOverridesOfAnotherKindAreNotTaken) {
    const auto make = [&](MDA_TF tf) {
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model_, tf, &e, &p), 0);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    };
    const MDA_PTR text_style = make(DXF_TEXT_STYLE_TABLE_DATA_TF), block = make(DXF_BLOCK_TF),
                  line = make(DXF_LINE_TF), own_style = make(DXF_TEXT_STYLE_TABLE_DATA_TF),
                  own_block = make(DXF_BLOCK_TF);
    using Field = MDA_PTR dxf_dimension_style_table_data::*;
    // own is a different entity from right, so the handle left in the field tells whether the
    // override was taken or refused.
    const struct {
        int code;
        Field field;
        MDA_PTR right, own;
    } vars[] = {
        {340, &dxf_dimension_style_table_data::shapefileobjhandle, text_style, own_style},
        {341, &dxf_dimension_style_table_data::dimldrblk, block, own_block},
        {342, &dxf_dimension_style_table_data::dimblkobjhandle, block, own_block},
        {343, &dxf_dimension_style_table_data::dimblk1objhandle, block, own_block},
        {344, &dxf_dimension_style_table_data::dimblk2objhandle, block, own_block},
    };
    for (const auto& v : vars) {
        SCOPED_TRACE(v.code);
        const MDA_PTR wrong = v.right == block ? text_style : block;
        // The rows give a line, an entity of the kind another code wants, a number for which the
        // test made no entity, one of the right kind, and 0. The first three leave own in place; 0
        // is taken and clears the field.
        struct {
            MDA_PTR given, kept;
        } cases[] = {{line, v.own}, {wrong, v.own}, {987654, v.own}, {v.right, v.right}, {0, 0}};
        for (const auto& c : cases) {
            dxf_dimension_style_table_data* style = nullptr;
            ASSERT_EQ(dxcr__New(model_, DXF_DIMENSION_STYLE_TABLE_DATA_TF, &style), 0);
            style->*v.field = v.own;
            const Xdata acad(style, "ACAD",
                             {{1000, "DSTYLE"}, {1002, "{"}, {1070, std::to_string(v.code)},
                              {1005, std::to_string(c.given)}, {1070, "40"}, {1040, "2.5"},
                              {1002, "}"}});
            EXPECT_EQ(dxfi_ApplyXdataToDimStyle(0, style, &acad.xed), 0);
            EXPECT_EQ(style->*v.field, c.kept) << c.given;
            EXPECT_EQ(style->dimscale, 2.5);  // the overrides after it are applied
            mda_FreeEntity(0, style);
        }
    }
}

// A name is cut to its field, which always ends with a NUL; a field of no room is left alone.
TEST(EntityHeaderNames, NameIsCutToItsField) {
    // The size counts the NUL: WALLS needs 6, and with 5 only WALL fits. A null text is treated
    // like an empty one.
    struct Case {
        const char* text;
        std::size_t size;
        const char* field;  // what the field holds after
    } cases[] = {{"WALLS", 8, "WALLS"}, {"WALLS", 6, "WALLS"}, {"WALLS", 5, "WALL"},
                 {"WALLS", 1, ""},      {"", 8, ""},          {nullptr, 8, ""},
                 {"WALLS", 0, "xxxxxxx"}};
    for (const Case& c : cases) {
        char field[8];
        // The buffer has 8 bytes whatever size is passed. The NUL in its last byte keeps the
        // comparison inside the buffer for size 0, where nothing is written.
        std::memset(field, 'x', sizeof field - 1);
        field[sizeof field - 1] = '\0';
        dxfi__CopyName(field, c.size, c.text);
        EXPECT_STREQ(field, c.field) << (c.text ? c.text : "null") << " " << c.size;
    }
}

}  // namespace
