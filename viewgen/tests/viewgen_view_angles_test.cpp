// The angles of a view (its axis system, and the turn that aligns it with a section callout), and
// moving a view's identification text to a point.
#include <cmath>

#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Smrc = int (*)(const int*, const int*, const int*, int*, double*, double*, int*);
using Smt0 = int (*)(const int*, int*);
using Step0 = int (*)();
namespace hd = host::dialogue;

// The measured view on plane 1; the view in which its callout is drawn on plane 2, turned by 30.
const char* kModelTextViewAngles =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 30 100 0 50 150 50 -50\n";

// Keeps the two views apart by role: measured_ is handed to the routine under test, while
// drawn_in_ carries the callout. Both planes have the same origin and axes, so a direction has the
// same two components on either, and it is the drawing view's angle and mirror that change what a
// callout gives.
class ViewAngles : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kModelTextViewAngles, {"VAR_VIEW", "TXT_POSI"});
        // The roles follow the order of the model text, where the measured view comes first.
        const std::vector<int> v = views();
        ASSERT_EQ(v.size(), 2u);
        measured_ = v[0];
        drawn_in_ = v[1];
        int draft, ws, filter, set, mirror, flag, ier = 0;
        double scale, angle, origin[2], frame[4];
        // GIRVIE is called here for the plane number it writes through the pointer; its other
        // outputs are overwritten in the second round and then dropped.
        for (auto [view, plane] : {std::pair{measured_, &plane1_}, std::pair{drawn_in_, &plane2_}})
            ASSERT_EQ(girvie(&kModel, &view, &draft, &ws, &filter, plane, &set, &scale, &mirror, &angle, origin,
                             frame, &flag, &ier),
                      0);
        put("VAR_VIEW", measured_);
        smrc_ = viewtest::routine<Smrc>("A1SMRC");
        smt0_ = viewtest::routine<Smt0>("A1SMT0");
        // A name that is not found gives null. Stopping in SetUp keeps the test bodies from
        // calling through it.
        ASSERT_NE(smrc_, nullptr);
        ASSERT_NE(smt0_, nullptr);
    }
    // An element whose data begins with the two values: what GIRMAT gives of an axis system.
    static int axis(double m1, double m2) {
        const double p[3] = {m1, m2, 0.0};
        int e = 0;
        EXPECT_EQ(host::model::make_point(*host::model::slot(kModel), p, &e), 0);
        return e;
    }
    // GIDPT takes no plane, so the plane has to be made current first; it stays current after the
    // return. The checks are EXPECT because googletest's ASSERT macros need a function that
    // returns void.
    static int draft_point(int plane, double x, double y) {
        int ier = 0, e = 0;
        const double p[2] = {x, y};
        EXPECT_EQ(gicbpl(&kModel, &plane, &ier), 0);
        EXPECT_EQ(gidpt(&kModel, p, &e, &ier), 0);
        return e;
    }
    // A callout of the measured view drawn on plane 2 along a direction.
    void callout(int type, std::array<double, 3> direction) {
        const int elem = draft_point(plane2_, 1, 1), none = 0;
        int ier = 0;
        ASSERT_EQ(a10cca(&kModel, &measured_, &none, &type, &elem, direction.data(), &ier), 0);
    }
    // Repeats the scale, angle, origin and frame the model text gives this view, so that the
    // mirror is the one thing changed. Nothing turns it back, so a table that uses it must keep
    // its mirrored rows last.
    void mirror_drawing_view() {
        const double origin[2] = {100, 0}, frame[4] = {50, 150, 50, -50}, scale = 1, angle = 30;
        const int mirror = 1, flag = 0;
        int ier = 0;
        ASSERT_EQ(gicdvi(&kModel, &drawn_in_, &scale, &mirror, &angle, origin, frame, &flag, &ier), 0);
    }
    struct Angles {
        int result, count, ier;
        double angle, callout;
    };
    // The results start at zero, so an output the routine does not write reads as 0, as does the
    // error number.
    Angles measure(int axis_element) {
        Angles a{};
        a.result = smrc_(&kModel, &measured_, &axis_element, &a.count, &a.angle, &a.callout, &a.ier);
        return a;
    }
    // The view is the fifth of the six numbers GIRCUR gives. Its return value is not looked at;
    // with nothing written the answer is 0, which matches no view.
    static int current_view() {
        int c[6] = {}, ier = 0;
        gircur(&kModel, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &ier);
        return c[4];
    }
    // Reads the first two reals of the element's data, compared exactly by the tests because the
    // coordinates used are whole numbers.
    static std::array<double, 2> position(int elem) {
        const auto b = host::model::block(host::model::record(*host::model::slot(kModel), elem));
        return {host::model::get_real(b[0]), host::model::get_real(b[1])};
    }
    // The measured view's identification text, a drafting point at (10, -40).
    int text() {
        // The point is made on the measured view's plane, which also leaves that plane current for
        // the calls that follow.
        const int point = draft_point(plane1_, 10, -40), one = 1;
        int text = 0, ier = 0;
        double at[2];
        EXPECT_EQ(a10ctx(&kModel, &measured_, &one, &one, &one, &point, &text, at, &ier), 0);
        return text;
    }
    int measured_ = 0, drawn_in_ = 0, plane1_ = 0, plane2_ = 0;
    Smrc smrc_ = nullptr;
    Smt0 smt0_ = nullptr;
};

