// The lists and panel of the "Del" choice, the plane definition's work area, the AEC view kind
// and the scale messages.
#include <algorithm>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using viewtest::kModel;

using Step = int (*)();

// The steps under test are called by name through the dialogue and judged by what they leave in
// its fields, panels and messages. Tests reach the two views as views_[0] and views_[1], named A
// and B, and the first is the view in work unless a test puts another in VAR_VIEW.
class DeletionLists : public viewtest::ViewTest {
protected:
    void SetUp() override {
        // Two views of the draft, named A and B.
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nview 2 0 100 0 -50 50 50 -50\n"
              "line 0 0 0 10 0 0\n",
              {});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        const hd::Program* p = hd::program("VIEWGEN");
        hd::open_segment(*p, 0);
        hd::open_segment(*p, p->segment_named("VIEW"));
        views_ = views();
        ASSERT_EQ(views_.size(), 2u);
        // The list tests compare rows with these names, so view 0 must be A and view 1 must be B.
        // The size check above keeps both indexes valid.
        for (std::size_t i = 0; i < views_.size(); ++i) {
            const std::string name(1, char('A' + i));
            const int len = 1;
            ASSERT_EQ(gicide(&kModel, &views_[i], &len, name.data(), &ier, name.size()), 0);
        }
        put("VAR_VIEW", views_[0]);
    }
    void TearDown() override {
        int ier = 0;
        // The code each deletion gives back is not checked, as many tests make neither area.
        // Deleting them here keeps one test's area contents from reaching the next.
        for (const char* a : {"MOTIF_EN", viewgen::kPlaneWordsArea}) {
            const host::Name8 area(a);
            giadel(area.data(), &ier, area.size());
        }
        guerjo();
        ViewTest::TearDown();
    }
    // Runs a step and gives back its answer, which starts at -1 so that a step that sets none
    // matches neither 0 nor 1. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    static int step(const char* name) {
        int answer = -1, ier = 0;
        EXPECT_EQ(hd::call_step("VIEWGEN", name, &answer, &ier), 0) << name << " " << ier;
        return answer;
    }
    static std::vector<std::string> rows(const char* key) {
        std::vector<std::string> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.text);
        return out;
    }
    bool reported(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    static void select(int view) { hd::fields().by_key("VIEW_SUP")->element = view; }
    // Makes the column object that the list steps fill. It has to come before A1TIV3 in a test
    // that looks the object up in the panels. A failed ASSERT here leaves only this helper, and
    // the test goes on.
    static void panel_value(const char* name) {
        int ier = 0;
        ASSERT_EQ(hmkcre("        ", "COLUMN  ", host::Name8(name).data(), &ier, 8, 8, 8), 0);
    }
    // The session object, the plain presentation and the first panel type, as the deletion
    // panel's caller has them.
    static void deletion_panel_caller() {
        int ier = 0;
        ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
        // An earlier case's dialogue may have left the session's presentation area.
        viewtest::set_presentation(1);
        put("VAR_TRAN", 1);
    }
    std::vector<int> views_;
};

