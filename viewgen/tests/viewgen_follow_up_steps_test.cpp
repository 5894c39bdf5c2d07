// The small steps of a view's definition and of its switches: levels, feature switch tests, the
// temporary direction line given back, the switch field put back, the update switch cleared and
// the verification that waits for the second level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/drafting/services.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;

const char* const kFollowUpDrawing =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 10 0 0\n";

class FollowUpSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kFollowUpDrawing,
              {"NIVEAUX0", "DROITEMP", "JELE_NON", "VAR_VIEW", "VAR_SWSL", "VAR_PILE", "SWSL_NON", "C0M_SWIT",
               "VAR_DRXE", "VAR_SAVE", "VAR_POIN", "LIST_ELT", "EVENEMT", "REFERNCE", "PROF_PIL", "CAS_SELE",
               "LIST_LND", "SORTIE", "CAS_VIEW", "CAS_CREA"},
              {"SWI1_SEL", "C0M_VCRE"});
        put("VAR_VIEW", views().at(0));
        using host::dialogue::kInteger;
        using host::dialogue::kReal;
        host::dialogue::fields().declare("INFO_ELT", 5,
                                         {kInteger, kInteger, kInteger, kInteger, kReal, kReal, kReal, kReal, kReal});
        host::dialogue::fields().enter(5);
    }
    void TearDown() override {
        host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", false);
        viewtest::ViewTest::TearDown();
    }
    static int drafting_line(double x) {
        const double a[2] = {x, 0}, b[2] = {x, 10};
        const int bounded = 1;
        int line = 0, ier = 0;
        EXPECT_EQ(gcdln(&kModel, a, &bounded, b, &bounded, &line, &ier), 0);
        return line;
    }
    static bool alive(int elem) { return host::model::record(*host::model::slot(kModel), elem) != nullptr; }
};

TEST_F(FollowUpSteps, TheLevelOfADefinitionStepsOnFromNone) {
    const auto step = viewtest::step_address<int (*)(const int*)>("A1TGV8");
    ASSERT_NE(step, nullptr);
    const int level = id("NIVEAUX0");
    EXPECT_EQ(step(&level), 0);
    EXPECT_EQ(get("NIVEAUX0"), 1);
    put("NIVEAUX0", 3);
    EXPECT_EQ(step(&level), 0);
    EXPECT_EQ(get("NIVEAUX0"), 4);
}

// The feature switch answers the two tests the other way round; the verification waits for the
// second level of the definition.
TEST_F(FollowUpSteps, TheFeatureSwitchDecidesBothTests) {
    const auto on = viewtest::step_address<int (*)()>("A1TGVO");
    const auto off = viewtest::step_address<int (*)()>("A1TGVN");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(on(), 1);
    EXPECT_EQ(off(), 0);
    host::drafting::set_functional_level("VLK_AUXVIEW2_FR6", true);
    EXPECT_EQ(on(), 0);
    EXPECT_EQ(off(), 1);
    // The declaration of isometric views is not made here: the test answers 1.
    EXPECT_EQ(viewtest::step_address<int (*)()>("A1TGVF")(), 1);
    const auto verify = viewtest::step_address<int (*)(const int*, const int*, const int*, const int*)>("A1TVV1");
    ASSERT_NE(verify, nullptr);
    put("NIVEAUX0", 1);
    const int level = id("NIVEAUX0");
    host::journal::record(true);
    EXPECT_EQ(verify(&level, &level, &level, &level), 0);
    EXPECT_TRUE(host::journal::calls().empty() ||
                std::none_of(host::journal::calls().begin(), host::journal::calls().end(),
                             [](const host::journal::Call& c) { return c.routine == "STEP"; }));
    EXPECT_TRUE(messages_.empty());
}

// The direction line drawn last is erased and the one it replaced shown again; with neither,
// nothing happens.
TEST_F(FollowUpSteps, TheReplacedDirectionLineComesBack) {
    const auto step = viewtest::step_address<int (*)()>("A1TNVA");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step(), 0);
    EXPECT_FALSE(has("DROITEMP"));
    EXPECT_TRUE(messages_.empty());
    const int last = drafting_line(1), before = drafting_line(2);
    put("DROITEMP", last);
    put("JELE_NON", before);
    EXPECT_EQ(step(), 0);
    EXPECT_FALSE(alive(last));
    EXPECT_TRUE(alive(before));
    EXPECT_EQ(get("DROITEMP"), before);
    EXPECT_FALSE(has("JELE_NON"));
    EXPECT_TRUE(host::model::highlighted(*host::model::slot(kModel), before));
}

