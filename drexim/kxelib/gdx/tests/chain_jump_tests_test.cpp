// The tests that decide where a chain of parameter pieces is cut: a step across the seam of a
// closed surface, a step along a pole edge, a step to the upper bound of a split parameter.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using P3 = std::array<double, 3>;
using JumpTest = KXX_CODE (*)(int, const double*, const double*, MDA_PTR, int*, double*, double*);

// One call's outcome: Ask passes a pair of parameter points to one of the functions under test and
// gathers its return code, split flag and two output points here. Run checks these against a table
// row, and the failure test reads them directly. The outputs come second point first, the reverse
// of the input order.
struct Answer {
    KXX_CODE rc;
    int split;
    P3 second, first;
};

// The three functions under test share the JumpTest signature, so one row layout and one runner
// serve them all.
class ChainJumpTests : public SurfaceFixture {
  protected:
    // Outputs start as rubbish so that every one the test leaves alone shows.
    static Answer Ask(JumpTest test, int options, const P3& first, const P3& second, MDA_PTR s) {
        Answer a{0, 9, {7, 7, 7}, {7, 7, 7}};
        a.rc = test(options, first.data(), second.data(), s, &a.split, a.second.data(),
                    a.first.data());
        return a;
    }
    // Exact comparison, for outputs that must be plain zeros; Run allows a rounding instead.
    static void ExpectSame(const P3& got, const P3& want) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[k], want[k]) << "coordinate " << k;
    }
    // A row whose expected points are written {} demands zeros, so a test that finds no split must
    // still overwrite the 7s that Ask put there.
    struct Case {
        const char* name;
        MDA_PTR s;
        int options;
        P3 first, second;
        int split;
        P3 second_out, first_out;  // exact, or within one rounding of a mean
    };
    // A failed return code leaves Run at once and skips the remaining rows; the trace gives the
    // name of the row that failed.
    static void Run(JumpTest test, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Answer a = Ask(test, c.options, c.first, c.second, c.s);
            ASSERT_EQ(a.rc, 0);
            EXPECT_EQ(a.split, c.split);
            for (int k = 0; k < 3; ++k) {
                // Near 2 pi neighbouring doubles lie about 8.9e-16 apart, so 1e-15 leaves room for
                // one rounding step and no more.
                EXPECT_NEAR(a.second[k], c.second_out[k], 1e-15) << "second, coordinate " << k;
                EXPECT_NEAR(a.first[k], c.first_out[k], 1e-15) << "first, coordinate " << k;
            }
        }
    }
    // Bilinear over [0, 1] x [0, 1] whose edge u = 0 collapses into the origin.
    MDA_PTR PoleAtUMin() {
        // The u index runs fastest, so the first and third control points belong to u = 0 and are
        // both the origin. The surface point is (u, u * v, 0): at u = 0 v has no effect, while u =
        // 1 is a real edge.
        return NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                        {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1}, false);
    }
    // Rows use p / 2 for a difference that counts as none and 2 * p for one that counts.
    double Pst() const { return gdx_Tol(PARM_SPACE_PNT_TOL); }
};

// The later tables write these bounds and pole edges in as constants, so a change in a surface
// shows here first.
TEST_F(ChainJumpTests, SurfacesHaveTheRectanglesTheCasesAssume) {
    const struct {
        MDA_PTR s;
        std::array<double, 4> b;
        int poles;
    } cases[] = {{Cylinder(2, 3), {0, 2 * std::numbers::pi, 0, 3}, 0},
                 {Torus(5, 1), {0, 2 * std::numbers::pi, 0, 2 * std::numbers::pi}, 0},
                 {Sphere(2), {0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2}, 5},
                 {PoleAtUMin(), {0, 1, 0, 1}, 8}};
    for (const auto& c : cases) {
        double b[4];
        // Zero is a valid answer for a surface without poles, so the start value has to differ
        // from it.
        int poles = -1;
        ASSERT_EQ(gdx_GetSurfPBounds(0, c.s, b), 0);
        ASSERT_EQ(gdx_GetSurfPoles(0, c.s, &poles), 0);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(b[k], c.b[k]);
        EXPECT_EQ(poles, c.poles);
    }
}

// clang-format off
TEST_F(ChainJumpTests, SeamCrossingPutsEachPointOnTheSeamOfItsOwnSide) {
    const MDA_PTR cyl = Cylinder(2, 3), torus = Torus(5, 1), sphere = Sphere(2);
    const MDA_PTR plane = Plane(10, 10);
    const double U = 2 * std::numbers::pi, vs = -std::numbers::pi / 2;
    // A step counts as a seam crossing only when it exceeds 0.99 of the period, about 6.2204. From
    // u = 6.27 to 0.01 it is 6.26, so the first point goes to 2 pi and the second to 0, both at
    // the mean v, (0.3 + 0.5) / 2 = 0.4.
    Run(gdx__PointsUVCrossSurfSeam, {
        {"cylinder, down across u", cyl, 0, {6.27, 0.3, 5}, {0.01, 0.5, 6},
            1, {0, 0.4, 0}, {U, 0.4, 0}},
        {"cylinder, up across u", cyl, 0, {0.01, 1, 0}, {6.275, 2, 0}, 1, {U, 1.5, 0}, {0, 1.5, 0}},
        {"cylinder, exactly 0.99 of the range", cyl, 0, {0, 1, 0}, {0.99 * U, 1, 0}, 0, {}, {}},
        {"cylinder, just over 0.99", cyl, 0, {0, 1, 0}, {0.99 * U + 1e-9, 1, 0},
            1, {U, 1, 0}, {0, 1, 0}},
        {"cylinder, long step in v is no seam", cyl, 0, {1, 0, 0}, {1, 3, 0}, 0, {}, {}},
        {"torus, both jump: only u", torus, 0, {6.27, 6.27, 0}, {0.01, 0.01, 0},
            1, {0, 3.14, 0}, {U, 3.14, 0}},
        {"torus, v alone", torus, 0, {1, 0.01, 0}, {1.2, 6.27, 0}, 1, {1.1, U, 0}, {1.1, 0, 0}},
        {"plane, not closed", plane, 0, {0, 0, 0}, {10, 10, 0}, 0, {}, {}},
        {"sphere, across u at the equator", sphere, 0, {6.28, 0.2, 0}, {0.001, 0, 0},
            1, {0, 0.1, 0}, {U, 0.1, 0}},
        // Along the pole the seam parameter is free: the step goes to the pole test instead.
        {"sphere, along the pole v_min", sphere, 0, {0.001, vs, 0}, {6.28, vs, 0}, 0, {}, {}},
        {"sphere, leaving the pole v_max", sphere, 0, {6.28, std::numbers::pi / 2, 0}, {0.001, 1.5, 0},
            0, {}, {}},
    });
}

