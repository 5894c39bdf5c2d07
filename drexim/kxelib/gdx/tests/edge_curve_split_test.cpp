// Edge curves cut where their composite parameter curve is cut: one edge curve per member, with
// the matching piece of the model curve across the seam of a closed model curve; the matching
// pieces of parameter curves; entries put into composite edge curves.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kTwoPiEdgeCurveSplit = 2 * std::numbers::pi;

class EdgeCurveSplit : public CbsFixture {
  protected:
    // The circle of radius 1 at height 1 about the z axis from angle 1 once round.
    MDA_PTR Circle() {
        const double up[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
        return PlacedArc(1, 1, 1 + kTwoPiEdgeCurveSplit, up);
    }
    std::vector<std::pair<int, MDA_PTR>> Uses(MDA_PTR cec) {
        std::vector<std::pair<int, MDA_PTR>> out;
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, cec, &e), 0);
        const auto* c = static_cast<const gdx_comp_edge_curve*>(e);
        for (MDA_COUNT i = 0; i < c->num_of_edge_curves; ++i)
            out.emplace_back(c->surf_curves[i].sense, c->surf_curves[i].edge_curve);
        mda_UnlockEntity(0, cec);
        return out;
    }
    gdx_edge_curve Read(MDA_PTR ec, std::vector<gdx_edge_curve_face>* faces) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ec, &e), 0);
        const gdx_edge_curve copy = *static_cast<const gdx_edge_curve*>(e);
        faces->assign(copy.faces, copy.faces + copy.num_faces);
        mda_UnlockEntity(0, ec);
        return copy;
    }
};

// A circle crossing the seam of a cylinder once, its parameter curve in four members: up to
// angle 3, on to the seam, from the seam back to the start, and a member of no length.
TEST_F(EdgeCurveSplit, OneEdgeCurvePerMemberAcrossTheSeam) {
    const MDA_PTR cyl = Cylinder(1, 2);
    const MDA_PTR plane = Plane(3, 2);
    const std::vector<std::array<double, 2>> members = {
        {1, 3}, {3, kTwoPiEdgeCurveSplit}, {0, 1}, {1, 1 + 1e-11}};
    std::vector<MDA_PTR> parts;
    for (const auto& m : members) parts.push_back(Poly({m[0], 1, 0, m[1], 1, 0}));
    const MDA_PTR comp = Composite(parts);
    const MDA_PTR other_comp = Composite({Poly({0, 0, 0, 1, 0, 0}), Poly({1, 0, 0, 1, 1, 0})});
    const MDA_PTR circle = Circle();
    const MDA_PTR ec = EdgeCurve(circle, {cyl, plane}, {comp, other_comp}, 1);
    ASSERT_EQ(mda_WriteOrigDbptr(0, ec, 77), 0);

    int count = -1;
    MDA_PTR* made = nullptr;
    MDA_PTR surface = 0;
    ASSERT_EQ(gdx__ECSplitCCParmCurves(0, ec, &count, &made, &surface), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(surface, cyl);
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(testing::Message() << "piece " << k);
        std::vector<gdx_edge_curve_face> faces;
        const gdx_edge_curve e = Read(made[k], &faces);
        MDA_PTR orig = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, made[k], &orig), 0);
        EXPECT_EQ(orig, 77u);
        EXPECT_EQ(e.mod_pref_flag, 1);
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_EQ(faces[0].surf, cyl);
        EXPECT_EQ(faces[0].parm, parts[k]);
        EXPECT_EQ(faces[1].surf, plane);
        EXPECT_EQ(faces[1].parm, 0u);
        // The model piece runs from the surface point at the member's start to that at its end.
        for (const auto& [end, u] :
             {std::pair{0.0, members[k][0]}, std::pair{1.0, members[k][1]}}) {
            double want[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, u, 1, want), 0);
            const auto got = CurvePoint(e.mod_curve, end);
            EXPECT_LT(mth_GetDistance(3, got.data(), want), 1e-9) << "end " << end;
        }
        double range[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, e.mod_curve, range), 0);
        EXPECT_NEAR(range[1] - range[0], members[k][1] - members[k][0], 1e-9);
    }
    std::free(made);
    // The other face's composite went from the old edge curve and from the store.
    std::vector<gdx_edge_curve_face> faces;
    Read(ec, &faces);
    EXPECT_EQ(faces[1].parm, 0u);
    EXPECT_EQ(faces[0].parm, comp);
    // (Its handle may have gone to one of the new entities since.)
    int type = 0, form = 0;
    if (mda_IsValidDbptr(other_comp) && mda_ReadTypeForm(other_comp, &type, &form) == 0) {
        EXPECT_NE(ddf_MakeTF(type, form), GDX_COMP_CURVE_TF);
    }
}

