/*
 * Parses short configuration texts against small dictionaries and checks the outcome: field
 * values, array lengths, reports and return codes. A test hands its text to Parse, which gives
 * back a model number, and then reads the filled structure through Entity or sees the look-up
 * fail. Reports gather in one shared list, so loops that check a report per row clear it first;
 * otherwise an earlier row could satisfy a later check. Problems come in two grades: some are only
 * reported and the parse still returns 0, others fail the parse and leave the model without
 * entities.
 */
#include <cstring>

#include "kxelib/cfg/tests/config_fixture.h"

namespace {

using cfgt::Arrays;
using cfgt::General;
using cfgt::Grid;
using cfgt::Row;
using Tables = cfgt::Tables_;

TEST_F(ConfigTest, SectionsFillTheirEntitiesAndDefaultsTheRest) {
    const int model = Parse(
        "general:\n"
        "max_error = 12;\n"
        "direction = \"export\";\n"
        "ratio = 2.5;\n"
        "arrays:\n"
        "n = 2;\n");
    ASSERT_NE(model, 0);
    EXPECT_EQ(mda__CurModelNum, model);
    auto* g = Entity<General>(model, cfgt::kGeneral);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->max_error, 12);
    EXPECT_EQ(g->curve_tol, 1.0);  // the dictionary default
    EXPECT_STREQ(g->direction, "export");
    EXPECT_EQ(g->log_file, nullptr);
    // The text gives ratio a value, yet the field stays 0 and, as checked at the end, no report
    // mentions it.
    EXPECT_EQ(g->ratio, 0.0f);  // float fields are left as the store made them
    auto* a = Entity<Arrays>(model, cfgt::kArrays);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->n, 2);
    ASSERT_NE(a->values, nullptr);
    // Only n is given, so the array is made with two elements and both take the dictionary default
    // 9.
    EXPECT_EQ(a->values[0], 9);
    EXPECT_EQ(a->values[1], 9);
    // No section, no entity.
    MDA_PTR ptr = 1;
    // ptr starts at 1 to show that a failed look-up sets it to 0 instead of leaving the caller's
    // value.
    EXPECT_EQ(cfg_GetConfigEntity(model, cfgt::kTF[cfgt::kGrid], &ptr), CFG_ENT_NOT_FOUND);
    EXPECT_EQ(ptr, 0u);
    EXPECT_TRUE(Reported("Configuration entity grid (4:0) not found."));
    EXPECT_FALSE(Reported("'ratio'")) << Reports();
}

TEST_F(ConfigTest, ConversionsBetweenItemsAndFields) {
    // Each row checks both fields, so the one the text does not name must hold its default, 7 or
    // 1.0. Reals are cut toward zero (-7.9 gives -7) and held at the integer limit (3.0e20 gives
    // 2147483647). 1e300 has no decimal point and is a syntax error, so the default 7 stays. A
    // string or an empty value gives 0, not the default.
    const struct {
        const char* text;
        std::int32_t max_error;
        double curve_tol;
        const char* report;
    } cases[] = {
        {"max_error = 1.5;", 1, 1.0,
         "Line #1: Invalid Double/Integer combination: 'max_error'\n"
         "Double value cast to an integer."},
        {"max_error = -7.9;", -7, 1.0, "Double value cast"},
        {"max_error = 1e300;", 7, 1.0, "Parameter value(s) expected."},
        {"max_error = 3.0e20;", 2147483647, 1.0, "cast to an integer"},
        {"curve_tol = 1;", 7, 1.0, "Integer value cast to a double."},
        {"curve_tol = 0.25;", 7, 0.25, nullptr},
        {"max_error = \"x\";", 0, 1.0, "Invalid Pointer/Integer combination: 'max_error'"},
        {"max_error = ;", 0, 1.0, nullptr},
        {"max_error = 4, 5;", 4, 1.0, "Data points discarded: 'max_error'\nOnly 1 of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_reports.clear();
        // The dictionary with a single kind lets a statement stand without a section header.
        const int model = Parse(c.text, nullptr, &cfgt::kSingle);
        auto* g = Entity<General>(model, cfgt::kGeneral);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->max_error, c.max_error);
        EXPECT_EQ(g->curve_tol, c.curve_tol);
        if (c.report) {
            EXPECT_TRUE(Reported(c.report)) << Reports();
        } else {
            // Without an expected report the parse has to be completely silent.
            EXPECT_EQ(Reports(), "");
        }
    }
    const int model = Parse("direction = 5;", nullptr, &cfgt::kSingle);
    // The mismatch in the other direction: an integer cannot become a string, so the pointer stays
    // null.
    EXPECT_EQ(Entity<General>(model, cfgt::kGeneral)->direction, nullptr);
    EXPECT_TRUE(Reported("Invalid Pointer/Integer combination: 'direction'"));
}

