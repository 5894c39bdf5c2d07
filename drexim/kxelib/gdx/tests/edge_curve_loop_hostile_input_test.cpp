// Loops of edge curves under hostile input: an edge curve that a loop uses twice, an entry
// replaced by its own edge curve, and a composite parameter curve that claims more members than
// it holds.
#include <functional>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/mda/mda_dbg.h"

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
// A composite parameter curve whose count claims more members than its member list or its widths
// hold was read past their ends. It is refused wherever its members are read: by the curve
// kernel, the composite tessellator, the loop tessellator and the splitting of the loops of a
// curve-bounded surface.
TEST_F(EdgeCurveLoopHostile, CompositeParameterCurveClaimingMoreMembersThanItHolds) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto uv = [&](std::vector<double> p) { return Poly({p[0], p[1], 0, p[2], p[3], 0}); };
    const struct {
        const char* what;
        bool widths;
        std::function<void(gdx_comp_curve*)> spoil;
    } records[] = {
        {"count past the members", false, [](gdx_comp_curve* c) { c->num_of_curves = 3; }},
        {"count past the widths", true,
         [&](gdx_comp_curve* c) { Array(c, c->parm_range, std::vector<double>{1.0}); }},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.what);
        const MDA_PTR bottom = Composite({uv({1, 0.5, 1.5, 0.5}), uv({1.5, 0.5, 2, 0.5})});
        const MDA_PTR loop =
            Cec({1, 1, 1, 1}, {EdgeCurve(0, {cyl}, {bottom}, 0), EdgeCurve(0, {cyl}, {uv({2, 0.5, 2, 2.5})}, 0),
                               EdgeCurve(0, {cyl}, {uv({2, 2.5, 1, 2.5})}, 0),
                               EdgeCurve(0, {cyl}, {uv({1, 2.5, 1, 0.5})}, 0)});
        const MDA_PTR cbs = Cbs(cyl, {loop});
        With<gdx_comp_curve>(bottom, [&](gdx_comp_curve* c) {
            if (c->parm_range != nullptr) mda_Free(0, c, c->parm_range);
            c->parm_range = nullptr;
            r.spoil(c);
        });
        double range[2], d[3], length = 0.0;
        // Whether each reads the widths, or the members only.
        const struct {
            const char* call;
            bool widths;
            std::function<KXX_CODE()> run;
        } calls[] = {
            {"bounds", true, [&] { return gdx_GetCurvePBounds(0, bottom, range); }},
            {"evaluation", true,
             [&] { return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, bottom, 0.9, 0, d); }},
            {"length", true, [&] { return gdx_CurveGetLength(0, bottom, 0.0, 1.0, 0.1, &length); }},
            {"composite tessellation", true, [&] { return gdx_ApproxCurve(0, bottom); }},
            {"loop tessellation", true, [&] { return gdx_ApproxCurve(0, loop); }},
            {"loop splitting", false, [&] { return gdx_CBSSplitCCParmCurves(0, cbs); }},
        };
        for (const auto& c : calls) {
            if (r.widths && !c.widths) continue;
            SCOPED_TRACE(c.call);
            Push(2, 0.001);
            EXPECT_EQ(c.run(), GDX_BADDATA);
            gdx__FreeApprox();
            mpm_ClearStack(0);
        }
    }
}
// A loop whose last entry names a curve where an edge belongs: the conversion fails on it, and
// the edge curves made for the entries before it go again, none left locked.
TEST_F(EdgeCurveLoopHostile, LoopEntryThatIsNoEdgeLeavesNoEdgeCurves) {
    const MDA_PTR plane = Plane(3, 2);
    std::vector<gdx_edge_use> uses;
    const double xy[] = {0, 0, 1, 0, 1, 1};
    for (int k = 0; k < 2; ++k)
        uses.push_back({1, Edge(EdgeCurve(Poly({xy[2 * k], xy[2 * k + 1], 0, xy[2 * k + 2],
                                                xy[2 * k + 3], 0}),
                                           {plane}, {0}),
                                1)});
    uses.push_back({1, Poly({1, 1, 0, 0, 0, 0})});
    const MDA_PTR loop = Loop(uses);
    static long live;
    const auto count = [this] {
        live = 0;
        mda_TraverseModel(0, model_, [](MDA_PTR) { return ++live, 0; });
        return live;
    };
    const long before = count();
    MDA_PTR cec = 0;
    EXPECT_NE(gdx_LoopToCEC(0, plane, loop, &cec), 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model_), 0);
    EXPECT_EQ(count(), before);
    mpm_ClearStack(0);
}

}  // namespace
