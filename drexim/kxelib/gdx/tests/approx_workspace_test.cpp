// The approximation workspace stack and the linear approximation of curves.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

class ApproxWorkspaceTest : public GdxModelTest {
  protected:
    void TearDown() override {
        while (gdx__ApproxData != nullptr) gdx__FreeApprox();
        GdxModelTest::TearDown();
    }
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
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].got, cases[k].expected) << "case " << k;
}

TEST_F(ApproxWorkspaceTest, WorkspaceCarriesAnAttributeStackOfTheDefaultRecord) {
    ASSERT_EQ(Push(), 0);
    OLM_LIST* stack = gdx__ApproxData->settings->attr_stack.get();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count, 1);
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
    EXPECT_EQ(gdx__ApproxData->previous, nullptr);
}

TEST_F(ApproxWorkspaceTest, PolylineGivesItsVerticesArcItsSegmentsPoints) {
    ASSERT_EQ(Push(), 0);
    ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0})), 0);
    ASSERT_EQ(gdx__ApproxData->num_of_pnts, 3);
    EXPECT_EQ(gdx__ApproxData->parm(1)[0], 0.5);
    double out[9];
    ASSERT_EQ(gdx__MoveApprox3DPnts(0, out), 0);
    EXPECT_EQ(out[7], 1.0);

    ASSERT_EQ(Push(), 0);
    ASSERT_EQ(gdx_SetLinearApproxMethod(GDX_APPROX_PER_SEG), 0);
    ASSERT_EQ(gdx_SetLinearApproxPntsPerSeg(5), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Arc(2.0, 0.0, std::numbers::pi)), 0);
    const int n = gdx__ApproxData->num_of_pnts;
    ASSERT_GE(n, 5);
    for (int i = 0; i < n; ++i) {
        const double* p = gdx__ApproxData->point(i);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-12) << i;
    }
    EXPECT_NEAR(gdx__ApproxData->point(n - 1)[0], -2.0, 1e-12);
}

TEST_F(ApproxWorkspaceTest, ChordMethodKeepsTheChordsWithinTheTolerance) {
    ASSERT_EQ(Push(), 0);
    ASSERT_EQ(gdx_SetLinearApproxMethod(GDX_APPROX_CHORD), 0);
    ASSERT_EQ(gdx_SetLinearApproxTol(1e-3), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, Arc(1.0, 0.0, std::numbers::pi)), 0);
    const int n = gdx__ApproxData->num_of_pnts;
    // The sagitta of each chord stays below the tolerance: 1 - cos(step / 2) <= 1e-3.
    ASSERT_GT(n, 20);
    for (int i = 1; i < n; ++i) {
        const double* a = gdx__ApproxData->point(i - 1);
        const double* b = gdx__ApproxData->point(i);
        const double half = std::asin(std::hypot(b[0] - a[0], b[1] - a[1]) / 2.0);
        EXPECT_LE(1.0 - std::cos(half), 1e-3 + 1e-12) << i;
    }
}

}  // namespace
