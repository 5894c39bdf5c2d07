// Points offered to a workspace: straight continuations and coincident points merge into the run.
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

// Offers points one at a time to a linear-approximation workspace and checks how many it stores
// and which coordinates and parameters they keep. The append calls work on the current workspace
// in the global gdx__ApproxData, so a test first pushes or allocates one, then adjusts its
// settings, then adds points. The table-driven merge tests free the workspace after every case,
// because the stored count belongs to the workspace and not to a single call.
class PointAccumulationTest : public TessellationTest {
  protected:
    // The result is the total stored in the current workspace, so it equals the expected count
    // only if the workspace began empty. EXPECT is used because gtest's ASSERT macros cannot
    // return from a function with a value.
    static int Offer(std::initializer_list<std::array<double, 3>> points, double tol) {
        for (const auto& p : points) EXPECT_EQ(gdx__AddPointIfNotColin(p.data(), tol), 0);
        return gdx__ApproxData->num_of_pnts;
    }
};

TEST_F(PointAccumulationTest, StraightAndCoincidentPointsMerge) {
    // The two slight bends differ only in tolerance: the middle point lies 1e-3 off the chord from
    // (0,0,0) to (2,0,0), beyond 1e-6 and so kept, but within 1e-2 and so merged.
    const struct {
        const char* name;
        int method;
        double tol;
        int drop;
        std::initializer_list<std::array<double, 3>> points;
        int stored;
    } cases[] = {
        {"straight on", 2, 0.001, 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2},
        {"square turn", 2, 0.001, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 3},
        {"repeated start", 2, 0.001, 1, {{0, 0, 0}, {0, 0, 0}}, 1},
        {"repeated later", 2, 0.001, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, 3},
        {"repeat kept", 2, 0.001, 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}, 4},
        {"no tolerance, per segment", 3, 0.0, 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 3},
        {"no tolerance, chord", 2, 0.0, 1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 3},
        // A chord that starts within ZERO_TOL of its end loses its next point to the straight
        // test, which points per segment without a tolerance skip.
        {"degenerate chord, chord", 2, 0.0, 0, {{0, 0, 0}, {1e-14, 0, 0}, {1, 0, 0}}, 2},
        {"degenerate chord, per segment", 3, 0.0, 0, {{0, 0, 0}, {1e-14, 0, 0}, {1, 0, 0}}, 3},
        {"slight bend kept", 2, 1e-6, 1, {{0, 0, 0}, {1, 1e-3, 0}, {2, 0, 0}}, 3},
        {"slight bend merged", 2, 1e-2, 1, {{0, 0, 0}, {1, 1e-3, 0}, {2, 0, 0}}, 2},
    };
    for (const auto& c : cases) {
        // For the chord cases without a tolerance the workspace is pushed with 1e-3, while Offer
        // still passes 0.0 to each append.
        Push(c.method == 3 ? 3 : 2, c.tol == 0.0 && c.method == 2 ? 1e-3 : c.tol);
        gdx__ApproxData->method = c.method;
        gdx__ApproxData->settings->drop_coincident = c.drop;
        EXPECT_EQ(Offer(c.points, c.tol), c.stored) << c.name;
        gdx__FreeApprox();
    }
}

