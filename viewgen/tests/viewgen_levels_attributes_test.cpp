// The steps of the levels and attributes panels: panels shown and hidden, regions made usable,
// the read/copy choice, the level group in work, and a failing panel call reported once.
#include "host/drafting/view_records.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;

// Calls the levels and attributes steps on a session of two panels with one region each, then
// reads the panel objects back. The steps are called by name through the dialogue, so the module
// is registered before the first call. The group test takes an argument and is reached by its
// address instead. As a failing step still answers 0, failures are told by the messages and the
// journal's call counts.
class LevelsAttributesSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {"VAR_VIEW"});
        // The helpers and cases use what by_key returns without a check, so these keys have to be
        // declared first.
        for (const char* k : {"PAN18SW1", "PAN18SW2", "PAN18SW3", "PAN18SW4", "PAN18SW5", "NIVO_DRS"})
            hd::fields().declare(k, 5, {hd::kName});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        for (const char* panel : {"PANEL18", "PANEL19"}) hd::panels().create("SESSION", "PANEL", panel);
        hd::panels().create("PANEL18", "REGION", "PAN18REG");
        hd::panels().create("PANEL19", "REGION", "PAN19REG");
    }
    // The answer starts at -1, so a step that did not run cannot pass for one that answered 0.
    static int step(const char* name) {
        int answer = -1, ier = 0;
        EXPECT_EQ(hd::call_step("VIEWGEN", name, &answer, &ier), 0) << ier;
        return answer;
    }
    static hd::PanelObject& object(const char* name) { return *hd::panels().find(name); }
    // Replaces the whole value list by one name, so no earlier choice stays behind it.
    static void name(const char* key, const char* value) {
        hd::fields().by_key(key)->values.assign(1, hd::Value{hd::kName, 0, 0, value});
    }
    static int group_test(const char* group) {
        using Test = int (*)(const int*);
        const int group_id = id(group);
        return viewtest::step_address<Test>("A1TG63")(&group_id);
    }
};

TEST_F(LevelsAttributesSteps, PanelsAndRegionsFollowTheirSteps) {
    EXPECT_EQ(step("A1TG60"), 0);
    EXPECT_TRUE(object("PANEL18").visible);
    EXPECT_TRUE(object("PANEL19").visible);
    EXPECT_EQ(step("A1TG67"), 0);
    // Taking the regions out of use first gives the next step a state to change back.
    EXPECT_FALSE(object("PAN18REG").available);
    EXPECT_FALSE(object("PAN19REG").available);
    EXPECT_EQ(step("A1TG68"), 0);
    EXPECT_TRUE(object("PAN18REG").available);
    EXPECT_TRUE(object("PAN19REG").available);
    EXPECT_EQ(step("A1TG61"), 0);
    EXPECT_FALSE(object("PANEL18").visible);
    EXPECT_FALSE(object("PANEL19").visible);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LevelsAttributesSteps, TheReadChoiceAloneHidesTheAttributesPanel) {
    const struct {
        const char* choice;  // null: none made
        bool shown;
    } cases[] = {{nullptr, true}, {"PAN18C11", false}, {"PAN18C12", true}, {"PAN18C1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice ? c.choice : "none");
        hd::fields().by_key("PAN18SW1")->values.clear();
        if (c.choice) name("PAN18SW1", c.choice);
        // The panel starts in the opposite of the expected state, so a step that does nothing
        // fails. For PAN18C11 it starts visible and has to be hidden; with no choice it starts
        // hidden and has to be shown.
        object("PANEL19").visible = !c.shown;
        EXPECT_EQ(step("A1TG65"), 0);
        EXPECT_EQ(object("PANEL19").visible, c.shown);
    }
}

TEST_F(LevelsAttributesSteps, TheTestAnswersZeroOnlyForTheGroupInWork) {
    // Both the group and its option count. PAN18SW4 with PAN18C42 answers 0 while PAN18SW4 is in
    // work and 1 while PAN18SW2 is; PAN18C99 answers 1 even when its own group is in work.
    const struct {
        const char* group;
        const char* option;
        const char* in_work;  // null: "NIVO_DRS" holds nothing
        int answer;
    } cases[] = {
        {"PAN18SW4", "PAN18C42", "PAN18SW4", 0}, {"PAN18SW4", "PAN18C42", "PAN18SW2", 1},
        {"PAN18SW2", "PAN18C21", "PAN18SW2", 0}, {"PAN18SW5", "PAN18C51", "PAN18SW5", 0},
        {"PAN18SW3", "PAN18C32", nullptr, 1},    {"PAN18SW3", "PAN18C99", "PAN18SW3", 1},
        {"PAN18SW3", "PAN18C99", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + (c.in_work ? c.in_work : "none"));
        name(c.group, c.option);
        // The field outlives a row, so it is emptied for the rows that name no group in work.
        hd::fields().by_key("NIVO_DRS")->values.clear();
        if (c.in_work) name("NIVO_DRS", c.in_work);
        EXPECT_EQ(group_test(c.group), c.answer);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LevelsAttributesSteps, TheReadChoiceNeverEndsTheSaveBracket) {
    name("PAN18SW1", "PAN18C11");
    host::journal::record(true);
    EXPECT_EQ(step("A1TG66"), 0);
    EXPECT_EQ(host::journal::count("GIUACE"), 0);
    EXPECT_TRUE(messages_.empty());
}

// A panel call that fails ends the step, which reports it once; the test answers 1.
TEST_F(LevelsAttributesSteps, AFailingPanelCallIsReportedOnce) {
    const struct {
        const char* step;
        const char* routine;
    } cases[] = {{"A1TG60", "HMKOBV"}, {"A1TG61", "HMKOBV"}, {"A1TG67", "HMKAVL"}, {"A1TG68", "HMKAVL"},
                 {"A1TG65", "HMKOBV"}, {"A1TG65", "GMIKEY"}};
    for (const auto& c : cases) {
        // The failure is put on the first call, then on the second, so a step that handles two
        // panels or regions is stopped at either one.
        for (int nth : {1, 2}) {
            SCOPED_TRACE(std::string(c.step) + " " + c.routine + " " + std::to_string(nth));
            messages_.clear();
            host::journal::reset();
            host::journal::record(true);
            host::journal::fail(c.routine, 9708, nth);
            EXPECT_EQ(step(c.step), 0);
            // Read before the journal is reset. A step that calls the routine once gives a count
            // of 1, so with nth 2 the failure never fired and no message is expected.
            const bool fired = host::journal::count(c.routine) >= nth;
            host::journal::reset();
            guerjo();
            EXPECT_EQ(messages_.size(), fired ? 1u : 0u);
        }
    }
    host::journal::fail("GMIKEY", 9708, 1);
    name("PAN18SW3", "PAN18C31");
    messages_.clear();
    // A group that is not in work also answers 1, but without a message, so the message count
    // below is what shows the failure.
    EXPECT_EQ(group_test("PAN18SW3"), 1);
    EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