// The switch field follows the dialogue's value when it differs from the chosen one, the picked
// elements are touched in either case, and an empty pile touches none.
TEST_F(FollowUpSteps, TheSwitchFieldIsPutBackToTheDialoguesValue) {
    const auto step = viewtest::step_address<int (*)()>("A1TNV2");
    const auto open_bracket = viewtest::step_address<int (*)()>("A1TG97");
    ASSERT_TRUE(step && open_bracket);
    int ier = 0;
    ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
    for (const char* name : {"SWI1_SEL", "UNPJ_SWI", "REPJ_SWI", "UNCU_SWI", "RECU_SWI", "HLR_SWI", "NHR_SWI"})
        ASSERT_EQ(hmkcre("SESSION ", "CHOICE  ", host::Name8(name).data(), &ier, 8, 8, 8), 0) << name;
    struct Case {
        int chosen, shown, elements;
        const char* field;  // "" when the field is left
    };
    const Case cases[] = {{2, 2, 1, ""}, {2, 5, 2, "HLR_SWI"}, {1, 6, 0, "NHR_SWI"}, {3, 1, 1, "UNPJ_SWI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " shown " << c.shown);
        put("SWI1_SEL", std::string("KEPT"));
        // The function's save bracket opened, which saves the plane that closing it brings back.
        ASSERT_EQ(open_bracket(), 0);
        put("VAR_SAVE", 1);
        // The stack the step handed to "VAR_PILE" in the case before is not this one's.
        viewtest::release_dialogue_stacks({"VAR_PILE"});
        int pile = 0;
        const int four = 4;
        ASSERT_EQ(gusini(&four, &pile, &ier), 0);
        std::vector<int> picked;
        for (int k = 0; k < c.elements; ++k) {
            picked.push_back(drafting_line(20 + k));
            int at = 0;
            host::push_handle(pile, picked.back(), &ier, &at);
        }
        put("VAR_PILE", pile);
        put("VAR_SWSL", c.chosen);
        put("SWSL_NON", c.shown);
        host::journal::reset();
        host::journal::record(true);
        messages_.clear();
        EXPECT_EQ(step(), 0);
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        const int touched = host::journal::count(c.chosen == 1 || c.chosen == 3 ? "GIITNP" : "GIIHLT");
        host::journal::reset();
        EXPECT_GE(touched, c.elements);
        const auto& field = host::dialogue::fields().by_key("SWI1_SEL")->values.at(0);
        EXPECT_EQ(field.text, *c.field ? std::string(c.field) : std::string("KEPT"));
        EXPECT_EQ(get("VAR_SWSL"), *c.field ? c.shown : c.chosen);
        int own = 0;
        gusend(&pile, &own);
    }
}

// The update switch of the view's definition is cleared only when it is set.
TEST_F(FollowUpSteps, TheUpdateSwitchOfTheDefinitionIsCleared) {
    const auto step = viewtest::routine<int (*)()>("A1TGSD");
    ASSERT_NE(step, nullptr);
    const int view = views().at(0);
    auto flag_of = [view] {
        int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = -1, ier = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        EXPECT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin,
                         frame, &flag, &ier),
                  0);
        return std::pair{flag, frame[2]};
    };
    for (int set : {1, 0}) {
        SCOPED_TRACE(set);
        int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0, ier = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin,
                         frame, &flag, &ier),
                  0);
        ASSERT_EQ(gicdvi(&kModel, &view, &scale, &mirror, &angle, origin, frame, &set, &ier), 0);
        host::journal::record(true);
        EXPECT_EQ(step(), 0);
        EXPECT_EQ(host::journal::count("GICDVI"), set);
        host::journal::reset();
        EXPECT_EQ(flag_of().first, 0);
        EXPECT_EQ(flag_of().second, frame[2]);
    }
}

