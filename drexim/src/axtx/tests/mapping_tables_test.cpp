// Mapping tables: building from table files in both directions, look-up of present and missing
// values with their reports, external-reference names and the tables a run reads.
#include <cstdlib>
#include <string>

#include "axtx/axtx_map.h"
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

// Builds look-up tables from small table files and checks what axtx__GetAttribute returns and
// reports. Build parses a text into tree_: with option 0 the first column of a row is the key and
// the second the value, with AXTX_MAP_IMPORT it is the other way round. A missing key is expected
// to give the value of the first row, except for external-reference layer names, which take the
// layer of their inner name. Reports gather in g_reports, where Count finds them. A test that
// builds again must delete tree_ first, since Build overwrites the pointer.
class MappingTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        kxx__Register(axtx);
    }
    void TearDown() override {
        // The run's tables are globals and outlive the fixture, so they are deleted along with
        // tree_. Tests that fill only tree_ leave the others null, and the delete is called on
        // those as well.
        for (OTM_TREE** t : {&tree_, &axtx_ColorTable, &axtx_LineTypeTable,
                             &axtx_CharacterFontTable, &axtx_LayerTable, &axtx_PatternTable,
                             &axtx_ColorWidthTable}) {
            axtx__DeleteAttributeTable(t);
        }
        axtx_CfgGeneral = nullptr;
        ConfigTest::TearDown();
    }
    void Build(const std::string& text, MDA_TF kind, int options) {
        const std::string file = WriteFile("table.tab", text);
        ASSERT_EQ(axtx__BuildAttributeTable(options, file.c_str(), kind, &tree_), 0);
        ASSERT_NE(tree_, nullptr);
    }
    int Count(const std::string& piece) const {
        const std::string all = Reports();
        int n = 0;
        // The search goes on one character after the start of the last hit, not after its end, so
        // overlapping hits would count too.
        for (auto at = all.find(piece); at != std::string::npos; at = all.find(piece, at + 1)) ++n;
        return n;
    }
    // Values come back as untyped pointers: Int suits a column of 32-bit numbers and Text one of
    // strings. The kind and direction of the table decide which one fits, and nothing checks the
    // choice.
    static int Int(const void* v) { return *static_cast<const std::int32_t*>(v); }
    static std::string Text(const void* v) { return static_cast<const char*>(v); }
    OTM_TREE* tree_ = nullptr;
};

// Colour 2 has two rows on purpose. On export the first one wins, so 2 gives 1 and not 9; on
// import 1 and 9 both lead back to 2.
constexpr const char* kColors = "vlkatt_color_map:\n table = {1, 7}, {2, 1}, {3, 3}, {2, 9};\n";

TEST_F(MappingTest, ColoursBothWaysWithOneReportPerMissingValue) {
    Build(kColors, AXTX_TF_COLOR, 0);
    const struct {
        std::int32_t key;
        // 5 and 6 have no row and take 7 from the first row, {1, 7}. 5 is asked for twice to show
        // that the second miss stays quiet.
        int value;
    } exports[] = {{1, 7}, {2, 1}, {3, 3}, {5, 7}, {5, 7}, {6, 7}};
    for (const auto& c : exports) {
        EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_COLOR, &c.key)), c.value) << c.key;
    }
    EXPECT_EQ(Count("The VELKA color 5 was not found in the table."), 1);
    EXPECT_EQ(Count("The VELKA color 6 was not found in the table."), 1);
    // One line for colour 5 and one for colour 6, as both fall back to the same 7.
    EXPECT_EQ(Count("Using default DXF color 7."), 2);

    axtx__DeleteAttributeTable(&tree_);
    // Cleared so that the counts below cover the import direction alone.
    g_reports.clear();
    Build(kColors, AXTX_TF_COLOR, AXTX_MAP_IMPORT);
    const struct {
        std::int32_t key;
        int value;
    } imports[] = {{7, 1}, {1, 2}, {9, 2}, {4, 1}, {4, 1}};
    for (const auto& c : imports) {
        EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_COLOR, &c.key)), c.value) << c.key;
    }
    EXPECT_EQ(Count("The DXF/DWG color 4 was not found in the table."), 1);
    EXPECT_EQ(Count("Using default VELKA color 1."), 1);
}

