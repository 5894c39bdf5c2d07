// Extruded, ruled, revolved and parametric spline surfaces: closed forms, derivatives against
// differences of the order below, the range codes, and the dispatch.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SweptSurfaceTest = SurfaceFixture;

// Lines and circles have derivatives that can be worked out by hand, so a row pins down one
// convention: which parameter a surface takes, and whether its derivatives carry the length of the
// range.
TEST_F(SweptSurfaceTest, ClosedForms) {
    const MDA_PTR x10 = Line({0, 0, 0}, {10, 0, 0}, 0, 10);
    // The sign of the last argument changes what u means. Bounded, u is a fraction of the curve's
    // range [0, 10], so u = 0.5 gives x = 5 and S_u = (10, 0, 0). Unbounded, u is the curve's own
    // parameter, so u = 5 gives x = 5 and S_u = (1, 0, 0).
    const MDA_PTR bounded = Ext(x10, {0, 0, 1}, 4), unbounded = Ext(x10, {0, 0, 1}, -1);
    const MDA_PTR a = Line({0, 0, 0}, {2, 0, 0}, 0, 2), b = Line({0, 1, 0}, {2, 1, 0});
    // The flag runs the first rail from its end. At u = 0.25 that rail is at x = 1.5 and the
    // second at x = 0.5, so S_v = (0.5 - 1.5, 1, 0) = (-1, 1, 0). The rails move at -2 and 2,
    // hence S_uv = 4.
    const MDA_PTR ruled_back = Ruled(a, b, 1);
    const MDA_PTR rev = Rev(Line({1, 0, 0}, {1, 0, 1}), {0, 0, 0}, {0, 0, 1}, 0, 2 * std::numbers::pi);
    // The angle runs over [1, 3], so the normalised v = 0.5 means angle 2. The expected S_v has
    // length 1, not 2: normalising maps the parameter but leaves the derivative per radian.
    const MDA_PTR rev13 = Rev(Line({1, 0, 0}, {1, 0, 1}), {0, 0, 0}, {0, 0, 1}, 1, 3);
    const struct {
        const char* name;
        MDA_PTR s;
        int options;
        double u, v;
        // i is the order in u and j the order in v, so (0, 0) is the point itself and (1, 1) is
        // S_uv.
        int i, j;  // entry
        std::array<double, 3> want;
    } cases[] = {
        {"extruded point", bounded, 0, 0.5, 2, 0, 0, {5, 0, 2}},
        {"extruded S_u scaled by the range", bounded, 0, 0.5, 2, 1, 0, {10, 0, 0}},
        {"extruded S_v", bounded, 0, 0.5, 2, 0, 1, {0, 0, 1}},
        {"unbounded point", unbounded, 0, 5, 2, 0, 0, {5, 0, 2}},
        {"unbounded S_u", unbounded, 0, 5, 2, 1, 0, {1, 0, 0}},
        {"unbounded v far below", unbounded, 0, 5, -100, 0, 0, {5, 0, -100}},
        {"v beyond v_parm untested", bounded, 0, 0.5, 7, 0, 0, {5, 0, 7}},
        {"u clamped onto 1", bounded, 0, 1.000000005, 0, 0, 0, {10, 0, 0}},
        {"ruled backwards starts at the rail's end", ruled_back, 0, 0, 0, 0, 0, {2, 0, 0}},
        {"ruled backwards S_u", ruled_back, 0, 0, 0, 1, 0, {-2, 0, 0}},
        {"ruled S_v", ruled_back, 0, 0.25, 0.5, 0, 1, {-1, 1, 0}},
        {"ruled S_vv", ruled_back, 0, 0.25, 0.5, 0, 2, {0, 0, 0}},
        {"ruled S_uv", ruled_back, 0, 0.25, 0.5, 1, 1, {4, 0, 0}},
        {"revolved point", rev, 0, 0, std::numbers::pi / 2, 0, 0, {0, 1, 0}},
        {"revolved S_v", rev, 0, 0, std::numbers::pi / 2, 0, 1, {-1, 0, 0}},
        {"revolved S_vvv", rev, 0, 0, std::numbers::pi / 2, 0, 3, {1, 0, 0}},
        {"revolved S_u", rev, 0, 0.5, std::numbers::pi / 2, 1, 0, {0, 0, 1}},
        {"normalised angle", rev13, 1, 0, 0.5, 0, 0, {std::cos(2.0), std::sin(2.0), 0}},
        {"normalised S_v unscaled", rev13, 1, 0, 0.5, 0, 1, {-std::sin(2.0), std::cos(2.0), 0}},
    };
    for (const auto& c : cases) {
        // Order 3 is asked for in every row because the revolved S_vvv row needs it.
        const SurfDerivs d = Eval(c.s, c.u, c.v, 3, c.options);
        // A tolerance is needed here since the cosine of the double nearest pi / 2 is about 6e-17,
        // not zero.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(At(d, c.i, c.j)[k], c.want[k], 1e-15) << c.name;
    }
}