TEST_F(PointAccumulationTest, MergedPointCarriesTheNewestParameterAndEndsStay) {
    gdx_approx_data* ws = Push(2, 0.001);
    const double pts[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(gdx__AddApproxPointCurvParm(pts[i], 0.001, i, 0, 2), 0);
    ASSERT_EQ(ws->num_of_pnts, 2);
    EXPECT_EQ(ws->point(1)[0], 2.0);
    // The parameters 0, 1, 2 over the range 0 to 2 normalise to 0, 0.5, 1. Finding 1.0 here shows
    // that the merge replaced the parameter along with the position; a stale one would read 0.5.
    EXPECT_EQ(ws->parm(1)[0], 1.0);
    // Points below the run start are never merged into.
    ws->run_start = 2;
    // This point continues the line and would otherwise merge, leaving two. Both stored points now
    // lie below run_start, so it is appended as the third.
    const double next[3] = {3, 0, 0};
    ASSERT_EQ(gdx__AddPointIfNotColin(next, 0.001), 0);
    EXPECT_EQ(ws->num_of_pnts, 3);
}

// Points with surface parameters merge only where the dropped point sits on the joined chord
// where its (u, v) puts it; one that slid along the chord stays, with its own parameters.
TEST_F(PointAccumulationTest, SurfacePointsMergeOnlyWhereTheirParametersAgree) {
    const struct {
        const char* name;
        // The chord runs 2 units while u runs from 0 to 1, so u1 = 0.5 belongs at x = 1.0. With a
        // tolerance of 0.01 the allowed slip is 0.005: 1.004 merges and 1.006 stays. At x = 0.9
        // the matching u is 0.45.
        double x1, u1;  // the middle point, on the line from (0,0,0) to (2,0,0)
        int stored;
    } cases[] = {
        {"in step", 1.0, 0.5, 2},
        {"slid within half the tolerance", 1.004, 0.5, 2},
        {"slid past half the tolerance", 1.006, 0.5, 3},
        {"slid far", 0.9, 0.5, 3},
        {"parameters slid with it", 0.9, 0.45, 2},
    };
    for (const auto& c : cases) {
        gdx_approx_data* ws = Push(2, 0.01);
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        const double pts[3][3] = {{0, 0, 0}, {c.x1, 0, 0}, {2, 0, 0}};
        const double us[3] = {0.0, c.u1, 1.0};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(gdx__AddApproxPointSurfParm(pts[i], 0.01, us[i], 0.25, 0, 0, 1, 1), 0);
        ws = gdx__ApproxData;
        ASSERT_EQ(ws->num_of_pnts, c.stored) << c.name;
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            // After a merge the two stored points are inputs 0 and 2; with three stored the
            // indices match one to one.
            const int from = c.stored == 3 ? i : 2 * i;
            EXPECT_EQ(ws->point(i)[0], pts[from][0]) << c.name << " point " << i;
            EXPECT_EQ(ws->parm(i)[0], us[from]) << c.name << " point " << i;
            EXPECT_EQ(ws->parm(i)[1], 0.25) << c.name << " point " << i;
        }
        gdx__FreeApprox();
    }
}

TEST_F(PointAccumulationTest, ParametersAreNormalisedAndSnapped) {
    gdx_approx_data* ws = Push(2, 0.001);
    const double p[3] = {0, 0, 0};
    ASSERT_EQ(gdx__AddPointIfNotColin(p, 0.0), 0);
    // Values outside the range clamp to its ends, and the empty range 2 to 2 gives 0.0 instead of
    // a division by zero.
    const struct {
        double t, t0, t1, want;
    } curve[] = {{5, 0, 10, 0.5}, {-1, 0, 10, 0.0}, {11, 0, 10, 1.0}, {3, 2, 2, 0.0}};
    for (const auto& c : curve) {
        ASSERT_EQ(gdx_AddApproxCurveParmPoint(c.t, c.t0, c.t1), 0);
        EXPECT_EQ(ws->parm(0)[0], c.want) << c.t;
    }
    // The bounds come as lower u, lower v, upper u, upper v: u sits at the top of 1 to 3 and v at
    // the bottom of 2 to 4.
    ASSERT_EQ(gdx_AddApproxSurfaceParmPoint(3 - 1e-16, 2 + 1e-16, 1, 2, 3, 4), 0);
    EXPECT_EQ(ws->parm(0)[0], 1.0);
    EXPECT_EQ(ws->parm(0)[1], 0.0);
    ws->point_type = 0;
    // Here u = 2 in 1 to 3 would give 0.5, so reading 1.0 proves the earlier value was left alone
    // although the call succeeds.
    ASSERT_EQ(gdx_AddApproxSurfaceParmPoint(2, 3, 1, 2, 3, 4), 0);
    EXPECT_EQ(ws->parm(0)[0], 1.0);  // not written without parameter points
}

TEST_F(PointAccumulationTest, FullArrayGrowsBeforeTheAppend) {
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    ASSERT_EQ(gdx_AllocateApprox(GDX_APPROX_KEEP, 2, 3, 0, &info), 0);
    for (int i = 0; i < 10; ++i) {
        // Points on the parabola y = x * x are never collinear, so with zero tolerance all ten
        // must be stored.
        const double p[3] = {double(i), double(i * i), 0};
        ASSERT_EQ(gdx__AddPointIfNotColin(p, 0.0), 0);
    }
    EXPECT_EQ(gdx__ApproxData->num_of_pnts, 10);
    EXPECT_GE(gdx__ApproxData->capacity, 10);
    EXPECT_EQ(gdx__ApproxData->point(9)[1], 81.0);
}

}  // namespace
