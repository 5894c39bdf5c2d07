// The mapping parameter registry and the dumps of parameters and mapping tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kxelib/kxx/kxx.h"
#include "kxelib/map/map.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Codes of the MAP catalogue serve as parameter names and enumeration values.
constexpr KXX_CODE kSyntax = MAP_SYNTAX_ERR;  // "MAP_SYNTAX_ERR"
constexpr KXX_CODE kTree = MAP_TREE_ERR;      // "MAP_TREE_ERR"
constexpr KXX_CODE kList = MAP_LIST_ERR;      // "MAP_LIST_ERR"
constexpr KXX_CODE kNoForms = MAP_NO_FORMS;   // "MAP_NO_FORMS"
constexpr KXX_CODE kOpenErr = MAP_OPEN_ERR;   // "MAP_OPEN_ERR"

class MapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        ASSERT_EQ(map_Initialize(), 0);
        Reopen();
    }
    void TearDown() override {
        map_Terminate();
        kxx_Terminate();
        mpm__Option = 0;
        std::fclose(trace_);
        std::free(buffer_);
    }
    // The trace stream writes into memory.
    void Reopen() {
        trace_ = open_memstream(&buffer_, &size_);
        ASSERT_NE(trace_, nullptr);
        map__TraceFile = trace_;
    }
    // What the dumps have written since the last call.
    std::string Trace() {
        std::fclose(trace_);
        const std::string text(buffer_, size_);
        std::free(buffer_);
        buffer_ = nullptr;
        Reopen();
        return text;
    }
    static std::string Addr(const void* p) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", p);
        return text;
    }

    std::FILE* trace_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

TEST_F(MapTest, DumpListsParametersInCodeOrderInBothForms) {
    std::int32_t method = kNoForms;
    double tol = 0.25;
    std::int32_t points = -12;
    std::int32_t flag = 1;
    // Defined out of code order.
    ASSERT_EQ(map__DefineParameter(0, kList, MAP_ENUM, &method), 0);
    ASSERT_EQ(map__DefineParameter(0, kSyntax, MAP_REAL, &tol), 0);
    ASSERT_EQ(map__DefineParameter(0, kOpenErr, MAP_BOOLEAN, &flag), 0);
    ASSERT_EQ(map__DefineParameter(0, kTree, MAP_INTEGER, &points), 0);

    EXPECT_EQ(map_DbgDumpParameters(0), 0);
    EXPECT_EQ(Trace(),
              "\n**** Defined parameters:\n\n"
              "MAP_SYNTAX_ERR = 0.25   (default_addr = " +
                  Addr(&tol) +
                  ")\n"
                  "MAP_TREE_ERR = -12   (default_addr = " +
                  Addr(&points) +
                  ")\n"
                  "MAP_LIST_ERR = MAP_NO_FORMS   (default_addr = " +
                  Addr(&method) +
                  ")\n"
                  "MAP_OPEN_ERR = true   (default_addr = " +
                  Addr(&flag) + ")\n");
    // The registry reads the definers' variables as they are now.
    flag = 0;
    tol = 1e-9;
    const std::string file_form =
        "\n/* Defined parameters */\n\n"
        "MAP_SYNTAX_ERR = 1e-09;\n"
        "MAP_TREE_ERR = -12;\n"
        "MAP_LIST_ERR = MAP_NO_FORMS;\n"
        "MAP_OPEN_ERR = false;\n";
    for (int options : {2, 4, 16}) {
        EXPECT_EQ(map_DbgDumpParameters(options), 0);
        EXPECT_EQ(Trace(), file_form) << options;
    }
}

