// Section checks of the translator's configuration: parsed text, option words, defaults,
// replacements of invalid values with their warnings, required parameters and name expansion.
#include <cstdlib>
#include <cstring>
#include <string>

#include "axtx/axtx.h"
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

// The general check accepts this text with result 0 and no warning. It ends inside the section, so
// a test can append further parameters, as GeneralDefaultsAndReplacements does.
constexpr const char* kGeneral =
    "velka_general_parameters:\n"
    "    direction = \"export\";\n"
    "    color_table = \"c.tab\"; line_type_table = \"lt.tab\";\n"
    "    character_font_table = \"f.tab\"; layer_table = \"l.tab\"; pattern_table = \"p.tab\";\n";

// The helpers here parse a text with option words, give typed access to a section's record and
// search the reports without regard to line wrapping. Of the translator's globals this class
// itself resets only axtx_Deallocate, so a test that sets another one puts it back before it ends.
class SectionsTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        kxx__Register(axtx);
        // InitializeSectionNeedsLibraryAndScratchModelName leaves this flag at 1, which would make
        // velka_model a required parameter in whatever test ran next.
        axtx_Deallocate = 0;
    }
    // The cast is unchecked, so T must be the record type that belongs to `tf`. The result points
    // at the record's own memory, which the caller must not free; it is null when the look-up
    // fails.
    template <typename T>
    T* Section(int model, MDA_TF tf) {
        MDA_PTR ptr = 0;
        if (cfg_GetConfigEntity(model, tf, &ptr) != 0) return nullptr;
        return static_cast<T*>(cfg__EntityMemory(ptr));
    }
    // Parses `text` with the option words `argv` rewritten by the command-line routine.
    int ParseWith(const std::string& text, std::vector<const char*> argv) {
        // The command-line routine expects a program name in front of the options. The vector is
        // passed by value, so the caller's words stay as they were.
        argv.insert(argv.begin(), "vlkdxf");
        char* config = nullptr;
        char* others = nullptr;
        // Both texts come back as allocations that this helper frees. The check is an EXPECT
        // because an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(cfg_ProcessCommandLine(0, static_cast<std::int32_t>(argv.size()), argv.data(),
                                         &vlkcfg_ddf, &config, &others),
                  0);
        // The rewritten option words go in as the second text of the parse, where tests without
        // options pass null.
        const int model = Parse(text.c_str(), config, &vlkcfg_ddf);
        std::free(config);
        std::free(others);
        return model;
    }
    // Whether the reports hold `piece`; reports are wrapped at the line width, so line breaks and
    // runs of blanks compare as one blank.
    static std::string Squeeze(const std::string& text) {
        // For example, "a \n b" becomes "a b": the line break turns into a blank and each blank
        // after the first is dropped. A single leading or trailing blank is kept.
        std::string out;
        for (char c : text) {
            if (c == '\n') c = ' ';
            // The empty test has to come first, since back() on an empty string is undefined.
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out += c;
        }
        return out;
    }
    bool Reported(const std::string& piece) const {
        // The reports are joined with nothing between them, so a piece may be found in any report
        // of the test so far. Cases that share a test clear g_reports first, or a message from an
        // earlier case would satisfy a later one.
        std::string all;
        for (const auto& r : g_reports) all += r;
        return Squeeze(all).find(Squeeze(piece)) != std::string::npos;
    }
};

TEST_F(SectionsTest, OptionWordsFillTheirSections) {
    // kGeneral holds the general section only, so the initialize, export and import records looked
    // up below exist because of the option words.
    const int model = ParseWith(kGeneral, {"-dl", "LIB", "-vm", "PLAN", "-ef", "out.dxf", "-me",
                                           "5", "-av", "14", "-sos", "2.5", "-tol", "0.25"});
    ASSERT_NE(model, 0);
    auto* init = Section<VLKCFG_INITIALIZE>(model, AXTX_TF_INITIALIZE);
    auto* general = Section<VLKCFG_GENERAL>(model, AXTX_TF_GENERAL);
    auto* out = Section<VLKCFG_EXPORT>(model, AXTX_TF_EXPORT);
    auto* in = Section<VLKCFG_IMPORT>(model, AXTX_TF_IMPORT);
    ASSERT_TRUE(init && general && out && in);
    EXPECT_STREQ(init->dlname, "LIB");
    EXPECT_STREQ(init->velka_model, "PLAN");
    EXPECT_STREQ(general->exchange_file, "out.dxf");
    // The direction comes from the text and exchange_file from an option, so the words are merged
    // into a section the text already has instead of replacing it.
    EXPECT_STREQ(general->direction, "export");
    EXPECT_EQ(general->max_error, 5);
    EXPECT_EQ(out->autocad_version, 14);
    // 2.5 and 0.25 have exact binary forms, which is why a plain comparison of doubles is enough
    // here.
    EXPECT_EQ(out->symbol_scale, 2.5);
    EXPECT_EQ(in->curve_tol, 0.25);
}

