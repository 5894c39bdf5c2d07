// The approximation workspace stack and the linear approximation of curves.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

// Tests work on gdx__ApproxData, the top of a stack of workspaces linked through previous. A test
// may end with several still pushed, because TearDown pops whatever is left.
class ApproxWorkspaceTest : public GdxModelTest {
  protected:
    // The loop ends because each gdx__FreeApprox puts the workspace below on top, down to null. A
    // workspace left behind would reach the next test, and the first one here starts by asserting
    // that there is none.
    void TearDown() override {
        while (gdx__ApproxData != nullptr) gdx__FreeApprox();
        GdxModelTest::TearDown();
    }
    // Passing -1 for both sizes takes the defaults, 5000 points and a first growth step of 2500.
    // With GDX_APPROX_KEEP the current workspace stays underneath, while options of 0 replace it.
    static KXX_CODE Push(int options = GDX_APPROX_KEEP) {
        EAM_ATTR_INFO info{};
        gdx_InitAttrInfo(0, &info);
        return gdx_AllocateApprox(options, -1, -1, 0, &info);
    }
};

TEST_F(ApproxWorkspaceTest, SettersNeedAWorkspaceAndCheckTheirValues) {
    ASSERT_EQ(gdx__ApproxData, nullptr);
    EXPECT_EQ(gdx_SetLinearApproxMethod(2), GDX_NOAPPROXDATA);
    EXPECT_EQ(gdx_SetLinearApproxPntsPerSeg(5), GDX_NOAPPROXDATA);
    ASSERT_EQ(Push(), 0);
    // Elements of a braced list are evaluated from left to right, so these setters run in the
    // written order and each sees the state left by the ones before. The order matters: tolerance
    // 0.0 is refused under method 2, then accepted once method 3 is set.
    const struct {
        KXX_CODE got, expected;
    } cases[] = {
        {gdx_SetLinearApproxMethod(4), GDX_INVALIDAPPROXMETHOD},
        {gdx_SetLinearApproxMethod(2), 0},
        {gdx_SetLinearApproxTol(0.0), GDX_INVALIDTOLERANCE},
        {gdx_SetLinearApproxMethod(3), 0},
        {gdx_SetLinearApproxTol(0.0), 0},
        {gdx_SetLinearApproxPntsPerSeg(1), GDX_INVALIDNUMPTS},
        {gdx_SetLinearApproxPntsPerSeg(2), 0},
        {gdx_SetLinearApproxPointType(1), GDX_INVALIDPNTTYPE},
        {gdx_SetLinearApproxPointType(2), 0},
    };
    // All the calls are already made here, so a mismatch in one case does not stop the later ones
    // from being compared.
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].got, cases[k].expected) << "case " << k;
}

TEST_F(ApproxWorkspaceTest, WorkspaceCarriesAnAttributeStackOfTheDefaultRecord) {
    ASSERT_EQ(Push(), 0);
    OLM_LIST* stack = gdx__ApproxData->settings->attr_stack.get();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count, 1);
    // The record comes back as a copy that the test must free itself. Copying does not pop the
    // stack, whose count is still 1 further down.
    void* top = eam_CopyCurrentAttr(0, stack);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(*static_cast<const std::uint32_t*>(top), gdx__DefaultAttr);
    std::free(top);
    // Geometry work carries no attributes: its builder makes no record and the stack stays.
    EXPECT_EQ(eam_AddToAttrStack(0, stack, nullptr), nullptr);
    EXPECT_EQ(stack->count, 1);
    EXPECT_EQ(gdx__ApproxData->attr_proc, 1);
    ASSERT_EQ(gdx_SetLinearApproxAttrProc(0), 0);
    EXPECT_EQ(gdx__ApproxData->attr_proc, 0);
}