TEST_F(ChainJumpTests, PoleJumpSetsTheEdgeAndKeepsEachFreeParameter) {
    const MDA_PTR sphere = Sphere(2), cyl = Cylinder(2, 3), uminpole = PoleAtUMin();
    const double vs = -std::numbers::pi / 2, vn = std::numbers::pi / 2, p = Pst();
    // Both points must lie within the tolerance of the same pole edge, on either side of it, and
    // differ along it by more than the tolerance. The first row sets v to the pole for both and
    // keeps u at 0.3 and 2.5; the third coordinate 4 comes out as 0.
    Run(gdx__PointsUVPoleJump, {
        {"sphere, along v_min", sphere, 0, {0.3, vs + p / 2, 0}, {2.5, vs - p / 2, 4},
            1, {2.5, vs, 0}, {0.3, vs, 0}},
        {"sphere, along v_max", sphere, 0, {6.0, vn, 0}, {0.1, vn - p / 2, 0},
            1, {0.1, vn, 0}, {6.0, vn, 0}},
        {"sphere, only one on the pole", sphere, 0, {0.3, vs, 0}, {2.5, vs + 2 * p, 0}, 0, {}, {}},
        {"sphere, no step along the edge", sphere, 0, {0.3, vs, 0}, {0.3 + p / 2, vs, 0},
            0, {}, {}},
        {"sphere, ends on different poles", sphere, 0, {0.3, vs, 0}, {2.5, vn, 0}, 0, {}, {}},
        {"cylinder has no pole", cyl, 0, {0.3, 0, 0}, {2.5, 0, 0}, 0, {}, {}},
        {"pole on u_min", uminpole, 0, {p / 2, 0.2, 0}, {0, 0.9, 0}, 1, {0, 0.9, 0}, {0, 0.2, 0}},
        {"u_max is no pole there", uminpole, 0, {1, 0.2, 0}, {1, 0.9, 0}, 0, {}, {}},
    });
}

TEST_F(ChainJumpTests, SplitParameterJumpReachesTheUpperBound) {
    const MDA_PTR s = Bilinear();  // [0, 1] x [0, 1]
    const double p = Pst();
    // Option 1 tests u, 2 tests v. From u = 0.2 to 0.95 the step is 0.75 and the second point is
    // 0.05 from the bound, so both move to u = 1. With option 3 the u step of 0.05 is far from the
    // bound, and the v step of 0.8, ending 0.1 from its bound, is not considered.
    Run(gdx__PointsUVSplitParmJump, {
        {"u: the second point nearer the bound than the step", s, 1, {0.2, 0.5, 0}, {0.95, 0.5, 0},
            1, {1, 0.5, 0}, {1, 0.5, 0}},
        {"u: the first point is", s, 1, {0.99, 0.3, 0}, {0.9, 0.2, 0}, 1, {1, 0.2, 0}, {1, 0.3, 0}},
        {"u: far from the bound", s, 1, {0.1, 0.1, 0}, {0.2, 0.1, 0}, 0, {}, {}},
        {"v", s, 2, {0.3, 0.1, 0}, {0.4, 0.8, 0}, 1, {0.4, 1, 0}, {0.3, 1, 0}},
        {"both given: u wins, which would not split", s, 3, {0.1, 0.1, 0}, {0.15, 0.9, 0},
            0, {}, {}},
        {"points closer than the tolerance", s, 1, {1, 0.5, 0}, {1 - p / 2, 0.5, 0}, 0, {}, {}},
        {"no direction", s, 0, {0.2, 0.5, 0}, {0.95, 0.5, 0}, 0, {}, {}},
    });
}
// clang-format on

TEST_F(ChainJumpTests, FailingSurfaceQueryIsReturnedWithNothingSet) {
    // A valid entity of the wrong kind makes the surface query itself fail.
    const MDA_PTR curve = Line({0, 0, 0}, {1, 0, 0});  // not a surface
    for (const JumpTest test :
         {gdx__PointsUVCrossSurfSeam, gdx__PointsUVPoleJump, gdx__PointsUVSplitParmJump}) {
        const Answer a = Ask(test, 1, {0, 0, 0}, {6, 6, 0}, curve);
        EXPECT_NE(a.rc, 0);
        // The 9 and the 7s from Ask must be gone even on failure, so a caller finds no split and
        // zero points.
        EXPECT_EQ(a.split, 0);
        ExpectSame(a.second, {0, 0, 0});
        ExpectSame(a.first, {0, 0, 0});
    }
}
}  // namespace