// The choice the caller's panel is to show, named from the two cases while the switch asks for it.
TEST_F(FollowUpSteps, TheCaseChoiceIsNamedWhileTheSwitchAsks) {
    const auto step = viewtest::step_address<int (*)(const int*, const int*, const int*, const int*)>("A1TGV3");
    ASSERT_NE(step, nullptr);
    const int swit = id("C0M_SWIT"), view = id("CAS_VIEW"), other = id("CAS_CREA"), vcre = id("C0M_VCRE");
    struct Case {
        int swit, view, other;
        const char* choice;  // "" when nothing is written
    };
    const Case cases[] = {{-1, 1, 2, "VCREA_C0"}, {-1, 2, 1, "PDELE_C0"}, {0, 1, 2, ""}, {-1, 10, 1, ""}, {-1, 1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swit << " " << c.view << " " << c.other);
        host::dialogue::fields().by_key("C0M_VCRE")->values.clear();
        put("C0M_SWIT", c.swit);
        put("CAS_VIEW", c.view);
        put("CAS_CREA", c.other);
        EXPECT_EQ(step(&swit, &view, &other, &vcre), 0);
        if (*c.choice) {
            ASSERT_TRUE(has("C0M_VCRE"));
            EXPECT_EQ(host::dialogue::fields().by_key("C0M_VCRE")->values.at(0).text, c.choice);
        } else {
            EXPECT_FALSE(has("C0M_VCRE"));
        }
    }
}

// The first element of the section list starts the profile: the start event raised, the reference
// and the level emptied, no section computed.
TEST_F(FollowUpSteps, TheFirstSectionElementStartsTheProfile) {
    const auto step = viewtest::step_address<int (*)()>("A1TNS0");
    ASSERT_NE(step, nullptr);
    put("LIST_ELT", 7);
    host::dialogue::fields().by_key("LIST_ELT")->pointer = 1;
    put("REFERNCE", 1);
    put("NIVEAUX0", 2);
    const int events = host::dialogue::fields().by_key("EVENEMT")->events;
    host::journal::record(true);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(host::journal::count("A1IUC1"), 0);
    host::journal::reset();
    EXPECT_EQ(host::dialogue::fields().by_key("EVENEMT")->events, events + 1);
    EXPECT_FALSE(has("LIST_ELT"));
    EXPECT_FALSE(has("REFERNCE"));
    EXPECT_FALSE(has("NIVEAUX0"));
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// An element added to the cutting line at the first level: its entry after the current one, a
// bounded line with its middle and direction, a point as it is; an unbounded line picked nowhere
// is refused with 21019 and its pick taken back, and the step answers 1.
TEST_F(FollowUpSteps, AnElementAddedToTheCuttingLineGetsItsEntry) {
    const auto step = viewtest::step_address<int (*)(const int*, const int*, const int*, const int*)>("A1TGV7");
    ASSERT_NE(step, nullptr);
    const int level = id("NIVEAUX0"), kase = id("CAS_SELE"), list = id("LIST_LND"), sortie = id("SORTIE");
    put("NIVEAUX0", 1);
    auto* info = host::dialogue::fields().by_key("INFO_ELT");
    auto* picks = host::dialogue::fields().by_key("LIST_LND");
    struct Case {
        const char* what;
        double a[2], b[2];
        int bounded, kase;
        int kind;  // 0: refused
        double reference[2];
    };
    const Case cases[] = {
        {"a bounded line", {2, 4}, {12, 4}, 1, 0, 1, {7, 4}},
        {"an indicated point", {3, 3}, {0, 0}, 1, 1, 2, {0, 0}},
        {"an unbounded line picked nowhere", {0, 8}, {1, 8}, 0, 0, 0, {0, 0}},
    };
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        int elem = 0, ier = 0;
        if (c.kase == 1) {
            ASSERT_EQ(gidpt(&kModel, c.a, &elem, &ier), 0);
        } else {
            ASSERT_EQ(gcdln(&kModel, c.a, &c.bounded, c.b, &c.bounded, &elem, &ier), 0);
        }
        put("CAS_SELE", c.kase);
        put("LIST_LND", elem);
        picks->element = elem;
        picks->second = 0;
        // Taken back, the pick answers 1: the rest of its branch does not count it.
        EXPECT_EQ(step(&level, &kase, &list, &sortie), c.kind == 0 ? 1 : 0);
        if (c.kind == 0) {
            EXPECT_TRUE(messages_.size() == 1 && messages_[0].find("Error 21019 ") != std::string::npos);
            EXPECT_FALSE(has("LIST_LND"));
            EXPECT_EQ(info->values.size(), std::size_t(9 * rows));
            continue;
        }
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        ++rows;
        ASSERT_EQ(info->values.size(), std::size_t(9 * rows));
        info->pointer = rows;
        const auto* row = &info->values[std::size_t(9 * (rows - 1))];
        EXPECT_EQ(row[0].integer, elem);
        EXPECT_EQ(row[1].integer, c.kind);
        EXPECT_EQ(row[2].integer, 0);
        EXPECT_EQ(row[3].integer, c.kase);
        if (c.kind == 1) {
            EXPECT_NEAR(row[4].real, c.reference[0], 1e-12);
            EXPECT_NEAR(row[5].real, c.reference[1], 1e-12);
            // The direction is the first vector of the line's data, across a horizontal line.
            EXPECT_NEAR(row[6].real, 0.0, 1e-12);
            EXPECT_NEAR(std::fabs(row[7].real), 1.0, 1e-12);
        }
    }
}

