// The callouts that show a view's plane: collected from the views made with options whose callout
// lies on that plane, removed or made again with their element and direction, the display points
// of a point callout erased; one view's callout likewise; failures leave no stack.
#include "host/drafting/view_records.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace kind = host::model::kind;

// Four views on planes 1 to 4; two drafting lines on plane 1, one on plane 2.
const char* const kCalloutModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "dline 0 0 10 0\n"
    "dline 0 5 10 5\n"
    "dpoint 1 1\n"
    "dpoint 2 2\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 100 0 50 150 50 -50\n"
    "dline 1 1 2 2\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 200 0 150 250 50 -50\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 300 0 250 350 50 -50\n";

using Collect = int (*)(const int*, int*, int*, int*, int*);
using Renew = int (*)(const int*, const int*, const int*, const int*, const int*, int*);
using RenewOne = int (*)(const int*, const int*, int*);

struct Callout {
    int type = 0, element = 0;
    double reals[4] = {};
    int points[2] = {};
};

class PlaneCallouts : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start(kCalloutModel, {});
        const auto& m = *host::model::slot(1);
        for (int v = 0; (v = host::model::next_element(m, v, kind::kView)) != 0;) views_.push_back(v);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kDrawLine)) != 0;) lines_.push_back(e);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kDrawPoint)) != 0;) points_.push_back(e);
        ASSERT_EQ(views_.size(), 4u);
        ASSERT_EQ(lines_.size(), 3u);
        ASSERT_EQ(points_.size(), 2u);
        // Views 2 to 3 are made with options; view 4 is not.
        for (std::size_t i : {0u, 1u, 2u}) {
            const char blank[1] = {' '};
            const int one = 1, zero = 0, len = 0, size = 80;
            int ier = 0;
            ASSERT_EQ(a10cop(&kModel, &views_[i], &one, blank, &len, &zero, "IEXACTP ", "IGRATT  ", &size, &ier, 1, 8, 8),
                      0);
        }
        collect_ = viewtest::routine<Collect>("A1SGP0");
        renew_ = viewtest::routine<Renew>("A1SGP1");
        renew_one_ = viewtest::routine<RenewOne>("A1SGP2");
        ASSERT_TRUE(collect_ && renew_ && renew_one_);
    }
    void TearDown() override {
        int ier = 0;
        for (int* s : {&stacks_[0], &stacks_[1]})
            if (*s) gusend(s, &ier);
        ViewTest::TearDown();
    }
    // A callout of the view on the element, with its direction and, for a point callout, its two
    // display points.
    void callout(int view, int type, int elem, double dx) {
        const double dir[3] = {dx, 0, 0};
        const int none = 0;
        int ier = 0;
        ASSERT_EQ(a10cca(&kModel, &view, &none, &type, &elem, dir, &ier), 0);
        if (type == 1) {
            const double reals[4] = {dx, 0, 0, 9};
            ASSERT_EQ(a10mcp(&kModel, &view, reals, points_.data(), &type, &ier), 0);
        }
    }
    static Callout read(int view) {
        Callout c;
        int ier = 0, list = 0, word = 0;
        a10rct(&kModel, &view, &c.type, &ier);
        if (a10rca(&kModel, &view, &list, &ier) == 0 && list) {
            const int first = 1;
            host::read_handle(list, first, &c.element, &ier);
            gusend(&list, &ier);
        }
        auto further = c.type == 1 ? a10rcp : c.type == 3 ? a10rcd : a10rcs;
        if (c.type) further(&kModel, &view, c.reals, c.points, &word, &ier);
        guerjo();
        return c;
    }
    // The view's callout gone and two new display points on plane 1.
    void fresh_points() {
        int ier = 0;
        a10dca(&kModel, &views_[1], &ier);
        guerjo();
        int draft = 0, ws = 0, filter = 0, plane = 0, set = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2] = {}, window[4] = {};
        ASSERT_EQ(girvie(&kModel, &views_[0], &draft, &ws, &filter, &plane, &set, &scale, &mirror, &angle, origin,
                         window, &flag, &ier),
                  0);
        ASSERT_EQ(gicbpl(&kModel, &plane, &ier), 0);
        for (int& p : points_) {
            const double xy[2] = {3, 3};
            ASSERT_EQ(gidpt(&kModel, xy, &p, &ier), 0);
        }
    }
    static bool stands(int e) { return host::model::record(*host::model::slot(1), e) != nullptr; }
    std::vector<int> stack_values(int s) {
        int size = 0, count = 0, ier = 0;
        gusinf(&s, &size, &count, &ier);
        std::vector<int> values(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) host::read_handle(s, i, &values[std::size_t(i - 1)], &ier);
        return values;
    }
    // The view 1 plane's callouts: view 2 a point callout, view 3 a detail callout; view 4's lies
    // on plane 1 too but it was made without options; view 1's own on plane 2.
    void four_callouts() {
        callout(views_[1], 1, lines_[0], 0.5);
        callout(views_[2], 3, lines_[1], 0.25);
        callout(views_[3], 1, lines_[1], 1);
        callout(views_[0], 2, lines_[2], 1);
    }
    std::vector<int> views_, lines_, points_;
    int stacks_[2] = {};
    int count_ = 0;
    Collect collect_ = nullptr;
    Renew renew_ = nullptr;
    RenewOne renew_one_ = nullptr;
};

