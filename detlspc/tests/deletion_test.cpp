// DELETE: unused details shown and confirmed or picked at once, used details with their dittos
// or their dittos only; nothing stays deleted unless DELETE ends, and a failure undoes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// Details A (2, used by the dittos 8 and 9), B (4) and C (6), each holding a point; a point (10)
// of the model space.
constexpr const char* kDeleteModel = R"(model 100000 1
detail A form=4
point 0 0 0
master
detail B form=4
point 0 0 0
master
detail C form=4
point 0 0 0
master
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 10 0 0
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 20 0 0
point 5 5 5
)";

class DeletionRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    // From DITTO's detail prompt to DELETE; the script, then the main menu ends DELETE.
    void run(const std::string& script) {
        std::string why;
        auto m = hm::build(kDeleteModel, &why);
        ASSERT_TRUE(m) << why;
        before_ = hm::print(*m);
        hm::put(1, std::move(m));
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, "item 1 6\n" + script, "test", &ier), 0);
    }
    std::vector<int> live() {
        std::vector<int> out;
        const hm::Model& m = *hm::slot(1);
        for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) out.push_back(e);
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
    std::string before_;
};

TEST_F(DeletionRun, DeletesWhatEachModeAsksFor) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"an unused detail shown and confirmed; the last declined", "name C\nyes\nno\nitem 1 1\n",
         {1, 2, 3, 4, 5, 8, 9, 10}},
        {"a used detail with its dittos", "item 7 2\nyes\nitem 1 1\n", {1, 4, 5, 6, 7, 10}},
        {"the dittos of a used detail only", "item 7 2\nitem 13 2\nyes\nitem 1 1\n", {1, 2, 3, 4, 5, 6, 7, 10}},
        {"unused details picked at once", "item 20 2\nname B\nkey 2\nyes\nitem 1 1\n", {1, 2, 3, 8, 9, 10}},
        {"nothing confirmed", "name B\nno\nitem 1 1\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        EXPECT_EQ(live(), c.left);
    }
}

TEST_F(DeletionRun, AnnouncesWhenNoDetailIsLeftToDelete) {
    run("item 20 2\nname B\nname C\nyes\nitem 7 2\nyes\nitem 1 1\n");
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30253 CLASS 0"));
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30252 CLASS 0"));
    EXPECT_EQ(live(), (std::vector<int>{1, 10}));
}

TEST_F(DeletionRun, DeletionsNotMadeFinalAreUndone) {
    // The script ends inside DELETE: the confirmed deletion was never accepted.
    run("name C\nyes\n");
    EXPECT_EQ(hm::print(*hm::slot(1)), before_);
}

