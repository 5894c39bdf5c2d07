// VERIFY: the dittos of a detail, of a scale or of a scale other than 1, highlighted; a ditto
// whose detail was deleted is found with its fellows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// Details A (2) and B (4); dittos of A at scales 1 (6) and 2 (7), of B mirrored (8, scale 1) and
// at scale 1.05 (9, within the tolerance 0.1 of 1); a drafting detail elsewhere is no matter.
constexpr const char* kVerifyModel = R"(model 100000 1
detail A form=4
point 0 0 0
master
detail B form=4
point 0 0 0
master
element 28:1 i:2,0 1 0 0 0 1 0 0 0 1 10 0 0
element 28:1 i:2,0 2 0 0 0 2 0 0 0 2 20 0 0
element 28:1 i:4,0 -1 0 0 0 1 0 0 0 1 30 0 0
element 28:1 i:4,0 1.05 0 0 0 1.05 0 0 0 1.05 40 0 0
)";

// From DITTO's detail prompt to MANAGE, then VERIFY.
constexpr const char* kToVerify = "item 1 7\nitem 2 4\n";

// Runs VERIFY scripts on a model freshly put in slot 1 and judges them by the printed lines. The
// expectations rest on element numbers given in the order of the model text: A is 2 and its point
// 3, B is 4 and its point 5, the dittos are 6 to 9.
class VerificationRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        // Drops a recording or an injected failure that an earlier test may have left in the
        // journal.
        host::journal::reset();
    }
    void TearDown() override { hm::clear_all(); }
    void run(const std::string& script, bool delete_b = false) {
        std::string why;
        auto m = hm::build(kVerifyModel, &why);
        ASSERT_TRUE(m) << why;
        // The detail goes before the model is put in the slot, so VERIFY meets dittos 8 and 9
        // still naming element 4.
        if (delete_b) {
            ASSERT_EQ(hm::erase_element(*m, 4), 0);
        }
        hm::put(1, std::move(m));
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, kToVerify + script, "test", &ier), 0);
    }
    // Output lines that begin with the prefix, in the order printed; a message can thus be sought
    // without its trailing text.
    std::vector<std::string> lines(std::string_view prefix) {
        std::vector<std::string> out;
        for (const auto& l : ds::output())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(VerificationRun, HighlightsTheDittosAskedFor) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> highlighted;
        std::vector<std::string> messages;
    };
    // A scale matches within 0.1: asked for scale 1, ditto 9 at 1.05 counts and ditto 7 at 2 does
    // not. NO asks for the reverse and leaves 7 alone. A second query that finds something adds a
    // second HIGHLIGHTED line; key 5 matches nothing and adds none.
    const Case cases[] = {
        {"YES: every ditto", "yes\n", {"HIGHLIGHTED: 6 7 8 9"}, {"MESSAGE DETLSPC 30221 CLASS 0"}},
        {"a ditto: those of its detail", "element 7\n", {"HIGHLIGHTED: 6 7"},
         {"MESSAGE DETLSPC 30220 CLASS 0 \"A\""}},
        {"NO: scales other than 1 beyond the tolerance", "yes\nno\n", {"HIGHLIGHTED: 6 7 8 9", "HIGHLIGHTED: 7"},
         {"MESSAGE DETLSPC 30225 CLASS 1"}},
        {"a keyed scale", "element 6\nkey 2\n", {"HIGHLIGHTED: 6 7", "HIGHLIGHTED: 7"},
         {"MESSAGE DETLSPC 30223 CLASS 1 2"}},
        {"the scale of a picked ditto: a mirror has scale 1", "yes\nelement 8\n",
         {"HIGHLIGHTED: 6 7 8 9", "HIGHLIGHTED: 6 8 9"}, {"MESSAGE DETLSPC 30223 CLASS 1 1"}},
        {"no ditto of the scale: the bell and nothing shown", "element 6\nkey 5\n", {"HIGHLIGHTED: 6 7"}, {}},
        {"keyed scales that are not one positive number", "yes\nkey 0\nkey -1\nkey 1 2\n", {"HIGHLIGHTED: 6 7 8 9"},
         {"MESSAGE DETLSPC 30222 CLASS 0"}},
        {"a point is no ditto", "element 3\n", {}, {"HOST MESSAGE 27"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        // The highlights are compared as a whole list, so one too many fails; messages need just
        // be among the output.
        EXPECT_EQ(lines("HIGHLIGHTED"), c.highlighted);
        for (const auto& m : c.messages) EXPECT_FALSE(lines(m).empty()) << m;
    }
}

TEST_F(VerificationRun, FindsTheDittosOfADeletedDetail) {
    run("element 8\n", true);
    EXPECT_EQ(lines("HIGHLIGHTED"), std::vector<std::string>{"HIGHLIGHTED: 8 9"});
    EXPECT_EQ(ds::highlighted(), (std::vector<int>{8, 9}));
}

TEST_F(VerificationRun, ADittoOfAnElementThatIsNoDetailShowsNoName) {
    // A damaged model: ditto 12 places element 10, a record without data words, not a detail.
    std::string why;
    // The added elements are numbered on from 9: the bare record is 10, the point 11 and the ditto
    // 12. The name comes out empty, yet the ditto is still highlighted.
    auto m = hm::build(std::string(kVerifyModel) + "element 99:1\npoint 1 1 1\nelement 28:1 i:10,0 1 0 0 0 1 0 0 0 1 0 0 0\n",
                       &why);
    ASSERT_TRUE(m) << why;
    hm::put(1, std::move(m));
    int ier = 0;
    ASSERT_EQ(ds::run(&fdet3d, std::string(kToVerify) + "element 12\n", "test", &ier), 0);
    EXPECT_EQ(lines("MESSAGE DETLSPC 30220"), std::vector<std::string>{"MESSAGE DETLSPC 30220 CLASS 0 \"\""});
    EXPECT_EQ(lines("HIGHLIGHTED"), std::vector<std::string>{"HIGHLIGHTED: 12"});
}

TEST_F(VerificationRun, TheScopeCurrentKeepsToTheCurrentWorkspace) {
    // A ditto in detail A's workspace: outside the current one, found with W.SPACE.
    std::string why;
    // Detail C is element 10 and its ditto, which places A, is 11. Under the starting scope
    // picking 11 is refused and YES leaves it out; after item 2 of menu 11 the same pick shows 6,
    // 7 and 11.
    auto m = hm::build(std::string(kVerifyModel) + "detail C form=4\nelement 28:1 i:2,0 1 0 0 0 1 0 0 0 1 0 0 0\nmaster\n",
                       &why);
    ASSERT_TRUE(m) << why;
    hm::put(1, std::move(m));
    int ier = 0;
    ASSERT_EQ(ds::run(&fdet3d, std::string(kToVerify) + "element 11\nyes\nitem 11 2\nelement 11\n", "test", &ier), 0);
    EXPECT_FALSE(lines("MESSAGE DETLSPC 30010 CLASS 0").empty());
    EXPECT_EQ(lines("HIGHLIGHTED"), (std::vector<std::string>{"HIGHLIGHTED: 6 7 8 9", "HIGHLIGHTED: 6 7 11"}));
}

TEST_F(VerificationRun, AModelWithoutADetailSpaceOnlyTakesMenuPicks) {
    std::string why;
    hm::put(1, hm::build("model 100000 1\npoint 0 0 0\n", &why));
    int ier = 0;
    // With no detail in the model YES is refused, and the pick in menu 2 leaves VERIFY, which
    // erases its menu 11.
    ASSERT_EQ(ds::run(&fdet3d, "item 1 7\nitem 2 4\nyes\nitem 2 1\n", "test", &ier), 0);
    EXPECT_FALSE(lines("MESSAGE DETLSPC 30224 CLASS 0").empty());
    EXPECT_FALSE(lines("REFUSED: interaction of class 4").empty());
    EXPECT_FALSE(lines("MENU 11 ERASED").empty());
}

}  // namespace
