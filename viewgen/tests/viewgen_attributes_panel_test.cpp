// The attributes panel built with its presets, and its objects shown from the state of each
// attribute that the user changed.
#include <string>

#include "viewgen/tests/view_test_fixture.h"

namespace {

namespace hd = host::dialogue;
using PanelDefinition = int (*)(const char*, int*, std::size_t);
using Refresh = int (*)(int*);

// Cases for the attributes panel, which A1SAV7 builds in SetUp and A1SIV7 then refreshes. The
// refresh reads the ETAT_ state of an attribute marked as changed by the user, together with its
// switches, and shows or hides the panel objects. A case therefore sets the switches first, marks
// the state through changed(), and calls A1SIV7 last.
class AttributesPanel : public viewtest::ViewTest {
protected:
    void SetUp() override {
        std::vector<std::string> ints;
        for (const char* k : {"ETAT_COL", "ETAT_LNT", "ETAT_THK", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"}) ints.push_back(k);
        for (int n = 1; n <= 3; ++n)
            for (const char* p : {"PAN19VA", "PAN19VK"}) ints.push_back(p + std::to_string(n));
        for (int n = 1; n <= 6; ++n) ints.push_back("PAN19C" + std::to_string(n) + "1");
        start("draft D1\n", ints);
        for (int n = 1; n <= 6; ++n)
            for (const char* p : {"PAN19VL", "PAN19RE"}) hd::fields().declare(p + std::to_string(n), 5, {hd::kName});
        // The name fields were declared after start() had entered its own, so they need this
        // second call.
        hd::fields().enter(5);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL19");
        int ier = 0;
        ASSERT_EQ(viewtest::routine<PanelDefinition>("A1SAV7")("PANEL19 ", &ier, 8), 0) << ier;
    }
    static std::string name_of(const char* key) {
        const hd::Field* f = hd::fields().by_key(key);
        return f->values.empty() ? "" : f->values.at(0).text;
    }
    // The name must be that of an object already built, as the result of find() is used without a
    // test for null.
    static bool visible(const char* name) { return hd::panels().find(name)->visible; }
    // put() replaces the value but leaves the user's mark alone, and the refresh passes over an
    // attribute without that mark.
    static void changed(const char* key, int value) {
        put(key, value);
        hd::fields().by_key(key)->user_changed = 1;
    }
};

// The build leaves the states at -2 and unmodified, while the value fields checked get 1 and count
// as modified.
TEST_F(AttributesPanel, TheBuildPresetsTheStatesFieldsAndSwitches) {
    for (const char* k : {"ETAT_COL", "ETAT_LNT", "ETAT_THK", "ETAT_SHO", "ETAT_PIC", "ETAT_BLI"}) {
        EXPECT_EQ(get(k), -2) << k;
        EXPECT_EQ(hd::fields().by_key(k)->modified, 0) << k;
    }
    for (const char* k : {"PAN19VA1", "PAN19VA3", "PAN19VK1", "PAN19VK3"}) {
        EXPECT_EQ(get(k), 1) << k;
        EXPECT_EQ(hd::fields().by_key(k)->modified, 1) << k;
    }
    EXPECT_EQ(name_of("PAN19VL4"), "PAN19C45");
    EXPECT_EQ(name_of("PAN19VL6"), "PAN19C65");
    EXPECT_EQ(name_of("PAN19RE1"), "PAN19C17");
    EXPECT_EQ(name_of("PAN19RE6"), "PAN19C67");
    // Colour, line type and thickness switches are not preset.
    EXPECT_EQ(name_of("PAN19VL1"), "");
    EXPECT_EQ(hd::panels().find("PAN19VA1")->texts.at("METHOD"), "PAN19DIS");
    EXPECT_EQ(hd::panels().find("PAN19C46")->ints.at("STACKING"), 1);
    EXPECT_EQ(hd::panels().find("PAN19C11")->parent, "PAN19AT1");
}

// One refresh case: a state with its value, the choices of its two switches, and the visibility
// expected afterwards. An empty switch_value or reset_value leaves that field as the build preset
// it, and shown lists just the objects the case checks.
struct AttributeState {
    const char* name;
    const char* state;
    int value;
    const char* switch_key;
    const char* switch_value;
    const char* reset_value;
    std::vector<std::pair<const char*, bool>> shown;
};

class AttributeStates : public AttributesPanel, public ::testing::WithParamInterface<AttributeState> {};

TEST_P(AttributeStates, ShowTheAttributesObjects) {
    const AttributeState& c = GetParam();
    if (*c.switch_value)
        hd::fields().by_key(c.switch_key)->values.assign(1, hd::Value{hd::kName, 0, 0, c.switch_value});
    if (*c.reset_value) {
        std::string reset = c.switch_key;
        // The two letters after PAN19 are exchanged, so PAN19VL4 gives PAN19RE4, the reset field
        // of the same attribute.
        reset.replace(5, 2, "RE");
        // Written directly because put() makes integers or texts, and these fields hold names.
        hd::fields().by_key(reset)->values.assign(1, hd::Value{hd::kName, 0, 0, c.reset_value});
    }
    changed(c.state, c.value);
    int ier = 0;
    ASSERT_EQ(viewtest::routine<Refresh>("A1SIV7")(&ier), 0) << ier;
    for (const auto& [name, shown] : c.shown) EXPECT_EQ(visible(name), shown) << name;
}

// For colour, -2 hides everything, -1 shows the PAN19VL1 switch without the value field, and 12
// shows the value field without that switch. The choice already made is the one hidden: with
// PAN19C13 chosen, PAN19C14 is shown, and the other way round. Visibility has no value field in
// these rows, so PAN19VL4 stays on in both states, and with a value its chosen object PAN19C45 is
// shown.
const AttributeState kAttributeStates[] = {
    {"ColourNotSelected", "ETAT_COL", -2, "PAN19VL1", "", "",
     {{"PAN19VA1", false}, {"PAN19IF1", false}, {"PAN19VL1", false}, {"PAN19RE1", false}}},
    {"ColourWithoutValue", "ETAT_COL", -1, "PAN19VL1", "PAN19C13", "",
     {{"PAN19VA1", false}, {"PAN19VL1", true}, {"PAN19RE1", true}, {"PAN19C14", true}, {"PAN19C13", false}}},
    {"ColourWithoutValueOtherChoice", "ETAT_COL", -1, "PAN19VL1", "PAN19C14", "",
     {{"PAN19C13", true}, {"PAN19C14", false}}},
    {"ColourValue", "ETAT_COL", 12, "PAN19VL1", "", "PAN19C17",
     {{"PAN19VA1", true}, {"PAN19IF1", true}, {"PAN19VL1", false}, {"PAN19RE1", true}, {"PAN19C18", true},
      {"PAN19C17", false}}},
    {"ColourValueSecondReset", "ETAT_COL", 12, "PAN19VL1", "", "PAN19C18", {{"PAN19C17", true}, {"PAN19C18", false}}},
    {"VisibilityWithoutValue", "ETAT_SHO", -1, "PAN19VL4", "PAN19C45", "",
     {{"PAN19VL4", true}, {"PAN19C46", true}, {"PAN19C45", false}}},
    {"VisibilityValue", "ETAT_SHO", 1, "PAN19VL4", "PAN19C45", "PAN19C47",
     {{"PAN19VL4", true}, {"PAN19C45", true}, {"PAN19C46", false}, {"PAN19C48", true}}},
};
// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(A1SIV7, AttributeStates, ::testing::ValuesIn(kAttributeStates),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AttributesPanel, AnOptionIsClearedOrRaisedWithItsAttribute) {
    // The option needs a value first, or finding it empty after the refresh would prove nothing.
    put("PAN19C11", 1);
    changed("ETAT_COL", -2);
    changed("ETAT_LNT", 4);
    int ier = 0;
    ASSERT_EQ(viewtest::routine<Refresh>("A1SIV7")(&ier), 0) << ier;
    EXPECT_FALSE(has("PAN19C11"));
    EXPECT_EQ(hd::fields().by_key("PAN19C21")->events, 1);
    // An attribute the user did not change is left alone.
    EXPECT_EQ(hd::fields().by_key("ETAT_THK")->modified, 0);
}

}  // namespace
