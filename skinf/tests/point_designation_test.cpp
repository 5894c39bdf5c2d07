// The EDGE fillet's point designation over the box: an indicated sight line becomes the nearest
// point on the skin; a designated point flagged by the position check is refused; a point where a
// radius point stands makes that point's text current.
#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;

class SkinfPointDesignation : public SkinfEdgeStepTest {
  protected:
    void SetUp() override {
        SkinfEdgeStepTest::SetUp();
        set(kSelection, selection::kElem1, box_.skin);
        const double a[3] = {50, -100, 25}, b[3] = {50, 100, 25};
        ASSERT_EQ(host::model::make_line(model(), a, 1, b, 1, &sight_), 0);
    }
    // A radius text standing at a place, made current.
    int current_text(double radius) {
        const int p = point(0, 0, 0);
        host::model::Word place[3] = {};
        int text = 0, ier = 0;
        const int three = 3;
        EXPECT_EQ(girmat(&one_, &p, &three, place, &ier), 0);
        EXPECT_EQ(gicast(&one_, &radius, place, &text, &ier), 0);
        set(kSelection, selection::kPick1, text);
        return text;
    }
    int point(double x, double y, double z) { return point_element(x, y, z); }
    int sight_ = 0;
};

TEST_F(SkinfPointDesignation, IndicationWithoutACurrentTextIsRefused) {
    pick("PT_IND", sight_);
    lines_.clear();
    ASSERT_TRUE(step("SKTIND"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.back().find("20047"), std::string::npos) << lines_.back();
    EXPECT_EQ(get(kSelection, selection::kElem2), 0);
    guerjo();
}

TEST_F(SkinfPointDesignation, IndicationTakesTheNearestCandidateTheFirstOfEquals) {
    struct Case {
        const char* what;
        double first_z, second_z;  // the sight line runs at height 25
        int kept;                  // 1 or 2
    };
    for (const Case c : {Case{"a tie keeps the first", 25, 25, 1}, Case{"a nearer one replaces it", 30, 26, 2}}) {
        SCOPED_TRACE(c.what);
        host::kernel::reset();
        current_text(5.0);
        pick("PT_IND", sight_);
        Answer found;
        found.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(50, 0, c.first_z)},
                         {host::model::kind::kPoint, 1, skinf_test::point_ints(50, 0, c.second_z)}};
        found.lists = {{made(1), made(2)}};
        host::kernel::declare("GSOXMB", key_of({box_.skin}), found);
        // Elements are numbered in the order they are made: the candidates follow the probe.
        const int before = point(0, 0, 0);
        ASSERT_TRUE(step("SKTIND"));
        const int first = before + 1, second = before + 2, kept = c.kept == 1 ? first : second;
        EXPECT_EQ(get(kSelection, selection::kElem2), kept);
        EXPECT_EQ(get(kSelection, selection::kHow2), 8);
        EXPECT_TRUE(live(kept));
        EXPECT_FALSE(live(kept == first ? second : first));
        EXPECT_FALSE(live(sight_));
        const double a[3] = {50, -100, 25}, b[3] = {50, 100, 25};
        ASSERT_EQ(host::model::make_line(model(), a, 1, b, 1, &sight_), 0);
    }
}

TEST_F(SkinfPointDesignation, SightThatIsNoLineEndsSilentlyAndIsDeleted) {
    current_text(5.0);
    const int p = point(50, 0, 25);
    pick("PT_IND", p);
    lines_.clear();
    host::journal::record(true);
    ASSERT_TRUE(step("SKTIND"));
    EXPECT_TRUE(lines_.empty());
    EXPECT_FALSE(live(p));
    EXPECT_EQ(host::journal::count("GSOXMB"), 0);
}

TEST_F(SkinfPointDesignation, PointFlaggedByThePositionCheckIsRefused) {
    const int text = current_text(5.0);
    const int p = point(50, 0, 25);
    set(kSelection, selection::kElem2, p);
    set(kSelection, selection::kHow2, 8);
    Answer flagged;
    flagged.ints = {1};
    host::kernel::declare("GSWHPB", key_of({p, box_.skin}), flagged);
    lines_.clear();
    ASSERT_TRUE(step("SKTDPT"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_.back().find("20045"), std::string::npos) << lines_.back();
    EXPECT_EQ(get(kSelection, selection::kPick1), text);
    // The indicated candidate goes on the way out.
    EXPECT_FALSE(live(p));
    EXPECT_EQ(items_of(stacks::kRadPts), 0);
    guerjo();
}

}  // namespace
