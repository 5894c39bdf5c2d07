// SIMPLIFY's start steps, its results panel and the checks of its value fields, run in the
// command's own dialogue SKNCUR.
#include <algorithm>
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
// highlighted; the ends of the range pass, and the direction fields are not range-checked. A
// value that is no number is outside the range too.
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
        {"", &sknbdg_entry, "BEND", 90.5, true},      {"SKNMVA", nullptr, "OFSET", std::nan(""), true},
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
        const double kept = field(c.key).values.at(0).real;
        EXPECT_TRUE(kept == c.value || (std::isnan(kept) && std::isnan(c.value))) << kept;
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

// The line's data: its two end parameters, its unit direction, its origin.
double line_real(const host::model::Model& m, int line, std::size_t k) {
    return host::model::get_real(host::model::block(host::model::record(m, line))[k]);
}

// A line picked in DIRDEM gives the direction: without a place, the vector runs from the line's
// origin and P0 stays; with a picked place (pick kind 2), from that place, which becomes P0, and
// the temporary point goes with the next pick. Each new vector replaces the shown one; a pick
// that gives no vector leaves it.
TEST_F(SkinfSimplifySteps, LinePickedForTheDirectionReplacesTheShownVector) {
    ASSERT_TRUE(step("SKNINI"));
    ASSERT_TRUE(step("SKNPNL"));
    const double from[3] = {1, 2, 3}, to[3] = {1, 6, 3};
    const int ends = 1, n = 1;
    int line = 0, ier = 0;
    ASSERT_EQ(gcwln(&n, from, &ends, to, &ends, &line, &ier), 0);
    host::journal::record(true);
    struct Case {
        int kind;
        double place[2];
        double p0[3];
    };
    const Case cases[] = {{0, {}, {0, 0, 0}}, {2, {5, 6}, {5, 6, 0}}, {0, {}, {5, 6, 0}}};
    int temporary = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int before = field("DIROLD").element;
        auto& f = field("DIRDEM");
        f.element = line, f.second = c.kind, f.point[0] = c.place[0], f.point[1] = c.place[1];
        host::dialogue::fields().latest_pick = f.id;
        int answer = -1;
        ASSERT_EQ(host::dialogue::call_step("SKINF", "SKVECT", &answer, &ier), host::kOk);
        ASSERT_EQ(answer, 0) << host::error_message(host::pending_error());
        const int vector = field("DIROLD").element;
        ASSERT_NE(vector, before);
        EXPECT_EQ(host::model::record(model(), before), nullptr);
        EXPECT_TRUE(host::model::highlighted(model(), vector));
        if (temporary) {
            EXPECT_EQ(host::model::record(model(), temporary), nullptr);  // gone with this pick
        }
        // The picked place, a temporary drafting point.
        temporary = host::model::next_element(model(), 0, host::model::kind::kDrawPoint);
        EXPECT_EQ(temporary != 0, c.kind == 2);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(field(("VAL" + std::string(1, char('X' + k))).c_str()).values.at(0).real, k == 1 ? 1.0 : 0.0);
            EXPECT_EQ(field(("PT0_" + std::to_string(k + 1)).c_str()).values.at(0).real, c.p0[k]);
            EXPECT_EQ(line_real(model(), vector, std::size_t(5 + k)), c.kind == 2 ? c.p0[k] : from[k]);
        }
    }
    EXPECT_EQ(host::journal::count("MBUSHP"), 2);  // the place made P0, then dropped
    host::journal::record(false);
    // A point gives no direction: the step fails and the shown vector stays.
    const int shown = field("DIROLD").element;
    int point = 0;
    ASSERT_EQ(giwpt(&n, from, &point, &ier), 0);
    field("DIRDEM").element = point, field("DIRDEM").second = 0;
    int answer = -1;
    ASSERT_EQ(host::dialogue::call_step("SKINF", "SKVECT", &answer, &ier), host::kOk);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(field("DIROLD").element, shown);
    EXPECT_NE(host::model::record(model(), shown), nullptr);
    guerjo();
}

// Leaving the command right after a line pick with a place takes the temporary point with it.
TEST_F(SkinfSimplifySteps, LeavingAfterAPickedPlaceErasesItsPoint) {
    ASSERT_TRUE(step("SKNINI"));
    ASSERT_TRUE(step("SKNPNL"));
    const double from[3] = {1, 2, 3}, to[3] = {1, 6, 3};
    const int ends = 1, n = 1;
    int line = 0, ier = 0, answer = -1;
    ASSERT_EQ(gcwln(&n, from, &ends, to, &ends, &line, &ier), 0);
    auto& f = field("DIRDEM");
    f.element = line, f.second = 2, f.point[0] = 5, f.point[1] = 6;
    host::dialogue::fields().latest_pick = f.id;
    ASSERT_EQ(host::dialogue::call_step("SKINF", "SKVECT", &answer, &ier), host::kOk);
    ASSERT_EQ(answer, 0);
    const int temporary = host::model::next_element(model(), 0, host::model::kind::kDrawPoint);
    ASSERT_NE(temporary, 0);
    ASSERT_TRUE(step("SKNBAK"));
    EXPECT_EQ(host::model::record(model(), temporary), nullptr);
}