TEST_F(ApproxWorkspaceTest, RefusedAttributeRecordKeepsTheCallersWorkspace) {
    ASSERT_EQ(Push(), 0);
    GDX_APPROX* caller = gdx__ApproxData;
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    info.size = 0;
    // Options of 0 are the harder case, since that form replaces the current workspace. The
    // refusal has to come before the caller's workspace is given up, or gdx__ApproxData would no
    // longer equal caller.
    for (const int options : {static_cast<int>(GDX_APPROX_KEEP), 0}) {
        EXPECT_EQ(gdx_AllocateApprox(options, -1, -1, 0, &info), GDX_NOMEMORY);
        EXPECT_EQ(gdx__ApproxData, caller);
    }
    EXPECT_EQ(gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, nullptr), GDX_NOMEMORY);
    EXPECT_EQ(gdx__ApproxData, caller);
}

TEST_F(ApproxWorkspaceTest, KeptWorkspaceComesBackWhenTheTopOneIsFreed) {
    ASSERT_EQ(Push(), 0);
    GDX_APPROX* first = gdx__ApproxData;
    ASSERT_EQ(Push(), 0);
    EXPECT_NE(gdx__ApproxData, first);
    gdx__FreeApprox();
    EXPECT_EQ(gdx__ApproxData, first);
    ASSERT_EQ(Push(0), 0);  // replaces the current one
    // After the pop only first was on the stack, and the push with options 0 took its place, so
    // nothing lies below the new workspace.
    EXPECT_EQ(gdx__ApproxData->previous, nullptr);
}

TEST_F(ApproxWorkspaceTest, PolylineGivesItsVerticesArcItsSegmentsPoints) {
    ASSERT_EQ(Push(), 0);
    ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0})), 0);
    ASSERT_EQ(gdx__ApproxData->num_of_pnts, 3);
    // The vertices are (0,0,0), (1,0,0) and (1,1,0). The middle one ends the first of two unit
    // segments, hence parameter 0.5.
    EXPECT_EQ(gdx__ApproxData->parm(1)[0], 0.5);
    double out[9];
    ASSERT_EQ(gdx__MoveApprox3DPnts(0, out), 0);
    // Points are packed as x, y, z, so index 7 = 3 * 2 + 1 is the y of the third vertex.
    EXPECT_EQ(out[7], 1.0);

    // A second workspace makes the count and the point indices of the arc start at zero, apart
    // from the three polyline points.
    ASSERT_EQ(Push(), 0);
    ASSERT_EQ(gdx_SetLinearApproxMethod(GDX_APPROX_PER_SEG), 0);
    ASSERT_EQ(gdx_SetLinearApproxPntsPerSeg(5), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Arc(2.0, 0.0, std::numbers::pi)), 0);
    const int n = gdx__ApproxData->num_of_pnts;
    // Only a lower bound is asserted, because the 5 points are per segment and the total depends
    // on how many segments the arc has.
    ASSERT_GE(n, 5);
    for (int i = 0; i < n; ++i) {
        const double* p = gdx__ApproxData->point(i);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-12) << i;
    }
    // The arc ends at angle pi, where x = 2 cos(pi) = -2, so the end point itself must be among
    // the points.
    EXPECT_NEAR(gdx__ApproxData->point(n - 1)[0], -2.0, 1e-12);
}

TEST_F(ApproxWorkspaceTest, ChordMethodKeepsTheChordsWithinTheTolerance) {
    ASSERT_EQ(Push(), 0);
    ASSERT_EQ(gdx_SetLinearApproxMethod(GDX_APPROX_CHORD), 0);
    ASSERT_EQ(gdx_SetLinearApproxTol(1e-3), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Arc(1.0, 0.0, std::numbers::pi)), 0);
    // On a unit circle the bound allows a step of at most 2 acos(0.999), about 0.0894, so a half
    // circle needs at least 36 chords, or 37 points. The looser check below also keeps the loop
    // from passing with nothing to compare.
    const int n = gdx__ApproxData->num_of_pnts;
    // The sagitta of each chord stays below the tolerance: 1 - cos(step / 2) <= 1e-3.
    ASSERT_GT(n, 20);
    for (int i = 1; i < n; ++i) {
        const double* a = gdx__ApproxData->point(i - 1);
        const double* b = gdx__ApproxData->point(i);
        // A chord of a unit circle has length 2 sin(step / 2), so the arcsine of half its length
        // gives back half the step.
        const double half = std::asin(std::hypot(b[0] - a[0], b[1] - a[1]) / 2.0);
        EXPECT_LE(1.0 - std::cos(half), 1e-3 + 1e-12) << i;
    }
}


