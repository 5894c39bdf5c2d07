// The "Update Views" list kept consistent after each choice: a drawing line brings its views, a
// view taken out takes its drawing line out, and what was chosen before is not chosen twice.
#include <string>
#include <vector>

#include "viewgen/tests/view_test_fixture.h"

namespace {

// The panel's lines: two drawings, the first with two views, the second with one.
const std::vector<std::string> kLines = {"D001D drawing 1", "V001V view 1", "V002V view 2", "D002D drawing 2",
                                         "V003V view 3"};

class UpdateListSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\n", {}, {"IND_US", "LST_US"});
        int ier = 0;
        ASSERT_EQ(hmkcre("        ", "SESSION ", "SESSION ", &ier, 8, 8, 8), 0);
        ASSERT_EQ(hmkcre("SESSION ", "LIST    ", "LST_US  ", &ier, 8, 8, 8), 0);
        set_list("IND_US", kLines);
        step_ = viewtest::step_address<int (*)()>("A1TGSU");
        ASSERT_NE(step_, nullptr);
        drop_saved_choice();
    }
    // The step keeps the last choice for the life of the module: an empty list drops it.
    void drop_saved_choice() { EXPECT_TRUE(choose({}).empty()); }
    static void set_list(const char* key, const std::vector<std::string>& rows) {
        auto* f = host::dialogue::fields().by_key(key);
        f->values.clear();
        for (const auto& r : rows) f->values.push_back(host::dialogue::Value{host::dialogue::kText, 0, 0, r});
        f->pointer = int(rows.size());
    }
    // The codes of the chosen lines, in order.
    static std::vector<std::string> chosen() {
        std::vector<std::string> out;
        for (const auto& v : host::dialogue::fields().by_key("LST_US")->values) out.push_back(v.text.substr(0, 4));
        return out;
    }
    // The user's list after a choice, then the step.
    std::vector<std::string> choose(const std::vector<std::string>& codes) {
        std::vector<std::string> rows;
        for (const auto& c : codes)
            for (const auto& l : kLines)
                if (l.compare(0, 4, c) == 0) rows.push_back(l);
        set_list("LST_US", rows);
        EXPECT_EQ(step_(), 0);
        return chosen();
    }
    int (*step_)() = nullptr;
};

TEST_F(UpdateListSteps, EachChoiceKeepsTheListConsistent) {
    struct Choice {
        const char* what;
        std::vector<std::string> user, after;
    };
    const std::vector<std::vector<Choice>> roads = {
        {{"a first line is taken as added", {"V003"}, {"V003"}},
         {"a drawing line brings its views", {"V003", "D001"}, {"V003", "D001", "V001", "V002"}}},
        {{"a view chosen first", {"V001"}, {"V001"}},
         {"is not chosen twice with its drawing", {"V001", "D001"}, {"V001", "D001", "V002"}}},
        {{"a drawing with its views", {"D001"}, {"D001", "V001", "V002"}},
         {"the last view taken out takes its drawing out", {"D001", "V001"}, {"V001"}}},
        {{"a drawing with its views", {"D001"}, {"D001", "V001", "V002"}},
         {"the drawing taken out takes its views out", {"V001", "V002"}, {}}},
        {{"a drawing with its views", {"D002"}, {"D002", "V003"}},
         {"every line taken out", {}, {}}},
    };
    for (const auto& road : roads) {
        TearDown();
        SetUp();
        for (const Choice& c : road) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(choose(c.user), c.after);
        }
    }
}

// A chosen line the panel does not show ends the step: the choice is not saved, so the next call
// still compares with the choice before it.
TEST_F(UpdateListSteps, ALineThePanelDoesNotShowKeepsTheSavedChoice) {
    ASSERT_EQ(choose({"D001"}), (std::vector<std::string>{"D001", "V001", "V002"}));
    set_list("LST_US", {"D001D drawing 1", "V001V view 1", "V002V view 2", "X999V stray"});
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(chosen().size(), 4u);
    // Against the choice saved before the stray line: view 2 taken out takes drawing 1 out.
    EXPECT_EQ(choose({"D001", "V001"}), (std::vector<std::string>{"V001"}));
}

}  // namespace