// The given values first, then the dictionary default 9 up to n elements.
std::vector<std::int32_t> GivenThenDefaults(std::int32_t given, std::size_t n) {
    std::vector<std::int32_t> values(n, 9);
    // Needs n of at least 1. For example, given 1 and n 4 make 1, 9, 9, 9.
    values[0] = given;
    return values;
}

TEST_F(ConfigTest, ArraysSizedByCountsOrByTheirItems) {
    // The count wins over the items when it is usable: n = 2 with three values keeps 1, 2 and
    // reports the loss, n = 4 with two values pads with the default to 1, 2, 9, 9. Without n the
    // items set the count. A negative count becomes 0 and leaves no elements, whereas one that is
    // too large falls back to the number of items listed.
    const struct {
        const char* text;
        std::int32_t n;
        std::vector<std::int32_t> values;
        const char* report;
    } cases[] = {
        {"arrays: n = 2; values = 1, 2, 3;", 2, {1, 2}, "Only 2 of 3 data points extracted."},
        {"arrays: n = 4; values = 1, 2;", 4, {1, 2, 9, 9}, nullptr},
        {"arrays: values = 5, 6, 7;", 3, {5, 6, 7}, nullptr},
        {"arrays: n = -1; values = 1;", 0, {}, "Invalid count value: 'n'"},
        {"arrays: n = 1.9; values = 1;", 1, {1}, "Double value cast"},
        // A count may ask for more elements than it lists, up to 4096 or the text's size,
        // whichever is larger; beyond that it is refused and the array takes its items.
        {"arrays: n = 50; values = 1;", 50, GivenThenDefaults(1, 50), nullptr},
        {"arrays: n = 4096; values = 1;", 4096, GivenThenDefaults(1, 4096), nullptr},
        {"arrays: n = 4097; values = 1;", 1, {1}, "Invalid count value: 'n'"},
        {"arrays: n = 536870911; values = 1;", 1, {1}, "Invalid count value: 'n'"},
        {"arrays: n = 2000000000; values = 1;", 1, {1}, "Invalid count value: 'n'"},
        {"arrays: n = 1.0e300; values = 1, 2;", 2, {1, 2}, "Invalid count value: 'n'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_reports.clear();
        const int model = Parse(c.text);
        auto* a = Entity<Arrays>(model, cfgt::kArrays);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->n, c.n);
        // A null array is read as empty, so no range is built from a null pointer.
        std::vector<std::int32_t> got(a->values, a->values + (a->values ? a->n : 0));
        EXPECT_EQ(got, c.values);
        // Rows without a report leave the reports unchecked here, unlike the conversion test.
        if (c.report) {
            EXPECT_TRUE(Reported(c.report)) << Reports();
        }
    }
}

TEST_F(ConfigTest, UnsizedArraysTakeEveryItem) {
    const int model = Parse(
        "arrays:\n"
        "list = 1, 2, 3;\n"
        "reals = 1.5, , 2;\n"
        "names = \"a\", \"b\\\"c\";\n");
    auto* a = Entity<Arrays>(model, cfgt::kArrays);
    ASSERT_NE(a, nullptr);
    // These arrays have no count field, so their length is worked out from the size of the
    // allocated block.
    ASSERT_EQ(Elements(a->list, 4), 3u);
    EXPECT_EQ(a->list[2], 3);
    ASSERT_EQ(Elements(a->reals, 8), 3u);
    EXPECT_EQ(a->reals[0], 1.5);
    // The empty place between the two commas takes up an element of its own and reads as 0.
    EXPECT_EQ(a->reals[1], 0.0);
    EXPECT_EQ(a->reals[2], 2.0);
    ASSERT_EQ(Elements(a->names, sizeof(char*)), 2u);
    // The backslash only keeps the quote from ending the string; both characters stay in the
    // stored text.
    EXPECT_STREQ(a->names[1], "b\\\"c");
    const int empty = Parse("arrays: list = ;");
    auto* e = Entity<Arrays>(empty, cfgt::kArrays);
    // An empty value still counts as one item and gives one zero element, while reals, which the
    // text never names, stays null.
    ASSERT_EQ(Elements(e->list, 4), 1u);
    EXPECT_EQ(e->list[0], 0);
    EXPECT_EQ(e->reals, nullptr);
}

