// Upkeep of the boundary of a curve-bounded surface: parameter gaps between loop curves across
// seams and near poles, degenerate edge curves found and taken out of every loop, entities
// detached from their parents.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
// Exercises four boundary routines from the bare distance between two parameter points up to edits
// of the stored entity graph. The measuring tests run tables of rows and read results through
// output pointers, next to a return code that must be 0. The editing tests share one entity
// between several parents, call the routine once, then lock the survivors to read what is left in
// them. The constant is the period in u on which both gap tests rely.
constexpr double kTwoPiBoundaryUpkeep = 2 * std::numbers::pi;

using BoundaryUpkeep = CbsFixture;

TEST_F(BoundaryUpkeep, ParameterGapAcrossSeamsAndNearPoles) {
    // Ordered u min, u max, v min, v max, so u spans exactly one period and the pole rows measure
    // from v = -1.5 or 1.5.
    const double box[4] = {0, kTwoPiBoundaryUpkeep, -1.5, 1.5};
    const struct {
        const char* what;
        std::array<double, 3> p, q;
        // Closure flags for u and v. Wrapping needs the flag and a large enough jump: 6.2 of 6.283
        // wraps to about 0.083, while 4.5 is about 0.72 of the period and stays 4.5, although the
        // way round would be only 1.78.
        int closure[2];
        // Near a flagged pole the difference in u stops counting and the larger distance to the
        // pole line is the gap: v = 1.49 and 1.48 lie 0.01 and 0.02 from 1.5, giving 0.02. With
        // the pole 1.5 away, the direct gap of 0.1 stands.
        int poles;
        double want;
    } cases[] = {
        {"plain", {0.5, 0.5, 0}, {0.8, 0.9, 0}, {0, 0}, 0, 0.5},
        {"across the seam in u", {0.05, 0.5, 0}, {6.25, 0.5, 0}, {1, 0}, 0, 0.05 + kTwoPiBoundaryUpkeep - 6.25},
        {"across the seam, other order",
         {6.25, 0.5, 0},
         {0.05, 0.5, 0},
         {1, 0},
         0,
         0.05 + kTwoPiBoundaryUpkeep - 6.25},
        {"seam not closed", {0.05, 0.5, 0}, {6.25, 0.5, 0}, {0, 0}, 0, 6.2},
        {"under 0.8 of the period", {0.5, 0.5, 0}, {5.0, 0.5, 0}, {1, 0}, 0, 4.5},
        {"near the pole at v max", {0.1, 1.49, 0}, {3.0, 1.48, 0}, {1, 0}, 4, 0.02},
        {"near the pole at v min", {0.1, -1.47, 0}, {3.0, -1.495, 0}, {1, 0}, 1 | 4, 0.03},
        {"pole far off", {0.1, 0.0, 0}, {0.2, 0.0, 0}, {1, 0}, 1 | 4, 0.1},
        {"both on the pole line", {0.1, 1.5, 0}, {3.0, 1.5, 0}, {1, 0}, 4, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value no row expects, so an output left unwritten fails the comparison.
        double gap = -1;
        ASSERT_EQ(gdx__PointsGetParmGap(0, c.p.data(), c.q.data(), box, c.closure, c.poles, &gap),
                  0);
        EXPECT_NEAR(gap, c.want, 1e-14);
    }
}

// A loop of three parameter polylines on a cylinder: joints that meet on the surface widen the
// gap, a joint whose surface points lie apart only sets the status.
TEST_F(BoundaryUpkeep, GapOfTheLoopsOfASurface) {
    const MDA_PTR cyl = Cylinder(1, 2);
    // Both gaps are offsets in u at v = 1: seam_gap moves the start of the second polyline,
    // far_gap the start of the third. The joint back to the first polyline is exact in every row.
    auto loop = [&](double seam_gap, double far_gap) {
        // Up the seam at u = 2 pi, across at v = 1 round to u = 0 + seam_gap, back down.
        const MDA_PTR a = Poly({kTwoPiBoundaryUpkeep, 0, 0, kTwoPiBoundaryUpkeep, 1, 0});
        const MDA_PTR b = Poly({seam_gap, 1, 0, 3, 1, 0});
        const MDA_PTR c = Poly({3 + far_gap, 1, 0, 3, 0, 0, kTwoPiBoundaryUpkeep, 0, 0});
        std::vector<MDA_PTR> ecs;
        // No model curve is given, so the joints can be judged only from the parameter curves and
        // the cylinder.
        for (const MDA_PTR p : {a, b, c}) ecs.push_back(EdgeCurve(0, {cyl}, {p}));
        return Cec({1, 1, 1}, ecs);
    };
    const struct {
        const char* what;
        double seam_gap, far_gap;
        // The last row keeps 1e-5 although one joint is 0.2 apart in u: on radius 1 its surface
        // points are about 0.2 apart, so it yields status 2 and stays out of the gap.
        double want_gap;
        int want_status;
    } cases[] = {
        {"closed", 0, 0, 0, 1},
        {"small gap across the seam", 1e-5, 0, 1e-5, 1},
        {"joint apart on the surface", 1e-5, 0.2, 1e-5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR cbs = Cbs(cyl, {loop(c.seam_gap, c.far_gap)});
        double gap = -1;
        int status = 0;
        ASSERT_EQ(gdx__CBSGetCECParmGap(0, cbs, 1e-4, gdx_Tol(MODEL_SPACE_PNT_TOL), &gap, &status),
                  0);
        EXPECT_NEAR(gap, c.want_gap, 1e-12);
        EXPECT_EQ(status, c.want_status);
    }
}

TEST_F(BoundaryUpkeep, DegenerateEdgeCurves) {
    const MDA_PTR plane = Plane(3, 2);
    // The ends are 1e-4 apart rather than equal, so a curve this short must still count as a
    // point.
    const MDA_PTR point = Poly({1, 1, 0, 1, 1, 1e-4});
    const MDA_PTR line = Poly({1, 1, 0, 2, 1, 0});
    const MDA_PTR parm_point = Poly({0.5, 0.5, 0, 0.5, 0.5, 0});
    const MDA_PTR parm_line = Poly({0.5, 0.5, 0, 0.5, 0.9, 0});
    const struct {
        const char* what;
        MDA_PTR ec;
        // With options 0, one extended parameter curve on either face is enough to keep the edge
        // curve. GDX_EC_MODEL_ONLY leaves parameter curves out, which turns the row with parm_line
        // into a degenerate one.
        int options;
        int want;
    } cases[] = {
        {"line", EdgeCurve(line, {plane}, {parm_point}), 0, 0},
        {"point on a pole line", EdgeCurve(point, {plane, plane}, {parm_point, parm_line}), 0, 0},
        {"point, model curve decides", EdgeCurve(point, {plane}, {parm_line}), GDX_EC_MODEL_ONLY,
         1},
        {"point everywhere", EdgeCurve(point, {plane}, {parm_point}), 0, 1},
        {"point without parameter curves", EdgeCurve(point, {plane}, {0}), 0, 1},
        {"no edge curve", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int degenerate = -1;
        ASSERT_EQ(gdx_ECIsDegenerate(c.options, c.ec, &degenerate), 0);
        EXPECT_EQ(degenerate, c.want);
    }
}

// Two degenerate edge curves in a row, one of them also in a second loop: both go from every
// loop and from the store; the edge curves around them stay in order.
TEST_F(BoundaryUpkeep, DegenerateEdgeCurvesLeaveEveryLoop) {
    const MDA_PTR plane = Plane(3, 2);
    // The parameter curve handle is 0, so the model curve alone decides what is degenerate.
    auto ec = [&](std::vector<double> xyz) { return EdgeCurve(Poly(xyz), {plane}, {0}); };
    const MDA_PTR a = ec({0, 0, 0, 1, 0, 0});
    const MDA_PTR d1 = ec({1, 0, 0, 1, 0, 0});
    const MDA_PTR d2 = ec({1, 0, 0, 1, 1e-5, 0});
    const MDA_PTR b = ec({1, 0, 0, 0, 0, 0});
    const MDA_PTR c = ec({0, 0, 0, 0, 1, 0});
    // The degenerate pair sits side by side here, so removal must not skip the entry that moves
    // into a freed place. In the second loop the pair takes the first and last places instead.
    const MDA_PTR first = Cec({1, 0, 1, 1}, {a, d1, d2, b});
    const MDA_PTR second = Cec({1, 1, 0}, {d2, c, d1});
    const MDA_PTR cbs = Cbs(plane, {first, second});
    int status = -1;
    ASSERT_EQ(gdx_CBSRemoveDegenECs(0, cbs, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(mda_IsDeleted(d1));
    EXPECT_TRUE(mda_IsDeleted(d2));
    EXPECT_FALSE(mda_IsDeleted(a));
    // Copies sense and handle pairs out while the entity is locked, since the pointer is used only
    // between lock and unlock. The check is an EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    auto uses = [&](MDA_PTR cec) {
        std::vector<std::pair<int, MDA_PTR>> out;
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, cec, &e), 0);
        const auto* ce = static_cast<const gdx_comp_edge_curve*>(e);
        for (MDA_COUNT i = 0; i < ce->num_of_edge_curves; ++i)
            out.emplace_back(ce->surf_curves[i].sense, ce->surf_curves[i].edge_curve);
        mda_UnlockEntity(0, cec);
        return out;
    };
    // Senses must move together with their curves: the entries dropped from this loop had senses 0
    // and 1, and both that stay have 1.
    EXPECT_EQ(uses(first), (std::vector<std::pair<int, MDA_PTR>>{{1, a}, {1, b}}));
    EXPECT_EQ(uses(second), (std::vector<std::pair<int, MDA_PTR>>{{1, c}}));
    std::int32_t parents = -1;
    ASSERT_EQ(mda_GetParentCount(0, a, &parents), 0);
    // Rewriting the first loop must neither drop nor double its link to a curve that stays.
    EXPECT_EQ(parents, 1);
}

TEST_F(BoundaryUpkeep, DetachingFromParents) {
    const MDA_PTR plane = Plane(3, 2);
    const MDA_PTR lone = Poly({0, 0, 0, 1, 0, 0});
    // Options 0 selects no action and is refused, whereas detaching an entity that has no parents
    // succeeds and leaves it alive.
    EXPECT_EQ(gdx_DeleteEntityFromParents(0, lone), GDX_INVALID_OPTION);
    EXPECT_EQ(gdx_DeleteEntityFromParents(GDX_DETACH_ONLY, lone), 0);
    EXPECT_FALSE(mda_IsDeleted(lone));
    // A null entity is accepted as nothing to do.
    EXPECT_EQ(gdx_DeleteEntityFromParents(GDX_DETACH_DELETE, 0), 0);

    // A parameter curve held by two edge curves: both lose it, and it goes.
    const MDA_PTR parm = Poly({0.5, 0.5, 0, 0.5, 0.9, 0});
    // The two edge curves have model curves of their own and share only the plane and the
    // parameter curve.
    const MDA_PTR e1 = EdgeCurve(Poly({0, 0, 0, 1, 0, 0}), {plane}, {parm});
    const MDA_PTR e2 = EdgeCurve(Poly({0, 0, 0, 1, 0, 0}), {plane}, {parm});
    ASSERT_EQ(gdx_DeleteEntityFromParents(GDX_DETACH_DELETE, parm), 0);
    EXPECT_TRUE(mda_IsDeleted(parm));
    for (const MDA_PTR ec : {e1, e2}) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ec, &e), 0);
        // The face entry survives with its surface; only the parameter curve handle is reset to 0,
        // so no parent keeps a handle to the deleted entity.
        EXPECT_EQ(static_cast<const gdx_edge_curve*>(e)->faces[0].parm, 0u);
        EXPECT_EQ(static_cast<const gdx_edge_curve*>(e)->faces[0].surf, plane);
        mda_UnlockEntity(0, ec);
    }
}
}  // namespace