TEST_F(MapTest, SecondDefinitionIsRefusedAndTheFirstStays) {
    std::int32_t first = 5;
    std::int32_t second = 6;
    ASSERT_EQ(map__DefineParameter(0, kTree, MAP_INTEGER, &first), 0);
    mpm_ClearStack(0);
    EXPECT_EQ(map__DefineParameter(0, kTree, MAP_INTEGER, &second), MAP_PARAM_ALREADY_DEFINED);
    EXPECT_EQ(mpm__LastError, MAP_PARAM_ALREADY_DEFINED);
    ASSERT_NE(mpm__ErrorStack->first, nullptr);
    const auto* posted = static_cast<MPM_ERROR_RECORD*>(olm_Object(mpm__ErrorStack->first));
    EXPECT_NE(
        std::string(posted->text).find("Mapping parameter \"MAP_TREE_ERR\" is already defined."),
        std::string::npos)
        << posted->text;
    map_DbgDumpParameters(16);
    EXPECT_EQ(Trace(), "\n/* Defined parameters */\n\nMAP_TREE_ERR = 5;\n");
}

TEST_F(MapTest, UnknownKindStopsTheDumpWithInternalError) {
    std::int32_t a = 1;
    std::int32_t b = 2;
    map__DefineParameter(0, kSyntax, MAP_INTEGER, &a);
    map__DefineParameter(0, kTree, 7, &b);
    EXPECT_EQ(map_DbgDumpParameters(16), MAP_INTERNAL_ERR);
    EXPECT_EQ(Trace(), "\n/* Defined parameters */\n\nMAP_SYNTAX_ERR = 1;\nMAP_TREE_ERR = ");
}

TEST_F(MapTest, NothingToDumpPrintsNothing) {
    EXPECT_EQ(map_DbgDumpTable(0, nullptr), 0);
    EXPECT_EQ(map_DbgDumpMapping(0, nullptr, "x"), 0);
    map_Terminate();
    EXPECT_EQ(map_DbgDumpParameters(0), 0);
    EXPECT_EQ(Trace(), "");
    ASSERT_EQ(map_Initialize(), 0);
}

TEST_F(MapTest, TracingLevelMinusOneKeepsTheLevel) {
    EXPECT_EQ(map_DbgSetTracing(3), 0);
    EXPECT_EQ(map_DbgSetTracing(-1), 0);
    EXPECT_EQ(map__TraceLevel, 3);
    map_DbgSetTracing(0);
    EXPECT_EQ(map__TraceLevel, 0);
}

// A small mapping table: two function mappings, a list and a hidden one; the enabled operations
// of two kinds.
class MapTableTest : public MapTest {
  protected:
    static int CompName(const void* key, const void* object) {
        return std::strcmp(static_cast<const MAP_MAPPING*>(key)->name,
                           static_cast<const MAP_MAPPING*>(object)->name);
    }
    static int CompDtf(const void* key, const void* object) {
        return static_cast<const MAP_ENABLED*>(key)->dtf.tf -
               static_cast<const MAP_ENABLED*>(object)->dtf.tf;
    }
    static void Fn() {}

    void SetUp() override {
        MapTest::SetUp();
        table_.defined = otm_CreateTree(0, sizeof(MAP_MAPPING), CompName, nullptr);
        table_.enabled = otm_CreateTree(0, sizeof(MAP_ENABLED), CompDtf, nullptr);
        Define("arc_to_nurb", 2, MAP_CHAINABLE | MAP_GENERAL);
        Define("fix_improved", 2, MAP_TRANSIENT);
        Define("all_curves", 2, MAP_CONDITIONAL, {"arc_to_nurb", "fix_improved"});
        Define("secret", 2, MAP_HIDDEN);
    }
    void TearDown() override {
        for (OLM_LIST* list : lists_) olm_DeleteList(0, list);
        otm_DeleteTree(0, table_.defined);
        otm_DeleteTree(0, table_.enabled);
        MapTest::TearDown();
    }
    const MAP_MAPPING* Define(const char* name, std::int32_t tf, std::uint32_t flags,
                              std::vector<const char*> components = {}) {
        components_.push_back(std::move(components));
        MAP_MAPPING m{};
        m.name = name;
        m.ncomponents = static_cast<std::int32_t>(components_.back().size());
        m.components = components_.back().data();
        m.dtf = FMT_DTF_RECORD{"gdx", tf};
        m.function = m.ncomponents > 0 ? nullptr : &Fn;
        m.flags = flags;
        return static_cast<const MAP_MAPPING*>(otm_AddObject(0, table_.defined, &m));
    }
    const MAP_MAPPING* Find(const char* name) {
        MAP_MAPPING key{};
        key.name = name;
        return static_cast<const MAP_MAPPING*>(otm_GetObject(0, table_.defined, &key));
    }
    void Enable(std::int32_t tf, const std::vector<MAP_OPERATION>& ops) {
        OLM_LIST* list = olm_CreateList(0, sizeof(MAP_OPERATION), 4, nullptr);
        lists_.push_back(list);
        for (const MAP_OPERATION& op : ops) olm_AddObject(0, list, OLM_LAST, &op);
        const MAP_ENABLED entry{FMT_DTF_RECORD{"gdx", tf}, list};
        otm_AddObject(0, table_.enabled, &entry);
    }
    // A DTF record as the formatter prints it.
    static std::string Dtf(std::int32_t tf) {
        const FMT_DTF_RECORD record{"gdx", tf};
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* f = open_memstream(&text, &size);
        mpm_Fprintf(f, "%<DTF>", &record);
        std::fclose(f);
        const std::string out(text, size);
        std::free(text);
        return out;
    }