TEST_F(SweptSurfaceTest, DerivativesAgreeWithDifferences) {
    const MDA_PTR bent = Bent(), arc = Arc(0, 0, 1, 2, 0.3, 2.5);
    const struct {
        MDA_PTR s;
        double u, v;
        bool swept = true;
    } cases[] = {
        {Ext(bent, {0.3, -0.2, 1.5}, -1), 0.7, 0.4},
        {Ext(arc, {0, 1, 1}, -1), 1.2, -3},
        // Bounded: u normalised over the curve, its derivatives scaled by the curve's range.
        {Ext(bent, {0.3, -0.2, 1.5}, 4), 0.3, 0.4},
        {Ruled(bent, arc, 0), 0.3, 0.6},
        {Ruled(arc, bent, 1), 0.55, 0.2},
        {Rev(bent, {1, -1, 0.5}, {0, 0.6, 0.8}, -1, 4), 1.3, 0.9},
        {Rev(arc, {0, 0, 0}, {1, 0, 0}, 0, 2 * std::numbers::pi), 1.0, 5.5},
        {Spline(3, 2, {0, 1, 2.5}, {-1, 1},
                {{1, 0, 0, 0.5, 1, 0, -0.2, 0.3, 1, 0.1, 0.1, 0.1, 0, 1, 0, 0.4, 0.2, 0.1,
                  0.1, 0.5, -0.3, 0.2, 0.2, 0.2, 0, 0, 1, 0.3, -0.4, 0.2, 0.6, 0.1, 0.1, 0.2, 0.3, 0.4},
                 {2, 1, 0, 0.1, 0.2, 0.3, -0.1, 0.2, 0.4, 0.3, -0.2, 0.1, 0.5, 0.5, 0, 0.2, 0.1, 0.3,
                  0.1, -0.3, 0.2, 0.4, 0.1, -0.1, 0.2, 0.2, 0.2, -0.3, 0.1, 0.2, 0.1, 0.4, 0.3, 0.2, -0.2, 0.1}}),
         1.7, 0.2, false},
    };
    // The spline row sits at u = 1.7, inside its second interval [1, 2.5]. Its two patches do not
    // meet at u = 1, so differences taken across that break would not match any derivative.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.u << ", " << c.v);
        ExpectConsistent(c.s, c.u, c.v, 3, c.swept);
    }
}

TEST_F(SweptSurfaceTest, RangesAndFailures) {
    const MDA_PTR x10 = Line({0, 0, 0}, {10, 0, 0}, 0, 10);
    const MDA_PTR bounded = Ext(x10, {0, 0, 1}, 4);
    const MDA_PTR ruled = Ruled(x10, Line({0, 1, 0}, {10, 1, 0}), 0);
    // A revolved surface takes u in the curve's own range [0, 10] and v as an angle in [0, 1].
    // That is why u = 10.5 fails while u = 5 passes, and why v = 1.0000000001, only 1e-10 past the
    // end, is still accepted.
    const MDA_PTR rev = Rev(x10, {0, 0, 0}, {0, 0, 1}, 0, 1);
    const MDA_PTR missing = Ext(0x7fff0000, {0, 0, 1}, -1);
    const struct {
        MDA_PTR s;
        double u, v;
        bool fails;
    } cases[] = {
        {bounded, 1.1, 0, true},  {ruled, 0.5, 1.1, true}, {ruled, -0.2, 0.5, true},
        {rev, 10.5, 0.5, true},   {rev, 5, 1.5, true},     {rev, 5, 1.0000000001, false},
        {missing, 0, 0, true},
    };
    for (const auto& c : cases) {
        SurfDerivs d = NewSurfDerivs();
        const KXX_CODE rc = gdx_EvalSurfaceDerivs(0, c.s, c.u, c.v, 2, d.data());
        if (!c.fails) {
            EXPECT_EQ(rc, 0);
        } else if (c.s == missing) {
            // Here the failure comes from the base curve, not from a range test, so only a nonzero
            // code is required.
            EXPECT_NE(rc, 0);
        } else {
            EXPECT_EQ(rc, GDX_PARMOUTOFRANGE) << c.u << ", " << c.v;
            // The array starts out filled with 7, so a 7 in the first entry shows that the range
            // was tested before the point was written.
            EXPECT_EQ(d[0], 7.0) << "array untouched";
        }
    }
}