TEST_F(MappingTest, LineTypesAndWidths) {
    Build("vlkatt_line_type_map:\n table = {1, \"CONTINUOUS\"}, {2, \"DASHED\"};\n",
          AXTX_TF_LINE_TYPE, 0);
    std::int32_t two = 2, nine = 9;
    EXPECT_EQ(Text(axtx__GetAttribute(0, tree_, AXTX_TF_LINE_TYPE, &two)), "DASHED");
    EXPECT_EQ(Text(axtx__GetAttribute(0, tree_, AXTX_TF_LINE_TYPE, &nine)), "CONTINUOUS");
    EXPECT_EQ(Count("The VELKA linetype 9 was not found in the table.\nUsing default DXF "
                    "linetype CONTINUOUS."),
              1);
    axtx__DeleteAttributeTable(&tree_);

    Build("vlkatt_line_width_map:\n table = {1, 0.25}, {2, 0.5};\n", AXTX_TF_LINE_WIDTH,
          AXTX_MAP_IMPORT);
    // Width keys are doubles, so the key pointer must point to a double here. 0.5 is exact in
    // binary and finds its row; 0.35 has none and is reported with six decimals.
    const double half = 0.5, odd = 0.35;
    EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_LINE_WIDTH, &half)), 2);
    EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_LINE_WIDTH, &odd)), 1);
    EXPECT_EQ(Count("The DXF width 0.350000 was not found in the table.\nUsing default VELKA "
                    "width 1."),
              1);
}

// PLAN$0$WALLS has no row itself, so the part after the last $0$ is looked up: WALLS gives 12. For
// PLAN$0$DOORS the inner name is missing too, and the first row gives 0.
TEST_F(MappingTest, ExternalReferenceLayerNames) {
    Build("vlkatt_layer_map:\n table = {0, \"0\"}, {12, \"WALLS\"};\n", AXTX_TF_LAYER,
          AXTX_MAP_IMPORT);
    const struct {
        const char* name;
        int layer;
    } cases[] = {{"WALLS", 12}, {"PLAN$0$WALLS", 12}, {"PLAN$0$DOORS", 0}, {"DOORS", 0},
                 {"PLAN$0$WALLS", 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_LAYER, c.name)), c.layer) << c.name;
    }
    EXPECT_EQ(Count("The external reference layer ,PLAN$0$WALLS, will be mapped to DXF layer, "
                    "WALLS."),
              1);
    // The default named here is the layer found for the inner name, 12, and not the 0 of the first
    // row.
    EXPECT_EQ(Count("The DXF layer PLAN$0$WALLS was not found in the table.\nUsing default "
                    "VELKA layer 12."),
              1);
    // DOORS is missing itself: reported once, as the inner name, before the whole name.
    EXPECT_EQ(Count("The DXF layer DOORS was not found"), 1);
    EXPECT_EQ(Count("The DXF layer PLAN$0$DOORS was not found in the table.\nUsing default "
                    "VELKA layer 0."),
              1);
}

TEST_F(MappingTest, FontsByName) {
    Build("vlkatt_character_font_map:\n table = {\"ISO\", \"STANDARD\"}, {\"GOTHIC\", "
          "\"GOTHICE\"};\n",
          AXTX_TF_CHARACTER_FONT, 0);
    // A text key is passed as the string itself, while number keys are passed by address.
    EXPECT_EQ(Text(axtx__GetAttribute(0, tree_, AXTX_TF_CHARACTER_FONT, "GOTHIC")), "GOTHICE");
    EXPECT_EQ(Text(axtx__GetAttribute(0, tree_, AXTX_TF_CHARACTER_FONT, "DIN")), "STANDARD");
    EXPECT_EQ(Count("The VELKA graphism DIN was not found in the table.\nUsing default DXF "
                    "font STANDARD."),
              1);
}

