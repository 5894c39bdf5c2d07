// A trim curve converted to NURBS form is exactly the trimmed piece of its base, in the trim's
// direction, also where the piece runs over the seam of a closed base.
#include <algorithm>
#include <array>
#include <numbers>

#include "curve_fixture.h"

namespace {

// The farthest any point of `from` lies from the curve `to`.
double Worst(const SampledCurve& from, const SampledCurve& to) {
    double worst = 0.0;
    for (const auto& p : from.points()) worst = std::max(worst, to.Distance(p.data()));
    return worst;
}
}  // namespace

class TrimConversionTest : public CurveTest {
  protected:
    void SetUp() override {
        CurveTest::SetUp();
        // A closed quadratic loop over [0, 1], its ends meeting at (0, 0, 0).
        loop_ = NurbsInMemory(
            2, {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1},
            {0, 0, 0, 1, 2, 0, 0, 1, 2, 2, 0, 1, 0, 3, 0, 1, -2, 2, 0, 1, 0, 0, 0, 1});
        loop_->closed = 1;
        closed_nurbs_ = Enter(loop_);
        open_nurbs_ = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 1, 1});
        const double square[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
        EXPECT_EQ(gcr_Polyline2(0, 0, 5, square, model_, &closed_polyline_), 0);
        // A closed composite over [0, 3 + pi/2]: two sides, a quarter circle, the way back run
        // backwards.
        closed_comp_ = Composite({Polyline({0, 0, 0, 2, 0, 0}), Polyline({2, 0, 0, 2, 2, 0}),
                                  Arc(0, 2, 0, 2.0, 0, std::numbers::pi / 2), Polyline({0, 0, 0, 0, 4, 0})},
                                 {1, 1, 1, 0});
        // An open composite over [0, 5] whose middle member runs backwards.
        open_comp_ = Composite({Polyline({0, 0, 0, 2, 0, 0}), Polyline({2, 1, 0, 2, 0, 0}),
                                Nurbs(1, {0, 0, 3, 3}, {2, 1, 0, 1, 2, 4, 0, 1})},
                               {1, 0, 1});
    }

    // The base curve over the given ranges of its own parameter.
    SampledCurve Sample(MDA_PTR curve, const std::vector<std::pair<double, double>>& ranges) {
        return SampledCurve(
            [curve](double t, double* p) { EXPECT_EQ(gdx_EvalCurveDerivs(0, curve, t, 0, p), 0); },
            ranges, 400);
    }

    MDA_PTR closed_nurbs_ = 0, open_nurbs_ = 0, closed_polyline_ = 0, closed_comp_ = 0,
            open_comp_ = 0;
    gdx_nurb_curve* loop_ = nullptr;
};

TEST_F(TrimConversionTest, PiecesRunFromStartToEndOverTheSeam) {
    const double R = 3 + std::numbers::pi / 2;  // end of the closed composite
    const struct {
        const char* name;
        MDA_PTR base;
        double t0, t1;
        char sense;
        std::vector<std::pair<double, double>> covered;  // base parameters of the piece
        bool from_t1 = false;  // an open base trimmed against itself runs from t1 back to t0
    } cases[] = {
        {"closed nurbs over the seam", closed_nurbs_, 0.75, 0.25, 1, {{0.75, 1}, {0, 0.25}}},
        {"closed nurbs backwards over the seam",
         closed_nurbs_,
         0.25,
         0.75,
         0,
         {{0.75, 1}, {0, 0.25}}},
        {"closed nurbs whole from the middle", closed_nurbs_, 0.5, 0.5, 1, {{0, 1}}},
        {"closed nurbs end to start", closed_nurbs_, 1.0, 0.0, 1, {{0, 1}}},
        {"open nurbs falling range", open_nurbs_, 0.8, 0.2, 1, {{0.2, 0.8}}},
        {"open nurbs against", open_nurbs_, 0.2, 0.8, 0, {{0.2, 0.8}}, true},
        {"circle over the seam",
         Arc(0, 0, 0, 1.0, 0, 2 * std::numbers::pi),
         5.5,
         0.5,
         1,
         {{5.5, 2 * std::numbers::pi}, {0, 0.5}}},
        {"circle backwards through the seam",
         Arc(0, 0, 0, 1.0, 0, 2 * std::numbers::pi),
         1.0,
         2.0,
         0,
         {{2.0, 2 * std::numbers::pi}, {0, 1.0}}},
        {"ellipse over the seam",
         Conic(GDX_ELLIPSE, {3, 1, 1, 1, 0}, 0, 2 * std::numbers::pi),
         6.0,
         1.0,
         1,
         {{6.0, 2 * std::numbers::pi}, {0, 1.0}}},
        {"parabola falling range",
         Conic(GDX_PARABOLA, {1, 0, 2, 0, 1}, -1.0, 2.0),
         1.5,
         -0.5,
         1,
         {{-0.5, 1.5}}},
        {"closed polyline over the seam", closed_polyline_, 3.0, 1.0, 1, {{3, 4}, {0, 1}}},
        {"closed composite over the seam", closed_comp_, 4.0, 0.5, 1, {{4.0, R}, {0, 0.5}}},
        {"closed composite backwards over the seam",
         closed_comp_,
         0.5,
         4.0,
         0,
         {{4.0, R}, {0, 0.5}}},
        {"closed composite from a joint", closed_comp_, 2.0, 1.0, 1, {{2.0, R}, {0, 1.0}}},
        {"composite across a backward member", open_comp_, 0.5, 4.5, 1, {{0.5, 4.5}}},
        {"composite inside a backward member", open_comp_, 1.2, 1.8, 1, {{1.2, 1.8}}},
        {"composite falling range", open_comp_, 4.5, 0.5, 1, {{0.5, 4.5}}},
        {"composite inside one member", open_comp_, 3.5, 5.0, 1, {{3.5, 5.0}}},
        {"trim of a trim", Trim(open_nurbs_, 0.9, 0.1, 0), 0.2, 0.6, 1, {{0.2, 0.6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR trim = Trim(c.base, c.t0, c.t1, c.sense);
        GDX_OUT out{};
        ASSERT_EQ(gdx_ConvertCurveToNurbCurve(0, trim, model_, 1e-6, 3, 10, &out), 0);
        auto* n = static_cast<gdx_nurb_curve*>(out.entity);
        ASSERT_EQ(n->hdr.TF, GDX_NURB_CURVE_TF);
        // The piece starts at t0 and ends at t1.
        double start[3], end[3], p[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, c.base, c.from_t1 ? c.t1 : c.t0, 0, start), 0);
        ASSERT_EQ(gdx_EvalCurveDerivs(0, c.base, c.from_t1 ? c.t0 : c.t1, 0, end), 0);
        gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, 0.0, 0, p);
        ExpectNear3(p, {start[0], start[1], start[2]}, 1e-12);
        gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, 1.0, 0, p);
        ExpectNear3(p, {end[0], end[1], end[2]}, 1e-12);
        // It covers exactly the trimmed part of the base, no more and no less: every point of
        // either lies on the other. The conversions are exact, so at rounding level.
        const SampledCurve piece(
            [n](double s, double* q) {
                EXPECT_EQ(gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, n, s, 0, q), 0);
            },
            {{0.0, 1.0}}, 400);
        const SampledCurve expected = Sample(c.base, c.covered);
        EXPECT_LT(Worst(piece, expected), 1e-12);
        EXPECT_LT(Worst(expected, piece), 1e-12);
        mda_FreeEntity(0, n);
    }
}

