// Host texts made by the import: the text state set for several lines, heights the host cannot
// draw, lines cut to the host's limits, kanji texts, overline and underline, graphisms the project
// lacks, and texts carried by space points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/errors/errors.h"
#include "host/model/annotation_data.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

std::string g_said;

class HostTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aicr-texts-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        g_said.clear();
        mpm__Output = [](const char* text, std::FILE*) {
            g_said += text;
            return 0;
        };
        host::model::clear_all();
        guerjo();
        std::string why;
        auto m = host::model::build("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
                                    "view 1 0 0 0 -500 500 -400 400\n",
                                    &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        axtx_VlkModel = 1;
        axtx_Deallocate = 0;
        const std::string data = VLKDXF_DIR;
        const std::string cfg = dir_ + "/run.cfg";
        std::ofstream(cfg) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n"
                           << "velka_general_parameters:\n direction = \"import\";\n";
        for (const char* table : {"color", "line_type", "character_font", "layer", "pattern"}) {
            std::ofstream(cfg, std::ios::app)
                << " " << table << "_table = \"" << data << "/" << table << ".tab\";\n";
        }
        std::ofstream(cfg, std::ios::app) << "velka_import_parameters:\n units = \"mm\";\n";
        const char* argv[] = {"vlkdxf", cfg.c_str()};
        ASSERT_EQ(axtx_Initialize(2, argv), 0) << g_said;
        started_ = true;
        aitx_Initialize();
    }
    void TearDown() override {
        if (started_) {
            aitx_Terminate();
            axtx_Terminate();
        }
        mpm__Output = nullptr;
        host::model::clear_all();
        guerjo();
        std::filesystem::remove_all(dir_);
        ::unsetenv("KXELIB_TMP");
    }
    static const host::model::Model& Model() { return *host::model::slot(1); }
    static host::model::AnnotationData Text(int element) {
        return host::model::load_annotation(Model(), element);
    }
    // A simple text of the lines at (10, 20), left bottom, graphism SIMPLEX unless given.
    static KXX_CODE Make(std::vector<std::string> lines, int* element, double height = 2.5,
                         int anchor = 3, double spacing = -1.0, const char* graphism = "SIMPLEX") {
        std::vector<const char*> p;
        for (const std::string& l : lines) p.push_back(l.c_str());
        const double at[3] = {10, 20, 0};
        return aicr_SimpleText(at, height, static_cast<int>(p.size()), p.data(), 0.0, height, 0.0,
                               graphism, 1, anchor, 1, 5, spacing, 1, 1, 1, element);
    }
    std::string dir_;
    bool started_ = false;
};

TEST_F(HostTexts, SeveralLinesSetJustificationAndSpacingFromTheAnchor) {
    struct Case {
        int anchor;
        double spacing;
        int justification;
        double between;  // -1: the host's own spacing is kept
    };
    for (const Case& c : {Case{2, 1.0, 1, 5 * 10.0 / 6.0}, Case{5, 2.0, 2, 5 * 2 * 10.0 / 6.0},
                          Case{8, -1.0, 3, -1.0}}) {
        host::model::clear_all();
        std::string why;
        host::model::put(1, host::model::build("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
                                               "view 1 0 0 0 -500 500 -400 400\n",
                                               &why));
        int element = 0;
        ASSERT_EQ(Make({"one", "two"}, &element, 5.0, c.anchor, c.spacing), 0) << g_said;
        EXPECT_EQ(host::model::state_int(Model(), "SJUSTE", -1), c.justification) << c.anchor;
        EXPECT_EQ(host::model::state_int(Model(), "ULINUM", -1), 0);
        EXPECT_NEAR(host::model::state_real(Model(), "UHAULI", -1.0), c.between, 1e-12) << c.anchor;
        const auto a = Text(element);
        ASSERT_EQ(a.texts.size(), 2u);
        EXPECT_EQ(a.texts[1].text, "two");
        EXPECT_EQ(a.anchor, c.anchor);
    }
}

