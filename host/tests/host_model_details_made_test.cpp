// Details and dittos made: a detail current while it is filled, the origin of a drafting detail,
// where drafting and space dittos place their detail's points, and drafting shapes bounded by
// paths of drafting elements.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

class DetailsMadeTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n");
    }
    int DrawDetail(const char* name) {
        const int length = static_cast<int>(std::strlen(name));
        int detail = 0, a = -1, b = -1, ier = 0;
        EXPECT_EQ(giddet(&n_, &length, name, &detail, &a, &b, &ier, std::strlen(name)), 0);
        return detail;
    }
    const int n_ = 1;
};


TEST_F(DetailsMadeTest, DraftingDittoPlacesTheDetailOriginMirroredTurnedAndScaled) {
    const int detail = DrawDetail("BOLT");
    int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0, ier = 0;
    ASSERT_EQ(gircur(&n_, &ws, &master, &draft, &vref, &view, &layer, &ier), 0);
    EXPECT_EQ(ws, detail);
    const double origin[2] = {1, 2}, x[2] = {1, 0}, y[2] = {0, 1};
    int one = 1, out = -1;
    ASSERT_EQ(gcdaxi(&n_, origin, x, y, &one, &out, &ier), 0);
    ASSERT_EQ(gicmas(&n_, &ier), 0);
    // The detail point (2, 2) lies 1 along X from the origin: the ditto takes it to the point
    // plus the scaled, turned and mirrored offset.
    const struct {
        int mirror;
        double angle, want[2];
    } cases[] = {{0, 0, {12, 20}}, {0, 90, {10, 22}}, {2, 0, {8, 20}}, {1, 90, {10, 22}}, {2, 90, {10, 18}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mirror * 1000 + c.angle);
        const double scale = 2, at[2] = {10, 20};
        int ditto = 0;
        ASSERT_EQ(gcddi1(&n_, &detail, &scale, &c.mirror, &c.angle, at, &ditto, &ier), 0);
        int placed = 0;
        double t[6];
        ASSERT_EQ(girddi(&n_, &ditto, &placed, t, &ier), 0);
        EXPECT_EQ(placed, detail);
        EXPECT_NEAR(t[0] * 2 + t[2] * 2 + t[4], c.want[0], 1e-12);
        EXPECT_NEAR(t[1] * 2 + t[3] * 2 + t[5], c.want[1], 1e-12);
        // The origin itself lands on the point.
        EXPECT_NEAR(t[0] * 1 + t[2] * 2 + t[4], 10, 1e-12);
        EXPECT_NEAR(t[1] * 1 + t[3] * 2 + t[5], 20, 1e-12);
    }
}

// The drafting elements made in a new drafting detail lie on a background plane of its own, and
// so are found by the walks of its planes and of its elements, and of nothing of the master.
TEST_F(DetailsMadeTest, DraftingDetailHoldsItsElementsOnAPlaneOfItsOwn) {
    const int detail = DrawDetail("NUT");
    int ier = 0, plane = 0, end = 0, point = 0;
    const double at[2] = {3, 4};
    ASSERT_EQ(gidpt(&n_, at, &point, &ier), 0);
    ASSERT_EQ(gisbpl(&n_, &plane, &end, &ier), 0);
    ASSERT_EQ(end, 0);
    EXPECT_EQ(hm::header(hm::record(*hm::slot(n_), plane)).workspace, detail);
    int next = plane;
    ASSERT_EQ(gisbpl(&n_, &next, &end, &ier), 0);
    EXPECT_EQ(end, 1);  // the only one
    int elem = 0;
    ASSERT_EQ(giselb(&n_, &plane, &elem, &end, &ier), 0);
    EXPECT_EQ(elem, point);
    int set = 0;
    ASSERT_EQ(gisset(&n_, &set, &end, &ier), 0);
    ASSERT_EQ(set, detail);  // a detail without sets is its own
    elem = 0;
    ASSERT_EQ(gisels(&n_, &set, &elem, &end, &ier), 0);
    EXPECT_EQ(elem, point);
    ASSERT_EQ(gisels(&n_, &set, &elem, &end, &ier), 0);
    EXPECT_EQ(end, 1);
}