TEST_F(ApproxWorkspaceTest, ParameterRecordStartsWithTheDefaults) {
    gdx_approx_params p{};
    // Each field is first given a value other than its default, so a match below can only come
    // from gdx_InitApproxParams.
    p.method = 9, p.tolerance = -1, p.pnts_per_seg = 0, p.num_of_pnts = 0, p.facets = 7;
    p.u_mesh_curves = p.v_mesh_curves = 0, p.parm_flag = 3, p.warnings = 0;
    ASSERT_EQ(gdx_InitApproxParams(0, &p), 0);
    EXPECT_EQ(p.method, 2);
    EXPECT_EQ(p.tolerance, 0.001);
    EXPECT_EQ(p.pnts_per_seg, 10);
    EXPECT_EQ(p.num_of_pnts, 100);
    EXPECT_EQ(p.facets, 0);
    EXPECT_EQ(p.u_mesh_curves, 5);
    EXPECT_EQ(p.v_mesh_curves, 5);
    EXPECT_EQ(p.parm_flag, 0);
    EXPECT_EQ(p.warnings, 1);
}

TEST_F(ApproxWorkspaceTest, PushTakesSizesAndMendsTooFewPoints) {
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    // A size of zero or less stands for the default, and each size is decided separately: {10, 0}
    // keeps its capacity of 10 but gets the increment 2500.
    const struct {
        int capacity, increment, want_capacity, want_increment;
    } sizes[] = {{0, -1, 5000, 2500}, {10, 0, 10, 2500}, {70, 30, 70, 30}};
    for (const auto& c : sizes) {
        ASSERT_EQ(gdx_AllocateApprox(GDX_APPROX_KEEP, c.capacity, c.increment, 0, &info), 0);
        EXPECT_EQ(gdx__ApproxData->capacity, c.want_capacity);
        EXPECT_EQ(gdx__ApproxData->increment, c.want_increment);
        // This is the square of the default tolerance, 0.001.
        EXPECT_EQ(gdx__ApproxData->tolerance_sq, 1e-6);
        gdx__FreeApprox();
    }
    gdx_approx_settings* s = nullptr;
    ASSERT_EQ(gdx__GetApproxDefaults(&s), 0);
    // Settings handed straight to gdx__AllocateApprox bypass the setters. One point, which
    // gdx_SetLinearApproxNumOfPnts refuses, is raised here to 2, and the v count with it.
    s->method = 0, s->num_of_pnts = 1;
    ASSERT_EQ(gdx__AllocateApprox(GDX_APPROX_KEEP, -1, -1, s), 0);
    EXPECT_EQ(gdx__ApproxData->settings->num_of_pnts, 2);
    EXPECT_EQ(gdx__ApproxData->settings->v_num_of_pnts, 2);
    ASSERT_EQ(gdx__GetApproxDefaults(&s), 0);
    // The same mending applies to points per segment under method 3, where 0 becomes 2 in both
    // directions.
    s->method = 3, s->pnts_per_seg = 0;
    ASSERT_EQ(gdx__AllocateApprox(GDX_APPROX_KEEP, -1, -1, s), 0);
    EXPECT_EQ(gdx__ApproxData->settings->pnts_per_seg, 2);
    EXPECT_EQ(gdx__ApproxData->settings->v_pnts_per_seg, 2);
}