TEST_F(SectionsTest, GeneralDefaultsAndReplacements) {
    // An absent value and an invalid one can end differently: mode becomes "graphic" when absent
    // but "concept" for "sketch", and overwrite becomes "yes" when absent but "no" for "maybe".
    // Upper-case words are accepted and stored in lower case.
    struct Case {
        const char* extra;
        const char* type;
        const char* mode;
        const char* overwrite;
        const char* warned;  // parameter named by the warning, or none
    } cases[] = {
        {"", "dxf", "graphic", "yes", nullptr},
        {"mode = \"CONCEPT\"; type = \"DWG\";", "dwg", "concept", "yes", nullptr},
        {"mode = \"sketch\";", "dxf", "concept", "yes", "mode"},
        {"overwrite = \"maybe\";", "dxf", "graphic", "no", "overwrite"},
        {"type = \"iges\";", "dxf", "graphic", "yes", "type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        g_reports.clear();
        const int model = Parse((std::string(kGeneral) + c.extra + "\n").c_str(), nullptr,
                                &vlkcfg_ddf);
        auto* g = Section<VLKCFG_GENERAL>(model, AXTX_TF_GENERAL);
        ASSERT_NE(g, nullptr);
        // An invalid value is replaced and warned about, but the result is still 0, so the run
        // goes on.
        EXPECT_EQ(axtx__InitializeGeneralParams(g), 0);
        EXPECT_STREQ(g->type, c.type);
        EXPECT_STREQ(g->mode, c.mode);
        EXPECT_STREQ(g->overwrite, c.overwrite);
        if (c.warned) {
            EXPECT_TRUE(Reported(std::string("The value of configuration parameter ") + c.warned +
                                 " is invalid."));
        } else {
            EXPECT_TRUE(g_reports.empty());
        }
    }
}

TEST_F(SectionsTest, MissingRequiredParametersAreNamed) {
    // Several parameters are missing in each case, and `missing` is one that must be named. The
    // first case lacks tables as well, yet expects the direction. The test does not rule out that
    // others are reported too.
    struct Case {
        const char* text;
        const char* missing;
    } cases[] = {
        {"velka_general_parameters:\n color_table = \"c\";\n", "direction"},
        {"velka_general_parameters:\n direction = \"import\"; color_table = \"c\";\n"
         " line_type_table = \"l\";\n",
         "character_font_table"},
        {"velka_general_parameters:\n direction = \"import\";\n", "color_table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        g_reports.clear();
        const int model = Parse(c.text, nullptr, &vlkcfg_ddf);
        auto* g = Section<VLKCFG_GENERAL>(model, AXTX_TF_GENERAL);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(axtx__InitializeGeneralParams(g), AXTX_MISSING_PARAMETER);
        EXPECT_TRUE(Reported(std::string("The parameter, ") + c.missing +
                             ", is missing. It must be defined to continue translation."));
    }
}

TEST_F(SectionsTest, InitializeSectionNeedsLibraryAndScratchModelName) {
    int model = Parse("velka_initialize_parameters:\n velka_model = \"PLAN\";\n", nullptr,
                      &vlkcfg_ddf);
    auto* init = Section<VLKCFG_INITIALIZE>(model, AXTX_TF_INITIALIZE);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(axtx__InitializeInitParams(init), AXTX_MISSING_PARAMETER);
    EXPECT_TRUE(Reported("The parameter, dlname, is missing."));

    model = Parse("velka_initialize_parameters:\n dlname = \"LIB\";\n", nullptr, &vlkcfg_ddf);
    init = Section<VLKCFG_INITIALIZE>(model, AXTX_TF_INITIALIZE);
    EXPECT_EQ(axtx__InitializeInitParams(init), 0);  // the caller's model: no name needed
    // The record is the one that just passed; only the flag changes, and with it the missing
    // velka_model turns into an error.
    axtx_Deallocate = 1;
    g_reports.clear();
    EXPECT_EQ(axtx__InitializeInitParams(init), AXTX_MISSING_PARAMETER);
    EXPECT_TRUE(Reported("The parameter, velka_model, is missing."));
}

TEST_F(SectionsTest, ExportDefaultsReleasesAndReplacements) {
    // Versions 13, 14, 15 and 2000 are kept, while 11 and 16 fall back to 12, the value used when
    // none is given. For process_no_pick the fallback differs from the default: "no" when absent,
    // "yes" for "perhaps".
    struct Case {
        const char* text;
        int version;
        const char* no_pick;
        const char* draft;
        const char* unused_detail;
    } cases[] = {
        {"", 12, "no", "paper", "yes"},
        {"autocad_version = 11;", 12, "no", "paper", "yes"},
        {"autocad_version = 16;", 12, "no", "paper", "yes"},
        {"autocad_version = 13;", 13, "no", "paper", "yes"},
        {"autocad_version = 14;", 14, "no", "paper", "yes"},
        {"autocad_version = 15;", 15, "no", "paper", "yes"},
        {"autocad_version = 2000;", 2000, "no", "paper", "yes"},
        {"process_no_pick = \"perhaps\"; draft = \"MODEL\";", 12, "yes", "model", "yes"},
        {"draft = \"sheet\"; process_unused_detail = \"NO\";", 12, "no", "paper", "no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs a start file, because without one the check returns
        // AXTX_MISSING_PARAMETER before the defaults can be compared.
        const std::string text = std::string("velka_export_parameters:\n dxf_start_model = ") +
                                 "\"start.dxf\";\n " + c.text + "\n";
        const int model = Parse(text.c_str(), nullptr, &vlkcfg_ddf);
        // The routine takes the entity handle besides the record, so the look-up is written out
        // here instead of using Section, which keeps the handle to itself.
        MDA_PTR ptr = 0;
        ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_EXPORT, &ptr), 0);
        auto* e = static_cast<VLKCFG_EXPORT*>(cfg__EntityMemory(ptr));
        ASSERT_EQ(axtx__InitializeExportParams(ptr, e), 0);
        EXPECT_EQ(e->autocad_version, c.version);
        EXPECT_STREQ(e->process_no_pick, c.no_pick);
        EXPECT_STREQ(e->process_no_show, "yes");
        EXPECT_STREQ(e->draft, c.draft);
        EXPECT_STREQ(e->view_2d, "explode");
        EXPECT_STREQ(e->process_unused_detail, c.unused_detail);
        EXPECT_STREQ(e->process_unused_symbol, "no");
    }
}

TEST_F(SectionsTest, ExportWithoutStartFileIsRefused) {
    const int model = Parse("velka_export_parameters:\n draft = \"paper\";\n", nullptr,
                            &vlkcfg_ddf);
    MDA_PTR ptr = 0;
    ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_EXPORT, &ptr), 0);
    EXPECT_EQ(axtx__InitializeExportParams(ptr, static_cast<VLKCFG_EXPORT*>(
                                                    cfg__EntityMemory(ptr))),
              AXTX_MISSING_PARAMETER);
    EXPECT_TRUE(Reported("The parameter, dxf_start_model, is missing."));
}