// The angle is that of (m1, m2) in degrees from -180 to 180, except that an m1 of at most 1e-8 in
// size counts as vertical. The sign of m2 is then lost: (1e-8, -1) gives 90, whereas (2e-8, -1)
// gives about -89.9999989, a jump of nearly 180 across the threshold.
TEST_F(ViewAngles, AxisAngleInEachQuadrantAndNearTheVertical) {
    const struct {
        double m1, m2, angle;
    } cases[] = {
        {1, 1, 45},
        {-1, 1, 135},
        {-1, -1, -135},
        {1, -1, -45},
        {0, -1, 90},       // vertical: 90 whatever the sign of m2
        {1.0e-8, -1, 90},  // within the threshold
        {-1.0e-8, 1, 90},
        {2.0e-8, -1, std::atan2(-1.0, 2.0e-8) * 180.0 / M_PI},  // just beyond it: measured
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m1 << "," << c.m2);
        const Angles a = measure(axis(c.m1, c.m2));
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(a.ier, 0);
        // The last row differs from -90 by about 1.1e-6 degrees, so the tolerance must stay far
        // below that for the row to tell a measured angle from a rounded one.
        EXPECT_NEAR(a.angle, c.angle, 1e-12);
        EXPECT_EQ(a.callout, 0.0);  // no callout
        EXPECT_EQ(a.count, 0);
    }
}

// The folded angle changes sign before the drawing view's 30 is taken off. So 135 folds to -45,
// becomes 45 and gives 15; 45 becomes -45 and gives -75; the vertical 90 gives -90 - 30 = -120.
// The mirror turns 45 into -45 first, hence 15 again.
TEST_F(ViewAngles, SectionCalloutAngleIsFoldedAndLessTheDrawingViewsAngle) {
    const struct {
        std::array<double, 3> direction;
        bool mirrored;
        double callout;
    } cases[] = {
        {{-1, 1, 0}, false, 15},     // 135 folded to -45, less 30
        {{1, -1, 0}, false, 15},     // -45
        {{1, 1, 0}, false, -75},     // 45
        {{-1, -1, 0}, false, -75},   // -135 folded to 45
        {{-1, 0, 0}, false, -30},    // 180 folded to 0
        {{0, 1, 0}, false, -120},    // vertical: 90
        {{1.0e-9, -1, 0}, false, -120},
        {{1, 1, 7}, false, -75},     // the part along the plane's normal plays no part
        {{1, 1, 0}, true, 15},       // the drawing view mirrors x: -45
    };
    // An axis along x keeps the first angle at 0 throughout. The next test uses a vertical axis
    // and still expects 15 for the same callout, so the axis angle does not enter the callout's.
    const int axis_element = axis(1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction[0] << "," << c.direction[1] << "," << c.direction[2]
                                        << (c.mirrored ? " mirrored" : ""));
        if (c.mirrored) mirror_drawing_view();
        // The callout of the row before is not removed, and the count is still expected to be 1.
        callout(2, c.direction);
        const Angles a = measure(axis_element);
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(a.ier, 0);
        EXPECT_NEAR(a.angle, 0.0, 1e-12);
        EXPECT_NEAR(a.callout, c.callout, 1e-9);
        EXPECT_EQ(a.count, 1);
        // The callout's view was current for the projection; the measured view is again.
        EXPECT_EQ(current_view(), measured_);
    }
}

