// Continuity levels inside curves, at composite joints and across closing points.
#include <numbers>

#include "curve_fixture.h"

namespace {
constexpr double kTolCurveContinuity[4] = {0.001, 0.0001, 0.0001, 0.001};
}  // namespace

class CurveContinuityTest : public CurveTest {
  protected:
    int Level(MDA_PTR curve, int options = 0) {
        int level = -9;
        EXPECT_EQ(gdx_GetCurveContinuity(options, curve, kTolCurveContinuity, &level), 0);
        return level;
    }
};

TEST_F(CurveContinuityTest, PolylineTangentsAgreeGeometricallyOnly) {
    // Collinear edges of lengths 1 and 2: the same direction, different first derivatives.
    const MDA_PTR straight = Polyline({0, 0, 0, 1, 0, 0, 3, 0, 0});
    EXPECT_EQ(Level(straight, GDX_CONT_GEOMETRIC), 1);
    EXPECT_EQ(Level(straight), 0);
    EXPECT_EQ(Level(Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0}), GDX_CONT_GEOMETRIC), 0);
}

TEST_F(CurveContinuityTest, NurbsLevelAtInteriorKnots) {
    // One cubic segment split by an inserted knot keeps every derivative: level 3.
    auto* bezier = NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                 {0, 0, 0, 1, 1, 2, 0, 1, 3, 3, 0, 1, 4, 0, 0, 1});
    int multiplicity = 0;
    ASSERT_EQ(gdx_InsertKnotCurve(0, bezier, 0.5, 1, &multiplicity), 0);
    EXPECT_EQ(Level(Enter(bezier)), 3);

    // A triple knot where the control polygon turns a corner: positions only.
    const MDA_PTR corner =
        Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
              {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1, 4, 1, 0, 1, 5, 1, 0, 1, 6, 0, 0, 1});
    EXPECT_EQ(Level(corner), 0);
}

TEST_F(CurveContinuityTest, ClosedNurbsIsTestedAcrossItsClosingPoint) {
    // A smooth quadratic loop through a corner at its start and end point.
    auto* loop =
        NurbsInMemory(2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 2, 0, 0, 1, 2, 2, 0, 1, 0, 2, 0, 1});
    ASSERT_EQ(loop->num_of_ctrl_pts, 4);
    loop->ctrl_pts[4 * 3] = 0.0, loop->ctrl_pts[4 * 3 + 1] = 0.0;  // ends meet at the origin
    loop->closed = 1;
    EXPECT_EQ(Level(Enter(loop), GDX_CONT_GEOMETRIC), 0);
}

TEST_F(CurveContinuityTest, CompositeRecordsEveryJunction) {
    // A straight lead-in meeting a quarter circle tangentially: G1 but not G2 at the joint.
    const MDA_PTR lead = Polyline({-1, -1, 0, 0, -1, 0});
    const MDA_PTR quarter = Arc(0, 0, 0, 1.0, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
    const MDA_PTR cc = Composite({lead, quarter});
    int level = -9;
    ASSERT_EQ(gdx_GetCompositeContinuity(GDX_CONT_GEOMETRIC | GDX_CONT_RECORD, cc, kTolCurveContinuity, &level),
              0);
    EXPECT_EQ(level, 1);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, cc, &e), 0);
    const auto* c = static_cast<gdx_comp_curve*>(e);
    ASSERT_NE(c->trans_code, nullptr);
    EXPECT_EQ(c->trans_code[0], 1);
    EXPECT_EQ(c->trans_code[1], -1);
    mda_UnlockEntity(0, cc);

    // No members: broken.
    auto* empty = Alloc<gdx_comp_curve>(GDX_COMP_CURVE_TF);
    EXPECT_EQ(Level(Enter(empty)), -1);
}

