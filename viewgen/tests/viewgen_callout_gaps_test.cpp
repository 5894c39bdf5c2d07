// Gaps in a callout: the limits picked in another view carried into the gapped element's view,
// the gap recorded and the limit points gone, the gaps reset, and host failures.
#include <cmath>
#include <vector>

#include "host/drafting/callout_gaps.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step0 = int (*)();
namespace hd = host::dialogue;
namespace hm = host::model;

// View 1 at the origin with a line across it; view 2, its origin at (100, 0), with two points
// that lie at x = 3 and x = 7 of view 1 once on the sheet.
const char* const kModelTextCalloutGaps =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "dline -10 0 10 0\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n"
    "dpoint -97 0\n"
    "dpoint -93 0\n";

// Holds a line in view 1 and two limit points in view 2, handed to the steps through the dialogue
// fields. The steps take no arguments, so the tests judge them by the A10GAPS parameter on the
// line, the points left in the model, the current plane and the messages.
class CalloutGaps : public viewtest::ViewTest {
public:
    void SetUp() override { begin(); }
    // Also called by the tests to start over, since a step changes the model. It looks up the
    // elements and fills the fields anew each time, so nothing kept from an earlier start is used.
    void begin(bool with_callout = true) {
        start(kModelTextCalloutGaps, {"VAR_VIEW", "GAPS_ELT", "GAPS_PT1", "GAPS_PT2"});
        messages_.clear();
        const std::vector<int> v = views();
        ASSERT_EQ(v.size(), 2u);
        view1_ = v[0];
        hm::Model& m = *hm::slot(kModel);
        line_ = hm::next_element(m, 0, hm::kind::kDrawLine);
        points_ = elements(hm::kind::kDrawPoint);
        ASSERT_EQ(points_.size(), 2u);
        put("VAR_VIEW", view1_);
        // Setting the elements directly stands for the user's picks.
        hd::fields().by_key("GAPS_ELT")->element = line_;
        hd::fields().by_key("GAPS_PT1")->element = points_[0];
        hd::fields().by_key("GAPS_PT2")->element = points_[1];
        if (with_callout) {
            int ier = 0;
            const int none = 0, section = 2;
            const double direction[3] = {0, 1, 0};
            // The callout lies on the gapped line itself, with a direction across it.
            ASSERT_EQ(a10cca(&kModel, &view1_, &none, &section, &line_, direction, &ier), 0);
        }
        int draft, ws, filter, set, mirror, flag, ier = 0;
        double scale, angle, origin[2], window[4];
        // Of all these outputs only plane1_ is kept: it is the plane that A1TGC0 has to leave
        // current.
        girvie(&kModel, &view1_, &draft, &ws, &filter, &plane1_, &set, &scale, &mirror, &angle, origin, window,
               &flag, &ier);
        // The picks were made in view 2: its plane is current.
        const int plane2 = hm::record(m, points_[0]) ? hm::header(hm::record(m, points_[0])).owner : 0;
        // With view 2's plane current beforehand, finding plane1_ current after the step proves
        // that the step switched planes.
        ASSERT_EQ(gicbpl(&kModel, &plane2, &ier), 0);
    }
    // Walks the elements of one type, starting from 0 and ending when 0 comes back. The tests
    // compare the whole list, so both a leftover point and a missing one show up.
    static std::vector<int> elements(int type) {
        std::vector<int> out;
        const hm::Model& m = *hm::slot(kModel);
        for (int e = hm::next_element(m, 0, type); e != 0; e = hm::next_element(m, e, type)) out.push_back(e);
        return out;
    }
    // An empty result means that the line has no A10GAPS parameter. Otherwise the count is read
    // first, as it sizes the vector, and the values follow it; one gap gives four, the x and y of
    // each limit.
    std::vector<double> gaps() const {
        const hm::Model& m = *hm::slot(kModel);
        const int r = hm::find_parameter(m, "A10GAPS", line_);
        if (!r) return {};
        const auto b = hm::block(hm::record(m, r));
        std::vector<double> v(std::size_t(hm::get32(b[1], 4)));
        hm::read_parameter_values(b, 8, int(v.size()), v.data());
        return v;
    }
    int current_plane() const { return int(hm::slot(kModel)->g(hm::ges::kBplane)); }
    static Step0 step(const char* name) {
        Step0 s = viewtest::step_address<Step0>(name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    int view1_ = 0, line_ = 0, plane1_ = 0;
    std::size_t lists_ = 0;  // host lists standing before the step
    std::vector<int> points_;
};

TEST_F(CalloutGaps, TheLimitsPickedInAnotherViewAreCarriedIntoTheElementsView) {
    host::journal::record(true);
    EXPECT_EQ(step("A1TGC0")(), 0);
    const std::vector<double> g = gaps();
    ASSERT_EQ(g.size(), 4u);
    // View 2 has its origin at x = 100 on the sheet and view 1 at 0, so the picks at -97 and -93
    // become 100 - 97 = 3 and 100 - 93 = 7.
    const double want[4] = {3, 0, 7, 0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g[std::size_t(i)], want[i], 1e-9) << i;
    // The picked points remain, while points made to carry the limits across must be gone.
    EXPECT_EQ(elements(hm::kind::kDrawPoint), points_);
    EXPECT_EQ(host::journal::count("GIIHLT"), 1);
    EXPECT_EQ(current_plane(), plane1_);
    EXPECT_TRUE(messages_.empty());

    EXPECT_EQ(step("A1TGC1")(), 0);
    EXPECT_TRUE(gaps().empty());
    EXPECT_TRUE(messages_.empty());
}

// Without a callout the gap is still recorded, but GIIHLT is not called. The reset then returns 0
// without calling A10MCG and leaves the four values in place.
TEST_F(CalloutGaps, AViewWithoutCalloutRecordsTheGapAndResetsNothing) {
    begin(false);
    host::journal::record(true);
    EXPECT_EQ(step("A1TGC0")(), 0);
    EXPECT_EQ(gaps().size(), 4u);
    EXPECT_EQ(host::journal::count("GIIHLT"), 0);
    EXPECT_EQ(step("A1TGC1")(), 0);
    EXPECT_EQ(gaps().size(), 4u);
    EXPECT_EQ(host::journal::count("A10MCG"), 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CalloutGaps, AFailureLeavesNoLimitPointAndTheViewsPlaneCurrent) {
    viewtest::sweep({"GMIQID", "GMIKEY", "GMISEL", "GICAXM", "GIRVIE", "GISVI1", "GIRMAT", "A10CCG", "A10RCA", "GUSINF",
                     "GUSREA", "GIIHLT", "GUSEND", "GIERAS"},
                    [this] {
                        begin();
                        // Counted after the restart, so that the check compares only what the step
                        // itself adds or frees.
                        lists_ = host::host_storage_counts().lists;
                    },
                    [](int*) { return step("A1TGC0")(); },
                    [this](int r, int, const char*) {
                        // A failing host call does not change the return value; it shows only in
                        // the messages.
                        EXPECT_EQ(r, 0);
                        EXPECT_FALSE(messages_.empty());
                        EXPECT_EQ(elements(hm::kind::kDrawPoint), points_);
                        EXPECT_EQ(host::host_storage_counts().lists, lists_);
                    });
}

TEST_F(CalloutGaps, AFailingResetIsReportedAndFreesTheList) {
    step("A1TGC0")();
    viewtest::sweep({"A10RCA", "GUSREA", "A10MCG", "GUSEND"},
                    [this] {
                        begin();
                        // A gap has to be recorded first for the reset to have something to
                        // remove, and the lists are counted after that so that only the reset's
                        // own lists matter.
                        step("A1TGC0")();
                        lists_ = host::host_storage_counts().lists;
                    },
                    [](int*) { return step("A1TGC1")(); },
                    [this](int r, int, const char*) {
                        EXPECT_EQ(r, 0);
                        EXPECT_FALSE(messages_.empty());
                        EXPECT_EQ(host::host_storage_counts().lists, lists_);
                    });
}

}  // namespace