TEST_F(ViewAngles, OnlySectionCalloutsAreMeasured) {
    const int axis_element = axis(0, 1);
    const struct {
        int type;  // 0: no callout
        double callout;
        int count;
    } cases[] = {{2, 15, 1}, {4, 15, 1}, {1, 0, 0}, {3, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        int ier = 0;
        // The outcome is ignored on purpose of the first row, where there is no callout to remove
        // yet. Without this call the rows with no measured type would still find the callout of an
        // earlier one.
        a10dca(&kModel, &measured_, &ier);
        if (c.type) callout(c.type, {-1, 1, 0});
        // Counted after the callout is made, so that a difference can come from the measurement
        // alone.
        const auto before = host::host_storage_counts().lists;
        const Angles a = measure(axis_element);
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(a.ier, 0);
        EXPECT_NEAR(a.angle, 90.0, 1e-12);
        EXPECT_NEAR(a.callout, c.callout, 1e-9);
        EXPECT_EQ(a.count, c.count);
        EXPECT_EQ(host::host_storage_counts().lists, before);  // the callout list is freed
    }
}

// A host failure anywhere gives 1 with its number, reported by nobody, the callout list freed and
// the measured view current.
TEST_F(ViewAngles, EveryHostFailureIsHandedBackAfterTheCleanUp) {
    const int axis_element = axis(0, 1);
    // The callout has to be of a measured type (2 or 4), or the calls that project its direction
    // would have no reason to run and their failures would go untested.
    callout(4, {-1, 1, 0});
    std::size_t lists = 0;
    viewtest::sweep(
        {"GICAXM", "GIRMAT", "A10RCA", "A10RCT", "GUSREA", "GISVI1", "GIRVIE", "A10RCV", "GICVIE", "MATPRO"},
        [&] {
            int ier = 0;
            // Each run starts from the measured view as current, so that the check afterwards does
            // not inherit the state of the run before.
            gicvie(&kModel, &measured_, &ier);
            messages_.clear();
            lists = host::host_storage_counts().lists;
        },
        [&](int* e) {
            int count = 0;
            double angle = 0, callout = 0;
            return smrc_(&kModel, &measured_, &axis_element, &count, &angle, &callout, e);
        },
        [&](int r, int e, const char*) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(e, 9708);
            // A1SMRC leaves the telling to its caller: it returns 1 and the number, and adds no
            // message. A1SMT0, tested further down, reports its failures itself.
            EXPECT_TRUE(messages_.empty());
            EXPECT_EQ(current_view(), measured_);
            EXPECT_EQ(host::host_storage_counts().lists, lists);
        });
}

TEST_F(ViewAngles, IdentificationTextGoesToThePoint) {
    const int t = text();
    const int target = draft_point(plane1_, -25, 35);
    int ier = 0;
    ASSERT_EQ(smt0_(&target, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(position(t), (std::array<double, 2>{-25, 35}));
    // The step takes the point of "TXT_POSI".
    hd::Field* f = hd::fields().by_key("TXT_POSI");
    // A pick is imitated in full: the element, the field's value and the latest pick all name the
    // same point.
    f->element = draft_point(plane1_, 5, 6);
    f->values.assign(1, hd::Value{hd::kInteger, f->element, 0, ""});
    hd::fields().latest_pick = f->id;
    Step0 step = viewtest::step_address<Step0>("A1TMT0");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(position(t), (std::array<double, 2>{5, 6}));
}

TEST_F(ViewAngles, AFailedTextMoveIsReportedAndLeavesTheText) {
    const int t = text();
    const int target = draft_point(plane1_, -25, 35);
    viewtest::sweep(
        {"GMIQID", "GMIKEY", "A10STX", "GIRMAT", "GYMTPO"},
        [&] {
            // Puts the text back at its first place, so that a move made in one run cannot hide in
            // the next. GYMTPO is itself among the routines made to fail, so this call's success
            // is asserted.
            const double back[2] = {10, -40};
            const int to = 1;
            int ier = 0;
            ASSERT_EQ(gymtpo(&kModel, &t, &to, back, &ier), 0);
            messages_.clear();
        },
        [&](int* e) { return smt0_(&target, e); },
        [&](int r, int e, const char*) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(e, 9708);
            bool reported = false;
            for (const auto& m : messages_) reported = reported || m.find("9708") != std::string::npos;
            EXPECT_TRUE(reported);
            EXPECT_EQ(position(t), (std::array<double, 2>{10, -40}));
        });
    // A view without a text: refused and reported, nothing moved.
    int ier = 0;
    a10dtx(&kModel, &measured_, &ier);
    messages_.clear();
    // Read after the text is taken from the view, so that the comparison covers the refused move
    // and nothing before it.
    const auto before = position(t);
    const int elsewhere = draft_point(plane1_, 1, 2);
    EXPECT_EQ(smt0_(&elsewhere, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_FALSE(messages_.empty());
    EXPECT_EQ(position(t), before);
}

}  // namespace