TEST_F(MappingTest, ColourWidthMissesSilently) {
    Build("vlkatt_color_width_map:\n table = {1, 3}, {2, 1};\n", AXTX_TF_COLOR_WIDTH, 0);
    std::int32_t five = 5;
    EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_COLOR_WIDTH, &five)), 3);
    // The miss still gives the first row's value, 3, but unlike the other kinds it must leave no
    // report.
    EXPECT_TRUE(g_reports.empty());
}

// The first file is well formed but holds a layer section where a colour table is asked for, so
// the kind must match the section in the file.
TEST_F(MappingTest, TablesThatCannotBeBuilt) {
    const struct {
        const char* text;
        MDA_TF kind;
    } cases[] = {
        {"vlkatt_layer_map:\n table = {0, \"0\"};\n", AXTX_TF_COLOR},  // section missing
        {"vlkatt_color_map:\n table = {1, 7}\n", AXTX_TF_COLOR},       // syntax
        {"vlkatt_color_map:\n", AXTX_TF_COLOR},                        // no rows
    };
    for (const auto& c : cases) {
        const std::string file = WriteFile("bad.tab", c.text);
        OTM_TREE* t = nullptr;
        EXPECT_NE(axtx__BuildAttributeTable(0, file.c_str(), c.kind, &t), 0) << c.text;
        EXPECT_EQ(t, nullptr);
    }
}

TEST_F(MappingTest, RunReadsTheNamedTables) {
    const std::string color = WriteFile("c.tab", kColors);
    const std::string lt = WriteFile("lt.tab", "vlkatt_line_type_map:\n table = {1, \"C\"};\n");
    const std::string f = WriteFile("f.tab", "vlkatt_character_font_map:\n table = {\"A\", \"B\"};\n");
    const std::string l = WriteFile("l.tab", "vlkatt_layer_map:\n table = {0, \"0\"};\n");
    const std::string p = WriteFile("p.tab", "vlkatt_pattern_map:\n table = {\"A\", \"B\"};\n");
    // The text ends inside the general section, so each case can append further settings to it.
    const std::string general = "velka_general_parameters:\n direction = \"export\";\n"
                                " color_table = \"" + color + "\"; line_type_table = \"" + lt +
                                "\";\n character_font_table = \"" + f + "\"; layer_table = \"" +
                                l + "\";\n";
    struct Case {
        std::string extra;
        KXX_CODE rc;
        const char* reported;
    } cases[] = {
        {" pattern_table = \"" + p + "\";", 0, nullptr},
        {" pattern_table = \"" + tmp_ + "/none.tab\";", AXTX_INVALID_TABLE,
         "The 'pattern_table' parameter is required but is not specified or is invalid"},
        {" pattern_table = \"" + p + "\"; color_width_table = \"" + l + "\";", AXTX_INVALID_TABLE,
         "The 'color_width table' parameter is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        g_reports.clear();
        const int model = Parse((general + c.extra + "\n").c_str(), nullptr, &vlkcfg_ddf);
        MDA_PTR ptr = 0;
        ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_GENERAL, &ptr), 0);
        // Must be set before axtx__ReadMappingTables, which takes no arguments and finds the file
        // names in this record.
        axtx_CfgGeneral = static_cast<VLKCFG_GENERAL*>(cfg__EntityMemory(ptr));
        EXPECT_EQ(axtx__ReadMappingTables(), c.rc);
        if (c.reported) {
            EXPECT_TRUE(Reported(c.reported)) << Reports();
        }
        if (c.rc == 0) {
            EXPECT_NE(axtx_PatternTable, nullptr);
            EXPECT_EQ(axtx_ColorWidthTable, nullptr);
        }
        // Done after failed cases as well, so that the next read starts from null tables.
        for (OTM_TREE** t : {&axtx_ColorTable, &axtx_LineTypeTable, &axtx_CharacterFontTable,
                             &axtx_LayerTable, &axtx_PatternTable, &axtx_ColorWidthTable}) {
            axtx__DeleteAttributeTable(t);
        }
    }
}

}  // namespace