TEST_F(TrimConversionTest, PiecesKeepTheBaseKind) {
    const struct {
        const char* name;
        MDA_PTR base;
        double t0, t1;
        char sense;
        MDA_TF kind;
        int members;  // of a composite piece
    } cases[] = {
        {"arc", Arc(0, 0, 0, 1.0, 0, 2 * std::numbers::pi), 5.5, 0.5, 1, GDX_ARC_TF, 0},
        {"nurbs", open_nurbs_, 0.2, 0.6, 1, GDX_NURB_CURVE_TF, 0},
        {"composite over the seam", closed_comp_, 4.0, 0.5, 1, GDX_COMP_CURVE_TF, 2},
        {"composite across three members", open_comp_, 0.5, 4.5, 1, GDX_COMP_CURVE_TF, 3},
        // A single member left is that member itself.
        {"composite between two joints", open_comp_, 1.0, 2.0, 1, GDX_POLYLINE_TF, 0},
        {"trim of a trim", Trim(open_nurbs_, 0.9, 0.1, 0), 0.2, 0.6, 0, GDX_TRIM_CURVE_TF, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GDX_OUT out{};
        ASSERT_EQ(gdx__ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, c.base, c.t0, c.t1, c.sense,
                                               model_, &out),
                  0);
        int type = 0, form = 0;
        ASSERT_EQ(mda_ReadTypeForm(out.db_ptr, &type, &form), 0);
        EXPECT_EQ(ddf_MakeTF(type, form), c.kind);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
        if (c.kind == GDX_COMP_CURVE_TF) {
            EXPECT_EQ(static_cast<gdx_comp_curve*>(e)->num_of_curves, c.members);
        }
        if (c.kind == GDX_TRIM_CURVE_TF) {
            // Against a trim that runs against its base: with a copy of the base, on its range.
            const auto* t = static_cast<gdx_trim_curve*>(e);
            EXPECT_EQ(t->sense, 1);
            int type = 0, form = 0;
            ASSERT_EQ(mda_ReadTypeForm(t->curve, &type, &form), 0);
            EXPECT_EQ(ddf_MakeTF(type, form), GDX_NURB_CURVE_TF);
            EXPECT_NEAR(t->t0, 0.7, 1e-12);
            EXPECT_NEAR(t->t1, 0.3, 1e-12);
        }
        mda_UnlockEntity(0, out.db_ptr);
        // Deleting the piece leaves the base whole.
        ASSERT_EQ(mda_DeepDeleteEntity(MDA_DELETE_SHARED, out.db_ptr), 0);
        double range[2], p[3];
        ASSERT_EQ(gdx_GetCurvePBounds(0, c.base, range), 0);
        EXPECT_EQ(gdx_EvalCurveDerivs(0, c.base, 0.5 * (range[0] + range[1]), 0, p), 0);
    }
    GDX_OUT out{};
    EXPECT_EQ(gdx__ConvertTrimCurveToCurve(0, open_comp_, 1.0, 5.5, 1, model_, &out),
              GDX_BADSUBPARMS);
}