TEST_F(PlaneCallouts, NoCalloutOnThePlaneGivesNoStacks) {
    callout(views_[0], 2, lines_[2], 1);
    int ier = -1;
    EXPECT_EQ(collect_(&views_[0], &count_, &stacks_[0], &stacks_[1], &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(stacks_[0], 0);
    EXPECT_EQ(stacks_[1], 0);
}

TEST_F(PlaneCallouts, TheViewsWithOptionsWhoseCalloutLiesOnThePlaneAreCollected) {
    four_callouts();
    int ier = 0;
    ASSERT_EQ(collect_(&views_[0], &count_, &stacks_[0], &stacks_[1], &ier), 0) << ier;
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(stack_values(stacks_[0]), (std::vector<int>{views_[1], views_[2]}));
    EXPECT_EQ(stack_values(stacks_[1]), (std::vector<int>{1, 3}));
}

// Mode 1 makes the point callout again with its element and direction and its display points
// gone; the detail callout, and with mode 0 both, are removed.
TEST_F(PlaneCallouts, CollectedCalloutsAreRemovedOrMadeAgain) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        four_callouts();
        for (int p : points_) ASSERT_TRUE(stands(p));
        int ier = 0;
        ASSERT_EQ(collect_(&views_[0], &count_, &stacks_[0], &stacks_[1], &ier), 0);
        EXPECT_EQ(renew_(&mode, &views_[0], &count_, &stacks_[0], &stacks_[1], &ier), 0) << ier;
        const Callout point = read(views_[1]), detail = read(views_[2]);
        EXPECT_EQ(detail.type, 0);
        if (mode == 1) {
            EXPECT_EQ(point.type, 1);
            EXPECT_EQ(point.element, lines_[0]);
            EXPECT_DOUBLE_EQ(point.reals[0], 0.5);
            for (int p : points_) EXPECT_FALSE(stands(p));
        } else {
            EXPECT_EQ(point.type, 0);
            for (int p : points_) EXPECT_TRUE(stands(p));
        }
        // Callouts not collected stay as they were.
        EXPECT_EQ(read(views_[3]).type, 1);
        EXPECT_EQ(read(views_[0]).type, 2);
        for (int* s : {&stacks_[0], &stacks_[1]}) gusend(s, &ier), *s = 0;
    }
}

TEST_F(PlaneCallouts, OneViewsCalloutFollowsItsKind) {
    const struct {
        const char* name;
        int type;  // 0: no callout
        int mode;
        int type_after;
        bool points_erased;
    } cases[] = {
        {"PointMadeAgain", 1, 1, 1, true}, {"PointRemoved", 1, 0, 0, false}, {"DetailRemoved", 3, 1, 0, false},
        {"SectionKept", 2, 1, 2, false},   {"OtherSectionKept", 4, 0, 4, false}, {"None", 0, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_points();
        if (c.type) callout(views_[1], c.type, lines_[0], 0.5);
        int ier = -1;
        EXPECT_EQ(renew_one_(&c.mode, &views_[1], &ier), 0);
        EXPECT_EQ(ier, 0);
        const Callout after = read(views_[1]);
        EXPECT_EQ(after.type, c.type_after);
        if (c.type_after) {
            EXPECT_EQ(after.element, lines_[0]);
            EXPECT_DOUBLE_EQ(after.reals[0], 0.5);
        }
        for (int p : points_) EXPECT_EQ(stands(p), !c.points_erased);
    }
    EXPECT_TRUE(messages_.empty());
}

// A callout that cannot be made again is put back as it was: the view keeps its element,
// direction and display points.
TEST_F(PlaneCallouts, ACalloutThatCannotBeMadeAgainIsKept) {
    const int mode = 1;
    for (bool collected : {true, false}) {
        SCOPED_TRACE(collected ? "A1SGP1" : "A1SGP2");
        viewtest::sweep(
            {"A10CCA"},
            [&] {
                int ier = 0;
                for (int* s : {&stacks_[0], &stacks_[1]})
                    if (*s) gusend(s, &ier), *s = 0;
                fresh_points();
                callout(views_[1], 1, lines_[0], 0.5);
                ASSERT_EQ(collect_(&views_[0], &count_, &stacks_[0], &stacks_[1], &ier), 0);
                messages_.clear();
            },
            [&](int* ier) {
                return collected ? renew_(&mode, &views_[0], &count_, &stacks_[0], &stacks_[1], ier)
                                 : renew_one_(&mode, &views_[1], ier);
            },
            [&](int r, int ier, const char*) {
                EXPECT_EQ(r, 1);
                EXPECT_EQ(ier, 9708);
                EXPECT_EQ(messages_.size(), 1u);
                const Callout c = read(views_[1]);
                EXPECT_EQ(c.type, 1);
                EXPECT_EQ(c.element, lines_[0]);
                EXPECT_DOUBLE_EQ(c.reals[0], 0.5);
                EXPECT_DOUBLE_EQ(c.reals[3], 9);
                EXPECT_EQ(c.points[0], points_[0]);
                EXPECT_EQ(c.points[1], points_[1]);
                for (int p : points_) EXPECT_TRUE(stands(p));
            });
    }
}

// A failing call ends the collection with its error reported, no stack and a count of 0.
TEST_F(PlaneCallouts, AFailingCollectionLeavesNoStack) {
    four_callouts();
    viewtest::sweep(
        {"GUSINI", "GIRVIE", "GISVI1", "A10ROP", "A10RCA", "GUSREA", "A10RCT", "GUSPUS"},
        [&] {
            int ier = 0;
            for (int* s : {&stacks_[0], &stacks_[1]})
                if (*s) gusend(s, &ier), *s = 0;
            messages_.clear();
        },
        [&](int* ier) { return collect_(&views_[0], &count_, &stacks_[0], &stacks_[1], ier); },
        [&](int r, int ier, const char*) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9708);
            EXPECT_EQ(count_, 0);
            EXPECT_EQ(stacks_[0], 0);
            EXPECT_EQ(stacks_[1], 0);
            EXPECT_EQ(messages_.size(), 1u);
        });
}

}  // namespace