namespace {

TEST_F(MappingTest, NestedExternalReferencesTakeTheInnermostName) {
    Build("vlkatt_layer_map:\n table = {0, \"0\"}, {12, \"WALLS\"};\n", AXTX_TF_LAYER,
          AXTX_MAP_IMPORT);
    EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_LAYER, "SITE$0$PLAN$0$WALLS")), 12);
    // A name of many drawings is one look-up and one report, not one per drawing.
    std::string name;
    // 20000 times 4 characters plus "WALLS" make a name of 80005 characters, where peeling off one
    // drawing at a time would cost 20000 look-ups and reports.
    for (int k = 0; k < 20000; ++k) name += "D$0$";
    name += "WALLS";
    EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_LAYER, name.c_str())), 12);
    // One for the name with two drawings and one for the long name.
    EXPECT_EQ(Count("The external reference layer"), 2);
}


// The small host numbers and those just beyond them, present and missing, asked for again and in
// turn from two tables: each table gives its own rows, and a missing number is reported once.
TEST_F(MappingTest, SmallNumbersAtTheirEdgesFromTwoTables) {
    // Missing keys fall back to 7 here and to 250 in the second table, so each result shows which
    // table it came from.
    const std::string colours = WriteFile(
        "colours.tab", "vlkatt_color_map:\n table = {0, 7}, {-2, 1}, {-1, 2}, {256, 3}, {257, 4};\n");
    const std::string others = WriteFile(
        "others.tab", "vlkatt_color_map:\n table = {0, 250}, {-1, 251}, {256, 252};\n");
    OTM_TREE* second = nullptr;
    ASSERT_EQ(axtx__BuildAttributeTable(0, colours.c_str(), AXTX_TF_COLOR, &tree_), 0);
    ASSERT_EQ(axtx__BuildAttributeTable(0, others.c_str(), AXTX_TF_COLOR, &second), 0);
    const struct {
        std::int32_t key;
        int first, second;
    } cases[] = {{-2, 1, 250}, {-1, 2, 251}, {0, 7, 250}, {255, 7, 250}, {256, 3, 252}, {257, 4, 250}, {-3, 7, 250}};
    // The second round repeats the same keys: the values must stay the same and no new reports may
    // appear.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_COLOR, &c.key)), c.first) << c.key;
            // Asked directly after the same key in the other table, so an answer remembered by key
            // alone would show up as the wrong value.
            EXPECT_EQ(Int(axtx__GetAttribute(0, second, AXTX_TF_COLOR, &c.key)), c.second) << c.key;
        }
    // 255 and -3 are missing from both tables and are reported once for each. -2 and 257 have rows
    // in the first table, so only the second one reports them.
    EXPECT_EQ(Count("The VELKA color 255 was not found in the table."), 2);
    EXPECT_EQ(Count("The VELKA color -2 was not found in the table."), 1);
    EXPECT_EQ(Count("The VELKA color 257 was not found in the table."), 1);
    EXPECT_EQ(Count("The VELKA color -3 was not found in the table."), 2);
    // TearDown knows tree_ and the globals but not this table, so the test deletes it itself.
    axtx__DeleteAttributeTable(&second);
    // A table made again gives the rows of its new file, not the values of the one before.
    axtx__DeleteAttributeTable(&tree_);
    // A new table may land at the address of a deleted one. Values remembered by address would
    // then give 7 for key 0 instead of 250.
    ASSERT_EQ(axtx__BuildAttributeTable(0, others.c_str(), AXTX_TF_COLOR, &tree_), 0);
    for (const auto& c : cases)
        EXPECT_EQ(Int(axtx__GetAttribute(0, tree_, AXTX_TF_COLOR, &c.key)), c.second) << c.key;
}

}  // namespace
