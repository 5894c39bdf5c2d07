// Cusps of every curve kind, straight runs, the decomposition into simple segments and the local
// minimum distance between NURBS curves.
#include <cstdlib>
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"

class CuspsTest : public CurveTest {
  protected:
    // Returns the cusp parameters as a vector, so that the tests need not handle the array that
    // the library allocates and the caller has to free.
    std::vector<double> Cusps(MDA_PTR c, int options = 0) {
        double* a = nullptr;
        int n = -1;
        EXPECT_EQ(gdx_LocateCurveCusps(options, c, 1e-6, &a, &n), 0);
        std::vector<double> v(a, a + n);
        // No cusps means a null array, and a null array means no cusps.
        EXPECT_EQ(a == nullptr, n == 0);
        std::free(a);
        return v;
    }
    // Straight runs come back as n pairs of start and end parameter in one flat array, hence 2 * n
    // values.
    std::vector<double> Runs(MDA_PTR c) {
        double* a = nullptr;
        int n = -1;
        EXPECT_EQ(gdx_FindPiecewiseLinSegs(0, c, &a, &n), 0);
        std::vector<double> v(a, a + 2 * n);
        std::free(a);
        return v;
    }
    // A cubic with a triple knot at 0.5; P4 decides what happens there.
    MDA_PTR Joint(double x4, double y4) {
        // The triple knot makes the curve pass through P3 = (2, 0), arriving from P2 = (1, 0) in
        // direction (1, 0) and leaving towards P4. So (3, 0) continues smoothly, (2.5, 1) makes a
        // corner and (1.5, 0) turns straight back.
        return Nurbs(3, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1},
                     {0, 2, 0,  1,  0.5, 1, 0,   1, 1, 0, 0, 1, 2, 0,
                      0, 1, x4, y4, 0,   1, 3.5, 1, 0, 1, 4, 2, 0, 1});
    }
    // A cubic whose span [1, 2] alone has collinear control points.
    MDA_PTR StraightMiddle() {
        // Span [1, 2] is shaped by poles P1 to P4, (1, 0) to (4, 0), which share y = 0. The span
        // before it also takes in (0, 1) and the one after it (5, 1), so both of those bend.
        return Nurbs(3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
                     {0, 1, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1,
                      4, 0, 0, 1, 5, 1, 0, 1, 6, 3, 0, 1, 7, 2, 0, 1});
    }
    // k0 and k1 set the parameter range without changing the shape, which lets a composite have
    // members of unlike ranges.
    MDA_PTR Line(double x0, double y0, double x1, double y1, double k0 = 0, double k1 = 1) {
        return Nurbs(1, {k0, k0, k1, k1}, {x0, y0, 0, 1, x1, y1, 0, 1});
    }
};

TEST_F(CuspsTest, CuspsOfEveryKind) {
    const MDA_PTR l1 = Line(0, 0, 1, 0), l2 = Line(1, 0, 1, 1), l3 = Line(1, 1, 0, 1);
    // A reversed NURBS member over [0, 1] with a corner at its parameter 0.25.
    const MDA_PTR bent = Nurbs(1, {0, 0, 0.25, 1, 1}, {1, 1, 0, 1, 1.5, 1.5, 0, 1, 1, 0, 0, 1});
    // Cusps are more than corners: the inner points of a straight polyline and both ends of a
    // straight span are reported too. In the reversed member the corner at 0.25 is met at 1 - 0.25
    // = 0.75, and the first member takes up [0, 1], which gives 1.75.
    const struct {
        const char* name;
        MDA_PTR curve;
        std::vector<double> want;
    } cases[] = {
        {"two-point polyline", Polyline({0, 0, 0, 1, 0, 0}), {}},
        {"straight five-point polyline",
         Polyline({0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}),
         {1, 2, 3}},
        {"corner at a triple knot", Joint(2.5, 1), {0.5}},
        {"tangent through a triple knot", Joint(3, 0), {}},
        {"folding back at a triple knot", Joint(1.5, 0), {0.5}},
        {"straight middle span", StraightMiddle(), {1, 2}},
        {"composite of three lines", Composite({l1, l2, l3}), {1, 2}},
        {"composite with a reversed member", Composite({l1, bent, l3}, {1, 0, 1}), {1, 1.75, 2}},
        {"arc", Arc(0, 0, 0, 1, 0, 2), {}},
        {"offset of a joint", Offset(Joint(2.5, 1), 0.1, 0, 1), {0.5}},
    };
    for (const auto& k : cases) {
        const auto got = Cusps(k.curve);
        // The sizes must agree before the loop, which indexes the wanted values by the count
        // found.
        ASSERT_EQ(got.size(), k.want.size()) << k.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], k.want[i], 1e-12) << k.name;
    }
    // Normalised over [2, 4]: the corner at 3 is 0.5.
    const MDA_PTR shifted = Nurbs(1, {2, 2, 3, 4, 4}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1});
    EXPECT_EQ(Cusps(shifted, GDX_EVAL_NORMALISED), std::vector<double>{0.5});
    // Nothing is filled in on this surface, so the refusal has to come from its type.
    auto* s = Alloc<gdx_nurb_surf>(GDX_NURB_SURF_TF);
    double* a = nullptr;
    int n = 0;
    EXPECT_EQ(gdx_LocateCurveCusps(0, Enter(s), 1e-6, &a, &n), GDX_INVALIDENTITYTYPE);
}

