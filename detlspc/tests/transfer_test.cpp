// TRANSFER run from scripts: elements of the model space moved into a new or an existing detail,
// placed absolutely or relatively, refused with NO, and failures that leave nothing half-made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/dialogue/user_programs.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// BRACKET (element 2) holds a point (3) and a line (4); the model space a point (5) at
// (100, 200, 300) and two lines (6, 7).
constexpr const char* kTransferModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
line 0 0 0 1 0 0
master
point 100 200 300 colour=4 layer=9
line 0 20 0 50 20 0
line 10 0 0 10 50 0
)";
// From DITTO to TRANSFER, a new detail NEW named at the offer of the listed ones, no comment.
constexpr const char* kNewDetail = "item 1 9\nname NEW\nyes\nyes\n";

class TransferRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        host::user_programs::reset();
        std::string why;
        auto m = hm::build(kTransferModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
        host::user_programs::reset();
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, script, "test", &ier);
        return ier;
    }
    int detail(const std::string& name) {
        for (const auto& d : hm::space_details(model()))
            if (d.name == name) return d.element;
        return 0;
    }
    // The types of the live elements a workspace holds, in element order.
    std::vector<int> types_in(int ws) {
        std::vector<int> out;
        for (int e = hm::next_element(model(), 0, 0); e; e = hm::next_element(model(), e, 0)) {
            const hm::Header h = hm::header(hm::record(model(), e));
            if (h.workspace == ws && e != ws && (h.type == hm::kind::kPoint || h.type == hm::kind::kLine ||
                                                 h.type == hm::kind::kSpaceDitto))
                out.push_back(h.type);
        }
        return out;
    }
    int master() { return int(model().g(hm::ges::kMaster)); }
    std::vector<std::array<double, 3>> points_in(int ws) {
        std::vector<std::array<double, 3>> out;
        for (int e = hm::next_element(model(), 0, hm::kind::kPoint); e;
             e = hm::next_element(model(), e, hm::kind::kPoint)) {
            if (hm::header(hm::record(model(), e)).workspace != ws) continue;
            const auto b = hm::block(hm::record(model(), e));
            out.push_back({hm::get_real(b[0]), hm::get_real(b[1]), hm::get_real(b[2])});
        }
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
    std::string output() {
        std::string s;
        for (const auto& l : ds::output()) s += l + "\n";
        return s;
    }
};

constexpr int kPoint = hm::kind::kPoint, kLine = hm::kind::kLine, kDitto = hm::kind::kSpaceDitto;