TEST_F(CurveContinuityTest, ReversedMemberIsJoinedAtItsOwnEnd) {
    // The second line is stored from (2, 0) back to (1, 0) and runs against the composite: the
    // chain is straight, and its tangents are compared in the chain's direction.
    const MDA_PTR first = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR second = Polyline({2, 0, 0, 1, 0, 0});
    EXPECT_EQ(Level(Composite({first, second}, {1, 0}), GDX_CONT_GEOMETRIC), 1);
    EXPECT_EQ(Level(RawComposite({first, second}), GDX_CONT_GEOMETRIC), -1);
    // A lead-in along -x into a quarter circle stored from (-1, 0) to (0, -1) and run backwards
    // from (0, -1): tangent at the joint, not curvature continuous.
    const MDA_PTR lead = Polyline({1, -1, 0, 0, -1, 0});
    const MDA_PTR quarter = Arc(0, 0, 0, 1.0, std::numbers::pi, 1.5 * std::numbers::pi);
    EXPECT_EQ(Level(Composite({lead, quarter}, {1, 0}), GDX_CONT_GEOMETRIC), 1);
}

TEST_F(CurveContinuityTest, OffsetLosesALevelAndTrimLeavesNothingBehind) {
    // Two halves of one circle: curvature continuous; the offset one level less.
    const MDA_PTR upper = Arc(0, 0, 0, 1.0, 0.0, std::numbers::pi);
    const MDA_PTR lower = Arc(0, 0, 0, 1.0, std::numbers::pi, 2 * std::numbers::pi);
    const MDA_PTR circle = RawComposite({upper, lower});
    EXPECT_EQ(Level(circle, GDX_CONT_GEOMETRIC), 2);
    EXPECT_EQ(Level(Offset(circle, 0.1, 0.0, 2 * std::numbers::pi), GDX_CONT_GEOMETRIC), 1);
    const MDA_PTR broken =
        RawComposite({Polyline({0, 0, 0, 1, 0, 0}), Polyline({5, 5, 0, 6, 5, 0})});
    EXPECT_EQ(Level(Offset(broken, 0.1, 0.0, 2.0)), -1);

    // The curve made for a trim is deleted again: the handles after the trim stay unused.
    const MDA_PTR trim = Trim(upper, 0.5, 2.5, 1);
    EXPECT_EQ(Level(trim), 2);
    for (MDA_PTR after : {trim + 1, trim + 2}) {
        void* e = nullptr;
        EXPECT_NE(mda_LockEntity(0, after, &e), 0);
    }
}

// A composite whose member references were entered without back pointers: the piece made for a
// trim over it shares the whole middle member and trims the outer two. Measuring the trim must
// leave every entity of the model as it was.
TEST_F(CurveContinuityTest, TrimOverARawCompositeLeavesItsMembersAlone) {
    const MDA_PTR first = Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi / 3);
    const MDA_PTR middle = Arc(0, 0, 0, 1.0, 2 * std::numbers::pi / 3, 4 * std::numbers::pi / 3);
    const MDA_PTR last = Arc(0, 0, 0, 1.0, 4 * std::numbers::pi / 3, 2 * std::numbers::pi);
    const MDA_PTR circle = RawComposite({first, middle, last});
    const MDA_PTR trim = Trim(circle, 1.0, 5.0, 1);
    static std::vector<MDA_PTR>* live = nullptr;
    auto entities = [&] {
        std::vector<MDA_PTR> all;
        live = &all;
        mda_TraverseModel(0, model_, [](MDA_PTR p) -> KXX_CODE {
            live->push_back(p);
            return 0;
        });
        return all;
    };
    const std::vector<MDA_PTR> before = entities();
    EXPECT_EQ(Level(trim, GDX_CONT_GEOMETRIC), 2);
    EXPECT_EQ(entities(), before);
    for (MDA_PTR member : {first, middle, last}) {
        std::int32_t parents = -1;
        mda_GetParentCount(0, member, &parents);
        EXPECT_EQ(parents, 0) << "member " << mda_PtrNumber(member);
    }
    // The trim still measures: its base is whole.
    EXPECT_EQ(Level(trim, GDX_CONT_GEOMETRIC), 2);
    EXPECT_EQ(Level(circle, GDX_CONT_GEOMETRIC), 2);
}
