// The parametric solid store: component trees, their inputs, limit moves, re-evaluation and
// boxes; and the local frames along curves with the inverse of a frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "host/errors/errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/local_frames.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/tests/kernel_curve_fixture.h"

namespace {

namespace solids = host::kernel::solids;
using Plane9 = std::array<double, 9>;

// Builds solids out of extrusions and prisms in a store, then reads their inputs back, moves a
// limit plane, evaluates them and measures their box. A component is reached through its solid and
// one of the two numbers handed out when it was added. Moving a limit only marks the solid as not
// evaluated; a separate call brings it up to date. The last test stands apart: it sets a local
// frame on a line and inverts it.
Plane9 level(double z) { return {0, 1, 0, 0, 0, 1, z, 0, 0}; }

class ParametricSolids : public KernelCurveTest {
  protected:
    // The solid store is emptied on its own, before the base fixture's teardown, so that no solid
    // outlasts the test that made it.
    void TearDown() override {
        solids::reset();
        guerjo();
        KernelCurveTest::TearDown();
    }
};

TEST_F(ParametricSolids, ComponentsAndTheirInputsReadBack) {
    int s = 0, ier = 0;
    ASSERT_EQ(solids::make_solid(1, &s), 0);
    const int profile = line({0, 0, 0}, {100, 0, 0}), side = line({0, 0, 0}, {0, 50, 0});
    std::array<int, 2> e{}, p{};
    // Both numbers of a pair lead to the same component, which is why the queries below use e[1]
    // and p[1] as well as the first ones.
    ASSERT_EQ(solids::add_extrusion(1, s, profile, {0, 0, 2}, -3, 12, 1, 2, &e), 0);
    const int curves[2] = {profile, side};
    ASSERT_EQ(solids::add_prism(1, s, curves, {0, 0, 1}, level(-5), level(5), level(0), 0.01, &p), 0);
    EXPECT_NE(e[0], p[0]);

    int n = 0;
    ASSERT_EQ(gircsl(&one_, &s, &n, &ier), 0);
    ASSERT_EQ(n, 2);
    int triples[6];
    // Three numbers per component: one that differs between the components, then its pair. The
    // second component's pair therefore starts at index 4.
    ASSERT_EQ(gircsg(&one_, &s, &n, triples, &ier), 0);
    EXPECT_EQ(triples[1], e[0]);
    EXPECT_EQ(triples[2], e[1]);
    EXPECT_EQ(triples[4], p[0]);
    EXPECT_NE(triples[0], triples[3]);

    int kind = 0, b = 0;
    double fa[12], fb[12];
    ASSERT_EQ(girscf(&one_, &s, &p[1], &kind, &b, fa, fb, &ier), 0);
    EXPECT_EQ(kind, solids::kPrism);

    int prof = 0, k1 = 0, k2 = 0;
    double l1 = 0, l2 = 0;
    ASSERT_EQ(girsof(&one_, &s, &e[1], &prof, &l1, &l2, &k1, &k2, &ier), 0);
    EXPECT_EQ(prof, profile);
    EXPECT_EQ(l1, -3);
    EXPECT_EQ(l2, 12);
    EXPECT_EQ(k2, 2);

    int size1 = 0, size2 = 0, word = 0;
    double m[9];
    // The sizes are asked for first because the caller supplies the arrays of the next call: one
    // group of curves, two curves in all.
    ASSERT_EQ(girsct(&one_, &s, &p[0], &size2, m, &word, &size1, &ier), 0);
    EXPECT_EQ(size1, 1);
    EXPECT_EQ(size2, 2);
    int counts[1], got[2];
    double dir[3], a1[9], a2[9], tol = 0;
    ASSERT_EQ(girspm(&one_, &s, &p[0], &size1, counts, got, dir, a1, a2, &tol, &word, &ier), 0);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(got[1], side);
    // A plane's nine reals go by coordinate: origin, first axis and second axis for x, then for y,
    // then for z. Index 6 is thus the z of the origin, 5 for level(5).
    EXPECT_EQ(a2[6], 5);
    EXPECT_EQ(tol, 0.01);

    // The wrong kind, a face of none, a side of neither limit.
    EXPECT_NE(girsof(&one_, &s, &p[0], &prof, &l1, &l2, &k1, &k2, &ier), 0);
    EXPECT_EQ(ier, solids::kOtherKind);
    const int stranger = 99, three = 3;
    EXPECT_NE(girscf(&one_, &s, &stranger, &kind, &b, fa, fb, &ier), 0);
    EXPECT_EQ(ier, solids::kNoComponent);
    const double d = 1;
    // A component has limits 1 and 2 only.
    EXPECT_NE(gbmplg(&one_, &s, &e[0], &three, &d, &ier), 0);
    EXPECT_EQ(ier, solids::kBadSide);

    // The box: the extrusion's profile carried by its lengths along z, the prism's curves onto
    // its limit planes.
    std::array<double, 3> lo{}, hi{};
    // The extrusion spans z from -3 to 12 and the prism from -5 to 5, so z runs from -5 to 12. The
    // extrusion's direction {0, 0, 2} counts by its direction alone: its length of 2 does not
    // stretch 12 to 24.
    ASSERT_TRUE(solids::box(1, s, &lo, &hi));
    EXPECT_EQ(lo, (std::array<double, 3>{0, 0, -5}));
    EXPECT_EQ(hi, (std::array<double, 3>{100, 50, 12}));

    // An erased solid is no solid of the store any more.
    ASSERT_EQ(gieras(&one_, &s, &ier), 0);
    // The number s is still in hand after the erasure, but neither the call nor the store finds a
    // solid under it.
    EXPECT_NE(gircsl(&one_, &s, &n, &ier), 0);
    EXPECT_EQ(solids::find(1, s), nullptr);
}

TEST_F(ParametricSolids, LimitMovesMarkTheSolidForEvaluation) {
    int s = 0, ier = 0;
    ASSERT_EQ(solids::make_solid(1, &s), 0);
    const int c = line({0, 0, 0}, {10, 0, 0});
    const int curves[1] = {c};
    std::array<int, 2> p{};
    ASSERT_EQ(solids::add_prism(1, s, curves, {0, 0, 1}, level(0), level(10), level(0), 0.01, &p), 0);
    // Evaluated once before the move, so that the flag seen false afterwards can only come from
    // the move, and the count ends at 2.
    ASSERT_EQ(gbuexe(&one_, &s, &ier), 0);
    EXPECT_TRUE(solids::find(1, s)->evaluated);
    // The plane 2z - 40 = 0, normal unnormed: limit 2 at z = 20, its axes kept in the plane.
    const double plane[4] = {0, 0, 2, -40};
    const int two = 2;
    ASSERT_EQ(gbmppl(&one_, &s, &p[0], &two, plane, &ier), 0);
    // Side 2 is limits[1]. Indices 1 and 5 are the x of the first axis and the y of the second.
    const auto& limit = solids::component_of(1, s, p[0])->limits[1];
    EXPECT_NEAR(limit[6], 20, 1e-12);
    EXPECT_NEAR(limit[1], 1, 1e-12);
    EXPECT_NEAR(limit[5], 1, 1e-12);
    EXPECT_FALSE(solids::find(1, s)->evaluated);
    ASSERT_EQ(gbuexe(&one_, &s, &ier), 0);
    EXPECT_TRUE(solids::find(1, s)->evaluated);
    EXPECT_EQ(solids::find(1, s)->evaluations, 2);
    // A zero normal describes no plane.
    const double none[4] = {0, 0, 0, 1};
    EXPECT_NE(gbmppl(&one_, &s, &p[0], &two, none, &ier), 0);
}

TEST_F(ParametricSolids, PrismOfCurvesBetweenTwoPlanes) {
    const int c = line({0, 0, 0}, {10, 0, 0});
    const int curves[1] = {c};
    const double n[3] = {0, 0, 1};
    const Plane9 a = level(-1), b = level(1);
    const double tol = 0.5;
    int s = 0, ier = 0;
    // One call makes both the solid and its single prism.
    ASSERT_EQ(gcwspm(&one_, &one_, curves, n, a.data(), b.data(), &tol, &s, &ier), 0);
    ASSERT_NE(solids::find(1, s), nullptr);
    EXPECT_EQ(solids::find(1, s)->components.size(), 1u);
    EXPECT_EQ(solids::find(1, s)->components[0].kind, solids::kPrism);
    // Made or not at all.
    const int elements = host::model::slot(1)->elements();
    // The element count is taken before the forced failure: an equal count afterwards shows that
    // no solid or component was left half made, and s is cleared of the number from the first
    // call.
    host::journal::fail("GCWSPM", 9100);
    EXPECT_NE(gcwspm(&one_, &one_, curves, n, a.data(), b.data(), &tol, &s, &ier), 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(host::model::slot(1)->elements(), elements);
}

TEST_F(ParametricSolids, LocalFrameAlongALineInAPlaneAndTheFrameInverse) {
    const double r = std::sqrt(0.5);
    const int c = line({0, 0, 0}, {10, 10, 0});
    // The plane record of z = 0.
    const double pv[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int plane = 0, ier = 0, element = 0;
    ASSERT_EQ(giwpln(&one_, pv, &plane, &ier), 0);
    const int index = 1;
    const double at = 0.5;
    // Parameter 0.5 of the line from (0, 0, 0) to (10, 10, 0) puts the frame's origin at (5, 5,
    // 0).
    ASSERT_EQ(gcwswx(&one_, &c, &one_, &index, &at, &one_, &c, &plane, &element, &ier), 0);
    double frame[12];
    const host::model::Word* rec = host::model::record(*host::model::slot(1), element);
    ASSERT_NE(rec, nullptr);
    for (std::size_t k = 0; k < 12; ++k) frame[k] = host::model::get_real(host::model::block(rec)[k]);
    // Three axes, then the origin: the line's unit direction (r, r, 0), the plane's normal crossed
    // with it, (-r, r, 0), and the normal (0, 0, 1).
    const double want[12] = {r, r, 0, -r, r, 0, 0, 0, 1, 5, 5, 0};
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(frame[k], want[k], 1e-15) << k;

    // The inverse carries the frame's origin back to 0 and its axes back onto x, y, z.
    double inv[12];
    ASSERT_EQ(gumin3(frame, &one_, inv, &ier), 0);
    const double o[3] = {5, 5, 0};
    for (int k = 0; k < 3; ++k) {
        // Points multiply from the left as rows, with the shift in the last three reals. For x
        // this is 5r + 5r + inv[9], so inv[9] has to be -10r.
        const double back = o[0] * inv[k] + o[1] * inv[3 + k] + o[2] * inv[6 + k] + inv[9 + k];
        EXPECT_NEAR(back, 0, 1e-14) << k;
    }
    // The axes are orthonormal, so the inverse holds them transposed: inv[1] is frame[3], which is
    // -r.
    EXPECT_NEAR(inv[0], r, 1e-15);
    EXPECT_NEAR(inv[1], -r, 1e-15);
    // Modes other than the frame (1) and the swept form (0) are refused.
    const int other = 2;
    // The refusal also sets element to 0, so the number of the frame made above cannot be taken
    // for a new one.
    EXPECT_NE(gcwswx(&one_, &c, &other, &index, &at, &one_, &c, &plane, &element, &ier), 0);
    EXPECT_EQ(element, 0);
}

}  // namespace
