// Look-ups by name in the current model, and the layer tree of a parsed model.
#include <cstddef>

#include "dxf/dnff.h"
#include "dxf/tests/dxf_model_fixture.h"

namespace {

class Lookups : public DxfModelTest {
  protected:
    MDA_PTR Block(const char* name, MDA_TF tf = DXF_BLOCK_TF) {
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, model_, tf, &e, &p), 0);
        dxfi__CopyName(static_cast<dxf_block*>(e)->bname, 256, name);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    }
};

TEST_F(Lookups, NamesMatchIgnoringCaseAndTheFirstEnteredWins) {
    const auto layers = AddLayers(model_, {{"Walls", 1}, {"DOORS", 2}, {"walls", 3}});
    mda_SetCurModel(model_);
    MDA_PTR found = 7;
    EXPECT_EQ(dxfi_FindLayerByName("WALLS", &found), 0);
    EXPECT_EQ(found, layers[0]);
    EXPECT_EQ(dxfi_FindLayerByName("doors", &found), 0);
    EXPECT_EQ(found, layers[1]);
    EXPECT_EQ(dxfi_FindLayerByName("roof", &found), 0);
    EXPECT_EQ(found, 0u);
    // No entity of the kind at all.
    found = 7;
    EXPECT_EQ(dxfi_FindTextStyleByName("STANDARD", &found), 0);
    EXPECT_EQ(found, 0u);
    // Extruded blocks are another kind.
    const MDA_PTR plain = Block("Door");
    Block("WINDOW", DXF_BLOCK_EXT_TF);
    EXPECT_EQ(dxfi_FindBlockByName("door", &found), 0);
    EXPECT_EQ(found, plain);
    EXPECT_EQ(dxfi_FindBlockByName("window", &found), 0);
    EXPECT_EQ(found, 0u);
    // Nothing stays locked.
    EXPECT_EQ(mda_LockCount(mda__Entry(layers[0])->status), 0u);
}

TEST_F(Lookups, EachMemberSearchesItsOwnKind) {
    const struct {
        MDA_TF tf;
        KXX_CODE (*find)(const char*, MDA_PTR*);
    } members[] = {
        {DXF_APPLICATION_TABLE_DATA_TF, dxfi_FindAppIDByName},
        {DXF_DIMENSION_STYLE_TABLE_DATA_TF, dxfi_FindDimStyleByName},
        {DXF_LINE_TYPE_TABLE_DATA_TF, dxfi_FindLineTypeByName},
        {DXF_TEXT_STYLE_TABLE_DATA_TF, dxfi_FindTextStyleByName},
        {DXF_UCS_TABLE_DATA_TF, dxfi_FindUCSByName},
        {DXF_VIEW_PORT_TABLE_DATA_TF, dxfi_FindViewPortByName},
    };
    for (const auto& m : members) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(0, model_, m.tf, &e, &p), 0);
        // entry_name follows the same three fields in every entry kind but the block record.
        auto* entry = static_cast<dxf_layer_table_data*>(e);
        dxfi__CopyName(entry->entry_name, sizeof entry->entry_name, "Name");
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        mda_SetCurModel(model_);
        MDA_PTR found = 0;
        EXPECT_EQ(m.find("NAME", &found), 0);
        EXPECT_EQ(found, p);
    }
}

TEST_F(Lookups, LayerTreeComparesWithoutCaseAndKeepsTheFirstOfAName) {
    AddLayers(model_, {{"Walls", 1}, {"Off", -7}, {"WALLS", 4}}, "DASHED");
    ASSERT_EQ(dxfi_CreateLayerTable(0, model_), 0);
    ASSERT_NE(dxfi__LayerTree, nullptr);
    EXPECT_EQ(dxfi__LayerTree->count, 2);
    int flag = -1, color = 0;
    char line_type[256] = "x";
    EXPECT_EQ(dxfi_GetLayerInfo(0, "Walls", &flag, &color, line_type), 0);
    EXPECT_EQ(color, 1);
    EXPECT_STREQ(line_type, "DASHED");
    dxfi_GetLayerInfo(0, "Off", &flag, &color, line_type);
    EXPECT_EQ(color, -7);
    EXPECT_EQ(flag, 2);
    // DXF table names compare without case: the entry first met serves every spelling.
    dxfi_GetLayerInfo(0, "wAlls", &flag, &color, line_type);
    EXPECT_EQ(color, 1);
    dxfi_GetLayerInfo(0, "Roof", &flag, &color, line_type);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(color, 256);
    EXPECT_STREQ(line_type, "");
    // A later build replaces the tree.
    const int other = NewDxfModel();
    AddLayers(other, {{"Only", 9}});
    ASSERT_EQ(dxfi_CreateLayerTable(0, other), 0);
    EXPECT_EQ(dxfi__LayerTree->count, 1);
}