TEST_F(ApproxWorkspaceTest, GrowthDoublesItsStepAndKeepsThePoints) {
    ASSERT_EQ(Push(), 0);
    gdx_approx_data* ws = gdx__ApproxData;
    const double p[3] = {1, 2, 3};
    // The point is written by hand, so it must also be counted. Growth then has one point to carry
    // over, checked below through its z of 3.
    ws->num_of_pnts = 1;
    std::copy(p, p + 3, ws->point(0));
    // The step is added and then doubled: 5000 + 2500 = 7500, + 5000 = 12500, + 10000 = 22500,
    // which leaves 20000 as the next step.
    for (const int expected : {7500, 12500, 22500}) {
        ASSERT_EQ(gdx__ResizeApprox(), 0);
        EXPECT_EQ(ws->capacity, expected);
    }
    EXPECT_EQ(ws->increment, 20000);
    EXPECT_FALSE(ws->parm_points.present());  // absent arrays are not made by growth
    EXPECT_EQ(ws->point(0)[2], 3.0);
    // A growth step used up refuses without posting and leaves the workspace.
    ws->increment = 0;
    mpm_ClearStack(0);
    EXPECT_EQ(gdx__ResizeApprox(), GDX_NOREALLOC);
    EXPECT_EQ(gdx__ApproxData, ws);
    EXPECT_EQ(ws->capacity, 22500);
    // Reserving room grows as often as needed.
    ws->increment = 100;
    // Steps of 100, 200 and 400 take the capacity from 22500 to 22600, 22800 and 23200, so a
    // single growth would fall short of 22801.
    ASSERT_EQ(gdx_ReallocApproxPoints(0, 22800), 0);
    EXPECT_GE(ws->capacity, 22801);
}

// Blocks of popped workspaces serve later pushes: each new workspace still starts empty at the
// default capacity, grows by the same steps, and shares nothing with the workspace below it.
TEST_F(ApproxWorkspaceTest, WorkspaceAfterAGrownOneStartsAfreshAndKeepsItsOwnPoints) {
    // The mark goes into y to tell which workspace a point was written for, and the parameter of
    // point i becomes i / n. A failed ASSERT inside the lambda leaves only the lambda, not the
    // test.
    const auto fill = [](int n, double mark) {
        for (int i = 0; i < n; ++i) {
            const double p[3] = {double(i), mark, 0.0};
            ASSERT_EQ(gdx__AddApproxPointCurvParm(p, 0.0, i, 0.0, n), 0);
        }
    };
    ASSERT_EQ(Push(), 0);
    fill(9000, 1.0);
    // Holding 9000 points takes two growths, from 5000 to 7500 to 12500. The next push must not
    // inherit that size.
    ASSERT_EQ(gdx__ApproxData->capacity, 12500);
    gdx__FreeApprox();

    ASSERT_EQ(Push(), 0);
    gdx_approx_data* below = gdx__ApproxData;
    EXPECT_EQ(below->num_of_pnts, 0);
    EXPECT_EQ(below->capacity, 5000);
    EXPECT_EQ(below->increment, 2500);
    EXPECT_FALSE(below->parm_points.present());
    fill(6000, 2.0);
    EXPECT_EQ(below->capacity, 7500);
    ASSERT_EQ(Push(), 0);
    // The same count with another mark: if the two workspaces shared a block, the 2.0 marks below
    // would be overwritten by 3.0.
    fill(6000, 3.0);
    EXPECT_EQ(gdx__ApproxData->capacity, 7500);
    gdx__FreeApprox();
    ASSERT_EQ(gdx__ApproxData, below);
    ASSERT_EQ(below->num_of_pnts, 6000);
    for (int i = 0; i < 6000; ++i) {
        ASSERT_EQ(below->point(i)[0], double(i));
        ASSERT_EQ(below->point(i)[1], 2.0);
        ASSERT_EQ(below->parm(i)[0], i / 6000.0);
    }
}

