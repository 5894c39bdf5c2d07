// The levels panel built with its switches preset and its stacked choices shown from the chosen
// level, and the current-view panel.
#include <string>
#include <utility>

#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using PanelDefinition = int (*)(const char*, int*, std::size_t);

// Calls the panel definition routines directly and checks the fields and panel objects they leave.
// The setup declares the switch variables and creates the session and empty panels, which the
// definitions then fill. The level in "NIVO_DRS" is read during the build, so the parameterised
// cases set it beforehand. The last case removes the variables to see the error come back to the
// caller.
class LevelsPanels : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\n", {});
        for (const char* k : {"NIVO_DRS", "PAN18SW1", "PAN18SW2", "PAN18SW3", "PAN18SW4", "PAN18SW5"})
            hd::fields().declare(k, 5, {hd::kName});
        hd::fields().enter(5);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL18");
        hd::panels().create("SESSION", "PANEL", "PANEL7");
    }
    // A field without a value gives an empty string, so a missing preset shows as a failed
    // comparison.
    static std::string name_of(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->values.empty() ? "" : f->values.at(0).text;
    }
    static const hd::PanelObject* object(const char* name) { return hd::panels().find(name); }
    // The panel name is padded with blanks to 8 characters and its length passed last: "PANEL18 "
    // is seven characters and one blank.
    int build18() {
        int ier = 0;
        const int r = viewtest::routine<PanelDefinition>("A1SAV6")("PANEL18 ", &ier, 8);
        EXPECT_EQ(ier, 0);
        return r;
    }
};

TEST_F(LevelsPanels, TheLevelsPanelPresetsCopyAndTheFirstChoices) {
    ASSERT_EQ(build18(), 0);
    EXPECT_EQ(name_of("PAN18SW1"), "PAN18C12");
    const std::pair<const char*, const char*> presets[] = {
        {"PAN18SW2", "PAN18C21"}, {"PAN18SW3", "PAN18C31"}, {"PAN18SW4", "PAN18C41"}, {"PAN18SW5", "PAN18C51"}};
    for (const auto& [key, choice] : presets) {
        EXPECT_EQ(name_of(key), choice) << key;
        EXPECT_EQ(hd::fields().by_key(key)->modified, 1) << key;
    }
    EXPECT_EQ(hd::fields().by_key("PAN18SW1")->modified, 1);
    // The switches are in their regions and the second choices stack.
    EXPECT_EQ(object("PAN18SW1")->parent, "PAN18RG1");
    EXPECT_EQ(object("PAN18SW5")->parent, "PAN18RG2");
    EXPECT_EQ(object("PAN18C52")->ints.at("STACKING"), 1);
    EXPECT_EQ(object("PAN18RG2")->ints.at("BOXTYPE"), 1);
    // No level chosen yet: the element level, which shows every first choice.
    EXPECT_EQ(name_of("NIVO_DRS"), "PAN18SW2");
}

// For each of three switches, first tells whether its first choice is the visible one; the second
// choice must then be hidden, and the reverse.
struct Level {
    const char* name;
    const char* chosen;
    bool first[3];
};

class Levels : public LevelsPanels, public ::testing::WithParamInterface<Level> {};

TEST_P(Levels, ShowTheFirstChoiceOfEachSwitchTheLevelSelects) {
    const Level& c = GetParam();
    // Has to come before the build: with the field empty the definition would choose PAN18SW2
    // itself.
    hd::fields().by_key("NIVO_DRS")->values.assign(1, hd::Value{hd::kName, 0, 0, c.chosen});
    ASSERT_EQ(build18(), 0);
    // In the order of the flags in first: switches PAN18SW2, PAN18SW3 and PAN18SW4.
    const char* pairs[3][2] = {{"PAN18C21", "PAN18C22"}, {"PAN18C31", "PAN18C32"}, {"PAN18C41", "PAN18C42"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(object(pairs[i][0])->visible, c.first[i]) << pairs[i][0];
        EXPECT_EQ(object(pairs[i][1])->visible, !c.first[i]) << pairs[i][1];
    }
    EXPECT_EQ(name_of("NIVO_DRS"), c.chosen);
    EXPECT_GE(object("PAN18REG")->redisplays, 1);
}

// Switches before the chosen one show their second choice, the chosen one and those after it their
// first. With PAN18SW4 the visible choices are PAN18C22, PAN18C32 and PAN18C41; PAN18SW5 comes
// after all three pairs, so each shows its second.
const Level kLevels[] = {
    {"Element", "PAN18SW2", {true, true, true}},
    {"Primitive", "PAN18SW3", {false, true, true}},
    {"Surface", "PAN18SW4", {false, false, true}},
    {"Edge", "PAN18SW5", {false, false, false}},
};
INSTANTIATE_TEST_SUITE_P(A1SIV6, Levels, ::testing::ValuesIn(kLevels),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LevelsPanels, TheCurrentViewPanelHoldsItsOptionsAndFieldsWithoutValues) {
    using Panel7 = int (*)(const char*, const int*, int*, std::size_t);
    // The definition has to give the same panel whatever this argument holds, so two different
    // values are tried.
    for (int unread : {1, 7}) {
        // The framework runs the setup once per test; calling it here starts each pass from newly
        // created panels.
        SetUp();
        int ier = 0;
        ASSERT_EQ(viewtest::routine<Panel7>("A1SAV5")("PANEL7  ", &unread, &ier, 8), 0) << ier;
        EXPECT_EQ(object("PAN7_REG")->parent, "PANEL7");
        EXPECT_EQ(object("PAN7_SW1")->parent, "PAN7_R11");
        EXPECT_EQ(object("PAN7_SW3")->ints.at("CHOWIDTH"), 1);
        EXPECT_EQ(object("PAN7_PR2")->ints.at("NLS"), 1);
        EXPECT_EQ(object("PAN7_NOM")->cls, "VALUE");
    }
}

TEST_F(LevelsPanels, AFailedCallEndsTheDefinitionWithItsError) {
    // Without its switch variables the presets cannot be written.
    hd::reset();
    start("draft D1\n", {});
    // The session and panel are created again, so that the absent variables are what stops the
    // build.
    hd::panels().create("", "SESSION", "SESSION");
    hd::panels().create("SESSION", "PANEL", "PANEL18");
    int ier = 0;
    // Called without build18, which expects an error code of 0.
    EXPECT_EQ(viewtest::routine<PanelDefinition>("A1SAV6")("PANEL18 ", &ier, 8), 1);
    EXPECT_NE(ier, 0);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