// The look-ups search a DXF model only: a geometry model holds a kind of the block's type and form
// with a record that ends before a block's name.
TEST_F(Lookups, NoMatchWhileTheCurrentModelIsNoDxfModel) {
    const int gdx = NewGdxModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, gdx, DXF_BLOCK_TF, &e, &p), 0);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
    mda_SetCurModel(gdx);
    MDA_PTR found = 7;
    EXPECT_EQ(dxfi_FindBlockByName("", &found), 0);
    EXPECT_EQ(found, 0u);
}

// A layer table naming an entity of another kind: only layer entries enter the tree.
TEST_F(Lookups, LayerTreeTakesOnlyLayerEntries) {
    const auto layers = AddLayers(model_, {{"A", 1}});
    void* e = nullptr;
    MDA_PTR other = 0, table = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model_, DXF_LAYER_TABLE_TF, &e, &other), 0);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, other);
    ASSERT_EQ(mda_AllocateEntity2(0, model_, DXF_LAYER_TABLE_TF, &e, &table), 0);
    auto* t = static_cast<dxf_layer_table*>(e);
    t->num_entries = 2;
    mda_Malloc(0, e, 2 * sizeof(MDA_PTR), &t->table_data);
    t->table_data[0] = other;
    t->table_data[1] = layers[0];
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, table);
    ASSERT_EQ(dxfi_CreateLayerTable(0, model_), 0);
    EXPECT_EQ(dxfi__LayerTree->count, 1);
    int flag = 0, color = 0;
    char line_type[256];
    dxfi_GetLayerInfo(0, "A", &flag, &color, line_type);
    EXPECT_EQ(color, 1);
}

// The writer's exact look-up gives the same entity, and leaves the kind's cursor where the walk
// left it, whether it walks the entries or answers from its index of names; the index follows
// entries added meanwhile.
TEST_F(Lookups, ExactNamesFoundAlikeWalkedAndFromTheIndex) {
    const auto layers = AddLayers(model_, {{"A", 1}, {"B", 2}, {"A", 3}, {"a", 4}});
    mda_SetCurModel(model_);
    MDA_ENTITY_LIST* lists = mda__Model[model_].entity_lists;
    constexpr int tfi = DXF_LAYER_TABLE_DATA_TFI;
    const std::size_t at = offsetof(dxf_layer_table_data, entry_name);
    const struct {
        const char* name;
        MDA_PTR found;
    } cases[] = {{"A", layers[0]}, {"B", layers[1]}, {"a", layers[3]}, {"C", 0}, {"", 0}, {"A ", 0}};
    for (bool indexed : {false, true}) {
        dnff__IndexNames(indexed);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(indexed ? "indexed " : "walked ") + "'" + c.name + "'");
            MDA_PTR walked_cursor = 0;
            {
                dnff__IndexNames(false);
                MDA_PTR p = 7;
                ASSERT_EQ(dnff__FindExact(tfi, at, c.name, &p), 0);
                walked_cursor = lists->cursors[tfi];
                dnff__IndexNames(indexed);
            }
            lists->cursors[tfi] = layers[2];
            MDA_PTR found = 7;
            ASSERT_EQ(dnff__FindExact(tfi, at, c.name, &found), 0);
            EXPECT_EQ(found, c.found);
            EXPECT_EQ(lists->cursors[tfi], walked_cursor);
        }
    }
    // Entries added while the index is kept are found, the first of a name still winning.
    MDA_PTR found = 0;
    ASSERT_EQ(dnff__FindExact(tfi, at, "C", &found), 0);
    EXPECT_EQ(found, 0u);
    const auto more = AddLayers(model_, {{"C", 5}, {"B", 6}});
    ASSERT_EQ(dnff__FindExact(tfi, at, "C", &found), 0);
    EXPECT_EQ(found, more[0]);
    ASSERT_EQ(dnff__FindExact(tfi, at, "B", &found), 0);
    EXPECT_EQ(found, layers[1]);
    dnff__IndexNames(false);
    for (MDA_PTR p : layers) EXPECT_EQ(mda_LockCount(mda__Entry(p)->status), 0u);
}

}  // namespace
