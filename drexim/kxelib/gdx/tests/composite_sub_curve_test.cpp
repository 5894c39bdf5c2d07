// Sub-curves of composite curves: partial end members, whole copies, reversed members and cuts at
// member ends.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

// Cuts composite curves to a range [ts, te] and checks how many members survive, what kind of
// curve results and that it still traces the same points. Staircase builds the usual test curve,
// Cut locks it and calls the extractor, and ExpectSameGeometry compares an entered piece with its
// source. Cuts that fall within the point tolerance of a member end get cases of their own,
// because there a member would contribute only a sliver.
class CompositeSubCurveTest : public CurveTest {
  protected:
    // Three straight members of widths 1, 2 and 3 along x (composite range [0, 6]).
    MDA_PTR Staircase(const std::vector<char>& sense = {}) {
        // With sense[1] == 0 the middle member is stored from x = 3 down to x = 1 and walked
        // backwards, so the composite still runs from 0 to 6 and the expected geometry does not
        // depend on the sense flags.
        const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0});
        const MDA_PTR b = sense.size() > 1 && sense[1] == 0 ? Polyline({3, 0, 0, 2, 0, 0, 1, 0, 0})
                                                             : Polyline({1, 0, 0, 2, 0, 0, 3, 0, 0});
        const MDA_PTR c = Polyline({3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0});
        return Composite({a, b, c}, sense);
    }
    // The extractor takes the structure itself, so the composite stays locked for the length of
    // the call. With the default option the piece is entered and found in out->db_ptr; with
    // options 0 it is left in out->entity and the caller frees it.
    KXX_CODE Cut(MDA_PTR comp, double ts, double te, GDX_OUT* out, int options = GDX_CONVERT_ENTER) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, comp, &e), 0);
        const KXX_CODE rc = gdx__ExtractCompCurveSubCurve(
            options, static_cast<gdx_comp_curve*>(e), model_, ts, te, 0.001, out);
        mda_UnlockEntity(0, comp);
        return rc;
    }
    static MDA_TF Kind(MDA_PTR p) {
        int t = 0, f = 0;
        mda_ReadTypeForm(p, &t, &f);
        return ddf_MakeTF(t, f);
    }
    // The piece runs from the composite's point at ts to its point at te; on these members the
    // composite parameter is the arc length, so the piece is te - ts long.
    void ExpectSameGeometry(MDA_PTR comp, MDA_PTR piece, double ts, double te, double tol) {
        double r[2], a[3], b[3], length = 0;
        // The piece has a parameter range of its own, so its ends are taken from its bounds and
        // not from ts and te.
        ASSERT_EQ(gdx_GetCurvePBounds(0, piece, r), 0);
        for (int end = 0; end < 2; ++end) {
            ASSERT_EQ(gdx_EvalCurveDerivs(0, comp, end == 0 ? ts : te, 0, a), 0);
            ASSERT_EQ(gdx_EvalCurveDerivs(0, piece, r[end], 0, b), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << end;
        }
        // Matching ends alone would accept a piece that doubles back or strays between them; the
        // length rules that out.
        ASSERT_EQ(gdx_CurveGetLength(0, piece, r[0], r[1], 0.5, &length), 0);
        EXPECT_NEAR(length, te - ts, tol);
    }
};

