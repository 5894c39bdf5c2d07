// RENAME run from scripts: a detail's identifier (one word of block 1 up to 8 characters, two
// beyond) and its comment, with the names refused and cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "detlspc/detlspc.h"
#include "host/callconv.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// BRACKET (2) and PLATE (4), then MANAGE's RENAME.
constexpr const char* kRenameModel = R"(model 100000 1
detail BRACKET form=4
point 1 2 3
detail PLATE form=4
point 0 0 0
master
point 100 200 300
)";

class RenameRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        std::string why;
        auto m = hm::build(kRenameModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    hm::Model& model() { return *hm::slot(1); }
    int run(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, "item 1 7\nitem 2 6\n" + script, "test", &ier);
        return ier;
    }
    std::string name_of(int detail) {
        return hm::get_text(hm::block(hm::record(model(), detail)).first(hm::kNameWords), 16);
    }
    std::string comment_of(int detail) {
        int at = 0, size = 0;
        if (!hm::element_block_at(model(), detail, 56, &at, &size)) return "(none)";
        return hm::get_text(hm::data_words(at, size), 48);
    }
    bool printed(const std::string& line) {
        const auto& o = ds::output();
        return std::find(o.begin(), o.end(), line) != o.end();
    }
};

TEST_F(RenameRun, GivesADetailANewNameAndComment) {
    struct Case {
        const char* name;
        const char* script;
        const char* bracket;
        const char* comment;
    };
    const Case cases[] = {
        {"eight characters", "name BRACKET\nname CLAMP123\nyes\nitem 1 1\n", "CLAMP123", nullptr},
        {"nine characters", "name BRACKET\nname CLAMPPLATE\nyes\nitem 1 1\n", "CLAMPPLATE", nullptr},
        {"its own name again", "name BRACKET\nname bracket\nyes\nitem 1 1\n", "BRACKET", nullptr},
        {"seventeen characters are cut", "name BRACKET\nname ABCDEFGHIJKLMNOPQ\nyes\nitem 1 1\n", "ABCDEFGHIJKLMNOP",
         nullptr},
        {"a comment where there was none", "name BRACKET\nyes\nname HOLDS THE PIPE\nitem 1 1\n", "BRACKET",
         "HOLDS THE PIPE"},
        {"NO goes back to the list", "name BRACKET\nno\nname PLATE\nname SHEET\nyes\nitem 1 1\n", "BRACKET",
         nullptr},
        {"left unanswered", "name BRACKET\nname CLAMP\nyes\n", "BRACKET", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(run(c.script), 0);
        EXPECT_EQ(host::rtrim(name_of(2)), c.bracket);
        if (c.comment) {
            EXPECT_EQ(host::rtrim(comment_of(2)), c.comment);
        } else {
            EXPECT_EQ(comment_of(2), "(none)");
        }
    }
}

TEST_F(RenameRun, ANameTooLongIsCutAndAnotherDetailsNameIsRefused) {
    ASSERT_EQ(run("name BRACKET\nname ABCDEFGHIJKLMNOPQ\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30211 CLASS 0"));
    SetUp();
    ASSERT_EQ(run("name BRACKET\nname PLATE\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("HOST MESSAGE 4"));
    EXPECT_EQ(host::rtrim(name_of(2)), "BRACKET");
    EXPECT_EQ(host::rtrim(name_of(4)), "PLATE");
}

TEST_F(RenameRun, AFailedWriteIsReportedAndChangesNothing) {
    host::journal::fail("MODDAT", 9708);
    const std::string before = hm::print(model());
    ASSERT_EQ(run("name BRACKET\nname CLAMP\nyes\nitem 1 1\n"), 0);
    EXPECT_TRUE(printed("MESSAGE DETLSPC 30212 CLASS 1"));
    EXPECT_TRUE(printed("HOST MESSAGE 9708"));
    EXPECT_EQ(hm::print(model()), before);
}

}  // namespace
