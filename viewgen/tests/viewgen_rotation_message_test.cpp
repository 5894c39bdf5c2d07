// The current view's rotation shown as a message, alone and after the view is shown again.
#include <algorithm>
#include <string>

#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using RotationStep = int (*)();

// Three views, each on its own plane, whose second number is the angle the tests expect to read
// back: 30, 0.000001 and -1234.4.
const char* kModelRotationMessage =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 30 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0.000001 100 0 50 150 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 -1234.4 200 0 150 250 50 -50\n";

class RotationMessage : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kModelRotationMessage, {"VAR_VIEW", "VAR_DRXE"});
        views_ = views();
        // A fatal failure here keeps the test body from running, so views_[0] to views_[2] can be
        // indexed without a check.
        ASSERT_EQ(views_.size(), 3u);
        // Each view's axis system along x: an element whose data begins with (1, 0), as the model
        // text cannot give one.
        host::model::Model& m = *host::model::slot(viewtest::kModel);
        for (int view : views_) {
            const double along[3] = {1.0, 0.0, 0.0};
            int axis = 0;
            ASSERT_EQ(host::model::make_point(m, along, &axis), 0);
            // Word 4 of the first data block of the view's record takes the number of the point
            // just made, so that (1, 0, 0) is read as its axis system.
            host::model::set32(host::model::block(host::model::record(m, view))[0], 4, axis);
        }
    }
    // A text of the messages shown (the host writes parameters without their trailing blanks).
    bool shown(const std::string& what) const {
        return std::any_of(messages_.begin(), messages_.end(),
                           [&](const std::string& m) { return m.find(what) != std::string::npos; });
    }
    // Expected in the order of the model text, since the cases pair an index with an angle.
    std::vector<int> views_;
};

TEST_F(RotationMessage, TheAngleIsWrittenAsTheDrawingShowsIt) {
    const auto show = viewtest::step_address<RotationStep>("A1TIR0");
    ASSERT_TRUE(show);
    // The padding after the colon counts: 30 keeps two decimals, 0.000001 comes out as a bare 0,
    // and -1234.4 keeps its point but loses the digit after it.
    const std::pair<std::size_t, const char*> cases[] = {
        {0, ":   30.00"}, {1, ":    0"}, {2, ":  -1234."}};
    for (const auto& [i, text] : cases) {
        SCOPED_TRACE(text);
        // Otherwise a message from the previous case could satisfy the checks.
        messages_.clear();
        put("VAR_VIEW", views_[i]);
        EXPECT_EQ(show(), 0);
        EXPECT_TRUE(shown("Message 21161 ")) << (messages_.empty() ? "" : messages_.front());
        EXPECT_TRUE(shown(text)) << (messages_.empty() ? "" : messages_.front());
    }
}

TEST_F(RotationMessage, AFailureIsReportedInsteadOfTheMessage) {
    const auto show = viewtest::step_address<RotationStep>("A1TIR0");
    ASSERT_TRUE(show);
    put("VAR_VIEW", views_[0]);
    for (const char* routine : {"GMIKEY", "GIRVIE", "GICAXM"}) {
        SCOPED_TRACE(routine);
        messages_.clear();
        // Fails the first call of the routine with error 9708.
        host::journal::fail(routine, 9708, 1);
        // The step still answers 0, so the failure shows only in the messages.
        EXPECT_EQ(show(), 0);
        host::journal::reset();
        EXPECT_TRUE(shown("9708")) << (messages_.empty() ? "" : messages_.front());
        EXPECT_FALSE(shown("Message 21161 "));
    }
}

TEST_F(RotationMessage, AfterTheViewIsShownAgainItsRotationFollows) {
    const auto follow = viewtest::step_address<RotationStep>("A1TNR0");
    ASSERT_TRUE(follow);
    put("VAR_VIEW", views_[0]);
    put("VAR_DRXE", 2);
    EXPECT_EQ(follow(), 0);
    // Only the message number is checked here, not the angle's text.
    EXPECT_TRUE(shown("Message 21161 ")) << (messages_.empty() ? "" : messages_.front());
}

}  // namespace