TEST_F(EdgeCurveSplit, SimpleParameterCurvesAreNotSplit) {
    const MDA_PTR cyl = Cylinder(1, 2);
    const MDA_PTR ec = EdgeCurve(Circle(), {cyl}, {Poly({1, 1, 0, 1 + kTwoPiEdgeCurveSplit, 1, 0})});
    int count = -1;
    MDA_PTR* made = reinterpret_cast<MDA_PTR*>(&count);
    MDA_PTR surface = 0;
    ASSERT_EQ(gdx__ECSplitCCParmCurves(0, ec, &count, &made, &surface), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
}

// Pieces of a parameter curve along the whole seam-to-seam range of a cylinder under pieces of
// the circle; a piece across the seam stops at the end of the parameter curve it lies on.
TEST_F(EdgeCurveSplit, ParameterPiecesUnderModelPieces) {
    const MDA_PTR cyl = Cylinder(1, 2);
    const MDA_PTR parm = Poly({0, 1, 0, kTwoPiEdgeCurveSplit, 1, 0});
    const MDA_PTR circle = Circle();
    const struct {
        double t0, t1, want0, want1;
    } cases[] = {
        {1.5, 3.0, 1.5 / kTwoPiEdgeCurveSplit, 3.0 / kTwoPiEdgeCurveSplit},
        {3.0, 1.5, 1.5 / kTwoPiEdgeCurveSplit, 3.0 / kTwoPiEdgeCurveSplit},
        {5.0, 7.0, 5.0 / kTwoPiEdgeCurveSplit, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t0 << " to " << c.t1);
        const double parameters[2] = {c.t0, c.t1};
        double* splits = nullptr;
        ASSERT_EQ(gdx__ECGetParmSplitsFromModel(0, circle, parm, cyl, 1, parameters, &splits), 0);
        EXPECT_NEAR(splits[0], c.want0, 1e-9);
        EXPECT_NEAR(splits[1], c.want1, 1e-9);
        std::free(splits);
    }
}

TEST_F(EdgeCurveSplit, EntriesReplacedAndInserted) {
    const MDA_PTR plane = Plane(3, 2);
    auto ec = [&](double x) { return EdgeCurve(Poly({x, 0, 0, x + 1, 0, 0}), {plane}, {0}); };
    const MDA_PTR a = ec(0), b = ec(1), c = ec(2), d = ec(3), n1 = ec(4), n2 = ec(5);
    using UseList = std::vector<std::pair<int, MDA_PTR>>;

    const MDA_PTR cec = Cec({1, 1, 1, 1}, {a, b, c, d});
    ASSERT_EQ(gdx__CECAddEC(GDX_CEC_REPLACE, cec, n1, 0, 2), 0);
    EXPECT_EQ(Uses(cec), (UseList{{1, a}, {1, b}, {0, n1}, {1, d}}));
    EXPECT_TRUE(mda_IsDeleted(c));
    std::int32_t parents = 0;
    ASSERT_EQ(mda_GetParentCount(0, n1, &parents), 0);
    EXPECT_EQ(parents, 1);

    ASSERT_EQ(gdx__CECAddEC(0, cec, n2, 1, 2), 0);
    EXPECT_EQ(Uses(cec), (UseList{{1, a}, {1, b}, {1, n2}, {0, n1}, {1, d}}));
    ASSERT_EQ(gdx__CECAddEC(0, cec, ec(6), 1, 5), 0);
    EXPECT_EQ(Uses(cec).size(), 6u);

    // An edge curve still held by another loop survives its replacement.
    const MDA_PTR shared = ec(7);
    const MDA_PTR one = Cec({1}, {shared});
    Cec({1}, {shared});
    ASSERT_EQ(gdx__CECAddEC(GDX_CEC_REPLACE, one, ec(8), 1, 0), 0);
    EXPECT_FALSE(mda_IsDeleted(shared));

    EXPECT_EQ(gdx__CECAddEC(0, cec, ec(9), 1, 7), GDX_BADDATA);
    EXPECT_EQ(gdx__CECAddEC(GDX_CEC_REPLACE, cec, ec(9), 1, 6), GDX_BADDATA);
}
}  // namespace
