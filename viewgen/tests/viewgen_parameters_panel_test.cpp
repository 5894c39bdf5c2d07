// The view parameters panel built: its fields in and out of the drawing-production mode, the
// ship-part field only with the hull applications, the axis images by the presentation value,
// the fields filled from the view, and host failures while building.
#include <string>

#include "host/drafting/services_applications.h"
#include "host/drafting/view_parameters.h"
#include "view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using ParametersDefinition = int (*)(const char*, const int*, int*, std::size_t);

const char* const kModelTextParametersPanel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n";

// Builds the panel through A1SAVP and then inspects the panel objects and fields left behind.
// SetUp makes a first build possible, and tests call begin again for each further case.
class ParametersPanel : public viewtest::ViewTest {
  public:
    void SetUp() override { begin(); }
    // The named area and the sheet-metal setting are put back here because they are not part of
    // what begin rebuilds, and would otherwise carry over into later tests.
    void TearDown() override {
        int ier = 0;
        const host::Name8 area("MOTIF_EN");
        giadel(area.data(), &ier, area.size());
        guerjo();
        host::drafting::set_sheet_metal(false, false, 0, 0);
        ViewTest::TearDown();
    }
    void begin(int presentation = 0) {
        start(kModelTextParametersPanel,
              {"VAR_VIEW", "VAR_DRXE", "C0M_LAEC", "MODE_PAT", "PAN20_DT", "PAN20_TR", "FIL_THK",
               "PAN20_L3"},
              {"PAN20_34", "INTE_AXE", "PAN20_21", "PAN20_22", "PAN20_23", "PAN20_24", "PAN20_PA",
               "PAN20_31", "PAN20_32", "PAN20_33", "PAN20_41", "S_PROJGA", "S_PROJVA", "LISETUPS", "FILTRES"});
        // These two hold reals, so they are declared apart from the integer and text keys handed
        // to start.
        for (const char* k : {"PAN20_EC", "PAN20_RO"}) hd::fields().declare(k, 5, {hd::kReal});
        hd::panels().create("", "PANEL", "PANEL20 ");
        put("VAR_VIEW", views().at(0));
        put("VAR_DRXE", 2);
        // These two settings make the default fillet code, 100 * axis + fillet: 100 * 0 + 2 = 2,
        // which a test below sees as thickness 2.
        setting("I4BID2  ", 2);
        setting("ILISTVUE", 0);
        viewtest::set_presentation(presentation);
        define_ = viewtest::routine<ParametersDefinition>("A1SAVP");
        ASSERT_NE(define_, nullptr);
    }
    // Hands over the id of the C0M_LAEC field rather than its value. The last argument is the
    // length of the panel name, which is why the name is blank-padded to eight characters.
    int define(int* ier) {
        const int laec = id("C0M_LAEC");
        return define_("PANEL20 ", &laec, ier, 8);
    }
    static bool exists(const char* o) { return hd::panels().find(o) != nullptr; }

    ParametersDefinition define_ = nullptr;
};

// The two lists exclude each other: in a given mode all objects of one exist and none of the
// other. A third group further down has to exist in both modes.
TEST_F(ParametersPanel, TheProductionModeTradesTheFilletFieldsForTheDrawingOnes) {
    const char* const ordinary[] = {"PAN21_R5", "PAN20_34", "FIL_THK", "INTE_AXE",
                                    "INTE_AX1", "PAN20_31", "PAN20_SA"};
    const char* const production[] = {"PAN20_R4", "S_PROJGA", "H_GASETU",
                                      "PAN20_R5", "LISETUPS", "FILTRES"};
    struct Case {
        bool production, hull;
        // Expected only when production and hull are both set; the first two cases show that
        // neither is enough alone.
        bool query;
    };
    for (const Case& c :
         {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.production << c.hull);
        begin();
        host::drafting::set_sheet_metal(c.hull, c.hull, 0, 0);
        // Without this the variable stays as begin left it, with no value put, and the panel is
        // built in its ordinary form.
        if (c.production) put("C0M_LAEC", 1);
        int ier = 0;
        EXPECT_EQ(define(&ier), 0);
        EXPECT_EQ(ier, 0);
        for (const char* o : ordinary) EXPECT_EQ(exists(o), !c.production) << o;
        for (const char* o : production) EXPECT_EQ(exists(o), c.production) << o;
        for (const char* o :
             {"PAN20_R0", "PAN20_EC", "PAN20H44", "PAN20_PA", "PAN20_L3", "PAN20_LK", "PAN20_41"})
            EXPECT_TRUE(exists(o)) << o;
        EXPECT_EQ(exists("V_QUERY"), c.query);
        // The ship-part field is for display, so it is created but not open to input.
        if (c.query) {
            EXPECT_FALSE(hd::panels().find("V_QUERY")->available);
        }
        if (c.production) {
            EXPECT_EQ(hd::panels().find("FILTRES")->texts.at("METHOD"), "CGET8U");
        }
    }
}

TEST_F(ParametersPanel, TheAxisChoicesShowImagesUnlessThePresentationIsPlain) {
    for (int presentation : {0, 1}) {
        SCOPED_TRACE(presentation);
        begin(presentation);
        int ier = 0;
        ASSERT_EQ(define(&ier), 0) << ier;
        const hd::PanelObject* no = hd::panels().find("INTE_AX2");
        ASSERT_NE(no, nullptr);
        // The image entry must be absent, not merely empty, under presentation 0, hence the count
        // instead of a look at the text.
        EXPECT_EQ(no->texts.count("IMGMBER"), presentation ? 1u : 0u);
        if (presentation) {
            EXPECT_EQ(no->texts.at("IMGMBER"), "a1axenon");
        }
        // MODE_PAT receives a value only under the non-zero presentation; in the plain one it
        // stays without any.
        EXPECT_EQ(has("MODE_PAT"), presentation != 0);
        EXPECT_EQ(hd::panels().find("PAN20_PA")->texts.at("METHOD"), "PAT_DISP");
        EXPECT_EQ(hd::panels().find("INTE_AX3")->parent, "INTE_AXE");
        // Filled from the view: its default fillet code 2 (conventional, thickness 2, axis "Yes ").
        EXPECT_EQ(hd::fields().by_key("PAN20_34")->values.at(0).text, "PAN20H52");
        EXPECT_EQ(get("FIL_THK"), 2);
    }
}

TEST_F(ParametersPanel, AHostFailureWhileBuildingEndsTheDefinition) {
    // Each named host routine is made to fail in turn on a freshly begun panel. Presentation 1 is
    // used so that the building of the axis images is part of the path exercised.
    viewtest::sweep(
        {"GMIQVA", "HMKCRE", "HMKATI", "HMKATT"}, [this] { begin(1); },
        [this](int* ier) { return define(ier); },
        [](int r, int ier, const char*) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9708);
        });
}

}  // namespace
