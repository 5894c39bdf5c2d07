// SIMPLIFY's start steps, its results panel and the checks of its value fields, run in the
// command's own dialogue SKNCUR.
#include <cmath>
#include <cstring>
#include <string>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "skinf_fixture.h"

namespace {

const host::Bound<int(const char*, const int*, int*, std::size_t)> sknmca_entry{"SKINF", "SKNMCA"};
const host::Bound<int()> skntli_entry{"SKINF", "SKNTLI"};
const host::Bound<int()> skntlb_entry{"SKINF", "SKNTLB"};
const host::Bound<int()> skntng_entry{"SKINF", "SKNTNG"};
const host::Bound<int()> sknbdg_entry{"SKINF", "SKNBDG"};
const host::Bound<int()> skntnt_entry{"SKINF", "SKNTNT"};
const host::Bound<int()> skndev_entry{"SKINF", "SKNDEV"};

// The segment of SIMPLIFY in the form tools' program.
constexpr int kSimplifySegment = 10;

class SkinfSimplifySteps : public SkinfModuleTest {
  protected:
    void SetUp() override {
        SkinfModuleTest::SetUp();
        p_ = host::dialogue::program("SKINF");
        ASSERT_NE(p_, nullptr);
        host::dialogue::open_segment(*p_, 0);
        host::dialogue::open_segment(*p_, kSimplifySegment);
        ASSERT_NE(host::dialogue::fields().by_key("OFSET"), nullptr);
        // The panels' value objects, as the panel steps make them.
        int ier = 0;
        ASSERT_EQ(hmkcre("        ", "SESSION", "SESSION", &ier, 8, 7, 7), 0);
        for (const char* name : {"OFSET", "VALX", "TOLI", "TOLB", "STRET", "BEND"})
            ASSERT_EQ(hmkcre("SESSION", "VALUE", name, &ier, 7, 5, std::strlen(name)), 0);
    }
    void TearDown() override {
        host::dialogue::close_segment(kSimplifySegment);
        host::dialogue::close_segment(0);
        SkinfModuleTest::TearDown();
    }
    static host::dialogue::Field& field(const char* key) { return *host::dialogue::fields().by_key(key); }
    static void set_real(const char* key, double v) {
        field(key).values = {host::dialogue::Value{host::dialogue::kReal, 0, v, ""}};
    }
    const host::dialogue::Program* p_ = nullptr;
};

// A range-checked value outside 0 to 90 is refused with 20001 and left in its field, which is
// highlighted; the ends of the range pass, and the direction fields are not range-checked.
TEST_F(SkinfSimplifySteps, ValueChecksRefuseOutOfRangeValues) {
    struct Case {
        const char* step;  // a bound step, or "" for an unbound one called as an entry
        const host::Bound<int()>* entry;
        const char* key;
        double value;
        bool refused;
    };
    const Case cases[] = {
        {"SKNMVA", nullptr, "OFSET", 90.0, false},    {"SKNMVA", nullptr, "OFSET", 0.0, false},
        {"SKNMVA", nullptr, "OFSET", 90.001, true},   {"SKNMVA", nullptr, "OFSET", -0.001, true},
        {"SKNMVX", nullptr, "VALX", -5.0, false},     {"", &skntli_entry, "TOLI", 91.0, true},
        {"", &skntlb_entry, "TOLB", -1.0, true},      {"", &skntng_entry, "STRET", 45.0, false},
        {"", &sknbdg_entry, "BEND", 90.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        lines_.clear();
        set_real(c.key, c.value);
        const int redisplays = host::dialogue::panels().find(c.key)->redisplays;
        if (*c.step) {
            int answer = -1, ier = 0;
            ASSERT_EQ(host::dialogue::call_step("SKINF", c.step, &answer, &ier), host::kOk) << ier;
            EXPECT_EQ(answer, c.refused ? 1 : 0);
        } else {
            EXPECT_EQ((*c.entry)(), c.refused ? 1 : 0);
        }
        EXPECT_EQ(field(c.key).values.at(0).real, c.value);
        EXPECT_EQ(host::dialogue::panels().find(c.key)->redisplays, redisplays + (c.refused ? 1 : 0));
        if (c.refused) {
            ASSERT_FALSE(lines_.empty());
            EXPECT_NE(lines_.back().find("20001"), std::string::npos) << lines_.back();
        } else {
            EXPECT_TRUE(lines_.empty()) << lines_.front();
        }
        guerjo();
    }
}

// A value typed as a name is read as a number and written back in the form "(8.3)" gives it.
TEST_F(SkinfSimplifySteps, ValueTypedAsTextIsRewrittenAsANumber) {
    field("TOLI").values = {host::dialogue::Value{host::dialogue::kName, 0, 0.0, "2.5"}};
    const int len = 4;
    int ier = -1;
    EXPECT_EQ(sknmca_entry("TOLI", &len, &ier, 4), 0) << ier;
    EXPECT_EQ(field("TOLI").values.at(0).text, "2.500");
    // A text that is no number fails the step with the host's error.
    field("TOLI").values = {host::dialogue::Value{host::dialogue::kName, 0, 0.0, "ABC"}};
    EXPECT_EQ(sknmca_entry("TOLI", &len, &ier, 4), 1);
    EXPECT_NE(ier, 0);
    guerjo();
}

// The start steps run; the results panel starts hidden with its deviations at 0.
TEST_F(SkinfSimplifySteps, StartBuildsTheHiddenResultsPanel) {
    ASSERT_TRUE(step("SKNINT"));
    ASSERT_TRUE(step("SKNINI"));
    EXPECT_EQ(skntnt_entry(), 0);
    EXPECT_EQ(skndev_entry(), 0);  // nothing picked: a failing read still answers 0
    guerjo();
    set_real("DEV_B", 4.0);
    ASSERT_TRUE(step("SKNDMA"));
    EXPECT_EQ(field("DEV_B").values.at(0).real, 0.0);
    EXPECT_EQ(field("DEV_I").values.at(0).real, 0.0);
    const auto* panel = host::dialogue::panels().find("PANEL3");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->visible);
    for (const char* name : {"REGION5", "DEV_I", "DEV_B", "REGION6", "RAY_P", "RAY_N", "CKOFF"}) {
        const auto* o = host::dialogue::panels().find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->parent, "PANEL3");
    }
    EXPECT_EQ(host::pending_error(), 0);
}