TEST_F(CuspsTest, CornersOfTheLinearApproximation) {
    const double r = std::numbers::pi / 180;
    // A turn of 45 degrees has cosine 0.707, below the 0.866 passed to the call, and counts as a
    // corner; 20 degrees has 0.940 and does not.
    const struct {
        double degrees;
        int want;
    } cases[] = {{45, 1}, {20, 0}};
    for (const auto& k : cases) {
        const MDA_PTR p =
            Polyline({0, 0, 0, 1, 0, 0, 1 + std::cos(k.degrees * r), std::sin(k.degrees * r), 0});
        double* a = nullptr;
        int n = -1;
        ASSERT_EQ(gdx_LocatePLinCurveCusps(0, p, 0.866, &a, &n), 0);
        EXPECT_EQ(n, k.want) << k.degrees;
        // Without a corner there is no element to read.
        if (n == 1) {
            EXPECT_NEAR(a[0], 1.0, 1e-12);
        }
        std::free(a);
    }
}

// A polyline's corners are found on its own points; a linear NURBS curve through the same points,
// one knot a point, is drawn into the approximation first. Both must give the same parameters.
TEST_F(CuspsTest, PolylineCornersAreThoseOfItsDrawnChords) {
    // The awkward inputs are a chord that doubles back on itself and a repeated point, which
    // leaves a chord of zero length with no direction.
    const struct {
        const char* name;
        std::vector<double> points;
    } cases[] = {
        {"zigzag", {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0, 5, 1, 0, 6, 0, 0}},
        {"runs and a corner",
         {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 3, 1, 0, 3, 2, 0, 3, 3, 0, 2.9, 3.1, 0}},
        {"fold back", {0, 0, 0, 2, 0, 0, 1, 0, 0, 1, 1, 0}},
        {"repeated point", {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0.3, 1.2, 0.1}},
        {"three points", {0.1, 0.2, 0.3, 1.7, 0.9, 0.4, 0.2, 2.3, 1.1}},
        {"in space", {0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1, 3, 0, 0, 4, 1, 0, 5}},
    };
    for (const auto& k : cases) {
        const int n = static_cast<int>(k.points.size() / 3);
        // A linear curve with one knot a point needs its end knots doubled: three points give 0,
        // 0, 1, 2, 2. Its parameter at point i is then i, as on the polyline.
        std::vector<double> knots{0};
        std::vector<double> weighted;
        for (int i = 0; i < n; ++i) {
            knots.push_back(i);
            weighted.insert(weighted.end(), k.points.begin() + 3 * i, k.points.begin() + 3 * i + 3);
            weighted.push_back(1);
        }
        knots.push_back(n - 1);
        const MDA_PTR polyline = Polyline(k.points), drawn = Nurbs(1, knots, weighted);
        for (const int options : {0, static_cast<int>(GDX_EVAL_NORMALISED)}) {
            std::vector<double> got[2];
            const MDA_PTR curves[2] = {polyline, drawn};
            for (int c = 0; c < 2; ++c) {
                double* a = nullptr;
                int m = -1;
                ASSERT_EQ(gdx_LocatePLinCurveCusps(options, curves[c], 0.866, &a, &m), 0) << k.name;
                got[c].assign(a, a + m);
                std::free(a);
            }
            // Two empty results would also be equal, so agreement alone would prove nothing.
            EXPECT_FALSE(got[0].empty()) << k.name;
            // Compared to the last bit, without a tolerance.
            EXPECT_EQ(got[0], got[1]) << k.name << " options " << options;
        }
    }
}

