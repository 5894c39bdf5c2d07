// DXF TEXTs of an annotation's text record: style and width by font, mirroring as generation
// flags, texts of no characters left out, a big font for kanji, and the texts of a simple text
// shown at another scale pulled towards its anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "aomp/aomp.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_texts.h"
#include "export_fixture.h"
#include "host/callconv.h"
#include "host/model/routines.h"

namespace {

class ExportTexts : public ExportMappingTest {
  protected:
    void SetUp() override {
        ExportMappingTest::SetUp();
        Start("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n");
        if (HasFatalFailure()) return;
        // A host simple text anchored left bottom (anchor 3) at (5, 6).
        int n = 1, ier = 0;
        const int four = 4, one = 1, anchor = 3;
        const host::Fixed<8> sptact("SPTACT");
        gymcpn(&n, sptact.data(), &four, &one, &anchor, &ier, sptact.size());
        const int dir[2] = {0, 5}, zero = 0, length = 4;
        const double rotation = 0.0, at[2] = {5, 6}, none = 0.0;
        ASSERT_EQ(gycttc(&n, &one, dir, &zero, &rotation, &zero, at, &none, &zero, &length, "text",
                         &element_, &ier, 4),
                  0);
        ASSERT_EQ(ier, 0);
        ASSERT_EQ(aomp_InitDimData(), 0);
    }
    void TearDown() override {
        if (AOMP_AnnotCount > 0) aomp_DeleteDimData();
        ExportMappingTest::TearDown();
    }
    // The record filled with the texts, each centred on its own point with the anchor (5, 6).
    static void Fill(const std::vector<VLK_DIM_TEXT>& texts) {
        auto* r = static_cast<VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
        r->num_texts = static_cast<MDA_COUNT>(texts.size());
        ASSERT_EQ(mda_Malloc(0, r, texts.size() * sizeof(VLK_DIM_TEXT), &r->texts), 0);
        std::memcpy(r->texts, texts.data(), texts.size() * sizeof(VLK_DIM_TEXT));
    }
    static VLK_DIM_TEXT Text(const char* text, const char* font, const char* graphism, double x,
                             double y) {
        VLK_DIM_TEXT t{};
        std::strncpy(t.text, text, sizeof t.text - 1);
        std::strncpy(t.font, font, sizeof t.font - 1);
        std::strncpy(t.graphism, graphism, sizeof t.graphism - 1);
        t.def_pnt[0] = x;
        t.def_pnt[1] = y;
        t.aln_pnt[0] = 5;
        t.aln_pnt[1] = 6;
        t.str_length = 21;
        t.chr_height = 3.5;
        t.orig_str_length = 5;
        t.view_scale = 1.0;
        t.hor_mirror = t.ver_mirror = 1;
        return t;
    }
    int element_ = 0;
};

TEST_F(ExportTexts, StyleWidthAndFlagsFollowTheFontAndMirroring) {
    VLK_DIM_TEXT spaced = Text("spaced", "QFSD", "ROMAN", 20, 10);
    spaced.chr_spacing = 0.2;
    VLK_DIM_TEXT mirrored = Text("mirrored", "ISO1", "STANDARD", 20, 20);
    mirrored.hor_mirror = mirrored.ver_mirror = 2;
    VLK_DIM_TEXT upside = Text("upside", "ISO1", "STANDARD", 20, 30);
    upside.hor_mirror = 2;
    VLK_DIM_TEXT nothing = Text("", "ISO1", "STANDARD", 20, 40);
    nothing.orig_str_length = 0;  // no characters: no text, and no division by them
    Fill({spaced, mirrored, upside, Text("tol", "QFIS", "ROMAN", 20, 50),
          Text("kanji", "KANK", "STANDARD", 20, 60), nothing});
    ASSERT_EQ(aomp__CreateDXFText(element_, 6, axtx_MapInfo), 0) << g_said;
    const std::vector<MDA_PTR> made = Made();
    ASSERT_EQ(made.size(), 5u);
    struct Want {
        const char* text;
        const char* style;
        double width;
        int flags;
    };
    // Widths relative to the font's own: ROMAN's spacing factor is 0.68, STANDARD's 0.815.
    const Want want[] = {{"spaced", "ROMANS", (21 + 0.2 * 3.5) / (5 * 3.5 * 0.68), 0},
                         {"mirrored", "STANDARD", 21 / (17.5 * 0.815), 6},
                         {"upside", "STANDARD", 21 / (17.5 * 0.815), 4},
                         {"tol", "TOLERANCE", 1.0, 0},
                         {"kanji", "STANDARD", 1.0, 0}};
    for (std::size_t k = 0; k < made.size(); ++k) {
        const auto t = Read<dxf_text>(made[k]);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, made[k], &e), 0);
        EXPECT_STREQ(static_cast<dxf_text*>(e)->text, want[k].text);
        mda_UnlockEntity(0, made[k]);
        EXPECT_STREQ(t.tstyle, want[k].style) << want[k].text;
        EXPECT_NEAR(t.xscale, want[k].width, 1e-15) << want[k].text;
        EXPECT_EQ(t.tflag, want[k].flags) << want[k].text;
        EXPECT_DOUBLE_EQ(t.height, 3.5);
    }
    EXPECT_NEAR(Read<dxf_text>(made[0]).xscale, 1.24 / 0.68, 1e-15);
}