// The first panel on a first run and with stored values: empty fields give OFSET 1, the direction
// (0, 0, 1) and P0 at the origin, with the direction vector shown from P0; a null direction is
// shown as (0, 0, 1); a longer one stays as it is, not normalised.
TEST_F(SkinfSimplifySteps, FirstPanelShowsItsDefaultsAndTheDirectionVector) {
    struct Case {
        bool stored;
        double dir[3];
        double shown[3];
    };
    const Case cases[] = {{false, {}, {0, 0, 1}}, {true, {0, 0, 0}, {0, 0, 1}}, {true, {3, 0, 0}, {3, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.dir[0] << " " << c.dir[2]);
        if (c.stored) {
            set_real("VALX", c.dir[0]), set_real("VALY", c.dir[1]), set_real("VALZ", c.dir[2]);
            set_real("OFSET", 25.0);
            set_real("PT0_1", 1.0), set_real("PT0_2", 2.0), set_real("PT0_3", 3.0);
        }
        ASSERT_TRUE(step("SKNINI"));
        ASSERT_TRUE(step("SKNPNL"));
        EXPECT_EQ(field("OFSET").values.at(0).real, c.stored ? 25.0 : 1.0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(field(("VAL" + std::string(1, char('X' + k))).c_str()).values.at(0).real, c.shown[k]);
            EXPECT_EQ(field(("PT0_" + std::to_string(k + 1)).c_str()).values.at(0).real, c.stored ? k + 1.0 : 0.0);
        }
        // The vector: a line from P0 along the unit direction, 20 long, highlighted and selected
        // (a line's data: its two end parameters, its unit direction, its origin).
        const int vector = field("DIROLD").element;
        ASSERT_NE(vector, 0);
        EXPECT_TRUE(host::model::highlighted(model(), vector));
        const auto b = host::model::block(host::model::record(model(), vector));
        const double p0[3] = {c.stored ? 1.0 : 0.0, c.stored ? 2.0 : 0.0, c.stored ? 3.0 : 0.0};
        const double len = std::sqrt(c.shown[0] * c.shown[0] + c.shown[1] * c.shown[1] + c.shown[2] * c.shown[2]);
        EXPECT_NEAR(host::model::get_real(b[1]) - host::model::get_real(b[0]), 20.0, 1e-12);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(host::model::get_real(b[std::size_t(2 + k)]), c.shown[k] / len, 1e-15);
            EXPECT_EQ(host::model::get_real(b[std::size_t(5 + k)]), p0[k]);
        }
        for (const char* name : {"PANEL1", "OFSET", "REGION1", "TITRE", "VALZ", "VAREF", "CHOIX1", "CHOIX2"})
            EXPECT_NE(host::dialogue::panels().find(name), nullptr) << name;
        EXPECT_EQ(host::dialogue::panels().find("VAREF")->ints.at("STYLE"), 1);
        EXPECT_EQ(host::pending_error(), 0);
    }
}