// The view chosen by name when the program lacks one of the variables, or the name is nobody's:
// the error is shown and the step answers 1; the current view stays.
TEST_F(FollowUpSteps, AViewChosenByNameThatCannotBeMadeCurrentIsShown) {
    struct Case {
        const char* what;
        std::vector<std::string> integers, texts;
    };
    const Case cases[] = {
        {"no current-view variable", {}, {"LST1"}},
        {"no list", {"VAR_VIEW"}, {}},
        {"a name of no view", {"VAR_VIEW"}, {"LST1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        start(kFollowUpDrawing, c.integers, c.texts);
        const bool view_kept = std::find(c.integers.begin(), c.integers.end(), "VAR_VIEW") != c.integers.end();
        if (view_kept) put("VAR_VIEW", 77);
        if (!c.texts.empty()) {
            put("LST1", std::string("NOBODY"));
            host::dialogue::fields().by_key("LST1")->pointer = 1;
        }
        messages_.clear();
        EXPECT_EQ(viewtest::step_address<int (*)()>("A1TGVB")(), 1);
        EXPECT_EQ(messages_.size(), 1u);
        if (view_kept) {
            EXPECT_EQ(get("VAR_VIEW"), 77);
        }
    }
}

// The creation choice handed back: the switch set to -1 with the choice, the kind and the
// direction line; the hand-back alone only while the switch asks for it.
TEST_F(FollowUpSteps, TheCreationChoiceIsHandedBack) {
    TearDown();
    start(kFollowUpDrawing, {"C0M_SWIT", "C0M_JELE", "DROITEMP"}, {"C0M_VCRE", "C0M_LIST", "VIEW_VLI"});
    put("VIEW_VLI", std::string("VIEW_SEC"));
    const int swit = id("C0M_SWIT"), vcre = id("C0M_VCRE"), list = id("C0M_LIST"), jele = id("C0M_JELE");
    auto text = [](const char* key) { return host::dialogue::fields().by_key(key)->values.at(0).text; };
    const auto hand_back = viewtest::step_address<int (*)(const int*, const int*, const int*)>("A1TGV4");
    put("C0M_SWIT", 3);
    EXPECT_EQ(hand_back(&swit, &vcre, &list), 0);
    EXPECT_FALSE(has("C0M_VCRE"));
    const auto choice = viewtest::step_address<int (*)(const int*, const int*, const int*, const int*)>("A1TGV6");
    for (int lines : {0, 1, 2}) {
        SCOPED_TRACE(lines);
        host::dialogue::fields().by_key("DROITEMP")->values.assign(std::size_t(lines),
                                                                   {host::dialogue::kInteger, 41, 0, ""});
        host::dialogue::fields().by_key("C0M_JELE")->values.clear();
        EXPECT_EQ(choice(&swit, &vcre, &list, &jele), 0);
        EXPECT_EQ(get("C0M_SWIT"), -1);
        EXPECT_EQ(text("C0M_VCRE"), "VCREA_C0");
        EXPECT_EQ(text("C0M_LIST"), "VIEW_SEC");
        EXPECT_EQ(has("C0M_JELE"), lines == 1);
    }
    host::dialogue::fields().by_key("C0M_VCRE")->values.clear();
    EXPECT_EQ(hand_back(&swit, &vcre, &list), 0);
    EXPECT_EQ(text("C0M_VCRE"), "VCREA_C0");
}

// The deletion list: a chosen row raises the confirmation, none clears the command field.
TEST_F(FollowUpSteps, TheDeletionListConfirmsAChosenRow) {
    TearDown();
    start(kFollowUpDrawing, {"DEL_OK"}, {"LST1", "CMD2"});
    const auto step = viewtest::step_address<int (*)()>("A1TGVC");
    put("LST1", std::string("V1"));
    put("CMD2", std::string("X"));
    host::dialogue::fields().by_key("LST1")->pointer = 1;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(host::dialogue::fields().by_key("DEL_OK")->events, 1);
    EXPECT_TRUE(has("CMD2"));
    host::dialogue::fields().by_key("LST1")->pointer = 0;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(host::dialogue::fields().by_key("DEL_OK")->events, 1);
    EXPECT_FALSE(has("CMD2"));
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
