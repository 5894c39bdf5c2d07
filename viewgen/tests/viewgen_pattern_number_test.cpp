// The pattern number step: the chosen pattern shown in the view parameters panel and kept as the
// current view's default pattern.
#include "host/drafting/view_patterns.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step = int (*)();
namespace hd = host::dialogue;

// Each test starts from one view, one pattern and a panel field, and calls the step A1TPBN
// directly. The step takes its number from NUM_PATT, so the tests check what it leaves in two
// places: the text and state of PAN20_PA, and the pattern number read back from the view.
class PatternNumber : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\npattern BRICKS 1 3 2.5\n",
              {"NUM_PATT"}, {"PAN20_PA"});
        view_ = views().at(0);
        int ier = 0;
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        // next_element gives 0 after the last pattern, which ends the loop. bricks_ stays 0 if the
        // model holds no pattern, and the assertion below catches that.
        for (int e = 0; (e = host::model::next_element(*host::model::slot(kModel), e, host::model::kind::kPattern));)
            bricks_ = e;
        ASSERT_NE(bricks_, 0);
        hd::panels().create("", "PANEL", "PANEL20 ");
        hd::panels().create("PANEL20 ", "FIELD", "PAN20_PA");
        field()->available = false;
        step_ = viewtest::step_address<Step>("A1TPBN");
        ASSERT_NE(step_, nullptr);
    }
    static hd::PanelObject* field() { return hd::panels().find("PAN20_PA"); }
    int pattern() const {
        int p = 0, ier = 0;
        EXPECT_EQ(a10rpa(&kModel, &view_, &p, &ier), 0);
        return p;
    }
    // The marker tells a field without a value from one that holds an empty text, which is what
    // the cases -2 and -7 expect.
    static std::string shown() {
        const auto& v = hd::fields().by_key("PAN20_PA")->values;
        return v.empty() ? "<none>" : v.at(0).text;
    }
    int view_ = 0, bricks_ = 0;
    Step step_ = nullptr;
};

TEST_F(PatternNumber, TheChosenPatternIsShownAndKept) {
    const struct {
        int number;  // 1000: the model's pattern
        std::string text;
        bool available;
    } cases[] = {
        {1000, "BRICKS", true},  // the store keeps texts without their trailing blanks
        {0, "NONE", true},
        {-1, "NO SHAPE", true},
        {-2, "", false},  // one blank, availability untouched
        {-7, "", false},
    };
    for (const auto& c : cases) {
        // The element number exists only once the model is built, so the table cannot hold it.
        const int number = c.number == 1000 ? bricks_ : c.number;
        SCOPED_TRACE(number);
        // The cases share one field. Without this reset, the true left by an earlier case would
        // hide that -2 does not touch it.
        field()->available = false;
        // Both counters run on from case to case, so the checks compare differences: one redisplay
        // and one modification for each call.
        const int redisplays = field()->redisplays, modified = hd::fields().by_key("PAN20_PA")->modified;
        put("NUM_PATT", number);
        EXPECT_EQ(step_(), 0);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(field()->available, c.available);
        EXPECT_EQ(field()->redisplays, redisplays + 1);
        EXPECT_EQ(hd::fields().by_key("PAN20_PA")->modified, modified + 1);
        EXPECT_EQ(pattern(), number);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(PatternNumber, APatternThatCannotBeReadChangesNothing) {
    put("NUM_PATT", bricks_);
    ASSERT_EQ(step_(), 0);
    // The view itself is no pattern.
    put("NUM_PATT", view_);
    field()->available = false;
    EXPECT_EQ(step_(), 1);
    EXPECT_FALSE(messages_.empty());
    EXPECT_EQ(shown(), "BRICKS");
    EXPECT_FALSE(field()->available);
    EXPECT_EQ(pattern(), bricks_);
}

TEST_F(PatternNumber, EveryHostFailureIsReportedWithOne) {
    viewtest::sweep(
        {"GMIQID", "GMIKEY", "GIRPAT", "HMKAVL", "GMOKEY", "HMKHLT", "GMOMDR", "A10MPA"},
        [&] {
            put("NUM_PATT", bricks_);
            messages_.clear();
        },
        [&](int* e) {
            // The step hands back no error number, so one is derived here: 9708 if it gave a
            // message, 0 if it stayed silent. The check then looks for 9708 in the text of every
            // message.
            const int r = step_();
            *e = messages_.empty() ? 0 : 9708;
            return r;
        },
        [&](int r, int e, const char*) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(e, 9708);
            for (const auto& m : messages_) EXPECT_NE(m.find("9708"), std::string::npos) << m;
        });
}

}  // namespace
