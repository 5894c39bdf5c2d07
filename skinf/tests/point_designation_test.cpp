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

// A point designated on side 3 of the box: the boundary there gives the radius of a new radius
// point, or refuses a point away from the designated edges.
class SkinfPointOnBoundary : public SkinfPointDesignation {
  protected:
    void SetUp() override {
        SkinfPointDesignation::SetUp();
        skinf_test::box_topology(box_);
        found_against_ = skinf_test::boundary_element(model(), box_);
        host::kernel::Answer ends;
        ends.ints = {1, 1, 0, 0};
        ends.reals = {0.0, 1.0};
        for (int f : box_.faces) host::kernel::declare("GSLIMP", key_of({f, 1}), ends);
        // The fillet curves of the box: each side's top line.
        for (std::size_t k = 0; k < 4; ++k) push_words(stacks::kEdges, {box_.tops[k], box_.faces[k], 0, 0, 0});
    }
    // The designated point, indicated, with its boundary candidate (inputs 7 and 8).
    int designate() {
        const int p = point(100, 50, 0);
        set(kSelection, selection::kElem2, p);
        set(kSelection, selection::kHow2, 8);
        Answer where;
        where.ints = {0};
        where.lists = {{7, 8, found_against_}};  // no crossing: no radius point stands there
        where.reals = {0.0, 0.0};
        host::kernel::declare("GSWHPB", key_of({p, box_.skin}), where);
        return p;
    }
    // A radius point of the text on side 1, which gives the text its skin.
    void on_skin(int text) {
        unsigned char r[32];
        skinf::engine::RadiusPoint{text, 1, 5.0, 1, point(50, 0, 0), 0.5}.to(r);
        push(stack(stacks::kRadPts), r);
    }
    int found_against_ = 0;
};

TEST_F(SkinfPointOnBoundary, NewRadiusPointTakesTheBoundarysRadiusAndItsTextBecomesCurrent) {
    const int before = current_text(5.0);
    on_skin(before);
    skinf_test::declare_boundary_point(3, 1, 12.34567);
    const int p = designate();
    ASSERT_TRUE(step("SKTDPT"));
    const int text = get(kSelection, selection::kPick1);
    ASSERT_NE(text, before);
    EXPECT_TRUE(host::model::highlighted(model(), text));
    EXPECT_FALSE(host::model::highlighted(model(), before));
    EXPECT_FALSE(live(p));
    // After the current text's own radius point.
    ASSERT_EQ(items_of(stacks::kRadPts), 2);
    unsigned char r[32];
    int h = stack(stacks::kRadPts), last = 2, ier = 0;
    ASSERT_EQ(gusrea(&h, &last, r, &ier), 0);
    const auto rec = skinf::engine::RadiusPoint::from(r);
    EXPECT_EQ(rec.text, text);
    EXPECT_EQ(rec.face, 2);  // the placed point lies on side 2
    EXPECT_DOUBLE_EQ(rec.radius, 12.345);
}

TEST_F(SkinfPointOnBoundary, PointAwayFromTheEdgesIsRefusedByTheNonAdjacentMode) {
    struct Case {
        int mode, skins, error;
    };
    for (const Case c : {Case{1, 1, 20054}, Case{2, 2, 20055}}) {
        SCOPED_TRACE(c.error);
        const int before = current_text(5.0);
        on_skin(before);
        set(kSettings, settings::kNonAdjacentMode, c.mode);
        host::skin_topology::set(host::skin_topology::word::kSkins, c.skins);
        skinf_test::declare_boundary_point(3, 2, 7.0);
        const int elements = model().elements(), records = items_of(stacks::kRadPts);
        designate();
        lines_.clear();
        ASSERT_TRUE(step("SKTDPT"));
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_.back().find(std::to_string(c.error)), std::string::npos) << lines_.back();
        EXPECT_EQ(get(kSelection, selection::kPick1), before);
        EXPECT_EQ(items_of(stacks::kRadPts), records);
        // Neither the placed point nor the designated one is left.
        for (int e = elements + 1; e <= model().elements(); ++e) EXPECT_FALSE(live(e)) << e;
        guerjo();
    }
}

// A radius there that the model refuses ends the step silently, leaving no element behind.
TEST_F(SkinfPointOnBoundary, RefusedRadiusLeavesNoPointBehind) {
    const int before = current_text(5.0);
    on_skin(before);
    skinf_test::declare_boundary_point(3, 1, 0.0);
    const int elements = model().elements(), records = items_of(stacks::kRadPts);
    designate();
    lines_.clear();
    ASSERT_TRUE(step("SKTDPT"));
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    EXPECT_EQ(get(kSelection, selection::kPick1), before);
    EXPECT_EQ(items_of(stacks::kRadPts), records);
    for (int e = elements + 1; e <= model().elements(); ++e) EXPECT_FALSE(live(e)) << e;
}

}  // namespace
