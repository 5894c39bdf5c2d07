// Surface and topology constructors, and the point of an edge curve, on records that would
// otherwise be read past their arrays or as another kind.
#include <climits>
#include <vector>

#include "kxelib/gcr/tests/constructor_fixture.h"
#include "kxelib/gdx/gdx_topology.h"

namespace {

class SurfaceBadRecordTest : public ConstructorTest {
  protected:
    static double** UnitNet() {
        double** net = nullptr;
        EXPECT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &net, 2, 2, 8), 0);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                double* p = &net[j][4 * i];
                p[0] = i, p[1] = j, p[2] = 0.0, p[3] = 1.0;
            }
        return net;
    }
    MDA_PTR XLine() {
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        return Line(a, b);
    }
};

// A degree whose knot count does not fit the record is refused with or without checks, and the
// net handed over is freed (the leak check of the sanitizer build sees it).
TEST_F(SurfaceBadRecordTest, NurbDegreeBeyondTheKnotCountIsRefused) {
    const struct {
        int options, p, q;
        KXX_CODE expected;
    } cases[] = {
        {0, INT_MAX - 1, 1, GCR_NURB_U_DEGREE},
        {0, 1, INT_MAX, GCR_NURB_V_DEGREE},
        {GCR_NO_CHECKS, INT_MAX, 1, GCR_NURB_U_DEGREE},
        {GCR_NO_CHECKS, 1, INT_MAX - 2, GCR_NURB_V_DEGREE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " " << c.p << " " << c.q);
        MDA_PTR out = 3;
        EXPECT_EQ(gcr_NurbSurf(c.options, 0, c.p, c.q, 0, 2, 2, UnitNet(), nullptr, nullptr,
                               nullptr, nullptr, model_, &out),
                  c.expected);
        EXPECT_EQ(out, 0u);
    }
}

// Every reader of an edge curve walks its face array: a positive face count needs one, with a
// model curve too.
TEST_F(SurfaceBadRecordTest, EdgeCurveWithoutItsFaceArrayIsRefused) {
    MDA_PTR out = 3;
    EXPECT_EQ(gcr_EdgeCurve(0, 0, XLine(), 2, nullptr, 0, model_, &out), GCR_NULL_MEMPTR);
    EXPECT_EQ(out, 0u);
    // Stored so without checks, its point comes from the model curve.
    ASSERT_EQ(gcr_EdgeCurve(GCR_NO_CHECKS, 0, XLine(), 2, nullptr, 0, model_, &out), 0);
    double p[3] = {9, 9, 9};
    ASSERT_EQ(gdx_EvalEdgeCurvePnt(GDX_EVAL_NORMALISED | GDX_EC_REVERSED, out, 0.25, p), 0);
    EXPECT_DOUBLE_EQ(p[0], 0.75);
    EXPECT_EQ(p[1], 0.0);
}

// A handle of another kind is not read as an edge curve; a composite edge curve on it is not
// made and its entries stay the caller's.
TEST_F(SurfaceBadRecordTest, PointOfSomethingOtherThanAnEdgeCurveIsRefused) {
    const MDA_PTR line = XLine();
    double p[3];
    EXPECT_EQ(gdx_EvalEdgeCurvePnt(GDX_EVAL_NORMALISED, line, 0.0, p), GDX_INVALIDENTITYTYPE);
    gdx_surf_curve_use* entries = Block<gdx_surf_curve_use>({{1, line}});
    MDA_PTR out = 3;
    EXPECT_EQ(gcr_CompEdgeCurve(0, 0, 1, entries, model_, &out), GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(out, 0u);
    mda_Free(0, nullptr, entries);
    const std::int32_t sense = 1;
    EXPECT_EQ(gcr_CompEdgeCurve2(0, 0, 1, &sense, &line, model_, &out), GDX_INVALIDENTITYTYPE);
}

}  // namespace
