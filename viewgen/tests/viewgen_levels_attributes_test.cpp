// The steps of the levels and attributes panels: panels shown and hidden, regions made usable,
// the read/copy choice, the level group in work, and a failing panel call reported once.
#include "host/drafting/view_records.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;

class LevelsAttributesSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {"VAR_VIEW"});
        for (const char* k : {"PAN18SW1", "PAN18SW2", "PAN18SW3", "PAN18SW4", "PAN18SW5", "NIVO_DRS"})
            hd::fields().declare(k, 5, {hd::kName});
        int ier = 0;
        ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
        for (const char* panel : {"PANEL18", "PANEL19"}) hd::panels().create("SESSION", "PANEL", panel);
        hd::panels().create("PANEL18", "REGION", "PAN18REG");
        hd::panels().create("PANEL19", "REGION", "PAN19REG");
        for (const char* c : {"PAN18C21", "PAN18C22", "PAN18C31", "PAN18C32", "PAN18C41", "PAN18C42"})
            hd::panels().create("PAN18REG", "CHOICE", c);
    }
    static int step(const char* name) {
        int answer = -1, ier = 0;
        EXPECT_EQ(hd::call_step("VIEWGEN", name, &answer, &ier), 0) << ier;
        return answer;
    }
    static hd::PanelObject& object(const char* name) { return *hd::panels().find(name); }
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
        object("PANEL19").visible = !c.shown;
        EXPECT_EQ(step("A1TG65"), 0);
        EXPECT_EQ(object("PANEL19").visible, c.shown);
    }
}

TEST_F(LevelsAttributesSteps, TheTestAnswersZeroOnlyForTheGroupInWork) {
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
        for (int nth : {1, 2}) {
            SCOPED_TRACE(std::string(c.step) + " " + c.routine + " " + std::to_string(nth));
            messages_.clear();
            host::journal::reset();
            host::journal::record(true);
            host::journal::fail(c.routine, 9708, nth);
            EXPECT_EQ(step(c.step), 0);
            const bool fired = host::journal::count(c.routine) >= nth;
            host::journal::reset();
            guerjo();
            EXPECT_EQ(messages_.size(), fired ? 1u : 0u);
        }
    }
    host::journal::fail("GMIKEY", 9708, 1);
    name("PAN18SW3", "PAN18C31");
    messages_.clear();
    EXPECT_EQ(group_test("PAN18SW3"), 1);
    EXPECT_EQ(messages_.size(), 1u);
}