TEST_F(SectionsTest, NamesExpandEnvironmentVariables) {
    ::setenv("AXTX_T_ROOT", "/data", 1);
    ::setenv("AXTX_T_SUB", "maps", 1);
    // A variable name ends at "/", "$" or ".", and the text around it is copied unchanged. So
    // "$AXTX_T_ROOT$AXTX_T_SUB" gives "/data" followed by "maps", with no separator added.
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"", ""},
        {"plain/name.tab", "plain/name.tab"},
        {"$AXTX_T_ROOT/$AXTX_T_SUB/c.tab", "/data/maps/c.tab"},
        {"$AXTX_T_ROOT$AXTX_T_SUB", "/datamaps"},
        {"x$AXTX_T_SUB", "xmaps"},
        {"$AXTX_T_SUB.tab", "maps.tab"},
    };
    for (const auto& c : cases) {
        char* out = nullptr;
        ASSERT_EQ(axtx_ExpandName(0, c.text, &out), 0) << c.text;
        EXPECT_STREQ(out, c.expanded);
        // The expanded name is allocated for the caller, even when nothing in it was replaced.
        std::free(out);
    }
    char* out = nullptr;
    ::unsetenv("AXTX_T_NONE");
    EXPECT_EQ(axtx_ExpandName(0, "/a/$AXTX_T_NONE/b", &out), AXTX_INVALID_ENVIRONMENT_VARIABLE);
    // A failed expansion leaves the pointer null, so there is nothing to free.
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Reported("The environment variable, AXTX_T_NONE,\nis invalid."));
    ::unsetenv("AXTX_T_ROOT");
    ::unsetenv("AXTX_T_SUB");
}