// A changed direction: a null one is refused with 20002 and the shown vector's components come
// back; one along an axis moves P0 onto that axis at its largest coordinate; the new vector
// replaces the old one.
TEST_F(SkinfSimplifySteps, ChangedDirectionMovesP0AndReplacesTheVector) {
    struct Case {
        double dir[3];
        double p0[3];
        bool refused;
    };
    const Case cases[] = {{{0, 0, 0}, {3, -1, 1}, true}, {{0, 0, 2}, {0, 0, 3}, false}, {{1, 1, 0}, {3, -1, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir[0] << " " << c.dir[1] << " " << c.dir[2]);
        set_real("VALX", 0), set_real("VALY", 0), set_real("VALZ", 1);
        set_real("PT0_1", 3), set_real("PT0_2", -1), set_real("PT0_3", 1);
        ASSERT_TRUE(step("SKNINI"));
        ASSERT_TRUE(step("SKNPNL"));
        const int before = field("DIROLD").element;
        set_real("VALX", c.dir[0]), set_real("VALY", c.dir[1]), set_real("VALZ", c.dir[2]);
        lines_.clear();
        int answer = -1, ier = 0;
        ASSERT_EQ(host::dialogue::call_step("SKINF", "SKNMVE", &answer, &ier), host::kOk);
        EXPECT_EQ(answer, c.refused ? 1 : 0);
        const int vector = field("DIROLD").element;
        if (c.refused) {
            EXPECT_EQ(vector, before);
            EXPECT_EQ(field("VALZ").values.at(0).real, 1.0);
            ASSERT_FALSE(lines_.empty());
            EXPECT_NE(lines_.back().find("20002"), std::string::npos) << lines_.back();
            guerjo();
            continue;
        }
        EXPECT_NE(vector, before);
        EXPECT_EQ(host::model::record(model(), before), nullptr);  // the old vector is erased
        EXPECT_EQ(field("VALZ").values.at(0).real, c.dir[2]);    // not normalised
        const auto b = host::model::block(host::model::record(model(), vector));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(host::model::get_real(b[std::size_t(5 + k)]), c.p0[k]);
        EXPECT_TRUE(lines_.empty()) << lines_.front();
    }
}

// SIMPLIFY from the menu: its start steps, then its clean-up step when it is left.
TEST_F(SkinfSimplifySteps, SimplifyOpensAndIsLeftThroughItsSteps) {
    host::dialogue::close_segment(kSimplifySegment);
    host::dialogue::close_segment(0);
    host::journal::record(true);
    ASSERT_TRUE(play("menu SIMPLIFY\nquit\n")) << message_;
    std::vector<std::string> steps;
    for (const auto& c : host::journal::calls())
        if (c.routine == "STEP") steps.push_back(c.key);
    EXPECT_EQ(steps, (std::vector<std::string>{"SKUINI", "SKNINT", "SKNINI", "SKNPNL", "SKNDMA", "SKNBAK", "SKUFIN"}));
    const auto* panel3 = host::dialogue::panels().find("PANEL3");
    ASSERT_NE(panel3, nullptr);
    EXPECT_FALSE(panel3->visible);
    host::dialogue::open_segment(*p_, 0);
    host::dialogue::open_segment(*p_, kSimplifySegment);
}

}  // namespace
