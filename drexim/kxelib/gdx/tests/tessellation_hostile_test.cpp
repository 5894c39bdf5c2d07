// Curves that cannot be tessellated honestly: the entry reports them and hands back nothing,
// with the workspace stack and the point tolerance as they were.
#include <cstdlib>
#include <limits>
#include <new>

#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {
// Workspace arrays are made with the non-throwing array new: above this many bytes it fails.
std::size_t fail_arrays_above = 0;
}  // namespace

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (fail_arrays_above != 0 && n > fail_arrays_above) return nullptr;
    try {
        return ::operator new[](n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

constexpr double kNaNTessellationHostile = std::numeric_limits<double>::quiet_NaN();

class TessellationHostileTest : public TessellationTest {};

TEST_F(TessellationHostileTest, CurvesWithoutHonestPointsAreRefused) {
    // A member whose knots are all one value has no parameter length.
    const MDA_PTR dot = Nurbs(1, {0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1});
    const MDA_PTR unbounded = Nurbs(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                                    {0, 0, 0, 1, 1, 1, 0, 1, 2, -1, 0, 1, 3, 0, 0, 1, 4, 1, 0, 1});
    With<gdx_nurb_curve>(unbounded, [](gdx_nurb_curve* c) { c->bounds[1] = kNaNTessellationHostile; });
    const struct {
        const char* name;
        MDA_PTR curve;
        KXX_CODE expected;
    } cases[] = {
        {"cubic with a pole off the numbers",
         Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, kNaNTessellationHostile, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1}),
         GDX_NOCONVERGE},
        {"spline with a slope off the numbers", Spline(1, {0, 1}, {{0, 1, 0, kNaNTessellationHostile, 0, 0}}),
         GDX_NOCONVERGE},
        {"cubic whose range ends off the numbers", unbounded, GDX_NOCONVERGE},
        {"composite of members without length", RawComposite({dot, dot}), GDX_DEGEN_CURVE},
    };
    Push(GDX_APPROX_CHORD, 1e-3);
    gdx_approx_data* caller = gdx__ApproxData;
    const double point_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    for (const auto& c : cases) {
        gdx_approx_params p{};
        ASSERT_EQ(gdx_InitApproxParams(0, &p), 0);
        p.tolerance = 1e-4;  // lowers the point tolerance for the call
        mpm_ClearStack(0);
        int count = -1;
        GDX_OUT* list = nullptr;
        EXPECT_EQ(gdx_LinearApproxEntity(0, &p, c.curve, model_, &count, &list), c.expected)
            << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(list, nullptr) << c.name;
        std::free(list);
        EXPECT_EQ(gdx__ApproxData, caller) << c.name;
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), point_tol) << c.name;
    }
}

TEST_F(TessellationHostileTest, FailedGrowthLeavesTheCallersWorkspaceAlone) {
    gdx_approx_data* caller = Push(GDX_APPROX_CHORD, 1e-3);
    // The caller's run is still open: no segment end yet.
    const double start[3] = {0, 0, 0};
    ASSERT_EQ(gdx__AddApproxPointCurvParm(start, 1e-3, 0.0, 0.0, 1.0), 0);
    const int points = caller->num_of_pnts, segs = caller->num_of_segs;
    gdx_approx_params p{};
    ASSERT_EQ(gdx_InitApproxParams(0, &p), 0);
    p.method = GDX_APPROX_NUM_PNTS;
    p.num_of_pnts = 6000;  // more than a new workspace holds: it must grow
    const MDA_PTR curve = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1});
    int count = -1;
    GDX_OUT* list = nullptr;
    gdx__FreeApproxSpareArrays();  // a block kept from an earlier workspace would spare the growth
    fail_arrays_above = 150000;    // room for the first 5000 points, not for more
    const KXX_CODE rc = gdx_LinearApproxEntity(0, &p, curve, model_, &count, &list);
    fail_arrays_above = 0;
    EXPECT_EQ(rc, GDX_NOMEMORY);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(gdx__ApproxData, caller);
    EXPECT_EQ(caller->num_of_pnts, points);
    EXPECT_EQ(caller->num_of_segs, segs);
}

}  // namespace
