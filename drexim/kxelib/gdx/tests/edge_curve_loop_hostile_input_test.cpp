// Loops of edge curves under hostile input: an edge curve that a loop uses twice, and an entry
// replaced by its own edge curve.
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using EdgeCurveLoopHostile = CbsFixture;

std::vector<MDA_PTR> Entries(MDA_PTR cec) {
    std::vector<MDA_PTR> out;
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, cec, &e), 0);
    const auto* ce = static_cast<const gdx_comp_edge_curve*>(e);
    for (MDA_COUNT i = 0; i < ce->num_of_edge_curves; ++i)
        out.push_back(ce->surf_curves[i].edge_curve);
    mda_UnlockEntity(0, cec);
    return out;
}

// A degenerate edge curve used twice by one loop (both senses, as along a collapsed seam) leaves
// it at both places and goes from the store.
TEST_F(EdgeCurveLoopHostile, DegenerateEdgeCurveUsedTwiceByOneLoop) {
    const MDA_PTR plane = Plane(3, 2);
    auto ec = [&](std::vector<double> xyz) { return EdgeCurve(Poly(xyz), {plane}, {0}); };
    const MDA_PTR a = ec({0, 0, 0, 1, 0, 0});
    const MDA_PTR d = ec({1, 0, 0, 1, 0, 0});
    const MDA_PTR b = ec({1, 0, 0, 0, 0, 0});
    const MDA_PTR loop = Cec({1, 1, 0, 1}, {a, d, d, b});
    const MDA_PTR cbs = Cbs(plane, {loop});
    int status = -1;
    ASSERT_EQ(gdx_CBSRemoveDegenECs(0, cbs, &status), 0);
    EXPECT_TRUE(mda_IsDeleted(d));
    EXPECT_EQ(Entries(loop), (std::vector<MDA_PTR>{a, b}));
}

// An entry replaced by the edge curve it already holds keeps it, alive, once.
TEST_F(EdgeCurveLoopHostile, EntryReplacedByItsOwnEdgeCurve) {
    const MDA_PTR plane = Plane(3, 2);
    auto ec = [&](std::vector<double> xyz) { return EdgeCurve(Poly(xyz), {plane}, {0}); };
    const MDA_PTR a = ec({0, 0, 0, 1, 0, 0});
    const MDA_PTR b = ec({1, 0, 0, 0, 0, 0});
    const MDA_PTR loop = Cec({1, 1}, {a, b});
    ASSERT_EQ(gdx__CECAddEC(GDX_CEC_REPLACE, loop, b, 0, 1), 0);
    EXPECT_FALSE(mda_IsDeleted(b));
    EXPECT_EQ(Entries(loop), (std::vector<MDA_PTR>{a, b}));
    std::int32_t parents = -1;
    ASSERT_EQ(mda_GetParentCount(0, b, &parents), 0);
    EXPECT_EQ(parents, 1);
}
}  // namespace