    MAP_TABLE table_{};
    std::vector<std::vector<const char*>> components_;
    std::vector<OLM_LIST*> lists_;
};

TEST_F(MapTableTest, MappingDumpShowsFlagsAndFunctionOrComponents) {
    EXPECT_EQ(map_DbgDumpMapping(0, &table_, "arc_to_nurb"), 0);
    EXPECT_EQ(Trace(), "\n\"arc_to_nurb\"\n  DTF: " + Dtf(2) +
                           "\n  Flags:  CHAINABLE  GENERAL  \n  Function: 0x" +
                           Addr(reinterpret_cast<void*>(&Fn)) + "\n");
    EXPECT_EQ(map_DbgDumpMapping(0, &table_, "all_curves"), 0);
    EXPECT_EQ(Trace(), "\n\"all_curves\"\n  DTF: " + Dtf(2) +
                           "\n  Flags:  CONDITIONAL  \n  Mapping Lists/Conditionals:\n"
                           "       \"arc_to_nurb\"\n       \"fix_improved\"\n");
    EXPECT_EQ(map_DbgDumpMapping(0, &table_, "nothing"), 0);
    EXPECT_EQ(Trace(), "Could not locate mapping nothing");
}

TEST_F(MapTableTest, TableDumpListsOperationsAndWritesTheMappingFile) {
    const MAP_PARAM_VALUE params[] = {
        {kTree, MAP_INTEGER, {.integer = 4}},
        {kSyntax, MAP_REAL, {.real = 0.5}},
        {kList, MAP_ENUM, {.integer = kNoForms}},
        {kOpenErr, MAP_BOOLEAN, {.integer = 1}},
    };
    Enable(2, {
                  {0, Find("all_curves"), 0, MAP_CONDITIONAL_HEAD, 0, nullptr},
                  {MAP_COMMIT, Find("arc_to_nurb"), 3, 2, 0, nullptr},
                  {0, Find("fix_improved"), 0, 3, 0, nullptr},
                  {0, Find("arc_to_nurb"), 0, MAP_FINAL_OPERATION, 4, params},
              });
    Enable(5, {{0, Find("arc_to_nurb"), 7, MAP_FINAL_OPERATION, 0, nullptr}});

    EXPECT_EQ(map_DbgDumpTable(4, &table_), 0);
    EXPECT_EQ(Trace(),
              "\n**** Enabled mappings:\n"
              "\nDTF: " +
                  Dtf(2) +
                  "\n"
                  "  \"all_curves\" <CONDITIONAL HEADER>\n"
                  "      Next operation: -1\n"
                  "      Target model:  Use default\n"
                  "      Options:  \n"
                  "  \"arc_to_nurb\"\n"
                  "      Next operation: 2\n"
                  "      Target model:  3\n"
                  "      Options:  COMMIT  \n"
                  "  \"fix_improved\"\n"
                  "      Next operation: 3\n"
                  "      Target model:  Use default\n"
                  "      Options:  \n"
                  "  \"arc_to_nurb\" <FINAL MAPPING OPERATION>\n"
                  "      Next operation: 0\n"
                  "      Target model:  Use default\n"
                  "      Options:  \n"
                  "      Parameters:\n"
                  "          MAP_TREE_ERR = 4\n"
                  "          MAP_SYNTAX_ERR = 0.500000\n"
                  "          MAP_LIST_ERR = MAP_NO_FORMS\n"
                  "          MAP_OPEN_ERR = true\n"
                  "\nDTF: " +
                  Dtf(5) +
                  "\n"
                  "  \"arc_to_nurb\" <FINAL MAPPING OPERATION>\n"
                  "      Next operation: 0\n"
                  "      Target model:  7\n"
                  "      Options:  \n");

    // The first kind's statement closes at the mapping named "improved"; the second kind's at
    // its target model.
    EXPECT_EQ(map_DbgDumpTable(8, &table_), 0);
    EXPECT_EQ(Trace(),
              "\n/* Ascii Mapping File*/\n"
              " \"all_curves\"=\"arc_to_nurb\",COMMIT,\"fix_improved\";\n"
              " \"arc_to_nurb\", MAP_PARAM, MAP_TREE_ERR, 4, MAP_PARAM, MAP_SYNTAX_ERR, "
              "0.500000, MAP_PARAM, MAP_LIST_ERR, MAP_NO_FORMS, MAP_PARAM, MAP_OPEN_ERR, "
              "TRUE;\n"
              " \"arc_to_nurb\", MODEL, 'model7';\n");
}