TEST_F(SectionsTest, DirectionCheckReadsTheGeneralRecord) {
    const int model = Parse(kGeneral, nullptr, &vlkcfg_ddf);
    axtx_CfgGeneral = Section<VLKCFG_GENERAL>(model, AXTX_TF_GENERAL);
    EXPECT_EQ(axtx__CheckDirection("export"), 1);
    EXPECT_EQ(axtx__CheckDirection("import"), 0);
    // Without a general record neither direction matches. Clearing the pointer also keeps later
    // tests from reading this test's record.
    axtx_CfgGeneral = nullptr;
    EXPECT_EQ(axtx__CheckDirection("export"), 0);
}

}  // namespace

namespace {

TEST_F(SectionsTest, ImportDefaultsAndCurveTolerance) {
    // Without curve_tol the tolerance follows the unit, for example 1.0 for cm and 2.54 for in; a
    // given one is kept, as 0.5 with ft. Absent units mean cm, but an unknown unit becomes mm and
    // takes its tolerance of 0.1.
    struct Case {
        const char* text;
        const char* units;
        double curve_tol;
        bool start_model;
    } cases[] = {
        {"", "cm", 1.0, false},
        {"units = \"IN\";", "in", 2.54, false},
        {"units = \"km\";", "mm", 0.1, false},  // not an accepted unit: the first one
        {"units = \"dm\";", "dm", 0.1, false},
        {"units = \"ft\"; curve_tol = 0.5;", "ft", 0.5, false},
        {"velka_start_model = \" \";", "cm", 1.0, false},
        {"velka_start_model = \"\";", "cm", 1.0, false},
        {"velka_start_model = \"START\";", "cm", 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string("velka_import_parameters:\n ") + c.text + "\n";
        const int model = Parse(text.c_str(), nullptr, &vlkcfg_ddf);
        MDA_PTR ptr = 0;
        ASSERT_EQ(cfg_GetConfigEntity(model, AXTX_TF_IMPORT, &ptr), 0);
        auto* r = static_cast<VLKCFG_IMPORT*>(cfg__EntityMemory(ptr));
        ASSERT_EQ(axtx__InitializeImportParams(ptr, r), 0);
        EXPECT_STREQ(r->units, c.units);
        EXPECT_DOUBLE_EQ(r->curve_tol, c.curve_tol);
        // A start model name of one blank counts as none and leaves the pointer null, so a null
        // test is enough to tell whether a start model was named.
        EXPECT_EQ(r->velka_start_model != nullptr, c.start_model);
        EXPECT_STREQ(r->model_space, "space");
        EXPECT_STREQ(r->polyline_mapping, "shape");
        EXPECT_STREQ(r->text_scale_link, "link");
    }
}

}  // namespace

namespace {

TEST_F(SectionsTest, MissingSectionsTakeTheirDefaults) {
    // The default routines take no model argument, so the global has to be set before they are
    // called.
    axtx_CfgModel = Parse(kGeneral, nullptr, &vlkcfg_ddf);
    ASSERT_NE(axtx_CfgModel, 0);
    MDA_PTR ptr = 0;
    ASSERT_EQ(axtx__UseDefaultImportParams(&ptr), 0);
    ASSERT_NE(axtx_CfgInput, nullptr);
    EXPECT_STREQ(axtx_CfgInput->units, "cm");
    EXPECT_DOUBLE_EQ(axtx_CfgInput->curve_tol, 1.0);
    EXPECT_EQ(axtx_CfgInput->velka_start_model, nullptr);
    EXPECT_EQ(axtx__GetFileVersion(), 12);  // no export record

    // The default export section has no start file: the run cannot go on.
    EXPECT_EQ(axtx__UseDefaultExportParams(&ptr), AXTX_MISSING_PARAMETER);
    EXPECT_TRUE(Reported("The parameter, dxf_start_model, is missing."));
    // The refused call has still set axtx_CfgOutput, and the version is written through it here.
    axtx_CfgOutput->autocad_version = 2000;
    EXPECT_EQ(axtx__GetFileVersion(), 2000);
    // A version of 0 counts as not given and reads as 12, the same as having no export record.
    axtx_CfgOutput->autocad_version = 0;
    EXPECT_EQ(axtx__GetFileVersion(), 12);
    // The globals go back to their state without a configuration, null records and model number
    // -1, so that later tests don't see this one's sections.
    axtx_CfgInput = nullptr;
    axtx_CfgOutput = nullptr;
    axtx_CfgModel = -1;
}

}  // namespace