// Coefficients are stored with the power of u running fastest, and s and t count from the start of
// the patch's interval. For the bilinear patch, u = 3 and v = 0.5 give s = 1 and t = 0.5, hence
// the point (1, 0.5, 0.5).
TEST_F(SweptSurfaceTest, SplinePatchesAndIntervals) {
    // S = s x + t y + s t z on one patch over u in [2, 4], v in [0, 1].
    const MDA_PTR bilinear = Spline(1, 1, {2, 4}, {0, 1}, {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
    // Two intervals in u: the first patch is s x, the second 10 x + s y.
    const MDA_PTR two = Spline(1, 1, {0, 1, 2}, {0, 1},
                               {{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                                {10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}});
    const struct {
        const char* name;
        MDA_PTR s;
        int options;
        double u, v;
        int i, j;
        std::array<double, 3> want;
    } cases[] = {
        {"point", bilinear, 0, 3, 0.5, 0, 0, {1, 0.5, 0.5}},
        {"S_u", bilinear, 0, 3, 0.5, 1, 0, {1, 0, 0.5}},
        {"S_v", bilinear, 0, 3, 0.5, 0, 1, {0, 1, 1}},
        {"S_uv", bilinear, 0, 3, 0.5, 1, 1, {0, 0, 1}},
        {"S_uu above the degree", bilinear, 0, 3, 0.5, 2, 0, {0, 0, 0}},
        {"normalised point", bilinear, 1, 0.5, 0.5, 0, 0, {1, 0.5, 0.5}},
        {"normalised S_u not scaled", bilinear, 1, 0.5, 0.5, 1, 0, {1, 0, 0.5}},
        {"breakpoint: the right patch", two, 0, 1, 0, 0, 0, {10, 0, 0}},
        {"breakpoint: the right S_u", two, 0, 1, 0, 1, 0, {0, 1, 0}},
        {"breakpoint with 0x4: the left patch", two, 4, 1, 0, 0, 0, {1, 0, 0}},
        {"breakpoint with 0x4: the left S_u", two, 4, 1, 0, 1, 0, {1, 0, 0}},
    };
    // The two-interval surface jumps at u = 1: the left patch ends at (1, 0, 0) with s = 1 and the
    // right one starts at (10, 0, 0) with s = 0, so the result tells which patch was chosen.
    for (const auto& c : cases) {
        const SurfDerivs d = Eval(c.s, c.u, c.v, 2, c.options);
        // Exact comparison works because the inputs and results are small integers and halves,
        // which doubles hold without rounding.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(At(d, c.i, c.j)[k], c.want[k]) << c.name;
    }
    double p[3];
    // The far corner belongs to the last patch although no interval starts there: s = 2 and t = 1
    // give (2, 1, 2).
    ASSERT_EQ(gdx_EvalSurfacePnt(0, bilinear, 4, 1, p), 0);
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 2);
}

TEST_F(SweptSurfaceTest, SplineOrdersCoverTheSquare) {
    std::vector<double> coeffs(3 * 16);
    // All coefficients are positive, so at (0.5, 0.5) no derivative up to order 3 can vanish by
    // cancellation. A zero entry therefore means an order that was not asked for or lies above the
    // degree.
    for (std::size_t k = 0; k < coeffs.size(); ++k) coeffs[k] = 1.0 + 0.1 * static_cast<double>(k);
    const MDA_PTR bicubic = Spline(3, 3, {0, 1}, {0, 1}, {coeffs});
    auto* s = static_cast<gdx_spline_surf*>(nullptr);
    void* e = nullptr;
    // The evaluator below takes the entity itself, not its database pointer, so the lock is held
    // until the last use of s.
    ASSERT_EQ(mda_LockEntity(0, bicubic, &e), 0);
    s = static_cast<gdx_spline_surf*>(e);
    for (const int nu : {3, 4}) {
        SurfDerivs d = NewSurfDerivs();
        ASSERT_EQ(gdx_EvalParmSplSurfDerivs(0, s, nu, 0, 0.5, 0.5, d.data()), 0);
        for (int l = 0; l <= nu; ++l)
            for (int k = 0; k <= nu; ++k) {
                // With orders nu in u and 0 in v, the whole (nu + 1) by (nu + 1) square is
                // written, but only the row l = 0 holds derivatives. For nu = 4 the entry (4, 0)
                // is zero as well, since the degree is 3.
                const bool computed = l == 0 && k <= 3;
                EXPECT_EQ(At(d, k, l)[0] != 0.0, computed) << "entry (" << k << ", " << l << ")";
            }
        EXPECT_EQ(At(d, nu + 1, 0)[0], 7.0) << "nothing beyond the square";
    }
    mda_UnlockEntity(0, bicubic);
    // No interval of positive length.
    const MDA_PTR flat = Spline(1, 1, {1, 1}, {0, 1}, {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
    SurfDerivs d = NewSurfDerivs();
    // u = 1 equals both breakpoints, yet there is no interval to evaluate in, so it counts as out
    // of range.
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, flat, 1, 0.5, 1, d.data()), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, bicubic, 1.1, 0.5, 1, d.data()), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(d[0], 7.0);
}
}  // namespace

namespace {
// A parameter that is not a number is refused, not carried into a point of NaN.
TEST_F(SweptSurfaceTest, NonNumberParametersRefused) {
    // Every ordered comparison with NaN is false, so a test of the form u < lo || u > hi would let
    // it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const MDA_PTR x10 = Line({0, 0, 0}, {10, 0, 0}, 0, 10);
    // The extrusions matter most for v: they accept values beyond v_parm, so no range test on v
    // would stop a NaN there.
    const MDA_PTR surfaces[] = {Ext(x10, {0, 0, 1}, -1), Ext(x10, {0, 0, 1}, 4),
                                Ruled(x10, Line({0, 1, 0}, {10, 1, 0}), 0),
                                Rev(x10, {0, 0, 0}, {0, 0, 1}, 0, 1)};
    for (const MDA_PTR s : surfaces)
        for (const auto& [u, v] : {std::pair{nan, 0.5}, std::pair{0.5, nan}})
            for (const int options : {0, 1}) {
                SCOPED_TRACE(testing::Message() << s << " at " << u << ", " << v << " options "
                                                << options);
                SurfDerivs d = NewSurfDerivs();
                EXPECT_EQ(gdx_EvalSurfaceDerivs(options, s, u, v, 2, d.data()), GDX_PARMOUTOFRANGE);
                double p[3] = {7, 7, 7};
                EXPECT_EQ(gdx_EvalSurfacePnt(options, s, u, v, p), GDX_PARMOUTOFRANGE);
            }
}
}  // namespace

namespace {
// A spline surface whose degree the patch evaluation cannot hold is refused, on its own and as
// the base of an offset surface.
TEST_F(SweptSurfaceTest, SplineDegreeBeyondTheLimitRefused) {
    for (const int p : {GDX_MAX_DEG + 1, GDX_MAX_DEG + 3}) {
        SCOPED_TRACE(p);
        // Three coordinates for each of the p + 1 powers of u and the two powers of v.
        std::vector<double> c(3 * (p + 1) * 2, 0.1);
        const MDA_PTR s = Spline(p, 1, {0, 1}, {0, 1}, {c});
        SurfDerivs d = NewSurfDerivs();
        // The parameters lie inside the surface, so the code must come from the degree and not
        // from a range test.
        EXPECT_EQ(gdx_EvalSurfaceDerivs(0, s, 0.5, 0.5, 1, d.data()), GDX_BADDATA);
        double pt[3];
        // The offset surface has to pass on the code of its base unchanged.
        EXPECT_EQ(gdx_EvalSurfacePnt(0, OffsetSurf(s, 0.5), 0.5, 0.5, pt), GDX_BADDATA);
    }
}
}  // namespace
