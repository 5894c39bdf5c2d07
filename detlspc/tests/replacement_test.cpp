// REPLACE run from scripts: dittos made to place another detail with their placement kept, one
// and then every one of the scope, refusals and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// BRACKET (2) and PLATE (5); DITTO places three dittos of BRACKET: 10 at (100, 200, 300), 11 at
// (3, 3, 3) scaled by 2, 12 at (7, 7, 7); then MANAGE's REPLACE is picked.
constexpr const char* kReplaceModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
line 0 0 0 1 0 0
detail PLATE form=4
point 0 0 0
master
point 100 200 300
line 0 20 0 50 20 0
line 10 0 0 10 50 0
)";
constexpr const char* kPlaceAndManage =
    "name BRACKET\nelement 7\nkey 3 3 3\nkey 2\nkey 7 7 7\nkey 1\nyes\nitem 1 7\nitem 2 3\n";

class ReplacementRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        load(kReplaceModel);
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    void load(const char* text) {
        std::string why;
        auto m = hm::build(text, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, kPlaceAndManage + script, "test", &ier);
        return ier;
    }
    // The detail of each ditto, and its placement.
    std::vector<int> placed_details() {
        std::vector<int> out;
        for (int e = hm::next_element(model(), 0, hm::kind::kSpaceDitto); e;
             e = hm::next_element(model(), e, hm::kind::kSpaceDitto))
            out.push_back(hm::get32(hm::block(hm::record(model(), e))[0], 0));
        return out;
    }
    std::vector<std::array<double, 12>> placements() {
        std::vector<std::array<double, 12>> out;
        for (int e = hm::next_element(model(), 0, hm::kind::kSpaceDitto); e;
             e = hm::next_element(model(), e, hm::kind::kSpaceDitto))
            out.push_back(hm::ditto_matrix(hm::block(hm::record(model(), e))));
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
};

TEST_F(ReplacementRun, ReplacesTheDetailOfOneDittoAndThenOfTheOthers) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> details;
    };
    const Case cases[] = {
        {"one ditto", "element 10\nname PLATE\nyes\nitem 1 1\n", {5, 2, 2}},
        {"then all the others", "element 10\nname PLATE\nyes\nyes\nyes\nitem 1 1\n", {5, 5, 5}},
        {"NO keeps the others", "element 10\nname PLATE\nyes\nyes\nno\nitem 1 1\n", {5, 2, 2}},
        {"NO offers the list again", "element 10\nname PLATE\nno\nname PLATE\nyes\nitem 1 1\n", {5, 2, 2}},
        {"a second pick accepts the first", "element 10\nname PLATE\nyes\nelement 11\nname PLATE\nyes\nitem 1 1\n",
         {5, 5, 2}},
        {"left unanswered", "element 10\nname PLATE\nyes\n", {2, 2, 2}},
        {"not a ditto", "element 7\nelement 2\nitem 1 1\n", {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kReplaceModel);
        ASSERT_EQ(run(""), 0);
        const auto before = placements();
        load(kReplaceModel);
        ASSERT_EQ(run(c.script), 0);
        EXPECT_EQ(placed_details(), c.details);
        EXPECT_EQ(placements(), before);  // exactly: only the detail word changes
    }
    EXPECT_TRUE(printed("HOST MESSAGE 27"));
}

TEST_F(ReplacementRun, RefusingAtEachPromptLeavesTheModelAsItWas) {
    ASSERT_EQ(run(""), 0);
    const std::string before = hm::print(model());
    const char* scripts[] = {
        "element 10\nname PLATE\nno\n",
        "element 10\nname PLATE\nno\nname PLATE\nno\nitem 1 1\n",
        "element 10\nname PLATE\nyes\n",  // left unanswered
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        load(kReplaceModel);
        ASSERT_EQ(run(s), 0);
        EXPECT_EQ(hm::print(model()), before);
    }
}

// A ditto inside detail A made to place A would make A hold itself: the replacement is refused
// and the ditto keeps its detail, for the one ditto picked as for all of them.
TEST_F(ReplacementRun, ADittoInADetailIsNotMadeToPlaceThatDetail) {
    // A (2) and B (5); a ditto of B in the model (9), then inside A a ditto of B (10) at A's point.
    constexpr const char* kModel = "model 100000 1\ndetail A form=4\npoint 1 0 0\nline 0 0 0 1 0 0\n"
                                   "detail B form=4\npoint 0 1 0\nline 0 0 0 0 1 0\nmaster\npoint 100 0 0\n";
    constexpr const char* kPlace = "name B\nelement 8\nyes\nitem 1 8\nname A\nitem 1 1\nname B\nelement 3\nyes\n";
    struct Case {
        const char* script;
        std::vector<int> details;
    };
    const Case cases[] = {
        {"item 1 7\nitem 2 3\nelement 10\nname A\nyes\nitem 1 1\n", {5, 5}},
        // The one in the model replaced, then every other ditto of B: the one inside A is refused.
        {"item 1 7\nitem 2 3\nelement 9\nname A\nyes\nyes\nyes\nitem 1 1\n", {2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        load(kModel);
        int ier = 0;
        ds::run(&fdet3d, std::string(kPlace) + c.script, "test", &ier);
        ASSERT_EQ(ier, 0);
        EXPECT_TRUE(printed("HOST MESSAGE 9715"));
        EXPECT_EQ(placed_details(), c.details);
    }
}

TEST_F(ReplacementRun, FailuresAndTooFewDetailsAreReported) {
    host::journal::fail("D3TRP1", 9708);
    ASSERT_EQ(run("element 10\nname PLATE\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 9708"));
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30184 CLASS 1"));
    EXPECT_EQ(placed_details(), (std::vector<int>{2, 2, 2}));

    SetUp();
    host::journal::fail("D3TRPL", 9708);
    ASSERT_EQ(run("element 10\nname PLATE\nyes\nyes\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30184 CLASS 1"));
    EXPECT_EQ(placed_details(), (std::vector<int>{5, 2, 2}));  // the first was accepted

    load("model 100000 1\ndetail ONLY form=4\npoint 0 0 0\nmaster\npoint 1 1 1\n");
    int ier = 0;
    ds::run(&fdet3d, "item 1 7\nitem 2 3\nitem 1 1\n", "test", &ier);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30181 CLASS 0"));
}

}  // namespace