TEST_F(DeletionRun, AFailedDeletionIsReportedAndUndone) {
    host::journal::fail("D3TECD", 9708);
    run("item 7 2\nyes\nitem 1 1\n");
    EXPECT_TRUE(printed("HOST MESSAGE 207"));
    EXPECT_EQ(live(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    host::journal::reset();
    host::journal::fail("MBUEFF", 9706, 2);  // the second ditto
    run("item 7 2\nyes\nitem 1 1\n");
    EXPECT_TRUE(printed("HOST MESSAGE 9706"));
    EXPECT_EQ(live(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(DeletionRun, DeletingTheOpenDetailBringsTheModelSpaceBack) {
    std::string why;
    auto m = hm::build(kDeleteModel, &why);
    ASSERT_TRUE(m) << why;
    m->set_g(hm::ges::kWorkspace, 4);
    hm::put(1, std::move(m));
    int ier = 0;
    ds::set_travai_flag(ds::tw::kInsideDetail, true);
    ASSERT_EQ(ds::run(&fdet3d, "item 1 6\nname B\nyes\nno\nitem 1 1\n", "test", &ier), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30250 CLASS 0") || printed("MESSAGE DETLSPC 30255 CLASS 0"));
    EXPECT_EQ(hm::slot(1)->g(hm::ges::kWorkspace), hm::slot(1)->g(hm::ges::kMaster));
    EXPECT_EQ(live(), (std::vector<int>{1, 2, 3, 6, 7, 8, 9, 10}));
}

TEST_F(DeletionRun, UsedModeLeavesOutTheDetailsALibraryDetailPlaces) {
    // L (11) holds a ditto (12) of B; with its library block B is L's business and not offered.
    struct Case {
        bool library;
        std::vector<int> offered;
    };
    for (const Case& c : {Case{false, {2, 4}}, Case{true, {2}}}) {
        SCOPED_TRACE(c.library);
        std::string why;
        auto m = hm::build(std::string(kDeleteModel) + "detail L form=4\nelement 28:1 i:4,0 1 0 0 0 1 0 0 0 1 0 0 0\nmaster\n",
                           &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        if (c.library) {
            std::array<hm::Word, 8> lib{};
            hm::set_text(std::span(lib).subspan(2), "DETLIB");
            hm::set_element_block(*hm::slot(1), 11, kLibraryBlock, lib);
        }
        int* base = const_cast<int*>(static_cast<const int*>(host::table_anchor()));
        int count = 0, offset = 0, handle = 0, ier = 0;
        const int used = 1;
        ASSERT_EQ(d3tale(&count, base, &used, &offset, &handle), 0);
        std::vector<int> offered;
        for (const auto& e : detlspc::detail_table_entries(base, offset, count)) offered.push_back(e.element);
        if (handle) detes(&handle, &ier);
        EXPECT_EQ(offered, c.offered);
    }
}

TEST_F(DeletionRun, ADetailTheHostKeepsFromDeletionIsNotOffered) {
    struct Case {
        int used;
        const char* routine;  // made to fail at its nth call (A, B, C in this order)
        int nth;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {0, nullptr, 0, {4, 6}},
        {0, "GMAWMB", 2, {6}},
        {0, "GIUREC", 3, {4}},
        {1, "GMAWMB", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine ? c.routine : "none") + " " + std::to_string(c.used));
        host::journal::reset();
        std::string why;
        auto m = hm::build(kDeleteModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        if (c.routine) host::journal::fail(c.routine, 9708, c.nth);
        int* base = const_cast<int*>(static_cast<const int*>(host::table_anchor()));
        int count = 0, offset = 0, handle = 0, ier = 0;
        ASSERT_EQ(d3tale(&count, base, &c.used, &offset, &handle), 0);
        std::vector<int> offered;
        for (const auto& e : detlspc::detail_table_entries(base, offset, count)) offered.push_back(e.element);
        if (handle) detes(&handle, &ier);
        EXPECT_EQ(offered, c.offered);
    }
}

TEST_F(DeletionRun, TheHostIsToldOfEachDetailTakenOutAndOfTheSolidsOfAUsedOne) {
    host::journal::record(true);
    run("item 20 2\nname B\nkey 2\nyes\nitem 1 1\n");
    EXPECT_EQ(host::journal::count("DTRPAT"), 1);
    EXPECT_EQ(host::journal::count("DTUPAT"), 1);
    EXPECT_EQ(host::journal::count("FINPIL"), 1);
    EXPECT_EQ(live(), (std::vector<int>{1, 2, 3, 8, 9, 10}));

    // A used detail deleted with its dittos: every element of type 16 or 17 goes to the host; one
    // it refuses undoes the deletion.
    std::string why;
    const std::string text = std::string(kDeleteModel) + "element 16:1 0\n";
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        host::journal::reset();
        host::journal::record(true);
        if (refused) host::journal::fail("DTSOEF", 9708);
        auto built = hm::build(text, &why);
        ASSERT_TRUE(built) << why;
        hm::put(1, std::move(built));
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, "item 1 6\nitem 7 2\nyes\nitem 1 1\n", "test", &ier), 0);
        EXPECT_EQ(host::journal::count("DTSOEF"), 1);
        EXPECT_EQ(live().size(), refused ? 11u : 7u);
    }
}

}  // namespace
