// Sub-curves of arcs, conics and offset curves: narrower copies of the source.
#include <cmath>
#include <limits>
#include <numbers>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {
// NaN compares false with every bound, so a check that only rejects values below or above the
// range would let it through.
constexpr double kNaNSubCurve = std::numeric_limits<double>::quiet_NaN();

// Keeps entities locked for a whole test, so the raw pointers from Locked can be read until the
// test body ends. Each successful or failed lock call adds an entry to locked_, and TearDown
// unlocks them even when an ASSERT has ended the body early.
class SubCurveTest : public CurveTest {
  protected:
    template <class T>
    T* Locked(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        locked_.push_back(p);
        // The cast checks nothing: the caller must name the struct the entity really holds.
        return static_cast<T*>(e);
    }
    void TearDown() override {
        for (MDA_PTR p : locked_) mda_UnlockEntity(0, p);
        CurveTest::TearDown();
    }
    std::vector<MDA_PTR> locked_;
};

TEST_F(SubCurveTest, ArcRangeSnapsWithinAngleToleranceOnly) {
    double m[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.3, 0, 0, 1, 2, 3, m);
    const MDA_PTR arc = Arc(1, 1, 0, 2, 0.5, 2.5, m);
    const auto* a = Locked<gdx_arc>(arc);
    const double tol = gdx_Tol(ANGLE_TOL);
    // For the arc from 0.5 to 2.5, an end half a tolerance outside is pulled onto the arc's own
    // end, so 0.5 - 0.5 * tol gives exactly 0.5. Two tolerances outside is refused, as are empty
    // and reversed ranges. In refused rows s and e are fillers that the loop never reads.
    const struct {
        double ts, te;
        KXX_CODE rc;
        double s, e;
    } cases[] = {{0.5 - 0.5 * tol, 1.0, 0, 0.5, 1.0},  {0.5 - 2 * tol, 1.0, GDX_BADSUBPARMS, 0, 0},
                 {1.0, 2.5 + 0.5 * tol, 0, 1.0, 2.5},  {1.0, 2.5 + 2 * tol, GDX_BADSUBPARMS, 0, 0},
                 {1.0, 1.0, GDX_BADSUBPARMS, 0, 0},    {2.0, 1.0, GDX_BADSUBPARMS, 0, 0},
                 {kNaNSubCurve, 1.0, GDX_BADSUBPARMS, 0, 0},   {1.0, kNaNSubCurve, GDX_BADSUBPARMS, 0, 0}};
    for (const auto& c : cases) {
        GDX_OUT out{};
        ASSERT_EQ(gdx__ExtractArcSubCurve(GDX_CONVERT_ENTER, a, model_, c.ts, c.te, &out), c.rc);
        if (c.rc != 0) continue;
        auto* piece = Locked<gdx_arc>(out.db_ptr);
        EXPECT_EQ(piece->start_angle, c.s);
        EXPECT_EQ(piece->end_angle, c.e);
        EXPECT_EQ(piece->radius, 2.0);
        ASSERT_NE(piece->matrix, nullptr);
        EXPECT_NE(piece->matrix, a->matrix);  // its own copy
        // The placement is copied unchanged; only the two angles narrow the piece.
        for (int k = 0; k < 12; ++k) EXPECT_EQ(piece->matrix[k], a->matrix[k]);
    }
}

TEST_F(SubCurveTest, ConicAndOffsetRangesAreExact) {
    const MDA_PTR conic = Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, std::numbers::pi);
    const auto* c = Locked<gdx_conic>(conic);
    GDX_OUT out{};
    // Unlike the arc, a conic gets no snapping: even 1e-12 below its start at 0 is refused.
    EXPECT_EQ(gdx__ExtractConicSubCurve(0, c, model_, -1e-12, 1, &out), GDX_BADSUBPARMS);
    EXPECT_EQ(gdx__ExtractConicSubCurve(0, c, model_, kNaNSubCurve, 1, &out), GDX_BADSUBPARMS);
    EXPECT_EQ(gdx__ExtractConicSubCurve(0, c, model_, 0.5, kNaNSubCurve, &out), GDX_BADSUBPARMS);
    // Without GDX_CONVERT_ENTER the piece comes back in memory through out.entity, so the test has
    // to free it itself.
    ASSERT_EQ(gdx__ExtractConicSubCurve(0, c, model_, 0.5, 1, &out), 0);
    auto* piece = static_cast<gdx_conic*>(out.entity);
    EXPECT_EQ(piece->t0, 0.5);
    EXPECT_EQ(piece->t1, 1.0);
    EXPECT_EQ(piece->coeffs[0], 3.0);
    EXPECT_EQ(piece->matrix, nullptr);
    mda_FreeEntity(0, piece);

    const MDA_PTR base = Arc(0, 0, 0, 1, 0, std::numbers::pi);
    auto* o = Alloc<gdx_offset_curve>(GDX_OFFSET_CURVE_TF);
    o->curve = base, o->off_distance = 0.5, o->t0 = 0, o->t1 = std::numbers::pi, o->plane_normal[2] = 1;
    const MDA_PTR off = Enter(o);
    const auto* oc = Locked<gdx_offset_curve>(off);
    EXPECT_EQ(gdx__ExtractOffsetCurveSubCurve(GDX_CONVERT_ENTER, oc, model_, 0, std::numbers::pi + 1e-12, &out),
              GDX_BADSUBPARMS);
    EXPECT_EQ(gdx__ExtractOffsetCurveSubCurve(0, oc, model_, kNaNSubCurve, 1, &out), GDX_BADSUBPARMS);
    ASSERT_EQ(gdx__ExtractOffsetCurveSubCurve(GDX_CONVERT_ENTER, oc, model_, 1, 2, &out), 0);
    const auto* op = Locked<gdx_offset_curve>(out.db_ptr);
    EXPECT_EQ(op->t0, 1.0);
    EXPECT_EQ(op->t1, 2.0);
    EXPECT_EQ(op->off_distance, 0.5);
    EXPECT_NE(op->curve, base);  // a whole copy of the base
    // The copied base keeps its full range from 0 to pi, and only the offset curve's t0 and t1
    // narrow to 1 and 2.
    const auto* copy = Locked<gdx_arc>(op->curve);
    EXPECT_EQ(copy->start_angle, 0.0);
    EXPECT_EQ(copy->end_angle, std::numbers::pi);
    double p[3], q[3];
    // The piece keeps the source's parameter rather than starting again at 0, so 1.5 names the
    // same point on both curves and the coordinates must match exactly.
    ASSERT_EQ(gdx_EvalCurveDerivs(0, out.db_ptr, 1.5, 0, p), 0);
    ASSERT_EQ(gdx_EvalCurveDerivs(0, off, 1.5, 0, q), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], q[k]);
}

}  // namespace