TEST_F(HostTexts, HeightsTheHostCannotDrawAreWidenedOrReported) {
    int element = 0;
    ASSERT_EQ(Make({"flat"}, &element, 0.0), 0);
    EXPECT_DOUBLE_EQ(Text(element).texts[0].height, 1.0);
    EXPECT_TRUE(g_said.empty()) << g_said;
    // Below the host's smallest height in millimetres: said, still made at its height.
    ASSERT_EQ(Make({"tiny"}, &element, 0.1), 0) << g_said;
    EXPECT_DOUBLE_EQ(Text(element).texts[0].height, 0.1);
    EXPECT_NE(g_said.find("The minimum text height in Velka is 0.2mm."), std::string::npos);
    EXPECT_NE(g_said.find("The offending text is : tiny"), std::string::npos) << g_said;
}

TEST_F(HostTexts, LinesAreCutToTheHostLimitsAndEmptyLinesHoldTheirPlace) {
    int element = 0;
    std::vector<std::string> lines = {std::string(200, 'a'), "", "c"};
    for (int k = 0; k < 300; ++k) lines.push_back("l" + std::to_string(k));
    ASSERT_EQ(Make(lines, &element), 0) << g_said;
    const auto a = Text(element);
    ASSERT_EQ(a.texts.size(), static_cast<std::size_t>(AICR_LINES_MAX));
    EXPECT_EQ(a.texts[0].text, std::string(132, 'a'));
    EXPECT_EQ(a.texts[1].text, " ");
    EXPECT_EQ(a.texts[2].text, "c");
    EXPECT_EQ(a.texts.back().text, "l250");
}

TEST_F(HostTexts, AMultibyteEscapeMakesTheWholeTextKanji) {
    int element = 0;
    ASSERT_EQ(Make({"A", "\\M+188A0"}, &element), 0) << g_said;
    const auto a = Text(element);
    ASSERT_EQ(a.texts.size(), 2u);
    EXPECT_EQ(a.texts[0].graphism, "CHR_KANJ");
    EXPECT_EQ(a.texts[1].graphism, "CHR_KANJ");
    EXPECT_EQ(a.texts[0].text, "\x82\x60");
    EXPECT_EQ(a.texts[1].text, "\x88\xA0");
}

TEST_F(HostTexts, ScoringCodesOfTheFirstLineOnly) {
    int element = 0;
    ASSERT_EQ(Make({"%%oab%%ocd", "e%%uf%%u"}, &element), 0) << g_said;
    const auto a = Text(element);
    EXPECT_EQ(a.texts[0].text, "abcd");
    EXPECT_EQ((std::vector<int>{a.texts[0].scoring, a.texts[0].first, a.texts[0].last}),
              (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(a.texts[1].text, "ef");
    EXPECT_EQ(a.texts[1].scoring, 0);
}

TEST_F(HostTexts, AGraphismTheProjectLacksIsReportedAndTheTextStillMade) {
    int element = 0;
    EXPECT_NE(Make({"text"}, &element, 2.5, 3, -1.0, "NOSUCHFONT"), 0);
    EXPECT_NE(g_said.find("The specified graphism, NOSUCHFONT, was not found"), std::string::npos)
        << g_said;
    ASSERT_NE(element, 0);
    EXPECT_EQ(Text(element).texts[0].text, "text");
}

TEST_F(HostTexts, SpaceTextsSizeTheirCharactersAndSkipEmptyLines) {
    struct Case {
        double height;
        int size;
    };
    for (const Case& c : {Case{5, 2}, Case{20, 4}, Case{1, 1}, Case{0.2, 1}}) {
        const char* lines[] = {"shown", "%%o"};
        const double at[3] = {1, 2, 3};
        int point = 0;
        ASSERT_EQ(aicr_SpaceText(at, c.height, 2, lines, 30.0, "$$OLD", 3, 1, 1, 1, &point), 0)
            << g_said;
        int n = 1, count = 0, ier = 0;
        girntx(&n, &point, &count, &ier);
        ASSERT_EQ(count, 1);  // the line of no characters made no point
        const auto a = Text(point);
        EXPECT_DOUBLE_EQ(a.texts[0].height, 2.0 * c.size) << c.height;
        EXPECT_EQ(a.texts[0].text, "shown");
        EXPECT_EQ(a.texts[0].colour, 3);
    }
}

}  // namespace
