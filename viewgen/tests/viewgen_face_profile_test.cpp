// The detail view's clipping circle around what a picked face gives in the view: its two points
// added to the profile, or the face asked for again when nothing of the view comes from it.
#include <array>

#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

class FaceProfile : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 10 0 0\n"
              "line 0 0 0 0 0 10\n",
              {});
        open_view_function();
        view_ = views().at(0);
        int ier = 0, status = 0;
        const int indicator = 1, date = 1, two = 2;
        ASSERT_EQ(a10mvi(&kModel, &view_, &indicator, &date, &ier), 0);
        ASSERT_EQ(a10com(&kModel, &two, &status, &ier), 0);
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        put("VAR_VIEW", view_);
        hd::fields().by_key("PROF_LST")->values.clear();
        // The 3D elements: the one the view shows, and the one seen end on, which gives nothing.
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) {
            int list = 0, source = 0, of = 0;
            const host::SilentErrors quiet;
            if (a10lss(&kModel, &e, &source, &of, &ier) == 0 && source != 0) shown_ = source;
            if (a10lsd(&kModel, &view_, &e, &list, &ier) == 0 && list != 0) gusend(&list, &ier);
        }
        guerjo();
        ASSERT_NE(shown_, 0);
    }
    static std::vector<std::array<double, 2>> profile_points() {
        std::vector<std::array<double, 2>> out;
        for (const hd::Value& v : hd::fields().by_key("PROF_LST")->values) {
            if (v.kind != hd::kInteger || v.integer == 0) continue;
            unsigned char w[16];
            int ier = 0;
            const int two = 2;
            EXPECT_EQ(girmat(&kModel, &v.integer, &two, w, &ier), 0);
            out.push_back({host::load_be_f64(w), host::load_be_f64(w + 8)});
        }
        return out;
    }
    static int clip() {
        auto f = viewtest::step_address<int (*)()>("A1TLK0");
        EXPECT_NE(f, nullptr);
        return f ? f() : -1;
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    int view_ = 0, shown_ = 0;
};

// The line from (0, 0) to (10, 0): centre (5, 0), radius 1.25 x 5.
TEST_F(FaceProfile, TheCircleEnclosesWhatTheFaceGivesInTheView) {
    select_element("FSUR_DR0", shown_);
    ASSERT_EQ(clip(), 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const auto points = profile_points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0][0], 11.25, 1e-12);
    EXPECT_NEAR(points[1][0], -1.25, 1e-12);
    EXPECT_EQ(points[0][1], 0.0);
    EXPECT_EQ(points[1][1], 0.0);
    EXPECT_TRUE(has("FSUR_DR0"));
}

TEST_F(FaceProfile, AFaceThatGivesNothingIsAskedForAgain) {
    // The view itself comes from no 3D element.
    select_element("FSUR_DR0", view_);
    ASSERT_EQ(clip(), 0);
    EXPECT_TRUE(reported(21164)) << (messages_.empty() ? "" : messages_.front());
    EXPECT_TRUE(profile_points().empty());
    EXPECT_FALSE(has("FSUR_DR0"));
}

TEST_F(FaceProfile, AFaceTheReaderRefusesIsReported) {
    select_element("FSUR_DR0", shown_);
    host::journal::fail("A1IICL", 9708, 1);
    ASSERT_EQ(clip(), 0);
    host::journal::reset();
    EXPECT_TRUE(reported(9708));
    EXPECT_TRUE(profile_points().empty());
}

// The face is asked for again after a failure: the points this pick added must go with it, or the
// next pick would build its circle on four.
TEST_F(FaceProfile, AFailedClipLeavesTheProfileAsItWas) {
    viewtest::sweep(
        {"GIIHLT", "GMOKEY", "GMOPTR", "GUSINI"},
        [&] {
            hd::fields().by_key("PROF_LST")->values.clear();
            select_element("FSUR_DR0", shown_);
            messages_.clear();
        },
        [&](int*) { return clip(); },
        [&](int r, int, const char*) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(reported(9708)) << (messages_.empty() ? "" : messages_.front());
            EXPECT_TRUE(profile_points().empty()) << profile_points().size();
        });
}

}  // namespace
