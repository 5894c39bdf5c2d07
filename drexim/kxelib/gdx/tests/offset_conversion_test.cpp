// Offset curves in NURBS form: lines move, arcs become concentric arcs, other curves keep the
// offset distance within the tolerance, densely sampled.
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/mth/mth.h"

namespace {
// The plane normal given to each Offset call. A positive distance moves a curve along kUp x
// tangent, to the left of its travel seen from above.
const double kUp[3] = {0, 0, 1};
}  // namespace

class OffsetConversionTest : public CurveTest {
  protected:
    // The caller owns the returned curve and must free it. When a failure code is expected the
    // result is null, and out.entity is not looked at.
    gdx_nurb_curve* Offset(const gdx_nurb_curve* base, double d, double tol, int limit,
                           KXX_CODE want = 0) {
        GDX_OUT out{};
        EXPECT_EQ(gdx__OffsetToNurbCurve(0, base, model_, kUp, d, tol, limit, &out), want);
        return want == 0 ? static_cast<gdx_nurb_curve*>(out.entity) : nullptr;
    }
    // The pointer is used while the entity stays locked; recording p in locked_ leaves the
    // unlocking to TearDown.
    gdx_nurb_curve* Locked(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        locked_.push_back(p);
        return static_cast<gdx_nurb_curve*>(e);
    }
    void TearDown() override {
        for (MDA_PTR p : locked_) mda_UnlockEntity(0, p);
        CurveTest::TearDown();
    }
    // Largest departure of the offset's points from |d| to the base, over 2000 samples.
    double Departure(const gdx_nurb_curve* offset, const gdx_nurb_curve* base, double d) {
        const auto at = [base](double t, double* p) { gdx__EvalNurbCurveDerivs(0, base, t, 0, p); };
        // The curve's own range lies between these two knots, not the ends of the array in
        // general: degree 3 with 5 control points gives knots[3] to knots[5].
        const double a = base->knots[base->degree], b = base->knots[base->num_of_ctrl_pts];
        SampledCurve curve(at, {{a, b}}, 4000);
        double worst = 0.0;
        // Both ends are included, so 2001 points are measured. The distance has no sign, so an
        // offset on the wrong side would pass here; the end point checks in the test catch that.
        for (int i = 0; i <= 2000; ++i) {
            double p[3];
            const double oa = offset->knots[offset->degree];
            const double ob = offset->knots[offset->num_of_ctrl_pts];
            gdx__EvalNurbCurveDerivs(0, offset, oa + (ob - oa) * i / 2000, 0, p);
            worst = std::max(worst, std::fabs(curve.Distance(p) - std::fabs(d)));
        }
        return worst;
    }
    std::vector<MDA_PTR> locked_;
};

TEST_F(OffsetConversionTest, LinesAndArcsAreExact) {
    auto* line = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 5, 0, 0, 1});
    line->type = GDX_NURB_LINE;
    // A limit of 0 is enough for a line or an arc, while the free-form cubic further down fails
    // with it.
    gdx_nurb_curve* moved = Offset(line, 2.0, 1e-3, 0);
    EXPECT_EQ(moved->type, GDX_NURB_LINE);
    EXPECT_EQ(moved->closed, 0);
    // Control points take four doubles each, x y z w, so 1 and 5 are the two y values and 4 is the
    // second x. Travel is along +x, so left is +y.
    EXPECT_EQ(moved->ctrl_pts[1], 2.0);
    EXPECT_EQ(moved->ctrl_pts[5], 2.0);
    EXPECT_EQ(moved->ctrl_pts[4], 5.0);

    GDX_OUT arc{};
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, Arc(1, 2, 0, 10.0, 0.2, 2.5), model_,
                                          1e-9, 0, 5, &arc),
              0);
    const gdx_nurb_curve* base = Locked(arc.db_ptr);
    ASSERT_EQ(base->type, GDX_NURB_CIRCLE);
    // Counter-clockwise: to the left of travel is towards the centre.
    const struct { double d, radius; } cases[] = {{3.0, 7.0}, {-3.0, 13.0}, {10.0, 0.0}};
    for (const auto& k : cases) {
        gdx_nurb_curve* r = Offset(base, k.d, 1e-3, 0);
        EXPECT_EQ(r->type, GDX_NURB_CIRCLE);
        for (double t : {0.0, 0.3, 0.5, 0.9, 1.0}) {
            double p[3];
            gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, r, t, 0, p);
            EXPECT_NEAR(std::hypot(p[0] - 1, p[1] - 2), k.radius, 1e-12) << k.d;
        }
        mda_FreeEntity(0, r);
    }
    mda_FreeEntity(0, moved);
    mda_FreeEntity(0, line);
}

