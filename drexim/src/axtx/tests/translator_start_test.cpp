// Start and end of a translator run: statuses of the trapped classes, and a run that starts and
// releases everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "kxelib/mpm/mpm.h"
#include "vlk_test_paths.h"

namespace {

// Starts and ends whole translator runs from a generated configuration file and command words, and
// checks the status, the global run state and the reported text. The fixture gives each test its
// own scratch directory, a one-line host model in slot 1 and an output hook that collects messages
// here. A test writes a configuration, starts the run with it as the first word, looks at the
// globals and then terminates, also after a start that failed. The collected lines are global
// because the hook captures nothing and so cannot reach the fixture.
std::vector<std::string> g_lines;

class TranslatorStartTest : public ::testing::Test {
  protected:
    // The model goes into slot 1 and is then named as the run's model, with deallocation off,
    // which lets a test check that the caller's model outlives the run.
    void SetUp() override {
        char tmpl[] = "/tmp/axtxrun-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        g_lines.clear();
        mpm__Output = [](const char* text, std::FILE*) {
            g_lines.emplace_back(text);
            return 0;
        };
        host::model::clear_all();
        guerjo();
        std::string why;
        auto m = host::model::build("model 100000 10\ndraft A3\ndline 0 0 10 10\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        axtx_VlkModel = 1;
        axtx_Deallocate = 0;
        // The environment variable takes precedence over the built-in directory for the shipped
        // tables and the start drawing.
        const char* data = std::getenv("VLKDXF_DATA");
        data_ = data ? data : kVlkdxfDir;
    }
    // Undoes the process-wide settings a run leaves behind, so the next test starts from the same
    // state: the output hook, the message option, the host models and the scratch directory with
    // its configuration file.
    void TearDown() override {
        mpm__Output = nullptr;
        mpm__Option = 0;
        host::model::clear_all();
        guerjo();
        std::filesystem::remove_all(dir_);
        ::unsetenv("KXELIB_TMP");
    }
    // A configuration file of an export with the shipped tables and start drawing.
    std::string Config(const std::string& general_extra, const std::string& export_extra = "") {
        const std::string file = dir_ + "/run.cfg";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when its path is returned. The extra texts go in as they are and must bring
        // their own semicolons. A second call overwrites the first configuration.
        std::ofstream(file) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n"
                            << "velka_general_parameters:\n direction = \"export\";\n"
                            << " exchange_file = \"" << dir_ << "/out.dxf\";\n"
                            << " color_table = \"" << data_ << "/color.tab\";\n"
                            << " line_type_table = \"" << data_ << "/line_type.tab\";\n"
                            << " character_font_table = \"" << data_ << "/character_font.tab\";\n"
                            << " layer_table = \"" << data_ << "/layer.tab\";\n"
                            << " pattern_table = \"" << data_ << "/pattern.tab\";\n"
                            << general_extra << "\n"
                            << "velka_export_parameters:\n dxf_start_model = \"" << data_
                            << "/start.dxf\";\n"
                            << export_extra << "\n";
        return file;
    }
    // Puts a program name ahead of the words, as a command line has it. The pointers lead into the
    // by-value copy of the words, which lives until the call returns.
    KXX_CODE Start(std::vector<std::string> words) {
        std::vector<const char*> argv{"vlkdxf"};
        for (const auto& w : words) argv.push_back(w.c_str());
        return axtx_Initialize(static_cast<int>(argv.size()), argv.data());
    }
    static std::string Reports() {
        std::string all;
        for (const auto& l : g_lines) all += l;
        // Reports wrap at the line width: compare with one blank for each line break.
        for (char& c : all) {
            // A phrase broken over two report lines is found again by its plain text, since the
            // break now reads as a blank.
            if (c == '\n') c = ' ';
        }
        return all;
    }
    std::string dir_;
    std::string data_;
};

TEST_F(TranslatorStartTest, ExportStartsAndEndsCleanly) {
    const std::string cfg = Config(" max_error = 7;", " autocad_version = 14;");
    // Forbidding overwriting does no harm here, because the scratch directory holds no out.dxf
    // yet; with that file present the same setting ends in status 3, as a later test shows.
    ASSERT_EQ(Start({cfg, "-ov", "no"}), 0) << Reports();
    EXPECT_STREQ(axtx_CfgGeneral->overwrite, "no");
    EXPECT_EQ(axtx__GetFileVersion(), 14);
    EXPECT_GE(axtx_DXFModel, 0);
    EXPECT_GE(axtx_GDXModel, 0);
    EXPECT_NE(axtx_ColorTable, nullptr);
    EXPECT_NE(axtx_PatternTable, nullptr);
    // The generated configuration names no colour width table, so this pointer stays null while
    // the tables it does name are loaded.
    EXPECT_EQ(axtx_ColorWidthTable, nullptr);
    EXPECT_EQ(axtx_LayerList->object_size, 16u);
    EXPECT_STREQ(static_cast<const char*>(axtx_ViewportList->user), "VIEWPORTS");
    EXPECT_EQ(mpm__MaxError, 7);
    // The host model's tolerances; the model dimension a tenth of its infinity.
    EXPECT_DOUBLE_EQ(axtx_MDLDIM, axtx_TOLIN * 0.1);
    EXPECT_EQ(axtx_Terminate(), 0);
    EXPECT_EQ(axtx_DXFModel, -1);
    EXPECT_EQ(axtx_ColorTable, nullptr);
    EXPECT_NE(host::model::slot(1), nullptr);  // the caller's model is kept
}

// The accessors give the run's records, lists and trees while it runs, and nothing after it.
TEST_F(TranslatorStartTest, RunStateAccessorsFollowTheRun) {
    const std::string cfg = Config("", " autocad_version = 14;");
    ASSERT_EQ(Start({cfg}), 0) << Reports();
    // The pairs keep the pointers as they were during the run; both sides are read before the run
    // is terminated.
    const std::vector<std::pair<const void*, const void*>> read = {
        {axtx__GetCfgInitialize(), axtx_CfgInitialize},
        {axtx__GetCfgGeneral(), axtx_CfgGeneral},
        {axtx__GetCfgOutput(), axtx_CfgOutput},
        {axtx__GetModelEntityList(), axtx_ModelEntityList},
        {axtx__GetModelLeaderList(), axtx_ModelLeaderList},
        {axtx__GetPaperEntityList(), axtx_PaperEntityList},
        {axtx__GetViewportList(), axtx_ViewportList},
        {axtx__GetLayerList(), axtx_LayerList},
        {axtx__GetCharacterFontTable(), axtx_CharacterFontTable},
        {axtx__GetPatternTable(), axtx_PatternTable},
    };
    for (std::size_t k = 0; k < read.size(); ++k) {
        // Needed beside the equality check, because an accessor and a global that were both null
        // would compare equal.
        EXPECT_NE(read[k].first, nullptr) << k;
        EXPECT_EQ(read[k].first, read[k].second) << k;
    }
    // An export has no import section, and no block list until a mapping makes one.
    EXPECT_EQ(axtx__GetCfgInput(), nullptr);
    EXPECT_EQ(axtx__GetBlockList(), nullptr);
    EXPECT_EQ(axtx_Terminate(), 0);
    // The accessors are called again here, after the end of the run, instead of reusing the
    // pointers collected above.
    for (const void* after :
         {static_cast<const void*>(axtx__GetCfgGeneral()), static_cast<const void*>(axtx__GetLayerList()),
          static_cast<const void*>(axtx__GetCharacterFontTable())}) {
        EXPECT_EQ(after, nullptr);
    }
}

// Provokes one failure per case and expects its status and its message: 3 for an existing exchange
// file that may not be overwritten, 4 for a missing pattern table and for an unset environment
// variable in a path. A start that failed must still terminate with 0.
TEST_F(TranslatorStartTest, TrappedClassesGiveTheirStatuses) {
    std::ofstream(dir_ + "/out.dxf") << "0\nEOF\n";
    const struct {
        std::string general;
        std::string exports;
        std::vector<std::string> words;
        KXX_CODE status;
        const char* reported;
    } cases[] = {
        {" overwrite = \"no\";", "", {}, 3, "already exists"},
        {"", "", {"-pat", dir_ + "/none.tab"}, 4,
         "The 'pattern_table' parameter is required"},
        {"", "", {"-dsm", "$AXTX_NO_SUCH_VARIABLE/start.dxf"}, 4,
         "The environment variable, AXTX_NO_SUCH_VARIABLE,"},
    };
    ::unsetenv("AXTX_NO_SUCH_VARIABLE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        // Cleared for each case, so a message left by an earlier one cannot satisfy the search.
        g_lines.clear();
        std::vector<std::string> words{Config(c.general, c.exports)};
        // The options follow the configuration file and win over its values: the file names a
        // pattern table that exists, yet the -pat word makes the start fail.
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(Start(words), c.status);
        EXPECT_EQ(axtx_Terminate(), 0);
        EXPECT_NE(Reports().find(c.reported), std::string::npos) << "[" << Reports() << "]";
    }
    // The file written at the top is 6 bytes long, 2 for the first line and 4 for EOF with its
    // line break, so an unchanged size shows that no failed start wrote to it.
    EXPECT_EQ(std::filesystem::file_size(dir_ + "/out.dxf"), 6u);
}

// Two failures with different statuses: a configuration with nothing but its initialize section
// gives 4, and a velka model that cannot be read gives 3.
TEST_F(TranslatorStartTest, MissingGeneralSectionAndUnreadableScratchModel) {
    const std::string bare = dir_ + "/bare.cfg";
    std::ofstream(bare) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n";
    EXPECT_EQ(Start({bare}), 4);
    EXPECT_NE(Reports().find("The general section of the configuration is missing."),
              std::string::npos);
    EXPECT_EQ(axtx_Terminate(), 0);

    axtx_Deallocate = 1;
    // Empties slot 1, so the second start has no model in memory and depends on the one named by
    // -vm.
    host::model::clear_all();
    EXPECT_EQ(Start({Config(""), "-vm", "NOSUCH"}), 3);
    EXPECT_EQ(axtx_Terminate(), 0);
    axtx_Deallocate = 0;
}

}  // namespace

namespace {

// The configuration has no import section, yet the run must offer an import record filled with
// defaults. The model dimension follows the same rule as in an export, a tenth of the infinity:
// 1000000 * 0.1 = 100000.
TEST_F(TranslatorStartTest, ImportWithoutItsSectionTakesTheDefaultTolerances) {
    const std::string file = dir_ + "/import.cfg";
    std::ofstream(file) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n"
                        << "velka_general_parameters:\n direction = \"import\";\n"
                        << " color_table = \"" << data_ << "/color.tab\";\n"
                        << " line_type_table = \"" << data_ << "/line_type.tab\";\n"
                        << " character_font_table = \"" << data_ << "/character_font.tab\";\n"
                        << " layer_table = \"" << data_ << "/layer.tab\";\n"
                        << " pattern_table = \"" << data_ << "/pattern.tab\";\n";
    ASSERT_EQ(Start({file}), 0) << Reports();
    ASSERT_NE(axtx_CfgInput, nullptr);
    EXPECT_EQ(axtx_CfgOutput, nullptr);
    EXPECT_EQ(axtx__GetFileVersion(), 12);
    const struct {
        double value;
        double expected;
    } tolerances[] = {{axtx_TOLCV, 1.0},      {axtx_TOLPT, 0.01},  {axtx_TOLIN, 1000000.0},
                      {axtx_SAG, 0.3},        {axtx_DIST, 200.0},  {axtx_MDLDIM, 100000.0},
                      {axtx_MinArcRad, 0.5},  {axtx_MinArcLen, 0.1}};
    for (const auto& t : tolerances) EXPECT_DOUBLE_EQ(t.value, t.expected);
    // An import maps from the DXF side: DXF colour 1 is host colour 2 in the shipped table.
    const std::int32_t red = 1;
    EXPECT_EQ(*static_cast<const std::int32_t*>(
                  axtx__GetAttribute(0, axtx_ColorTable, AXTX_TF_COLOR, &red)),
              2);
    EXPECT_EQ(axtx_Terminate(), 0);
}

}  // namespace

namespace {

// A value that would end its quotes early in the configuration text is refused, not parsed on
// with the rest of the words read as other parameters (a final backslash once sent the export to
// a file named after the following text).
TEST_F(TranslatorStartTest, ValuesThatWouldEndTheirQuotesAreRefused) {
    // Three ways to break a quoted value: a final backslash, which would escape the closing quote,
    // a quote inside the value, and a line break. Each is followed by further words that could be
    // swallowed or misread if the value were accepted.
    const struct {
        const char* option;
        std::string value;
    } cases[] = {
        {"-ef", dir_ + "/a.dx\\"},
        {"-ef", dir_ + "/a\"b.dxf"},
        {"-lf", dir_ + "/a\nb.log"},
        {"-t", "dx\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        g_lines.clear();
        EXPECT_NE(Start({Config(""), c.option, c.value, "-ov", "yes"}), 0);
        // The refusal comes before a general section exists, so nothing of the faulty
        // configuration is left to work with.
        EXPECT_EQ(axtx_CfgGeneral, nullptr);
        EXPECT_EQ(axtx_Terminate(), 0);
        EXPECT_NE(Reports().find(std::string("The parameter '") + c.option +
                                 "' has an invalid value."),
                  std::string::npos)
            << Reports();
    }
    // A backslash inside a value is kept.
    g_lines.clear();
    ASSERT_EQ(Start({Config(""), "-ef", dir_ + "/a\\b.dxf"}), 0) << Reports();
    EXPECT_EQ(std::string(axtx_CfgGeneral->exchange_file), dir_ + "/a\\b.dxf");
    EXPECT_EQ(axtx_Terminate(), 0);
}

}  // namespace