// The shown vector picked in D_VECT is inverted: the vector points the other way from P0 and the
// three fields change sign. Another element picked with no stacked picks changes nothing.
TEST_F(SkinfSimplifySteps, ShownVectorPickedIsInverted) {
    set_real("VALX", 0), set_real("VALY", 3), set_real("VALZ", 4);
    ASSERT_TRUE(step("SKNINI"));
    ASSERT_TRUE(step("SKNPNL"));
    const int vector = field("DIROLD").element;
    host::kernel::declare("SKSIVC", host::kernel::key_of({vector}), {});
    field("D_VECT").element = vector;
    int answer = -1, ier = 0;
    ASSERT_EQ(host::dialogue::call_step("SKINF", "SKNINV", &answer, &ier), host::kOk);
    ASSERT_EQ(answer, 0) << host::error_message(host::pending_error());
    EXPECT_EQ(field("DIROLD").element, vector);
    const double inverted[3] = {-0.0, -0.6, -0.8};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(field(("VAL" + std::string(1, char('X' + k))).c_str()).values.at(0).real, inverted[k], 1e-15);
        EXPECT_EQ(line_real(model(), vector, std::size_t(5 + k)), 0.0);  // still from P0
    }
    EXPECT_NEAR(line_real(model(), vector, 1) - line_real(model(), vector, 0), 20.0, 1e-12);
    const double at[3] = {7, 7, 7};
    const int n = 1;
    int other = 0;
    ASSERT_EQ(giwpt(&n, at, &other, &ier), 0);
    field("D_VECT").element = other;
    ASSERT_EQ(host::dialogue::call_step("SKINF", "SKNINV", &answer, &ier), host::kOk);
    EXPECT_EQ(answer, 0);
    EXPECT_NE(host::model::record(model(), other), nullptr);
    EXPECT_NEAR(field("VALZ").values.at(0).real, -0.8, 1e-15);
    EXPECT_EQ(host::pending_error(), 0);
}

// The lines of the model (the shown vectors are lines).
int lines_of_model_in(const host::model::Model& m) {
    int count = 0;
    for (int e = host::model::next_element(m, 0, host::model::kind::kLine); e;
         e = host::model::next_element(m, e, host::model::kind::kLine))
        ++count;
    return count;
}

// Played from a script: the direction taken from a line and inverted, then the command left; a
// failing vector service fails the pick with its error and the shown vector stays.
TEST_F(SkinfSimplifySteps, DirectionFromALineAndInvertedFromAScript) {
    host::dialogue::close_segment(kSimplifySegment);
    host::dialogue::close_segment(0);
    const double from[3] = {0, 0, 0}, to[3] = {2, 0, 0};
    const int ends = 1, n = 1;
    int line = 0, ier = 0;
    ASSERT_EQ(gcwln(&n, from, &ends, to, &ends, &line, &ier), 0);
    // The vector the pick makes is the next element of the model.
    const int vector = line + 3;
    host::kernel::declare("SKSIVC", host::kernel::key_of({vector}), {});
    host::journal::record(true);
    ASSERT_TRUE(play("menu SIMPLIFY\npick DIRDEM " + std::to_string(line) + "\npick D_VECT " +
                     std::to_string(vector) + "\nquit\n"))
        << message_;
    std::vector<std::string> steps;
    for (const auto& c : host::journal::calls())
        if (c.routine == "STEP") steps.push_back(c.key);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "SKVECT"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "SKNINV"), steps.end());
    ASSERT_TRUE(host::model::is_kind(model(), vector, host::model::kind::kLine));
    EXPECT_EQ(line_real(model(), vector, 2), -1.0);
    host::journal::reset();
    host::journal::fail("SKSLVC", 4321);
    host::journal::record(true);
    const auto lines_before = lines_of_model_in(model());
    ASSERT_TRUE(play("menu SIMPLIFY\npick DIRDEM " + std::to_string(line) + "\nquit\n")) << message_;
    EXPECT_EQ(host::journal::count("SKSLVC"), 1);
    // Only the panel's own vector was made: the failed pick made none and erased none.
    EXPECT_EQ(lines_of_model_in(model()), lines_before + 1);
    guerjo();
    host::journal::reset();
    host::dialogue::open_segment(*p_, 0);
    host::dialogue::open_segment(*p_, kSimplifySegment);
}

}  // namespace
