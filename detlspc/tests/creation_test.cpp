// CREATE names, comments and opens a new detail, NO undoes it; CHANGE opens a detail, and the
// main menu follows whether it came from a library.
#include <gtest/gtest.h>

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

constexpr const char* kCreateModel = "model 100000 1\ndetail A form=4\npoint 0 0 0\nmaster\npoint 1 1 1\n";

class CreationRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
    }
    void TearDown() override { hm::clear_all(); }
    void run(const std::string& script, bool library_block = false) {
        std::string why;
        auto m = hm::build(kCreateModel, &why);
        ASSERT_TRUE(m) << why;
        if (library_block) {
            std::array<hm::Word, 3> lib{};
            hm::set_text(std::span(lib).first(2), "A");
            hm::set_element_block(*m, 2, kLibraryBlock, lib);
        }
        hm::put(1, std::move(m));
        int ier = 0;
        ASSERT_EQ(ds::run(&fdet3d, script, "test", &ier), 0);
    }
    hm::Model& model() { return *hm::slot(1); }
    // The space details: element and name.
    std::vector<std::string> details() {
        std::vector<std::string> out;
        for (int e = hm::next_element(model(), 0, hm::kind::kWorkspace, 4); e;
             e = hm::next_element(model(), e, hm::kind::kWorkspace, 4))
            out.push_back(std::to_string(e) + " " + hm::get_text(hm::block(hm::record(model(), e)).first(2), 16));
        return out;
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
    std::string comment_of(int detail) {
        int index = 0, size = 0;
        if (!hm::element_block_at(model(), detail, 56, &index, &size)) return "none";
        return hm::get_text(hm::data_words(index, size), 48);
    }
};

TEST_F(CreationRun, CreatesNamedDetailsAndUndoesThemOnNo) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> details;
        int current;
        std::string comment;
    };
    const Case cases[] = {
        {"with a comment", "item 1 5\nname NEWD\nname A COMMENT\nitem 1 1\n", {"2 A", "5 NEWD"}, 5, "A COMMENT"},
        {"YES skips the comment", "item 1 5\nname NEWD\nyes\nitem 1 1\n", {"2 A", "5 NEWD"}, 5, "none"},
        {"NO undoes the creation", "item 1 5\nname NEWD\nyes\nno\nitem 1 1\n", {"2 A"}, 1, "none"},
        {"a used or wrong name is asked again", "item 1 5\nname A\nname 12345678901234567\nname OK\nyes\nitem 1 1\n",
         {"2 A", "5 OK"}, 5, "none"},
        {"a comment too long is asked again",
         "item 1 5\nname NEWD\nname 0123456789012345678901234567890123456789012345678\nyes\nitem 1 1\n",
         {"2 A", "5 NEWD"}, 5, "none"},
        {"a creation never answered is not kept", "item 1 5\nname NEWD\nyes\n", {"2 A"}, 1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.script);
        std::vector<std::string> got;
        for (auto d : details()) {
            while (!d.empty() && d.back() == ' ') d.pop_back();
            got.push_back(d);
        }
        EXPECT_EQ(got, c.details);
        EXPECT_EQ(model().g(hm::ges::kWorkspace), c.current);
        if (c.details.size() > 1) {
            EXPECT_EQ(comment_of(5).substr(0, c.comment.size()), c.comment);
        }
    }
    run("item 1 5\nname A\nname 12345678901234567\nname 0\nname 0123456789012345678901234567890123456789012345678\n");
    EXPECT_TRUE(printed("HOST MESSAGE 4"));
    EXPECT_TRUE(printed("HOST MESSAGE 9708"));
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30140 CLASS 0"));
}

TEST_F(CreationRun, ChangeOpensADetailAndTheMenuFollowsItsOrigin) {
    run("item 1 8\nname A\nitem 1 1\n");
    EXPECT_EQ(model().g(hm::ges::kWorkspace), 2);
    EXPECT_EQ(ds::travai_int(ds::tw::kMainMenu), 1);
    run("item 1 8\nname A\nitem 8 6\n", true);
    EXPECT_EQ(model().g(hm::ges::kWorkspace), 2);
    EXPECT_TRUE(printed("MENU 8: CREATE DELETE MANAGE CHANGE"));
    EXPECT_TRUE(printed("MENU 1 ERASED"));
}

TEST_F(CreationRun, ChangeWithoutDetailsWaitsForAMenuPick) {
    std::string why;
    hm::put(1, hm::build("model 100000 1\npoint 0 0 0\n", &why));
    int ier = 0;
    ASSERT_EQ(ds::run(&fdet3d, "item 1 8\nitem 1 1\n", "test", &ier), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30151 CLASS 0"));
    EXPECT_EQ(ds::travai_int(ds::tw::kMainItem), 1);
}

}  // namespace
