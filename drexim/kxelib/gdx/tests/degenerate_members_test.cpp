// Members of a composite curve that have shrunk to a point are dropped: the composite is rebuilt
// from the others, and its conversion to NURBS form works on a copy.
#include <numbers>

#include "curve_fixture.h"

namespace {
constexpr double kHalfPi = std::numbers::pi / 2;
// The traversal callback receives nothing but the entity pointer, so the count has to live outside
// it; Entities clears it before each walk.
int gEntities = 0;
int CountEntity(MDA_PTR) {
    ++gEntities;
    return 0;
}
}  // namespace

class DegenerateMembersTest : public CurveTest {
  protected:
    // Taken before and after a call, this count shows whether temporary entities were left behind
    // in the model.
    int Entities() {
        gEntities = 0;
        EXPECT_EQ(mda_TraverseModel(0, model_, CountEntity), 0);
        return gEntities;
    }
    // A trim curve on the curve that records itself as the curve's parent.
    MDA_PTR Parent(MDA_PTR curve) {
        // This stands in for whatever refers to the composite, so the test can see whether such a
        // reference follows when the composite is replaced.
        auto* t = Alloc<gdx_trim_curve>(GDX_TRIM_CURVE_TF);
        t->curve = curve, t->t0 = 0.0, t->t1 = 0.5, t->sense = 1;
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_CreateEntity(MDA_CREATE_BACKPTRS, t, &ptr), 0);
        return ptr;
    }
    // The field is read while the entity is locked and returned by value, so T must not be a
    // pointer into the entity's own memory. T is given explicitly by the callers because it cannot
    // be deduced from a lambda.
    template <class T>
    T Read(MDA_PTR ptr, T (*field)(const void*)) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        const T value = field(e);
        mda_UnlockEntity(0, ptr);
        return value;
    }
};

TEST_F(DegenerateMembersTest, RebuildsFromTheOtherMembers) {
    const struct {
        const char* name;
        bool degenerate, senses;
    } cases[] = {{"degenerate middle member", true, true},
                 {"without senses", true, false},
                 {"nothing degenerate", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR first = Polyline({0, 0, 0, 1, 0, 0});
        // The arc starts and ends at -pi/2 on a unit circle about (1, 1), so it is the single
        // point (1, 0), where the first member ends.
        const MDA_PTR middle =
            c.degenerate ? Arc(1, 1, 0, 1.0, -kHalfPi, -kHalfPi) : Polyline({1, 0, 0, 1, 0, 0.5});
        // This member has sense 0 and is run backwards, from its last point to (2, 0, 0). That
        // last point is moved up by 0.5 when the middle member has length, to keep the chain
        // joined.
        const MDA_PTR last = Polyline({2, 0, 0, 1, 0, c.degenerate ? 0.0 : 0.5});
        const MDA_PTR old = Composite({first, middle, last},
                                      c.senses ? std::vector<char>{1, 1, 0} : std::vector<char>{});
        const MDA_PTR parent = Parent(old);
        MDA_PTR comp = old;
        int removed = -1;
        ASSERT_EQ(gdx_CCRemoveDegenCurves(0, &comp, 0.001, &removed), 0);
        EXPECT_EQ(removed, c.degenerate ? 1 : 0);
        if (!c.degenerate) {
            // With nothing to drop, no new composite is made and the caller's pointer stays the
            // same.
            EXPECT_EQ(comp, old);
            EXPECT_EQ(Read<int>(comp,
                                [](const void* e) {
                                    return static_cast<int>(
                                        static_cast<const gdx_comp_curve*>(e)->num_of_curves);
                                }),
                      3);
            continue;
        }
        // The composite is replaced, not edited: the pointer passed in is updated and the old
        // entity is deleted.
        EXPECT_NE(comp, old);
        EXPECT_EQ(mda_IsValidDbptr(old), 0);
        EXPECT_EQ(mda_IsValidDbptr(middle), 0);  // only the old composite held it
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, comp, &e), 0);
        const auto* rebuilt = static_cast<gdx_comp_curve*>(e);
        ASSERT_EQ(rebuilt->num_of_curves, 2);
        // The remaining members are the same entities as before, not copies, so they must outlive
        // the old composite.
        EXPECT_EQ(rebuilt->curves[0], first);
        EXPECT_EQ(rebuilt->curves[1], last);
        // Senses {1, 1, 0} become {1, 0}, the dropped member's entry going with it. A composite
        // without senses gets none.
        if (c.senses) {
            ASSERT_NE(rebuilt->sense, nullptr);
            EXPECT_EQ(rebuilt->sense[0], 1);
            EXPECT_EQ(rebuilt->sense[1], 0);
        } else {
            EXPECT_EQ(rebuilt->sense, nullptr);
        }
        mda_UnlockEntity(0, comp);
        // The parent now refers to the new composite; otherwise it would be left pointing at a
        // deleted entity.
        EXPECT_EQ(
            Read<MDA_PTR>(
                parent, [](const void* t) { return static_cast<const gdx_trim_curve*>(t)->curve; }),
            comp);
    }
}