TEST_F(OffsetConversionTest, FreeFormCurvesKeepTheDistance) {
    const struct {
        const char* name;
        int degree;
        std::vector<double> knots, points;
        double d;
    } cases[] = {
        {"cubic",
         3,
         {0, 0, 0, 0, 1, 2, 2, 2, 2},
         {0, 0, 0, 1, 2, 3, 0, 1, 4, -1, 0, 1, 6, 2, 0, 1, 8, 0, 0, 1},
         0.5},
        {"quadratic", 2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 2, 4, 0, 1, 4, 0, 0, 1}, -0.3},
        {"rational quartic",
         4,
         {0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
         {0, 0, 0, 1, 1, 2, 0, 2, 3, 2, 0, 0.5, 4, 0, 0, 1, 5, 1, 0, 1},
         0.25},
    };
    for (const auto& k : cases) {
        auto* base = NurbsInMemory(k.degree, k.knots, k.points);
        base->xy_planar = base->planar = 1;
        gdx_nurb_curve* r = Offset(base, k.d, 1e-3, 20);
        ASSERT_NE(r, nullptr) << k.name;
        EXPECT_EQ(r->type, GDX_NURB_OFFSET);
        EXPECT_EQ(r->degree, k.degree);
        // Refinement may add knots but the result never has fewer than the base.
        EXPECT_GE(r->num_of_knots, base->num_of_knots);
        EXPECT_LT(Departure(r, base, k.d), 2e-3)
            << k.name;  // checked at samples, so a little slack
        // The ends sit exactly on the offset end points.
        double s[6];
        // Order 1 fills s with the point in 0 to 2 and the first derivative in 3 to 5.
        gdx__EvalNurbCurveDerivs(0, base, base->knots[0], 1, s);
        const double len = std::hypot(s[3], s[4]);
        // Dividing by the fourth value removes the weight. The left unit normal of (dx, dy) is
        // (-dy, dx) / len: the cubic starts at the origin along (2, 3), so d = 0.5 puts its end
        // near (-0.416, 0.277).
        EXPECT_NEAR(r->ctrl_pts[0] / r->ctrl_pts[3], s[0] - k.d * s[4] / len, 1e-12) << k.name;
        EXPECT_NEAR(r->ctrl_pts[1] / r->ctrl_pts[3], s[1] + k.d * s[3] / len, 1e-12) << k.name;
        mda_FreeEntity(0, r);
        mda_FreeEntity(0, base);
    }
}

TEST_F(OffsetConversionTest, RefusalsAndTheOffsetEntity) {
    auto* cubic = NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                {0, 0, 0, 1, 1, 2, 0, 1, 3, 2, 0, 1, 4, 0, 0, 1});
    Offset(cubic, 0.5, 1e-3, 0, GDX_NOCONVERGE);
    // A derivative along the normal at the start, and a zero leg of the control polygon.
    auto* vertical = NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                   {0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 2, 1, 2, 0, 2, 1});
    // The first leg goes from (0, 0, 0) to (0, 0, 1), parallel to kUp, so the cross product
    // vanishes and no side can be chosen.
    Offset(vertical, 0.5, 1e-3, 5, MTH_ZERO_VECTOR);
    auto* repeated = NurbsInMemory(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                                   {0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1});
    // The second and third control points are both (1, 1, 0), so the leg between them has no
    // direction, although the start tangent is sound.
    Offset(repeated, 0.5, 1e-3, 5, MTH_ZERO_VECTOR);
    // An offset curve over an arc converts into the concentric arc.
    auto* o = Alloc<gdx_offset_curve>(GDX_OFFSET_CURVE_TF);
    o->curve = Arc(0, 0, 0, 4.0, 0.0, std::numbers::pi);
    o->off_distance = 1.0, o->t0 = 0.0, o->t1 = std::numbers::pi;
    o->plane_normal[2] = 1.0;
    const MDA_PTR off = Enter(o);
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, off, model_, 1e-6, 3, 10, &out), 0);
    for (double t : {0.0, 0.25, 0.6, 1.0}) {
        const auto e = Eval(out.db_ptr, t, 0, GDX_EVAL_NORMALISED);
        // Radius 4 less the distance 1 gives 3. The bound is much tighter than the 1e-6 asked of
        // the conversion, as the arc should be exact and not fitted.
        EXPECT_NEAR(std::hypot(e.v[0][0], e.v[0][1]), 3.0, 1e-9);
    }
    // The refused calls returned no curve, so only the bases are freed.
    for (auto* c : {cubic, vertical, repeated}) mda_FreeEntity(0, c);
}