// The option of a level group goes back to the group's first and the group becomes the one in
// work; an option of no group takes the names of the call before.
TEST_F(LevelsAttributesSteps, ALevelOptionPutsItsGroupInWork) {
    using Step = int (*)(const int*);
    const auto reset_group = viewtest::step_address<Step>("A1TG62");
    ASSERT_NE(reset_group, nullptr);
    const struct {
        const char* group;
        const char* option;
        const char* option_after;
        const char* in_work;
    } cases[] = {{"PAN18SW3", "PAN18C32", "PAN18C31", "PAN18SW3"},
                 {"PAN18SW5", "PAN18C51", "PAN18C51", "PAN18SW5"},
                 {"PAN18SW2", "PAN18C99", "PAN18C51", "PAN18SW5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        name(c.group, c.option);
        hd::Field* f = hd::fields().by_key(c.group);
        f->modified = 0;
        const int group_id = f->id;
        EXPECT_EQ(reset_group(&group_id), 0);
        EXPECT_EQ(f->values.at(0).text, c.option_after);
        EXPECT_EQ(f->modified, 1);
        EXPECT_EQ(hd::fields().by_key("NIVO_DRS")->values.at(0).text, c.in_work);
        // The panel refilled for the group in work.
        EXPECT_EQ(object("PAN18C31").visible, std::string_view(c.in_work) == "PAN18SW3");
    }
    EXPECT_TRUE(messages_.empty());
}

class AttributesCheck : public LevelsAttributesSteps {
protected:
    struct Row {
        const char *state, *option, *kept, *value, *value_switch, *reset;
    };
    static constexpr Row kRows[6] = {
        {"ETAT_COL", "PAN19C11", "PAN19VK1", "PAN19VA1", "PAN19VL1", "PAN19RE1"},
        {"ETAT_LNT", "PAN19C21", "PAN19VK2", "PAN19VA2", "PAN19VL2", "PAN19RE2"},
        {"ETAT_THK", "PAN19C31", "PAN19VK3", "PAN19VA3", "PAN19VL3", "PAN19RE3"},
        {"ETAT_SHO", "PAN19C41", nullptr, nullptr, "PAN19VL4", "PAN19RE4"},
        {"ETAT_PIC", "PAN19C51", nullptr, nullptr, "PAN19VL5", "PAN19RE5"},
        {"ETAT_BLI", "PAN19C61", nullptr, nullptr, "PAN19VL6", "PAN19RE6"},
    };
    void SetUp() override {
        LevelsAttributesSteps::SetUp();
        auto& store = hd::fields();
        for (const Row& r : kRows) {
            store.declare(r.state, 5, {hd::kInteger});
            store.declare(r.option, 5, {});
            store.declare(r.value_switch, 5, {hd::kName});
            store.declare(r.reset, 5, {hd::kName});
            if (r.value) {
                store.declare(r.kept, 5, {hd::kInteger});
                store.declare(r.value, 5, {hd::kInteger});
                hd::panels().create("PANEL19", "VALUE", r.value);
            }
        }
        fresh_rows();
    }
    // Every row selected, its state 5, its values 10, nothing changed by the user.
    void fresh_rows() {
        for (const Row& r : kRows) {
            for (const char* k : {r.state, r.option, r.value_switch, r.reset, r.kept, r.value})
                if (k) hd::fields().by_key(k)->user_changed = 0;
            hd::fields().by_key(r.option)->events = 1;
            put(r.state, 5);
            if (r.value) {
                put(r.kept, 10);
                put(r.value, 10);
            }
        }
        hd::panels().make_current("");
        messages_.clear();
    }
    static void changed(const char* key) { hd::fields().by_key(key)->user_changed = 1; }
    bool refused() const {
        for (const std::string& m : messages_)
            if (m.find("Error 21154 ") != std::string::npos) return true;
        return false;
    }
};

// A typed value outside the row's range gets the kept value back and the field the cursor.
TEST_F(AttributesCheck, TypedValuesAreKeptOrRefused) {
    const struct {
        int row, typed;
        bool accepted;
    } cases[] = {{0, 126, false}, {0, 125, true}, {0, 0, true},  {0, -1, false}, {1, 0, false},
                 {1, 33, false},  {1, 1, true},   {1, 32, true}, {2, 7, false},  {2, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << kRows[c.row].value << " " << c.typed);
        fresh_rows();
        const Row& r = kRows[c.row];
        put(r.value, c.typed);
        changed(r.value);
        EXPECT_EQ(step("A1TG64"), 0);
        EXPECT_EQ(get(r.state), 0);
        EXPECT_EQ(get(r.kept), c.accepted ? c.typed : 10);
        EXPECT_EQ(get(r.value), c.accepted ? c.typed : 10);
        EXPECT_EQ(hd::panels().current(), c.accepted ? "" : r.value);
        EXPECT_EQ(refused(), !c.accepted);
        for (const Row& other : kRows) {
            if (&other != &r) {
                EXPECT_EQ(get(other.state), 5) << other.state;
            }
        }
    }
}

// The state code of a row from the field the user changed; rows without a change keep theirs.
TEST_F(AttributesCheck, EachRowsStateFollowsItsChangedField) {
    const struct {
        const char* name;
        int row;
        int field;  // 0 option deselected, 1 option selected again, 2 reset, 3 value switch
        int state;
        bool value_current;
    } cases[] = {
        {"ColourDeselected", 0, 0, -2, false},   {"BlinkingDeselected", 5, 0, -2, false},
        {"ColourSelected", 0, 1, 0, false},      {"ThicknessReset", 2, 2, -1, false},
        {"VisibilityReset", 3, 2, -1, false},    {"LineTypeSwitch", 1, 3, 0, true},
        {"SelectabilitySwitch", 4, 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_rows();
        const Row& r = kRows[c.row];
        if (c.field == 0) hd::fields().by_key(r.option)->events = 0;
        if (c.field <= 1) changed(r.option);
        if (c.field == 2) changed(r.reset);
        if (c.field == 3) changed(r.value_switch);
        EXPECT_EQ(step("A1TG64"), 0);
        EXPECT_EQ(get(r.state), c.state);
        EXPECT_EQ(hd::panels().current(), c.value_current ? r.value : "");
        for (const Row& other : kRows) {
            if (&other != &r) {
                EXPECT_EQ(get(other.state), 5) << other.state;
            }
        }
        EXPECT_TRUE(messages_.empty());
    }
}

// A failing call ends the check with its error reported alone; the rows before it stay handled.
TEST_F(AttributesCheck, AFailingCallIsReportedAlone) {
    viewtest::sweep(
        {"GMIMDQ", "GMOMDR", "GMIKEY", "GMOKEY", "HMKCUR", "HMKOBV"},
        [&] {
            fresh_rows();
            put("PAN19VA1", 126);
            changed("PAN19VA1");
            changed("PAN19RE4");
        },
        [&](int* reported) {
            const int r = step("A1TG64");
            *reported = int(messages_.size());
            // A successful run reports the refused colour.
            if (*reported == 1 && refused()) *reported = 0;
            return r;
        },
        [&](int r, int reported, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(reported, 1);
            EXPECT_FALSE(refused());
        });
}

// A deselected row looks at nothing else; with nothing changed no state is written.
TEST_F(AttributesCheck, ADeselectedRowIgnoresItsOtherFields) {
    hd::fields().by_key("PAN19C11")->events = 0;
    changed("PAN19RE1");
    changed("PAN19VA1");
    put("PAN19VA1", 200);
    EXPECT_EQ(step("A1TG64"), 0);
    EXPECT_EQ(get("ETAT_COL"), 5);
    EXPECT_EQ(get("PAN19VK1"), 10);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