TEST_F(DeletionLists, TheDraftsViewsAreListedByTheirIdentifiers) {
    panel_value("VAL1");
    // The old row is put in first, so that the empty LST1 checked below shows that the step
    // cleared it.
    put("LST1", std::string(" OLD"));
    EXPECT_EQ(step("A1TIV3"), 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(rows("VAL1"), (std::vector<std::string>{" A", " B"}));
    EXPECT_TRUE(rows("LST1").empty());
    int draft = 0, ier = 0;
    gircdr(&kModel, &draft, &ier);
    EXPECT_EQ(get("CURDRAFT"), draft);
    EXPECT_EQ(hd::panels().find("VAL1")->redisplays, 1);
    // After a deletion the list is made again from the same draft.
    EXPECT_EQ(step("A1TIV4"), 0);
    // Still two rows and not four: the list is replaced, not appended to.
    EXPECT_EQ(rows("VAL1"), (std::vector<std::string>{" A", " B"}));
}

// Traced through the three picks: B gives {B}, then A gives two rows, then B again leaves {A}. The
// row is found by its view, not by its position, since B is not the last one added.
TEST_F(DeletionLists, AViewChosenIsAddedAndChosenAgainLeavesTheList) {
    panel_value("VAL1");
    ASSERT_EQ(step("A1TIV3"), 0);
    select(views_[1]);
    EXPECT_EQ(step("A1TIV6"), 0);
    ASSERT_EQ(rows("LST1").size(), 1u);
    // Only trailing blanks are cut before the comparison; the blank in front of the identifier is
    // part of the row.
    EXPECT_EQ(host::rtrim(rows("LST1")[0]), " B");
    select(views_[0]);
    EXPECT_EQ(step("A1TIV6"), 0);
    EXPECT_EQ(rows("LST1").size(), 2u);
    select(views_[1]);
    EXPECT_EQ(step("A1TIV6"), 0);
    ASSERT_EQ(rows("LST1").size(), 1u);
    EXPECT_EQ(host::rtrim(rows("LST1")[0]), " A");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DeletionLists, TheCurrentViewBecomesTheSelection) {
    // SetUp left the first view in work, so the second is chosen to show that the step reads
    // VAR_VIEW at the time of the call.
    put("VAR_VIEW", views_[1]);
    EXPECT_EQ(step("A1TIV7"), 0);
    EXPECT_EQ(hd::fields().by_key("VIEW_SUP")->element, views_[1]);
}

TEST_F(DeletionLists, AFailingCallEndsTheListStepWithOne) {
    panel_value("VAL1");
    // The failure is set for the second GIRIDE call, so A is already listed when B's identifier
    // cannot be read. The step answers 1 and the row made so far stays.
    host::journal::fail("GIRIDE", 7001, 2);
    EXPECT_EQ(step("A1TIV3"), 1);
    EXPECT_EQ(rows("VAL1"), (std::vector<std::string>{" A"}));
    guerjo();
}

TEST_F(DeletionLists, TheDeletionPanelIsMadeOnceThenShown) {
    deletion_panel_caller();
    EXPECT_EQ(step("A1TAV7"), 0);
    EXPECT_TRUE(messages_.empty());
    auto& panels = hd::panels();
    EXPECT_EQ(panels.find("PNL1")->ints.at("OFFSET"), 6);
    EXPECT_EQ(panels.find("LST1")->parent, "DREG1");
    EXPECT_EQ(panels.find("LST1")->ints.at("LSTWIDTH"), 19);
    EXPECT_EQ(panels.find("VAL1")->parent, "LST1");
    EXPECT_EQ(panels.find("CMD1CHO2")->parent, "CMD2");
    EXPECT_EQ(panels.find("DREG4")->parent, "DREG2");
    // The first call builds the panel but leaves it hidden; it takes the second call to make it
    // visible.
    EXPECT_FALSE(panels.find("PNL1")->visible);
    // A second call only shows it.
    host::journal::record(true);
    EXPECT_EQ(step("A1TAV7"), 0);
    EXPECT_EQ(host::journal::count("HMKCRE"), 0);
    EXPECT_TRUE(panels.find("PNL1")->visible);
}

// A panel whose building failed half-way is built whole by the next call.
TEST_F(DeletionLists, ADeletionPanelLeftHalfMadeIsBuiltWholeNextTime) {
    deletion_panel_caller();
    // The fifth creation fails, which leaves PNL1 in place without CMD1CHO2. The presence of PNL1
    // alone therefore does not tell that the panel is complete.
    host::journal::fail("HMKCRE", 7001, 5);
    EXPECT_EQ(step("A1TAV7"), 1);
    guerjo();
    ASSERT_NE(hd::panels().find("PNL1"), nullptr);
    EXPECT_EQ(hd::panels().find("CMD1CHO2"), nullptr);
    messages_.clear();
    EXPECT_EQ(step("A1TAV7"), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_NE(hd::panels().find("CMD1CHO2"), nullptr);
    EXPECT_EQ(hd::panels().find("CMD1CHO2")->parent, "CMD2");
}

TEST_F(DeletionLists, ThePlaneWorkAreaIsMadeOrClearedToSevenZeros) {
    const host::Name8 area(viewgen::kPlaneWordsArea);
    // The length is in bytes: 28 is seven integers of four bytes.
    const int length = 28, offset = 0;
    int ier = 0;
    // The first round checks the area as the step makes it, then fills it with 1 to 7. The second
    // round finds it existing and must bring it back to zeros. The words start at -1, so a read
    // that fills nothing cannot pass for zeros.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(viewtest::routine<Step>("A1TINT")(), 0);
        EXPECT_TRUE(messages_.empty());
        int words[7];
        std::fill(std::begin(words), std::end(words), -1);
        ASSERT_EQ(giarea(area.data(), &length, &offset, words, &ier, area.size()), 0);
        for (int w : words) EXPECT_EQ(w, 0);
        const int dirty[7] = {1, 2, 3, 4, 5, 6, 7};
        ASSERT_EQ(giamod(area.data(), &length, &offset, dirty, &ier, area.size()), 0);
    }
    // Neither made nor cleared: the failure is reported with the step's name in its context.
    host::journal::fail("GIAWRI", 7001);
    // Both calls have to fail for this case, and the number looked for is that of the second,
    // 7002. The step answers 0 even so.
    host::journal::fail("GIAMOD", 7002);
    EXPECT_EQ(viewtest::routine<Step>("A1TINT")(), 0);
    EXPECT_TRUE(reported(7002));
}

TEST_F(DeletionLists, AnAecKindMustNameOneOfItsNine) {
    // A number of 0 in this table means that the name is refused. Kind 3 is accepted; 0010 and
    // 0000 lie just outside 1 to 9, and the PRO name has the wrong prefix although its number
    // would fit.
    for (const auto& [row, number] : {std::pair{"VIEW_AEC0003", 3}, std::pair{"VIEW_AEC0010", 0},
                                      std::pair{"VIEW_PRO0001", 0}, std::pair{"VIEW_AEC0000", 0}}) {
        messages_.clear();
        // Without this the 3 stored by the first case could still be there, and the refused names
        // could not be seen to store nothing.
        hd::fields().by_key("CAS_AECV")->values.clear();
        hd::fields().by_key("VIEW_NUM")->values.assign(1, hd::Value{hd::kName, 0, 0, row});
        EXPECT_EQ(step("A1TIV2"), 0);
        EXPECT_EQ(reported(21008), number == 0) << row;
        if (number != 0) {
            EXPECT_EQ(get("CAS_AECV"), number);
        } else {
            EXPECT_FALSE(has("CAS_AECV"));
        }
    }
}

// A scale and the text expected for it, padded with blanks to the full eleven characters.
struct ScaleText {
    double scale;
    const char* text;
};

// Takes the views and helpers from DeletionLists and adds one ScaleText per run.
class ScaleMessage : public DeletionLists, public ::testing::WithParamInterface<ScaleText> {};

TEST_P(ScaleMessage, WritesTheScaleInElevenCharacters) {
    const ScaleText& c = GetParam();
    hd::fields().by_key("ECH_VALU")->values.assign(1, hd::Value{hd::kReal, 0, c.scale, ""});
    EXPECT_EQ(step("A1TIZ1"), 0);
    ASSERT_TRUE(reported(21158));
    // The message shows the text without its trailing blanks.
    const std::string expected = ": " + std::string(host::rtrim(c.text));
    EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(),
                            [&](const std::string& m) { return m.find(expected) != std::string::npos; }))
        << messages_.front();
}