TEST_F(TransferRun, MovesThePickedElementsIntoTheDetail) {
    struct Case {
        const char* name;
        const char* script;
        const char* target;
        std::vector<int> left;  // types left in the model space
        std::vector<int> moved;  // types the target holds
        std::vector<std::array<double, 3>> points;  // the target's points
    };
    const Case cases[] = {
        {"one pick", "element 5\nyes\nitem 1 1\n", "NEW", {kLine, kLine}, {kPoint}, {{100, 200, 300}}},
        {"two picks", "element 5\nelement 6\nyes\nitem 1 1\n", "NEW", {kLine}, {kPoint, kLine}, {{100, 200, 300}}},
        {"YES:ALL", "yes\nitem 1 1\n", "NEW", {}, {kPoint, kLine, kLine}, {{100, 200, 300}}},
        {"a multi-selection", "select 5 7\nyes\nyes\nitem 1 1\n", "NEW", {kLine}, {kPoint, kLine}, {{100, 200, 300}}},
        {"NO takes the pick back", "element 5\nno\nitem 1 1\n", "NEW", {kPoint, kLine, kLine}, {}, {}},
        {"NO after an accepted pick keeps it", "element 5\nelement 6\nno\nitem 1 1\n", "NEW", {kLine, kLine},
         {kPoint}, {{100, 200, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(run(std::string(kNewDetail) + c.script), 0);
        const int target = detail(c.target);
        ASSERT_NE(target, 0);
        EXPECT_EQ(types_in(master()), c.left);
        EXPECT_EQ(types_in(target), c.moved);
        const auto got = points_in(target);
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[i][k], c.points[i][k], 1e-12);
    }
}

TEST_F(TransferRun, PlacesTheDetailOriginAbsolutelyOrRelatively) {
    struct Case {
        const char* name;
        const char* reference;  // the answers of the reference step, before the pick of the line
        std::array<double, 3> origin;  // the moved line's point (0, 20, 0)
    };
    const Case cases[] = {
        {"absolute", "", {0, 20, 0}},
        {"keyed components", "key 10 20 30\n", {-10, 0, -30}},
        {"a picked point", "element 5\n", {-100, -180, -300}},
        {"no translation", "yes\n", {0, 20, 0}},
        {"a picked point, then NO and keyed components", "element 5\nno\nkey 10 20 30\n", {-10, 0, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string mode = *c.reference ? "item 18 2\n" : "";
        ASSERT_EQ(run("item 1 9\n" + mode + "name NEW\nyes\nyes\n" + c.reference + "element 6\nyes\nitem 1 1\n"), 0);
        const int target = detail("NEW");
        ASSERT_EQ(types_in(target), std::vector<int>{kLine}) << output();
        const int line = hm::next_element(model(), target, kLine);
        const auto b = hm::block(hm::record(model(), line));
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(hm::get_real(b[5 + k]), c.origin[k], 1e-12) << k;
        EXPECT_NEAR(hm::get_real(b[2]), 1.0, 1e-15);  // still along x
    }
    // A keyed offset beyond the model's infinity is refused and asked again.
    SetUp();
    ASSERT_EQ(run("item 1 9\nitem 18 2\nname NEW\nyes\nyes\nkey 1e30 0 0\nyes\nelement 5\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 256"));
    ASSERT_EQ(points_in(detail("NEW")).size(), 1u);
    EXPECT_NEAR(points_in(detail("NEW"))[0][0], 100, 1e-12);
}

TEST_F(TransferRun, KeepsTheAttributesOfAMovedElement) {
    ASSERT_EQ(run(std::string(kNewDetail) + "element 5\nyes\nitem 1 1\n"), 0);
    const int target = detail("NEW");
    const int point = hm::next_element(model(), target, kPoint);
    ASSERT_NE(point, 0);
    const hm::Header h = hm::header(hm::record(model(), point));
    EXPECT_EQ(h.workspace, target);
    EXPECT_EQ(h.colour, 4);
    EXPECT_EQ(h.layer, 9);
    EXPECT_EQ(hm::record(model(), 5), nullptr);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30279 CLASS 0"));
}

TEST_F(TransferRun, AnExistingDetailIsFilledPickByPick) {
    ASSERT_EQ(run("item 1 9\nkey 1\nelement 5\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("PROMPT 3: SEL ELEM;"));
    EXPECT_FALSE(printed("PROMPT 3: SEL ELEM // YES:ALL;"));
    EXPECT_EQ(types_in(detail("BRACKET")), (std::vector<int>{kPoint, kLine, kPoint}));
    EXPECT_EQ(types_in(master()), (std::vector<int>{kLine, kLine}));
}

TEST_F(TransferRun, DittosGoIntoAnotherDetailButNotIntoTheirOwn) {
    // DITTO places ditto 8 of BRACKET at point 5 first.
    const std::string place = "name BRACKET\nelement 5\n";
    ASSERT_EQ(run(place + "item 1 9\nkey 1\nelement 8\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30281 CLASS 0"));
    EXPECT_EQ(types_in(detail("BRACKET")), (std::vector<int>{kPoint, kLine}));

    SetUp();
    ASSERT_EQ(run(place + "item 1 9\nname NEW\nyes\nyes\nelement 8\nyes\nitem 1 1\n"), 0);
    EXPECT_EQ(types_in(detail("NEW")), std::vector<int>{kDitto});
    const int ditto = hm::next_element(model(), 0, kDitto);
    const auto t = hm::ditto_matrix(hm::block(hm::record(model(), ditto)));
    EXPECT_EQ(hm::get32(hm::block(hm::record(model(), ditto))[0], 0), detail("BRACKET"));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(t[9 + k], 100.0 * double(k + 1), 1e-12);
}

TEST_F(TransferRun, RefusingAtEachPromptLeavesTheModelAsItWas) {
    const std::string before = hm::print(model());
    const char* scripts[] = {
        "item 1 9\nname NEW\nno\nitem 1 1\n",                      // the comment
        "item 1 9\nname NEW\nyes\nno\nitem 1 1\n",                 // the confirmation of the creation
        "item 1 9\nitem 18 2\nkey 1\nno\nitem 1 1\n",              // the reference
        "item 1 9\nkey 1\nno\nitem 1 1\n",                         // the selection
        "item 1 9\nkey 1\nelement 5\nno\nitem 1 1\n",              // the pending transfer
        "item 1 9\nkey 1\nselect 6 7\nno\nitem 1 1\n",             // the confirmation of the transfer
        "item 1 9\nname NEW\nyes\nyes\nitem 1 1\n",                // NEW made, then left empty
    };
    for (const char* s : scripts) {
        SCOPED_TRACE(s);
        SetUp();
        ASSERT_EQ(run(s), 0);
        if (detail("NEW")) {
            EXPECT_TRUE(types_in(detail("NEW")).empty());
            EXPECT_EQ(types_in(master()), (std::vector<int>{kPoint, kLine, kLine}));
        } else {
            EXPECT_EQ(hm::print(model()), before);
        }
    }
}

TEST_F(TransferRun, YesAllRefusedThroughTheSameDetail) {
    // After YES:ALL the offer takes YES to go on with the same detail: the transfer is given back.
    ASSERT_EQ(run(std::string(kNewDetail) + "yes\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("PROMPT 3: KEY DETAIL NAME OR NUMBER // YES:SAME DETAIL;"));
    EXPECT_TRUE(types_in(detail("NEW")).empty());
    EXPECT_EQ(types_in(master()), (std::vector<int>{kPoint, kLine, kLine}));
}

TEST_F(TransferRun, AFailedHostCallIsShownAndLeavesNothingHalfMade) {
    struct Case {
        const char* routine;
        int nth;
        const char* message;  // "" when only the model is looked at
    };
    const Case cases[] = {
        {"D3TMUL", 1, "MESSAGE DETLSPC 30282 CLASS 0"},
        {"D3TCET", 1, "HOST MESSAGE 9708"},
        {"INIPIL", 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"LECPIL", 1, "MESSAGE DETLSPC 30001 CLASS 0"},
        {"D2RERE", 1, ""},
        {"D3TFAM", 1, "MESSAGE DETLSPC 30280 CLASS 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        SetUp();
        host::journal::fail(c.routine, 9708, c.nth);
        ASSERT_EQ(run("item 1 9\nkey 1\nelement 5\nyes\nitem 1 1\n"), 0);
        if (*c.message) {
            EXPECT_TRUE(printed(c.message)) << output();
        }
        EXPECT_EQ(types_in(detail("BRACKET")), (std::vector<int>{kPoint, kLine}));
        EXPECT_EQ(types_in(master()), (std::vector<int>{kPoint, kLine, kLine}));
    }
    // A detail that cannot be made: nothing is made and TRANSFER waits for a menu.
    for (const char* routine : {"D3TCRT", "PLACE", "D3TALC1"}) {
        SCOPED_TRACE(routine);
        SetUp();
        const std::string before = hm::print(model());
        host::journal::fail(routine, 9708);
        ASSERT_EQ(run(std::string(kNewDetail) + "item 1 1\n"), 0);
        EXPECT_TRUE(printed("PROMPT 3: SEL MENU;"));
        EXPECT_EQ(hm::print(model()), before);
    }
}

TEST_F(TransferRun, UserProgramsAreToldOfYesAllAndTheirFailureUndoesIt) {
    host::user_programs::add(master(), "SITE");
    ASSERT_EQ(run(std::string(kNewDetail) + "yes\nitem 1 1\n"), 0);
    const int target = detail("NEW");
    const auto& runs = host::user_programs::runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].entry, "DET_TR_BEF");
    EXPECT_EQ(runs[0].words, (std::vector<int>{master(), target}));
    EXPECT_EQ(runs[1].entry, "DET_TR_AFT");
    EXPECT_EQ(runs[1].words, std::vector<int>{master()});
    ASSERT_EQ(runs[1].data.size(), 96u);
    double m[12];
    std::memcpy(m, runs[1].data.data(), sizeof m);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(m[k], (k == 0 || k == 4 || k == 8) ? 1.0 : 0.0) << k;
    EXPECT_EQ(types_in(target).size(), 3u);

    for (const auto& [routine, nth] : {std::pair{"UAPLID", 1}, std::pair{"UAPEXE", 1}, std::pair{"UAPEXE", 2},
                                       std::pair{"UAPWDX", 1}}) {
        SCOPED_TRACE(std::string(routine) + " " + std::to_string(nth));
        SetUp();
        host::user_programs::add(master(), "SITE");
        host::journal::fail(routine, 9708, nth);
        ASSERT_EQ(run(std::string(kNewDetail) + "yes\nitem 1 1\n"), 0);
        EXPECT_TRUE(printed("USER PROGRAM ERROR 9708"));
        EXPECT_TRUE(types_in(detail("NEW")).empty());
        EXPECT_EQ(types_in(master()), (std::vector<int>{kPoint, kLine, kLine}));
    }
}

TEST_F(TransferRun, UserProgramsHearOnlyOfAYesAllThatMovesElements) {
    struct Case {
        const char* name;
        const char* model;
        const char* script;
        std::vector<std::string> entries;  // the entry points run, in order
    };
    // Each run ends in CREATE, which holds no list while it waits.
    const Case cases[] = {
        // Nothing in the model space: each YES:ALL finds the programs afresh and moves nothing.
        {"YES:ALL twice over nothing", "model 100000 1\ndetail B form=4\npoint 1 2 3\nmaster\n",
         "item 1 9\nname NEW\nyes\nyes\nyes\nyes\nitem 1 5\n", {"DET_TR_BEF", "DET_TR_BEF"}},
        // YES:ALL takes in a ditto of the empty target, so nothing goes; the pick after it is no
        // YES:ALL.
        {"a refused YES:ALL, then a pick",
         "model 100000 1\ndetail EMPTY form=4\nmaster\npoint 1 2 3\n"
         "element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 10 0 0\n",
         "item 1 9\nkey 1\nyes\nelement 3\nyes\nitem 1 5\n", {"DET_TR_BEF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hm::clear_all();
        host::user_programs::reset();
        std::string why;
        auto m = hm::build(c.model, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        host::user_programs::add(master(), "SITE");
        // DITTO, where every run starts, keeps a list from one run to the next: a first run
        // leaves it there, so that the count below is the run's own.
        ASSERT_EQ(run("item 1 5\n"), 0);
        const std::size_t lists = host::live_lists();
        ASSERT_EQ(run(c.script), 0);
        std::vector<std::string> entries;
        for (const auto& r : host::user_programs::runs()) entries.push_back(r.entry);
        EXPECT_EQ(entries, c.entries) << output();
        EXPECT_EQ(host::live_lists(), lists);
    }
}

TEST_F(TransferRun, WithoutDetailsANewOneIsNamedAndItsNameChecked) {
    hm::clear_all();
    std::string why;
    hm::put(1, hm::build("model 100000 1\npoint 1 1 1\n", &why));
    ASSERT_EQ(run("item 1 9\nname ABCDEFGHIJKLMNOPQ\nname NEW\nyes\nyes\nelement 2\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30270 CLASS 0"));
    EXPECT_TRUE(printed("PROMPT 3: KEY NEW DETAIL NAME;"));
    EXPECT_EQ(std::count_if(ds::output().begin(), ds::output().end(),
                            [](const std::string& l) { return l == "PROMPT 3: KEY NEW DETAIL NAME;"; }),
              2);
    EXPECT_EQ(types_in(detail("NEW")), std::vector<int>{kPoint});
}

TEST_F(TransferRun, TheCommentIsBoundedAndTheDeclarationReadOnce) {
    const std::string c48(48, 'C'), c49(49, 'C');
    ASSERT_EQ(run("item 1 9\nname NEW\nname " + c49 + "\nname " + c48 + "\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30140 CLASS 0"));
    EXPECT_NE(detail("NEW"), 0);
    // Without the declaration the REPLACE/DUPLICAT menu is never shown.
    EXPECT_FALSE(printed("MENU 5: REPLACE DUPLICAT"));
    int first = -1, second = -1;
    d3tkdg(&first);
    host::journal::reset();
    host::journal::record(true);
    d3tkdg(&second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(host::journal::count("DCLPLE") + host::journal::count("DCLQUV"), 0);
}

}  // namespace