TEST_F(MapTableTest, TableDumpSectionsByOption) {
    Enable(2, {{0, Find("arc_to_nurb"), 0, MAP_FINAL_OPERATION, 0, nullptr}});
    EXPECT_EQ(map_DbgDumpTable(2, &table_), 0);
    const std::string defined = Trace();
    EXPECT_EQ(defined.rfind("\n**** Defined mappings:\n", 0), 0u);
    EXPECT_EQ(defined.find("secret"), std::string::npos);
    EXPECT_EQ(defined.find("Enabled"), std::string::npos);
    EXPECT_EQ(defined.find("Ascii"), std::string::npos);
    EXPECT_NE(defined.find("\"all_curves\"\n"), std::string::npos);
    // Hidden mappings with option 1.
    map_DbgDumpTable(2 | 1, &table_);
    EXPECT_NE(Trace().find("\n\"secret\"\n"), std::string::npos);
    // All three sections with no option.
    map_DbgDumpTable(0, &table_);
    const std::string all = Trace();
    const auto d = all.find("**** Defined mappings:");
    const auto e = all.find("**** Enabled mappings:");
    const auto f = all.find("/* Ascii Mapping File*/");
    EXPECT_TRUE(d != std::string::npos && d < e && e < f && f != std::string::npos) << all;
}

TEST_F(MapTableTest, EmptyEnabledTreeGivesAnEmptyStatement) {
    EXPECT_EQ(map_DbgDumpTable(8, &table_), 0);
    EXPECT_EQ(Trace(), "\n/* Ascii Mapping File*/\n;\n");
}

TEST_F(MapTableTest, UnknownParameterKindIsAnInternalError) {
    const MAP_PARAM_VALUE bad[] = {{kTree, 9, {.integer = 0}}};
    Enable(2, {{0, Find("arc_to_nurb"), 0, MAP_FINAL_OPERATION, 1, bad}});
    EXPECT_EQ(map_DbgDumpTable(4, &table_), MAP_INTERNAL_ERR);
    EXPECT_EQ(map_DbgDumpTable(8, &table_), MAP_INTERNAL_ERR);
    // Nothing is left half-cycled: the next dump starts from the first entry again.
    Trace();
    EXPECT_EQ(map_DbgDumpTable(2, &table_), 0);
    EXPECT_NE(Trace().find("\"all_curves\""), std::string::npos);
}

}  // namespace