const ScaleText kScaleTexts[] = {
    {1.0, "    1.00000"},  {10000.0, "10000.00000"}, {0.0009999, "    0.00100"}, {10000.5, " 0.1000E+05"},
    {0.0005, " 0.5000E-03"}, {-2.5, " -2.500    "}, {123456789.0, " 0.1235E+09"},
    {0.0, "  0.000    "},    {-5000.0, " -5000.    "}, {-9999.7, "-0.1000E+05"}, {-0.099996, "-0.1000    "},
};
// Cases are named by index, Scale0 to Scale10, because a test name may not hold the points and
// minus signs of the scales themselves.
INSTANTIATE_TEST_SUITE_P(A1TIZ1, ScaleMessage, ::testing::ValuesIn(kScaleTexts),
                         [](const auto& i) { return "Scale" + std::to_string(i.index); });

TEST_F(DeletionLists, TheCurrentViewsScaleIsShownWithTheCursorOnNoObject) {
    put("VAR_VIEW", views_[1]);
    // An object is made current first, so that the empty name checked at the end is the step's
    // doing.
    hd::panels().make_current("RG1VALU1");
    EXPECT_EQ(step("A1TIZ0"), 0);
    EXPECT_TRUE(reported(21158));
    EXPECT_EQ(hd::panels().current(), "");
}

}  // namespace