TEST_F(DegenerateMembersTest, NothingLeftOrNothingThere) {
    // All members degenerate: the constructor refuses, the composite stays as it was.
    const MDA_PTR all = Composite({Polyline({1, 1, 1, 1, 1, 1}), Arc(0, 0, 0, 1.0, 2.0, 2.0)});
    MDA_PTR comp = all;
    int removed = -1;
    EXPECT_EQ(gdx_CCRemoveDegenCurves(0, &comp, 0.001, &removed), GCR_COMP_CURVE_NUM_CURVES);
    // Both members are points, yet the value is 1: it tells that degenerate members were found,
    // not how many. It is set even though the call fails.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(comp, all);
    EXPECT_NE(mda_IsValidDbptr(all), 0);
    // No members at all.
    comp = Enter(Alloc<gdx_comp_curve>(GDX_COMP_CURVE_TF));
    // An empty composite has its own code, distinct from one whose members were all degenerate.
    EXPECT_EQ(gdx_CCRemoveDegenCurves(0, &comp, 0.001, &removed), GCC_EMPTY_GDX_CC);
}

TEST_F(DegenerateMembersTest, ConversionWorksOnACopy) {
    const MDA_PTR comp = Composite(
        {Polyline({0, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 1, 0})});
    // Its one member is a point, so the conversion has nothing left to work with.
    const MDA_PTR dead = Composite({Polyline({1, 1, 1, 1, 1, 1})});
    const int before = Entities();
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, comp, model_, 1e-6, 3, 10, &out), 0);
    auto* n = static_cast<gdx_nurb_curve*>(out.entity);
    double p[3];
    // Two unit lines remain, so the middle of the normalised range is the corner (1, 0, 0).
    gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, 0.5, 0, p);
    ExpectNear3(p, {1, 0, 0});
    gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, 1.0, 0, p);
    ExpectNear3(p, {1, 1, 0});
    EXPECT_EQ(n->num_of_ctrl_pts, 3);  // the point member took no part
    mda_FreeEntity(0, n);
    // The caller's composite is untouched and the copy is gone.
    EXPECT_EQ(
        Read<int>(comp,
                  [](const void* e) {
                      return static_cast<int>(static_cast<const gdx_comp_curve*>(e)->num_of_curves);
                  }),
        3);
    EXPECT_EQ(Entities(), before);
    EXPECT_EQ(gdx_ConvertCurveToNurbCurve(0, dead, model_, 1e-6, 3, 10, &out),
              GCR_COMP_CURVE_NUM_CURVES);
    // The failed conversion must clean up its copy as well.
    EXPECT_EQ(Entities(), before);
}

TEST_F(DegenerateMembersTest, CompositeMemberOfACompositeLosesItsDegenerateMembers) {
    // The point arc lies near (1.88, 2.48), away from the end (1, 1) of the line before it. Were
    // it kept, the chain would not join up.
    const MDA_PTR inner = Composite(
        {Polyline({1, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 1, 0}), Arc(1, 2, 0, 1.0, 0.5, 0.5)});
    const MDA_PTR outer = Composite({Polyline({0, 0, 0, 1, 0, 0}), inner});
    const int before = Entities();
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, outer, model_, 1e-6, 3, 10, &out), 0);
    auto* n = static_cast<gdx_nurb_curve*>(out.entity);
    // One segment from each side: the point members of the inner composite took no part.
    EXPECT_EQ(n->num_of_ctrl_pts, 3);
    double p[3];
    gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, 0.5, 0, p);
    ExpectNear3(p, {1, 0, 0});
    gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, 1.0, 0, p);
    ExpectNear3(p, {1, 1, 0});
    mda_FreeEntity(0, n);
    // Both composites are as they were, and the copies made on the way are gone.
    EXPECT_EQ(Entities(), before);
    // The inner composite is reached only through the outer one, so its members are counted
    // separately to show that it was not altered in place.
    EXPECT_EQ(
        Read<int>(inner,
                  [](const void* e) {
                      return static_cast<int>(static_cast<const gdx_comp_curve*>(e)->num_of_curves);
                  }),
        3);
}