TEST_F(CuspsTest, StraightRunsAndSimpleSegments) {
    const MDA_PTR m1 = Line(0, 0, 1, 0, 0, 1), m2 = Line(1, 0, 3, 0, 5, 7),
                  m3 = Line(3, 0, 3, 1, 2, 3);
    // The member ranges [0, 1], [5, 7] and [2, 3] are laid end to end by length, putting the
    // joints at 1 and 3. The end is read back from the library because the runs are compared
    // exactly.
    const MDA_PTR comp = RawComposite({m1, m2, m3});
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, comp, range), 0);
    const MDA_PTR straight =
        Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 2, 0, 1, 3, 3, 0, 1});
    // A polyline is one run over its whole length, corners included, while the lines of a
    // composite stay separate runs even where they are collinear. A trim reports no run although
    // the kept part of its base contains one.
    const struct {
        const char* name;
        MDA_PTR curve;
        std::vector<double> runs;
    } cases[] = {
        {"arc", Arc(0, 0, 0, 1, 0, 2), {}},
        {"polyline", Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0}), {0, 2}},
        {"straight cubic", straight, {0, 1}},
        {"straight middle span", StraightMiddle(), {1, 2}},
        {"composite of lines", comp, {0, 1, 1, 3, 3, range[1]}},
        {"offset of a NURBS curve", Offset(StraightMiddle(), 1.0, 0, 4), {1, 2}},
        {"trim", Trim(StraightMiddle(), 0.5, 3.0, 1), {}},
    };
    for (const auto& k : cases) EXPECT_EQ(Runs(k.curve), k.runs) << k.name;

    // Kind 2 stands for a straight segment and 0 for a curved one. Here the polyline is split at
    // its corners, giving one segment a side, unlike the single run above.
    const struct {
        const char* name;
        MDA_PTR curve;
        std::vector<char> kinds;
    } decomps[] = {
        {"straight cubic", straight, {2}},
        {"arc", Arc(0, 0, 0, 1, 0, 2), {0}},
        {"square polyline", Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}), {2, 2, 2}},
        {"straight middle span", StraightMiddle(), {0, 2, 0}},
    };
    for (const auto& k : decomps) {
        double* ranges = nullptr;
        char* kinds = nullptr;
        int n = 0;
        ASSERT_EQ(gdx_DecompCurveToSimpleSegs(0, k.curve, 1e-6, &ranges, &kinds, &n), 0) << k.name;
        EXPECT_EQ(std::vector<char>(kinds, kinds + n), k.kinds) << k.name;
        // Segments leave no gap: one starts at exactly the parameter where the one before it
        // ended.
        for (int i = 1; i < n; ++i) EXPECT_EQ(ranges[2 * i], ranges[2 * i - 1]) << k.name;
        std::free(ranges);
        std::free(kinds);
    }
    // Shorter than the tolerance: degenerate.
    double* ranges = nullptr;
    char* kinds = nullptr;
    int n = 0;
    ASSERT_EQ(gdx_DecompCurveToSimpleSegs(0, Line(0, 0, 1e-4, 0), 1e-3, &ranges, &kinds, &n), 0);
    // kinds[0] may be read only once a segment is known to exist.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(kinds[0], 3);
    std::free(ranges);
    std::free(kinds);
}

TEST_F(CuspsTest, LocalMinimumBetweenNurbsCurves) {
    auto* a = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 4, 0, 0, 1});
    auto* b = NurbsInMemory(1, {0, 0, 1, 1}, {0, 1, 0, 1, 4, 1, 0, 1});
    auto* c = NurbsInMemory(1, {0, 0, 1, 1}, {0, -1, 0, 1, 4, 3, 0, 1});
    const double ranges[4] = {0, 1, 0, 1};
    // The start value -7 lies outside the range [0, 1], so an untouched output can be told from a
    // computed one.
    double ta = -7, tb = -7, pa[3], pb[3];
    EXPECT_EQ(
        gdx__LocMinDistance2NurbCurves(0, a, b, 0.5, 0.5, ranges, 0, 1e-9, 1e-9, &ta, &tb, pa, pb),
        -1);
    EXPECT_EQ(ta, -7);
    // The lines a and b run parallel at distance 1. A limit of 0.5 is therefore missed and gives
    // -3, while 2.0 is met and gives 1.
    EXPECT_EQ(
        gdx__LocMinDistance2NurbCurves(0, a, b, 0.5, 0.5, ranges, 10, 1e-9, 0.5, &ta, &tb, pa, pb),
        -3);
    EXPECT_EQ(
        gdx__LocMinDistance2NurbCurves(0, a, b, 0.5, 0.5, ranges, 10, 1e-9, 2.0, &ta, &tb, pa, pb),
        1);
    // Line c is y = x - 1 and crosses a at (1, 0). Both run over x from 0 to 4, so the crossing is
    // at 1 / 4 = 0.25 on each, well away from the starting guesses 0.9 and 0.1.
    EXPECT_GE(gdx__LocMinDistance2NurbCurves(0, a, c, 0.9, 0.1, ranges, 10, 1e-12, 1e-12, &ta, &tb,
                                             pa, pb),
              1);
    EXPECT_NEAR(ta, 0.25, 1e-12);
    EXPECT_NEAR(tb, 0.25, 1e-12);
    for (auto* e : {a, b, c}) mda_FreeEntity(0, e);
}
