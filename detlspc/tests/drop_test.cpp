// DROP run from scripts: only details from a library that no other such detail uses are offered,
// and a dropped one goes with what it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// FRAME (2) holds a point (3) and, added by the fixture, a ditto (8) of STRUT (4, holding the point
// 5); LOOSE (6) came from no library.
constexpr const char* kDropModel = R"(model 100000 1
detail FRAME form=4
point 1 2 3
master
detail STRUT form=4
point 0 0 0
master
detail LOOSE form=4
master
point 100 200 300
)";

class DropRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        std::string why;
        auto m = hm::build(kDropModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        for (int detail : {2, 4}) {
            std::array<hm::Word, 3> lib{};
            hm::set_text(std::span(lib).first(2), "LIBENTRY");
            hm::set_element_block(model(), detail, kLibraryBlock, lib);
        }
        std::array<hm::Word, 13> ditto{};
        hm::set32(ditto[0], 0, 4);
        for (int k : {1, 5, 9}) hm::set_real(ditto[std::size_t(k)], 1.0);
        int made = 0;
        ASSERT_EQ(hm::add_element_in(model(), hm::kind::kSpaceDitto, 1, ditto, 2, 0, &made), 0);
        ASSERT_EQ(made, 8);
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, "item 1 7\nitem 2 7\n" + script, "test", &ier);
        return ier;
    }
    bool live(int e) { return hm::record(model(), e) != nullptr; }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
};

TEST_F(DropRun, OffersOnlyUnusedDetailsFromALibraryAndDropsWhatTheyHold) {
    // STRUT is used by the ditto in FRAME, LOOSE has no origin: neither is offered.
    ASSERT_EQ(run("name STRUT\nname LOOSE\nname FRAME\nyes\nitem 1 1\n"), 0);
    EXPECT_EQ(std::count(ds::output().begin(), ds::output().end(), "HOST MESSAGE 36"), 2);
    EXPECT_FALSE(live(2));
    EXPECT_FALSE(live(3));
    EXPECT_FALSE(live(8));
    EXPECT_TRUE(live(4) && live(5) && live(6) && live(7));
}

TEST_F(DropRun, WithFRAMEGoneSTRUTCanBeDroppedNext) {
    ASSERT_EQ(run("name FRAME\nyes\nname STRUT\nyes\nitem 1 1\n"), 0);
    EXPECT_FALSE(live(2));
    EXPECT_FALSE(live(4));
    EXPECT_FALSE(live(5));
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30193 CLASS 0"));  // nothing left to drop
}

TEST_F(DropRun, RefusedOrFailedDropsLeaveTheModelAsItWas) {
    const std::string before = hm::print(model());
    ASSERT_EQ(run("name FRAME\nno\nitem 1 1\n"), 0);
    EXPECT_EQ(hm::print(model()), before);

    host::journal::fail("DRPOBJ", 9708);
    ASSERT_EQ(run("name FRAME\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 9708"));
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30192 CLASS 1"));
    EXPECT_EQ(hm::print(model()), before);
}

TEST_F(DropRun, DroppingTheDetailOpenBringsBackTheModelSpace) {
    // CHANGE into FRAME (from a library: the reduced menus), then DROP it from menu 12.
    int ier = 0;
    ds::run(&fdet3d, "item 1 8\nname FRAME\nitem 8 7\nitem 12 7\nname FRAME\nyes\nitem 1 1\n", "test", &ier);
    EXPECT_FALSE(live(2));
    EXPECT_EQ(model().g(hm::ges::kWorkspace), model().g(hm::ges::kMaster));
    EXPECT_EQ(hm::check(model()), "");
    const auto& o = ds::output();
    const auto dropped = std::find(o.begin(), o.end(), "PROMPT 3: YES:CONFIRM;");
    ASSERT_NE(dropped, o.end());
    const std::vector<std::string> after(dropped + 1, o.end());
    for (const char* line : {"MENU 12 ERASED", "MENU 8 ERASED", "MENU 1: DITTO COPY MODIFY EXPLODE CREATE DELETE MANAGE CHANGE TRANSFER"})
        EXPECT_TRUE(std::find(after.begin(), after.end(), line) != after.end()) << line;
    EXPECT_FALSE(ds::travai_flag(ds::tw::kReducedMenu));
}

}  // namespace