// A graphism the host does not know is reported, and its text still written at the host's width.
TEST_F(ExportTexts, TextOfAnUnknownGraphismIsStillWritten) {
    Fill({Text("lost", "ISO1", "NOSUCH", 20, 10)});
    EXPECT_EQ(aomp__CreateDXFText(element_, 1, axtx_MapInfo), AOMP_VLKGEO_GENERIC_ERROR);
    std::string said = g_said;  // as printed, lines broken at the width of the log
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find("'gyrpin' from the translator function 'aomp__CreateDXFText'"),
              std::string::npos)
        << g_said;
    const std::vector<MDA_PTR> made = Made();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(Read<dxf_text>(made[0]).xscale, 21 / 17.5, 1e-15);
}

TEST_F(ExportTexts, KanjiGivesItsStyleABigFont) {
    Fill({Text("kanji", "KANK", "STANDARD", 20, 60)});
    ASSERT_EQ(aomp__CreateDXFText(element_, 1, axtx_MapInfo), 0) << g_said;
    // The STANDARD entry of the file's style table.
    std::string big;
    int found = 0;
    static std::string* g_big = &big;
    static int* g_found = &found;
    mda_TraverseModel(0, axtx_DXFModel, [](MDA_PTR ptr) {
        int type = 0, form = 0;
        mda_ReadTypeForm(ptr, &type, &form);
        if (ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) !=
            DXF_TEXT_STYLE_TABLE_DATA_TF) {
            return 0;
        }
        void* e = nullptr;
        mda_LockEntity(0, ptr, &e);
        const auto* s = static_cast<const dxf_text_style_table_data*>(e);
        if (std::strcmp(s->entry_name, "STANDARD") == 0) {
            *g_big = s->big_font;
            ++*g_found;
        }
        mda_UnlockEntity(0, ptr);
        return 0;
    });
    EXPECT_EQ(found, 1);
    EXPECT_EQ(big, "bigfont");
}

TEST_F(ExportTexts, TextsShownAtTwiceTheScaleArePulledHalfwayToTheAnchor) {
    VLK_DIM_TEXT first = Text("one", "ISO1", "STANDARD", 25, 26);
    VLK_DIM_TEXT second = Text("two", "ISO1", "STANDARD", 25, 16);
    first.view_scale = second.view_scale = 2.0;
    Fill({first, second});
    ASSERT_EQ(aomp__CreateDXFText(element_, 2, axtx_MapInfo), 0) << g_said;
    const std::vector<MDA_PTR> made = Made();
    ASSERT_EQ(made.size(), 2u);
    // Corner of the doubled box: centre - (21, 3.5); then halfway to the anchor (5, 6).
    const double centres[2][2] = {{25, 26}, {25, 16}};
    for (int k = 0; k < 2; ++k) {
        const auto t = Read<dxf_text>(made[k]);
        const double cx = centres[k][0], cy = centres[k][1];
        EXPECT_NEAR(t.xyzloc[0], 5 + (cx - 21 - 5) / 2, 1e-12) << k;
        EXPECT_NEAR(t.xyzloc[1], 6 + (cy - 3.5 - 6) / 2, 1e-12) << k;
        EXPECT_EQ((std::vector<int>{t.hjust, t.vjust}), (std::vector<int>{0, 0})) << k;
    }
}

}  // namespace