TEST_F(DetailsMadeTest, DittosRefuseWhatCannotPlaceADetail) {
    const int draw = DrawDetail("D");
    int ier = 0, ditto = 0, one = 1;
    const char* name = "S";
    int space = 0;
    ASSERT_EQ(giwdet(&n_, &one, &one, name, &space, &ier, 1), 0);
    const double at[2] = {0, 0}, far[2] = {1e6, 0}, m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const double good = 1, zero = 0, angle = 0;
    const int bad_mirror = 3, mirror = 0;
    EXPECT_EQ(gcddi1(&n_, &draw, &zero, &mirror, &angle, at, &ditto, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gcddi1(&n_, &draw, &good, &bad_mirror, &angle, at, &ditto, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(gcddi1(&n_, &draw, &good, &mirror, &angle, far, &ditto, &ier), 1);
    EXPECT_EQ(ier, err::kOutsideDimension);
    // A drafting ditto of a space detail and a space ditto of a drafting one.
    EXPECT_EQ(gcddi1(&n_, &space, &good, &mirror, &angle, at, &ditto, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(gcwdis(&n_, &draw, &good, m, &ditto, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // The new detail is the current workspace: a ditto of it there would lie in itself.
    EXPECT_EQ(gcwdis(&n_, &space, &good, m, &ditto, &ier), 1);
    EXPECT_EQ(ier, err::kDetailInItself);
    host::model::slot(n_)->set_g(host::model::ges::kWorkspace, 1);
    ASSERT_EQ(gcwdis(&n_, &space, &good, m, &ditto, &ier), 0);
}

TEST_F(DetailsMadeTest, ShapeOfPathsChainsElementsEitherWayRoundAndRefusesAnOpenPath) {
    // An outline of two lines and a half circle (its lines given end first), a full circle as
    // its hole.
    int ier = 0, l1 = 0, l2 = 0, arc = 0, hole = 0, one = 1;
    const double a[2] = {0, 0}, b[2] = {10, 0}, c[2] = {10, 5}, d[2] = {0, 5};
    ASSERT_EQ(gcdln(&n_, b, &one, a, &one, &l1, &ier), 0);
    ASSERT_EQ(gcdln(&n_, b, &one, c, &one, &l2, &ier), 0);
    // The top as a half circle from (10, 5) to (0, 5).
    const double centre[2] = {5, 5}, r = 5, s = 0, e = 180;
    ASSERT_EQ(gidcir(&n_, centre, &r, &s, &e, &arc, &ier), 0);
    int left = 0;
    ASSERT_EQ(gcdln(&n_, d, &one, a, &one, &left, &ier), 0);
    const double hc[2] = {5, 2}, hr = 1, full = 360;
    ASSERT_EQ(gidcir(&n_, hc, &hr, &s, &full, &hole, &ier), 0);
    const int counts[2] = {4, 1}, elems[5] = {l1, l2, arc, left, hole}, paths = 2;
    const double tolerance = 0.03;
    int shape = 0;
    ASSERT_EQ(gidshu(&n_, &paths, counts, elems, &tolerance, &shape, &ier), 0) << ier;
    const auto* m = hm::slot(n_);
    const auto blk = hm::block(hm::record(*m, shape));
    ASSERT_EQ(hm::get16(blk[0], 0), 2);
    // Every corner of the outline lies on its elements; the circle's chords keep within the
    // model's curve tolerance of it.
    const double tol = m->gr(hm::ges::kTolerances);
    const int n = hm::get16(blk[4], 0);
    for (int k = 0; k < n; ++k) {
        const double x = hm::get_real(blk[5 + 2 * k]), y = hm::get_real(blk[6 + 2 * k]);
        const bool on = std::fabs(y) < 1e-12 || std::fabs(x - 10) < 1e-12 || std::fabs(x) < 1e-12 ||
                        std::fabs(std::hypot(x - 5, y - 5) - 5) < 1e-12;
        EXPECT_TRUE(on) << x << " " << y;
    }
    // Three corners and the half circle's chords: each chord's sagitta within the tolerance.
    const int chords = n - 3;
    EXPECT_GT(chords, 1);
    EXPECT_LE(5 * (1 - std::cos(std::numbers::pi / (2 * chords))), tol + 1e-12);
    // Without its left side the outline does not close.
    const int open_counts[1] = {3}, open_elems[3] = {l1, l2, arc}, one_path = 1;
    EXPECT_EQ(gidshu(&n_, &one_path, open_counts, open_elems, &tolerance, &shape, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

}  // namespace