TEST_F(ApproxWorkspaceTest, SettersRefuseOutOfRangeValuesAndChangeNothing) {
    EXPECT_EQ(gdx_SetLinearApproxMesh(3, 3), GDX_NOAPPROXDATA);
    EXPECT_EQ(gdx_ReallocApproxPoints(0, 1), GDX_NOAPPROXDATA);
    ASSERT_EQ(Push(), 0);
    gdx_approx_data* ws = gdx__ApproxData;
    EXPECT_EQ(gdx_SetLinearApproxMethod(-1), GDX_INVALIDAPPROXMETHOD);
    // One count out of range is enough to refuse the pair, and the u count, checked below, keeps
    // its default of 5.
    EXPECT_EQ(gdx_SetLinearApproxMesh(1, 5), GDX_INVALIDAPPXMESH);
    EXPECT_EQ(gdx_SetLinearApproxNumOfPnts(1), GDX_INVALIDNUMPTS);
    EXPECT_EQ(ws->method, 2);
    EXPECT_EQ(ws->settings->u_mesh_curves, 5);
    EXPECT_EQ(ws->settings->num_of_pnts, 100);
    ASSERT_EQ(gdx_SetLinearApproxMesh(3, 4), 0);
    EXPECT_EQ(ws->settings->v_mesh_curves, 4);
    EXPECT_EQ(ws->u_mesh_curves, 5);  // the workspace's own counts stay
    // Method 2 checks the tolerance already set under method 3.
    ASSERT_EQ(gdx_SetLinearApproxMethod(3), 0);
    ASSERT_EQ(gdx_SetLinearApproxTol(0.0), 0);
    EXPECT_EQ(gdx_SetLinearApproxMethod(2), GDX_INVALIDTOLERANCE);
    EXPECT_EQ(ws->method, 3);
}

TEST_F(ApproxWorkspaceTest, WorkspaceFromTheLastCopiesHowItApproximates) {
    ASSERT_EQ(Push(), 0);
    // The values chosen differ from the defaults (method 2, tolerance 0.001, 10 points per
    // segment), so finding them in the new workspace shows that they were copied. Method 3 has to
    // be set first, as method 2 refuses a tolerance of 0.0.
    ASSERT_EQ(gdx_SetLinearApproxMethod(3), 0);
    ASSERT_EQ(gdx_SetLinearApproxTol(0.0), 0);
    ASSERT_EQ(gdx_SetLinearApproxPntsPerSeg(7), 0);
    ASSERT_EQ(gdx_SetLinearApproxPointType(2), 0);
    gdx__ApproxData->settings->edge_flag = 0;
    gdx_approx_data* below = gdx__ApproxData;
    ASSERT_EQ(gdx__AllocateNewApproxFromLast(), 0);
    gdx_approx_data* top = gdx__ApproxData;
    EXPECT_EQ(top->previous, below);
    EXPECT_EQ(top->method, 3);
    EXPECT_EQ(top->tolerance, 0.0);
    EXPECT_EQ(top->settings->pnts_per_seg, 7);
    EXPECT_EQ(top->point_type, 2);
    EXPECT_EQ(top->settings->edge_flag, 0);
    // A point type of 1 is refused by the setter: the new workspace keeps 0.
    gdx__FreeApprox();
    // Written directly into the field, because the setter would not let this value in.
    below->point_type = 1;
    ASSERT_EQ(gdx__AllocateNewApproxFromLast(), 0);
    EXPECT_EQ(gdx__ApproxData->point_type, 0);
    gdx__FreeApprox();
    gdx__FreeApprox();
    EXPECT_EQ(gdx__ApproxData, nullptr);
    EXPECT_EQ(gdx__FreeApprox(), 0);  // nothing left: does nothing
}

}  // namespace