TEST_F(CompositeSubCurveTest, PiecesByWhereTheCutsFall) {
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const struct {
        const char* name;
        std::vector<char> sense;
        double ts, te;
        int members;  // 0: a single curve, not a composite
    } cases[] = {
        {"inside one member", {}, 3.5, 4.5, 0},
        {"inside a reversed member", {1, 0, 1}, 1.25, 2.5, 0},
        {"over all", {}, 0, 6, 3},
        {"head, middle and tail", {}, 0.5, 4, 3},
        {"reversed middle kept", {1, 0, 1}, 0.5, 4, 3},
        // The first member contributes nothing: the piece starts at its end, tol / 2 on.
        {"start just below a member end", {}, 1 - tol / 2, 4, 2},
        {"start exactly at a member end", {}, 1, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For example, 0.5 to 4 takes half of the first member, all of [1, 3] and one unit of the
        // third, hence three members, while 3.5 to 4.5 stays inside the third and comes out as a
        // single curve.
        const MDA_PTR comp = Staircase(c.sense);
        GDX_OUT out{};
        ASSERT_EQ(Cut(comp, c.ts, c.te, &out), 0);
        if (c.members == 0) {
            EXPECT_NE(Kind(out.db_ptr), GDX_COMP_CURVE_TF);
        } else {
            ASSERT_EQ(Kind(out.db_ptr), GDX_COMP_CURVE_TF);
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
            EXPECT_EQ(static_cast<gdx_comp_curve*>(e)->num_of_curves, c.members);
            mda_UnlockEntity(0, out.db_ptr);
        }
        // In the case starting at 1 - tol / 2 the piece really begins at 1, so its start and its
        // length are both off by tol / 2; the other cases must agree to rounding.
        ExpectSameGeometry(comp, out.db_ptr, c.ts, c.te, c.ts == 1 - tol / 2 ? tol : 1e-12);
    }
}

TEST_F(CompositeSubCurveTest, CutBetweenTwoMemberEndsIsAStraightPiece) {
    const double tol = gdx_Tol(PARM_SPACE_PNT_TOL);
    // The arc about (1, 1) starts at (1, 0), where the line ends, so the joint lies at parameter
    // 1. The cut reaches only tol / 2 to either side of it, too little for a partial member from
    // the line or the arc.
    const MDA_PTR comp = Composite({Polyline({0, 0, 0, 1, 0, 0}), Arc(1, 1, 0, 1, 1.5 * std::numbers::pi, 2 * std::numbers::pi)});
    GDX_OUT out{};
    ASSERT_EQ(Cut(comp, 1 - tol / 2, 1 + tol / 2, &out), 0);
    EXPECT_EQ(Kind(out.db_ptr), GDX_POLYLINE_TF);
}

TEST_F(CompositeSubCurveTest, WidthsFollowTheCut) {
    const MDA_PTR a = Polyline({0, 0, 0, 1, 0, 0}), b = Polyline({1, 0, 0, 2, 0, 0, 3, 0, 0}),
                  c = Polyline({3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0});
    // Filled by hand so that parm_range holds known widths, one per member, which the cut has to
    // shorten along with the members.
    auto* cc = Alloc<gdx_comp_curve>(GDX_COMP_CURVE_TF);
    cc->num_of_curves = 3;
    Array(cc, cc->curves, std::vector<MDA_PTR>{a, b, c});
    Array(cc, cc->parm_range, std::vector<double>{1, 2, 3});
    const MDA_PTR comp = Enter(cc);
    GDX_OUT out{};
    ASSERT_EQ(Cut(comp, 0.5, 4, &out, 0), 0);
    auto* res = static_cast<gdx_comp_curve*>(out.entity);
    ASSERT_EQ(res->num_of_curves, 3);
    ASSERT_NE(res->parm_range, nullptr);
    // The first width becomes 1 - 0.5 = 0.5, the whole middle member keeps 2, and the third
    // becomes 4 - 3 = 1.
    EXPECT_EQ(std::vector<double>(res->parm_range, res->parm_range + 3),
              (std::vector<double>{0.5, 2, 1}));
    gdx_FreeEntity(0, res);
}

TEST_F(CompositeSubCurveTest, BadRangesAreRefused) {
    const MDA_PTR comp = Staircase();
    GDX_OUT out{};
    EXPECT_EQ(Cut(comp, 2, 2, &out), GDX_BADSUBPARMS);
    EXPECT_EQ(Cut(comp, 3, 2, &out), GDX_BADSUBPARMS);
    // The upper bound is strict: even 1e-12 past the end at 6 is refused, not clamped.
    EXPECT_EQ(Cut(comp, 1, 6 + 1e-12, &out), GDX_BADSUBPARMS);
    // Comparisons with NaN are false, so a plain test for ts >= te would let it through; each end
    // is tried separately.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Cut(comp, nan, 2, &out), GDX_BADSUBPARMS);
    EXPECT_EQ(Cut(comp, 1, nan, &out), GDX_BADSUBPARMS);
}

}  // namespace
