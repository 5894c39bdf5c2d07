// Gaps of callout elements: recorded from two points of the element's plane, kept when the
// points go, cut back or removed, and refused for what cannot be gapped.
#include <vector>

#include "host/drafting/callout_gaps.h"
#include "host/tests/model_fixture.h"

namespace {

class DraftingCalloutGaps : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1,
            "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\ndline 0 0 10 0\ndpoint 2 0\n"
            "dpoint 4 0\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 50 0 40 60 10 -10\ndpoint 1 1\n");
        const host::model::Model& m = *host::model::slot(1);
        line_ = host::model::next_element(m, 0, host::model::kind::kDrawLine);
        for (int e = 0; (e = host::model::next_element(m, e, host::model::kind::kDrawPoint)) != 0;) points_.push_back(e);
    }
    int count() {
        int c = -1, ier = 0;
        EXPECT_EQ(a10rcg(&n_, &line_, &c, &ier), 0);
        return c;
    }
    const int n_ = 1;
    int line_ = 0;
    std::vector<int> points_;
};

TEST_F(DraftingCalloutGaps, GapsOutliveTheirPointsAndAreCutBackOrRemoved) {
    int ier = 0;
    for (int k = 0; k < 3; ++k) ASSERT_EQ(a10ccg(&n_, &line_, &points_[0], &points_[1], &ier), 0);
    ASSERT_EQ(gieras(&n_, &points_[0], &ier), 0);
    EXPECT_EQ(count(), 3);
    const int one = 1, none = 0, minus = -1;
    ASSERT_EQ(a10mcg(&n_, &line_, &one, &ier), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_NE(a10mcg(&n_, &line_, &minus, &ier), 0);
    EXPECT_EQ(count(), 1);
    ASSERT_EQ(a10mcg(&n_, &line_, &none, &ier), 0);
    EXPECT_EQ(count(), 0);
    guerjo();
}

TEST_F(DraftingCalloutGaps, WhatCannotBeGappedIsRefusedAndNothingRecorded) {
    int ier = 0;
    // A point as the gapped element, a limit on another plane, a limit that is no point.
    EXPECT_NE(a10ccg(&n_, &points_[0], &points_[1], &points_[0], &ier), 0);
    EXPECT_NE(a10ccg(&n_, &line_, &points_[0], &points_[2], &ier), 0);
    EXPECT_NE(a10ccg(&n_, &line_, &points_[0], &line_, &ier), 0);
    EXPECT_EQ(count(), 0);
    guerjo();
}

}  // namespace