TEST_F(ConfigTest, StructureArraysFilledByPosition) {
    // Members missing from a row are zero and surplus ones are dropped: {1}, {2, 3, 4} gives (1,
    // 0) and (2, 3). An empty place before the first brace makes a zero row. An empty member
    // inside a row, as in {1, }, brings one more zero row at the end.
    const struct {
        const char* table;
        std::vector<std::pair<int, int>> rows;
    } cases[] = {
        {"{1, 7}, {2, 3}", {{1, 7}, {2, 3}}}, {"{1}, {2, 3, 4}", {{1, 0}, {2, 3}}},
        {", {2, 3}", {{0, 0}, {2, 3}}},       {"{1, }, {2, 3}", {{1, 0}, {2, 3}, {0, 0}}},
        {"{1.9, \"x\"}", {{1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string text = std::string("tables: table = ") + c.table + ";";
        const int model = Parse(text.c_str());
        auto* t = Entity<Tables>(model, cfgt::kTablesKind);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(Elements(t->table, sizeof(Row)), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t->table[i].a, c.rows[i].first);
            EXPECT_EQ(t->table[i].b, c.rows[i].second);
        }
    }
    // The loop does not clear the reports, so one check after it suffices. The report comes from
    // the last row, whose string meets the integer b, and it names the parameter, not the member.
    EXPECT_TRUE(Reported("Invalid Pointer/Integer combination: 'table'"));
}

TEST_F(ConfigTest, SingleStructureAndMembersByTheirNames) {
    const int model = Parse("tables: pair = {2, \"s\"};");
    auto* t = Entity<Tables>(model, cfgt::kTablesKind);
    EXPECT_EQ(t->pair.x, 2.0);
    EXPECT_STREQ(t->pair.s, "s");
    EXPECT_EQ(t->table, nullptr);
}

TEST_F(ConfigTest, ReportedFailuresWhileBuilding) {
    // A failure that stops the walk fails the parse.
    const struct {
        const char* text;
        const DDF* dict;
        const char* report;
        // Unknown sections, unknown names and absent data are reported and skipped with a result
        // of 0. Only the two array shapes that cannot be filled stop the walk and give an error
        // code.
        KXX_CODE rc;
    } cases[] = {
        {"general: max_error = 1;\nnowhere:\nx = 1;\n", &cfgt::kDict,
         "Line #2: Invalid section name: 'nowhere'", 0},
        {"general:\nbogus = 1;\n", &cfgt::kDict, "Line #2:  Undefined symbol: 'bogus'", 0},
        {"grid: grid = 1, 2;", &cfgt::kDict, "Multiple dimensioned array: 'grid'",
         CFG_TRAVERSE_MODEL_ERROR},
        {"nested: rows = {1};", &cfgt::kDict,
         "Found array 'rows.v' within structure 'rows' on line #1.", CFG_TRAVERSE_MODEL_ERROR},
        {"", &cfgt::kDict, "No section headers were found.", 0},
        {"other:\n", &cfgt::kSingle, "No parameter data was found for the 'general' entity.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_reports.clear();
        // Starts at -1 so that an expected 0 must have come from the parser.
        KXX_CODE rc = -1;
        const int model = Parse(c.text, nullptr, c.dict, &rc);
        EXPECT_EQ(rc, c.rc);
        // The model number is handed out even when the parse fails.
        EXPECT_NE(model, 0);
        EXPECT_TRUE(Reported(c.report)) << Reports();
    }
}

TEST_F(ConfigTest, StoppedWalkFailsTheParseAndLeavesNoEntity) {
    // The general section is filled before the grid stops the walk; neither stays.
    KXX_CODE rc = 0;
    const int model =
        Parse("general: max_error = 3;\ngrid: grid = 1, 2;", nullptr, &cfgt::kDict, &rc);
    EXPECT_EQ(rc, CFG_TRAVERSE_MODEL_ERROR);
    EXPECT_TRUE(Reported("Error traversing configuration model #")) << Reports();
    // Has to stay the last step, because the helper calls cfg_Terminate, after which the model is
    // no longer in use.
    ExpectEmptyRegisteredModel(model, cfgt::kTF[cfgt::kGeneral]);
}

TEST_F(ConfigTest, DefaultSectionOfASingleKind) {
    const int model = Parse("max_error = 3;", nullptr, &cfgt::kSingle);
    EXPECT_EQ(Entity<General>(model, cfgt::kGeneral)->max_error, 3);
    // With a single kind even an empty text makes the entity, filled with defaults; the larger
    // dictionary reports missing section headers for the same text.
    const int empty = Parse("", nullptr, &cfgt::kSingle);
    EXPECT_EQ(Entity<General>(empty, cfgt::kGeneral)->max_error, 7);
}

TEST_F(ConfigTest, SecondTextOverridesTheFirst) {
    // The second text overrides parameter by parameter: max_error changes from 1 to 2, direction
    // keeps the value of the first text, and the arrays section exists only in the second.
    const int model = Parse("general:\nmax_error = 1;\ndirection = \"import\";\n",
                            "general:max_error=2;arrays:n=1;");
    EXPECT_EQ(Entity<General>(model, cfgt::kGeneral)->max_error, 2);
    EXPECT_STREQ(Entity<General>(model, cfgt::kGeneral)->direction, "import");
    EXPECT_EQ(Entity<Arrays>(model, cfgt::kArrays)->n, 1);
    // Repeating a parameter inside one file is warned about, but overriding it from the second
    // text is intended use and stays quiet.
    EXPECT_FALSE(Reported("redeclared"));
    // Its errors name the command line.
    Parse("general: max_error = 1;", "general:max_error=x;");
    EXPECT_TRUE(Reported("Syntax Error: Line #1 <cmd-line>\n`general:max_error=x;`"));
}

TEST_F(ConfigTest, FailedParseLeavesAnEmptyRegisteredModel) {
    KXX_CODE rc = 0;
    // The comment is never closed, so the failure comes from reading the text and not, as in the
    // stopped walk, from filling entities.
    const int model = Parse("/* open", nullptr, &cfgt::kDict, &rc);
    EXPECT_EQ(rc, CFG_PARSE_ERROR);
    EXPECT_TRUE(Reported("Error parsing the configuration file."));
    ASSERT_NE(model, 0);
    EXPECT_TRUE(cfg__ModelInUse(model));
    EXPECT_EQ(mda__Model[model].entity_count, 0);
    EXPECT_EQ(cfg_Terminate(), 0);
    EXPECT_FALSE(cfg__ModelInUse(model));
}

TEST_F(ConfigTest, FetchingFromBadModels) {
    // A value other than 0, so that the check after the first call proves the pointer is reset for
    // a bad model number too.
    MDA_PTR ptr = 5;
    EXPECT_EQ(cfg_GetConfigEntity(0, cfgt::kTF[0], &ptr), CFG_INVALID_MODEL);
    EXPECT_EQ(ptr, 0u);
    EXPECT_EQ(cfg_GetConfigEntity(65, cfgt::kTF[0], &ptr), CFG_INVALID_MODEL);
    // A model the parser did not make has no entity table.
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    info.ddf = &cfgt::kDict;
    int other = 0;
    // The model is made directly through the store and has a valid dictionary, so the look-up can
    // fail only on the data the parser attaches to its own models. That case has its own code,
    // apart from the one for a bad number.
    ASSERT_EQ(mda_AllocateModel(MDA_MEMORY_ONLY, &info, &other), 0);
    EXPECT_EQ(cfg_GetConfigEntity(other, cfgt::kTF[0], &ptr), CFG__MOD_UDATA_ERROR);
    std::int32_t model = 0;
    EXPECT_EQ(cfg_ParseFile(CFG_TEXT, nullptr, "", nullptr, &model), CFG_INVALID_DDF);
}

TEST_F(ConfigTest, ReadsFiles) {
    const std::string path = WriteFile("run.cfg",
                                       "general:\r\n"
                                       "# comment\r\n"
                                       "max_error = 1 2;\r\n"
                                       "curve_tol = 0.5;\r\n");
    std::int32_t model = 0;
    EXPECT_EQ(cfg_ParseFile(0, &cfgt::kDict, path.c_str(), nullptr, &model), 0);
    EXPECT_EQ(Entity<General>(model, cfgt::kGeneral)->curve_tol, 0.5);
    // The quoted line ends at the semicolon, without the carriage return. The caret stands under
    // the 2, at column 14 of the statement plus one for the opening quote mark.
    EXPECT_TRUE(Reported("Syntax Error: Line #3 <file>\n`max_error = 1 2;`\n               ^\n"))
        << Reports();
    // Bigger than one read.
    std::string big = "general:\n";
    while (big.size() < 70000) big += "# filler line of the configuration file\n";
    // The only statement sits behind more than 70000 characters of comments, so 42 instead of the
    // default 7 proves that reading went on to the end.
    big += "max_error = 42;\n";
    EXPECT_EQ(cfg_ParseFile(0, &cfgt::kDict, WriteFile("big.cfg", big).c_str(), nullptr, &model),
              0);
    EXPECT_EQ(Entity<General>(model, cfgt::kGeneral)->max_error, 42);
    // A file that does not exist and an empty name are told apart by their codes.
    EXPECT_EQ(cfg_ParseFile(0, &cfgt::kDict, (tmp_ + "/none.cfg").c_str(), nullptr, &model),
              CFG_OPEN_ERROR);
    EXPECT_EQ(cfg_ParseFile(0, &cfgt::kDict, "", nullptr, &model), CFG_INVALID_NAME);
}

}  // namespace
