// SIMPLIFY's start steps, its results panel and the checks of its value fields, run in the
// command's own dialogue SKNCUR.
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

}  // namespace
