// The link of the current view to the model element it shows: reported when it stands, made when
// the view's drawing came from one element alone, and left alone otherwise.
#include <algorithm>
#include <string>

#include "host/drafting/records.h"
#include "host/drafting/view_model_links.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
using ModelLinkStep = int (*)();

// Runs the link step on the single view of a draft and reads the result back from the model and
// the messages. Each test gives begin the model elements, which prepares the view before the step
// is called. A link newly made is told by message 20116, one already standing by 20115.
class ModelLink : public viewtest::ViewTest {
protected:
    // The step takes no argument, so the view it works on comes from the state set up here, ending
    // with gicvie.
    void begin(const std::string& elements) {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n" + elements, {});
        view_ = views().at(0);
        int ier = 0, status = 0;
        const int indicator = 1, date = 1, two = 2;
        ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
        ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
    }
    static ModelLinkStep step() {
        const auto f = viewtest::step_address<ModelLinkStep>("A1TG96");
        EXPECT_TRUE(f);
        return f;
    }
    // Zero means no link; the start value -1 keeps a failed read from passing for it.
    int link() const {
        int model = -1, ier = 0;
        EXPECT_EQ(a10smr(&kModel, &view_, &model, &ier), 0);
        return model;
    }
    bool shown(int number) const {
        return std::any_of(messages_.begin(), messages_.end(), [number](const std::string& m) {
            return viewtest::shows(m, number);
        });
    }
    std::string all() const {
        std::string s;
        for (const auto& m : messages_) s += m + "\n";
        return s;
    }
    int view_ = 0;
};

TEST_F(ModelLink, AViewOfOneElementIsLinkedToItThenReported) {
    begin("line 0 0 0 10 0 0\n");
    EXPECT_EQ(link(), 0);
    EXPECT_EQ(step()(), 0);
    EXPECT_TRUE(shown(20116)) << all();
    const int model = link();
    EXPECT_NE(model, 0);
    // Without this the 20116 of the first call would still be found after the second.
    messages_.clear();
    EXPECT_EQ(step()(), 0);
    EXPECT_TRUE(shown(20115)) << all();
    EXPECT_FALSE(shown(20116));
    EXPECT_EQ(link(), model);
}

TEST_F(ModelLink, AViewOfSeveralElementsStaysUnlinked) {
    begin("line 0 0 0 10 0 0\nline 0 0 0 0 10 0\n");
    EXPECT_EQ(step()(), 0);
    EXPECT_TRUE(messages_.empty()) << all();
    EXPECT_EQ(link(), 0);
}

TEST_F(ModelLink, HostFailuresAreNotReported) {
    begin("line 0 0 0 10 0 0\n");
    for (const char* routine : {"GIISTP", "A10SMR", "A8DLUV"}) {
        SCOPED_TRACE(routine);
        messages_.clear();
        host::journal::fail(routine, 9708, 1);
        EXPECT_EQ(step()(), 0);
        // The link is read through a10smr, so a failure still set for A10SMR could strike the
        // check itself. As each failure leaves the link at 0, the next routine starts from an
        // unlinked view again.
        host::journal::reset();
        EXPECT_TRUE(messages_.empty()) << all();
        EXPECT_EQ(link(), 0);
    }
}

}  // namespace
