// Knot insertion, refinement, elevation, reparametrisation and repairs keep the curve's shape.
#include "curve_fixture.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// A cubic, rational curve with one double interior knot.
const std::vector<double> kKnots = {0, 0, 0, 0, 1, 2, 2, 4, 4, 4, 4};
// Each point is x, y, z and weight. Seven points of degree 3 need 7 + 3 + 1 = 11 knots, which is
// the length of the list above; the weights 2 and 0.5 are what make the curve rational.
const std::vector<double> kPoints = {0, 0,   0, 1, 1, 2, 0, 2, 2, 3, 1, 1, 3, 1,
                                     1, 0.5, 5, 0, 2, 1, 6, 2, 1, 1, 7, 1, 0, 1};

// Points are compared at equal parameters, so a curve of the same outline but another
// parametrisation fails too. The bounds of a set the range, hence b must be defined over all of
// it. A failed ASSERT ends this helper only; the calling test runs on.
void ExpectSameShape(const gdx_nurb_curve* a, const gdx_nurb_curve* b) {
    for (double t = a->bounds[0]; t <= a->bounds[1]; t += 0.05) {
        double pa[3], pb[3];
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, a, t, 0, pa), 0);
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, b, t, 0, pb), 0);
        ExpectNear3(pb, {pa[0], pa[1], pa[2]}, 1e-10);
    }
}
}  // namespace

class KnotTest : public CurveTest {
  protected:
    // The base is set up first and torn down last, so both curves live wholly within its lifetime.
    void SetUp() override {
        CurveTest::SetUp();
        // The two curves are built separately from the same data: tests change work_ and compare
        // it with original_, which has to stay untouched.
        original_ = NurbsInMemory(3, kKnots, kPoints);
        work_ = NurbsInMemory(3, kKnots, kPoints);
    }
    void TearDown() override {
        mda_FreeEntity(0, original_);
        // Both curves are freed here, so a test must not free them itself; curves it makes on its
        // own it has to free.
        mda_FreeEntity(0, work_);
        CurveTest::TearDown();
    }
    gdx_nurb_curve* original_ = nullptr;
    gdx_nurb_curve* work_ = nullptr;
};

TEST_F(KnotTest, InsertionKeepsTheCurveAndReportsMultiplicity) {
    const struct {
        // r is the number of copies asked for, multiplicity the total the knot has afterwards, and
        // added the growth of the knot vector. For u = 2 the knot is already double, so of two
        // copies asked only 3 - 2 = 1 goes in and the total is 3.
        double u;
        int r, multiplicity, added;
    } cases[] = {
        {0.5, 1, 1, 1},         {0.5, 5, 3, 3},  // cut to p - s
        {1.0 + 1e-11, 1, 2, 1},                  // snapped onto the knot 1
        {2.0, 2, 3, 1},                          // already double
        {3.0, 3, 3, 3},
    };
    for (const auto& c : cases) {
        // A new curve for each case keeps the insertions from adding up: both cases at 0.5 count
        // on the knot not being there yet.
        gdx_nurb_curve* w = NurbsInMemory(3, kKnots, kPoints);
        int m = 0;
        ASSERT_EQ(gdx_InsertKnotCurve(0, w, c.u, c.r, &m), 0);
        EXPECT_EQ(m, c.multiplicity) << "u = " << c.u;
        EXPECT_EQ(w->num_of_knots, static_cast<int>(kKnots.size()) + c.added);
        // Knots = points + degree + 1 has to survive every insertion, so each added knot brings
        // one point with it.
        EXPECT_EQ(w->num_of_knots, w->num_of_ctrl_pts + 4);
        ExpectSameShape(original_, w);
        mda_FreeEntity(0, w);
    }
    // A knot of multiplicity p takes no more.
    int m = 0;
    ASSERT_EQ(gdx_InsertKnotCurve(0, work_, 3.0, 3, &m), 0);
    // Asking for a copy of a full knot is no error: the call still returns 0 and the multiplicity
    // stays at the degree.
    ASSERT_EQ(gdx_InsertKnotCurve(0, work_, 3.0, 1, &m), 0);
    EXPECT_EQ(m, 3);
}

TEST_F(KnotTest, RefinementInsertsAListInOnePass) {
    // The values ascend and may repeat or meet knots already there, but none ends above the
    // degree: 2.0 is double in the curve and becomes triple.
    const double X[] = {0.25, 0.5, 1.0, 2.0, 3.5, 3.5};
    // The last argument is the index of the last value, not the count: 5 stands for six values,
    // and the knots grow from 11 to 17.
    ASSERT_EQ(gdx_RefineKnotsCurve(0, work_, X, 0.0, 5), 0);
    EXPECT_EQ(work_->num_of_knots, static_cast<int>(kKnots.size()) + 6);
    for (int i = 1; i < work_->num_of_knots; ++i) EXPECT_LE(work_->knots[i - 1], work_->knots[i]);
    ExpectSameShape(original_, work_);
}

TEST_F(KnotTest, DegreeElevationKeepsTheShapeUpToTheMaximum) {
    ASSERT_EQ(gdx_ElevateCurveDegree(0, work_), 0);
    EXPECT_EQ(work_->degree, 4);
    // The order has to be raised together with the degree, or this count no longer fits.
    EXPECT_EQ(work_->num_of_knots, work_->num_of_ctrl_pts + work_->order);
    ExpectSameShape(original_, work_);

    gdx_nurb_curve* high =
        NurbsInMemory(29, std::vector<double>(30, 0.0), std::vector<double>(120, 1.0));
    // Thirty zeros are not enough for 30 points of degree 29, which need 30 + 29 + 1 = 60 knots.
    // The array is replaced by 30 zeros and 30 ones, a single span clamped at both ends, and the
    // counts are then set by hand to match.
    high->knots = nullptr;
    std::vector<double> knots(30, 0.0);
    knots.insert(knots.end(), 30, 1.0);
    Array(high, high->knots, knots);
    high->num_of_knots = 60;
    high->num_of_ctrl_pts = 30;
    // Going from 29 to 30 is the last step allowed; the next call has to refuse with its own code
    // instead of going beyond the limit.
    ASSERT_EQ(gdx_ElevateCurveDegree(0, high), 0);
    EXPECT_EQ(high->degree, 30);
    EXPECT_EQ(gdx_ElevateCurveDegree(0, high), GDX_MAXDEGEXCEEDED);
    mda_FreeEntity(0, high);
}

TEST_F(KnotTest, ReparametrisationAndReversal) {
    // The map from [0, 4] to [10, 12] is linear, u' = 10 + u / 2, so the point at 1.0 is found at
    // 10.5 below.
    ASSERT_EQ(gdx_ReparmNurbCurve(0, work_, 10.0, 12.0), 0);
    EXPECT_EQ(work_->knots[0], 10.0);
    EXPECT_EQ(work_->knots[work_->num_of_knots - 1], 12.0);
    EXPECT_EQ(work_->bounds[1], 12.0);
    double a[3], b[3];
    gdx__EvalNurbCurveDerivs(0, original_, 1.0, 0, a);
    gdx__EvalNurbCurveDerivs(0, work_, 10.5, 0, b);
    ExpectNear3(b, {a[0], a[1], a[2]}, 1e-12);

    // Reversal keeps the range and sends u to 10 + 12 - u: the point that was at 10.5 is now at 22
    // - 10.5 = 11.5.
    gdx__ReverseNurbCurveParm(work_->knots, work_->num_of_knots, 3, work_->ctrl_pts,
                              work_->num_of_ctrl_pts, 4, nullptr, 0, work_->bounds);
    gdx__EvalNurbCurveDerivs(0, work_, 22.0 - 10.5, 0, b);
    ExpectNear3(b, {a[0], a[1], a[2]}, 1e-12);
}

TEST_F(KnotTest, SnapsNearEqualKnots) {
    double U[] = {0, 0, 0, 1e-12, 0.5, 1, 1, 1, 1};
    const double range[2] = {0, 1};
    int changed = 0;
    // The fourth knot lies 1e-12 from 0, within the tolerance of 1e-10, and takes the value 0
    // exactly. The second run finds nothing left to move and must set the flag back to 0.
    gdx_MakeKnotsEqual(0, 9, U, range, 1e-10, &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(U[3], 0.0);
    gdx_MakeKnotsEqual(0, 9, U, range, 1e-10, &changed);
    EXPECT_EQ(changed, 0);
}

TEST_F(KnotTest, IllegalMultiplicitiesAreRemoved) {
    // Start knot of multiplicity order + 2: two copies and the first two points go.
    gdx_nurb_curve* c = NurbsInMemory(1, {0, 0, 0, 0, 1, 2, 2},
                                      {9, 9, 9, 1, 8, 8, 8, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1});
    int changed = 0;
    ASSERT_EQ(gdx_RemoveMultKnotsCurve(0, c, &changed), 0);
    EXPECT_EQ(changed, 1);
    // Two knots and two points go together, 7 to 5 and 5 to 3, which keeps knots = points + 2 for
    // degree 1.
    EXPECT_EQ(c->num_of_knots, 5);
    EXPECT_EQ(c->num_of_ctrl_pts, 3);
    // The first point left is the third one given, which shows that the surplus was taken from the
    // front.
    EXPECT_EQ(c->ctrl_pts[0], 0.0);
    mda_FreeEntity(0, c);
    // An interior knot of multiplicity order: the two points merge at their midpoint.
    c = NurbsInMemory(1, {0, 0, 1, 1, 2, 2}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 2, 0, 1, 2, 2, 0, 1});
    // In degree 1 a double interior knot lets the curve jump, here from (1, 0, 0) to (1, 2, 0).
    // Merging closes the gap at (1, 1, 0), so this repair does change the shape.
    ASSERT_EQ(gdx_RemoveMultKnotsCurve(0, c, &changed), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(c->num_of_ctrl_pts, 3);
    EXPECT_EQ(c->num_of_knots, 5);
    ExpectNear3(c->ctrl_pts + 4, {1, 1, 0});
    mda_FreeEntity(0, c);
}

TEST_F(KnotTest, CleanEndKnotsCutTheCurveToItsBounds) {
    // Clamped with bounds on its domain: clean, left alone.
    int changed = -1;
    // The flag starts at -1, so a 0 afterwards shows that the call wrote it.
    ASSERT_EQ(gdx_ForceCleanEndKnotsNurbCurve(0, work_, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(work_->num_of_knots, static_cast<int>(kKnots.size()));

    // The curve starts at an interior knot of multiplicity p: the piece before it goes.
    gdx_nurb_curve* c = NurbsInMemory(
        3, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
        {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1, 4, 1, 0, 1, 5, 1, 0, 1, 6, 0, 0, 1});
    // With the start moved to the triple knot 1, the curve passes through its fourth point there.
    // That point and the three after it are kept, and one more copy of the knot clamps the start:
    // 4 points and 8 knots.
    c->bounds[0] = 1.0;
    c->periodic = 1;
    ASSERT_EQ(gdx_ForceCleanEndKnotsNurbCurve(0, c, &changed), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(c->periodic, 0);  // both ends clamped now
    const std::vector<double> knots(c->knots, c->knots + c->num_of_knots);
    EXPECT_EQ(knots, (std::vector<double>{1, 1, 1, 1, 2, 2, 2, 2}));
    ASSERT_EQ(c->num_of_ctrl_pts, 4);
    ExpectNear3(c->ctrl_pts, {3, 0, 0});
    ExpectNear3(c->ctrl_pts + 12, {6, 0, 0});
    mda_FreeEntity(0, c);

    // Fewer than degree knots at or below the start: refused without a message.
    gdx_nurb_curve* open =
        NurbsInMemory(2, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1});
    open->bounds[0] = -1.0;
    // The error variable outlives a call, so it is cleared first; the check below then speaks for
    // this call alone.
    mpm__LastError = 0;
    EXPECT_EQ(gdx_ForceCleanEndKnotsNurbCurve(0, open, &changed), GDX_BADDATA);
    EXPECT_EQ(mpm__LastError, 0);
    EXPECT_EQ(open->knots[0], 0.0);
    mda_FreeEntity(0, open);

    // Bounds of no length at a clamped end: nothing to keep between them, refused unchanged.
    work_->bounds[0] = work_->bounds[1] = 4.0;
    // A refusal also has to write the flag: it goes from -1 to 0, and the knots stay as they were.
    changed = -1;
    EXPECT_EQ(gdx_ForceCleanEndKnotsNurbCurve(0, work_, &changed), GDX_BADDATA);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(std::vector<double>(work_->knots, work_->knots + work_->num_of_knots), kKnots);
}

TEST_F(KnotTest, CleanEndKnotsWhenTheBoundsStartBeforeTheDomain) {
    // Degree 3 on knots 0..9: the domain is [3, 6]. Bounds from before U[p] take a copy of the
    // first knot and point (past U[n+1], of the last); a bound on a knot is clamped. `periodic`
    // goes only when both ends end up clamped.
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> points = {0, 0, 0, 1, 1, 2, 0, 1, 2, 3, 1, 1,
                                        3, 1, 1, 2, 5, 0, 2, 1, 6, 2, 1, 1};
    // a and b are the bounds set before the call; knots and periodic are what it should leave.
    // With a = 2.5 the added copy of knot 0 moves the domain's start from 3 back to 2. As 2.5 is
    // no knot, that end stays unclamped and periodic stays 1. With a = 2.0 the domain starts right
    // on the bound, which is then clamped.
    const struct {
        double a, b;
        std::vector<double> knots;
        int periodic;
    } cases[] = {
        {2.5, 6, {0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6}, 1},
        {2.0, 6, {2, 2, 2, 2, 3, 4, 5, 6, 6, 6, 6}, 0},
        {3.0, 6.5, {3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 9}, 1},  // the mirror: an end past U[n+1]
    };
    gdx_nurb_curve* original = NurbsInMemory(3, knots, points);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        gdx_nurb_curve* w = NurbsInMemory(3, knots, points);
        w->bounds[0] = c.a, w->bounds[1] = c.b;
        w->periodic = 1;
        int changed = 0;
        mpm__LastError = 0;
        ASSERT_EQ(gdx_ForceCleanEndKnotsNurbCurve(0, w, &changed), 0);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(mpm__LastError, 0);
        EXPECT_EQ(std::vector<double>(w->knots, w->knots + w->num_of_knots), c.knots);
        // One point more than the six given, in every case: the bound outside the old domain adds
        // one knot and one point, and clamping the other end keeps the counts.
        EXPECT_EQ(w->num_of_ctrl_pts, 7);
        EXPECT_EQ(w->periodic, c.periodic);
        // The bounds stay as asked even where the new domain is wider, as in the first case, which
        // starts at 2 and not at 2.5.
        EXPECT_EQ(w->bounds[0], c.a);
        EXPECT_EQ(w->bounds[1], c.b);
        // Where the original is defined the curve is unchanged; both bounds lie in the new
        // domain.
        for (double t = 3.0; t <= 6.0; t += 0.125) {
            // The step 0.125 is exact in binary, so the loop really reaches t = 6, the end of the
            // old domain.
            double pa[3], pb[3];
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, original, t, 0, pa), 0);
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, w, t, 0, pb), 0);
            ExpectNear3(pb, {pa[0], pa[1], pa[2]}, 1e-12);
        }
        double p[3];
        EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, w, c.a, 0, p), 0);
        EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, w, c.b, 0, p), 0);
        mda_FreeEntity(0, w);
    }
    mda_FreeEntity(0, original);
}

TEST_F(KnotTest, KnotInfoGroupsWithinKnotTolerance) {
    const double U[] = {0, 0, 1, 1 + 1e-11, 2};
    int n = 0;
    double* values = nullptr;
    int* mult = nullptr;
    // Five knots give three groups, 0, 1 and 2, with 1 and 1 + 1e-11 counted as one knot of
    // multiplicity 2. The caller owns both arrays and releases them with std::free.
    ASSERT_EQ(gdx_GetKnotInfo(0, 5, U, &n, &values, &mult), 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(mult[1], 2);
    EXPECT_EQ(values[2], 2.0);
    std::free(values);
    std::free(mult);
}

TEST_F(KnotTest, InverseInsertionIndexMustBeInside) {
    double u = 0;
    const double p[3] = {0.5, 1, 0};
    // Index 0 and the number of points are both refused, while index 1 is accepted.
    EXPECT_EQ(gdx__InverseKnotInsertion(work_, p, 0, &u), GDX_BADDATA);
    EXPECT_EQ(gdx__InverseKnotInsertion(work_, p, work_->num_of_ctrl_pts, &u), GDX_BADDATA);
    EXPECT_EQ(gdx__InverseKnotInsertion(work_, p, 1, &u), 0);
}

TEST_F(KnotTest, SubCurveEvaluatesLikeTheCurve) {
    GDX_OUT out{};
    // The piece keeps the parameters of the curve it is cut from, so both are evaluated at the
    // same t below. It is handed over in out.entity, and the caller frees it.
    ASSERT_EQ(gdx_ExtractSubCurve(0, model_, original_, 0.5, 3.0, 0.0, &out), 0);
    auto* sub = static_cast<gdx_nurb_curve*>(out.entity);
    for (double t = 0.5; t <= 3.0; t += 0.1) {
        double a[3], b[3];
        gdx__EvalNurbCurveDerivs(0, original_, t, 0, a);
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, sub, t, 0, b), 0);
        ExpectNear3(b, {a[0], a[1], a[2]}, 1e-10);
    }
    // A piece that agrees with the curve wherever it is defined is still not the same curve: the
    // answer is 0.
    EXPECT_EQ(gdx__SameNurbCurve(0, sub, original_, 1e-9), 0);
    mda_FreeEntity(0, sub);
    // A start beyond the end is refused with a code of its own and not taken as a wish for the
    // reversed piece.
    EXPECT_EQ(gdx_ExtractSubCurve(0, model_, original_, 3.0, 0.5, 0.0, &out), GDX_BADSUBPARMS);
}

TEST_F(KnotTest, RemovalUndoesAnInsertion) {
    const struct {
        double u;
        int r;
    } cases[] = {{0.5, 1}, {0.5, 2}, {3.0, 3}, {1.0, 2}, {2.0, 1}};
    for (const auto& c : cases) {
        gdx_nurb_curve* w = NurbsInMemory(3, kKnots, kPoints);
        int m = 0, removed = -1;
        ASSERT_EQ(gdx_InsertKnotCurve(0, w, c.u, c.r, &m), 0);
        // The number is measured and not taken from r, because an insertion may put in fewer
        // copies than asked.
        const int added = w->num_of_knots - static_cast<int>(kKnots.size());
        // No knot is named here: the call tries all interior knots, so removing exactly the added
        // ones also shows that the curve's own knots 1, 2 and 2 were kept.
        ASSERT_EQ(gdx_RemoveKnotsCurve(0, w, 1e-9, &removed), 0);
        EXPECT_EQ(removed, added) << "u = " << c.u;
        ASSERT_EQ(w->num_of_knots, static_cast<int>(kKnots.size()));
        EXPECT_EQ(w->num_of_ctrl_pts, original_->num_of_ctrl_pts);
        // Knots are compared exactly, since removal only drops entries; the points are recomputed
        // and get a tolerance.
        for (int i = 0; i < w->num_of_knots; ++i) EXPECT_EQ(w->knots[i], kKnots[i]);
        EXPECT_EQ(gdx__SameNurbCurve(0, w, original_, 1e-9), 1) << "u = " << c.u;
        ExpectSameShape(original_, w);
        mda_FreeEntity(0, w);
    }
}

TEST_F(KnotTest, RemovalStaysWithinTheTolerance) {
    // Degree 1, the middle point h off the chord: taking knot 1 out moves the curve by h.
    const double h = 0.25;
    const struct {
        double tol;
        int removed;
    } cases[] = {{0.99 * h, 0}, {1.01 * h, 1}};
    for (const auto& c : cases) {
        // Without knot 1 the curve is the chord from (0, 0) to (2, 0), which is at (1, 0) where
        // the curve was at (1, h), a distance of 0.25. The tolerance 0.2475 has to keep the knot
        // and 0.2525 has to let it go.
        gdx_nurb_curve* w = NurbsInMemory(1, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1, h, 0, 1, 2, 0, 0, 1});
        int removed = -1;
        ASSERT_EQ(gdx_RemoveKnotsCurve(0, w, c.tol, &removed), 0);
        EXPECT_EQ(removed, c.removed) << "tol " << c.tol;
        EXPECT_EQ(w->num_of_ctrl_pts, 3 - c.removed);
        EXPECT_EQ(w->num_of_knots, w->num_of_ctrl_pts + 2);
        mda_FreeEntity(0, w);
    }
    // A curve whose knots all carry shape keeps them.
    int removed = -1;
    ASSERT_EQ(gdx_RemoveKnotsCurve(0, work_, 1e-9, &removed), 0);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(gdx__SameNurbCurve(0, work_, original_, 0.0), 1);
}

TEST_F(KnotTest, RemovalEdgeCases) {
    // Points on a line at distances proportional to the knot spacing: every interior knot goes.
    gdx_nurb_curve* line = NurbsInMemory(
        1, {0, 0, 1, 3, 4, 6, 6}, {0, 0, 0, 1, 1, 2, 0, 1, 3, 6, 0, 1, 4, 8, 0, 1, 6, 12, 0, 1});
    int removed = -1;
    // Each point has x equal to its knot and y twice that, so position is linear in the parameter
    // over the whole range and the two end points alone give the same curve.
    ASSERT_EQ(gdx_RemoveKnotsCurve(0, line, 1e-9, &removed), 0);
    EXPECT_EQ(removed, 3);
    ASSERT_EQ(line->num_of_ctrl_pts, 2);
    ExpectNear3(line->ctrl_pts + 4, {6, 12, 0});
    mda_FreeEntity(0, line);
    // No interior knot: nothing to do.
    gdx_nurb_curve* bezier =
        NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1});
    // Even the wide tolerance of 1.0 takes nothing, because the end knots are never candidates.
    ASSERT_EQ(gdx_RemoveKnotsCurve(0, bezier, 1.0, &removed), 0);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(bezier->num_of_knots, 6);
    mda_FreeEntity(0, bezier);
}

TEST_F(KnotTest, RemovalRefusesAWeightAtOrBelowZero) {
    // Degree 2 over the knot 1: the knot goes exactly when the points are the halves of one
    // middle point Q; Q's weight is the weight the removal would write.
    const struct {
        double q_weight;
        int removed;
    } cases[] = {{0.5, 1}, {0.0, 0}, {-0.5, 0}};
    for (const auto& c : cases) {
        // q is in weighted form, x, y and z already multiplied by the weight, so that a weight of
        // zero or below can be written at all.
        const double q[4] = {1, 1, 0, c.q_weight}, p0[4] = {0, 0, 0, 1}, p3[4] = {2, 0, 0, 1};
        std::vector<double> pts(p0, p0 + 4);
        for (const double* end : {p0, p3}) {
            double h[4];
            // The knot 1 lies midway in [0, 2], so inserting it halves both legs of the polygon
            // p0, Q, p3; these halves are the points that a removal joins back into Q.
            for (int k = 0; k < 4; ++k) h[k] = 0.5 * (end[k] + q[k]);
            // The fixture takes Cartesian points with a weight, hence the division. It is always
            // possible: Q's weights 0.5, 0 and -0.5 give halves of weight 0.75, 0.5 and 0.25. The
            // curve itself is valid, and only the removal would write a bad weight.
            pts.insert(pts.end(), {h[0] / h[3], h[1] / h[3], h[2] / h[3], h[3]});
        }
        pts.insert(pts.end(), p3, p3 + 4);
        gdx_nurb_curve* w = NurbsInMemory(2, {0, 0, 0, 1, 2, 2, 2}, pts);
        ASSERT_TRUE(w->rational);
        int removed = -1;
        ASSERT_EQ(gdx_RemoveKnotsCurve(0, w, 1e-9, &removed), 0);
        EXPECT_EQ(removed, c.removed) << "weight " << c.q_weight;
        EXPECT_EQ(w->num_of_ctrl_pts, 4 - c.removed);
        mda_FreeEntity(0, w);
    }
}

TEST_F(KnotTest, ClampingKeepsThePointsOnTheDomain) {
    const struct {
        int degree;
        std::vector<double> knots;
        std::vector<double> points;  // Cartesian with weight
    } cases[] = {
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 1, 1, 2, 0, 1, 2, 3, 1, 1,
                                             3, 1, 1, 1, 4, 0, 2, 1, 5, 2, 1, 1}},
        {3,  // rational, end already clamped
         {0, 1, 2, 3, 4, 4, 4, 4},
         {0, 0, 0, 1, 1, 2, 0, 2, 2, 3, 1, 0.5, 3, 1, 1, 1}},
        {2, {0, 0.5, 2, 3, 4, 6, 7}, {0, 0, 0, 1, 1, 2, 0, 1, 2, 3, 1, 1, 3, 1, 1, 1}},
        {1, {0, 1, 2, 3}, {0, 0, 0, 1, 1, 2, 0, 1}},
    };
    for (const auto& c : cases) {
        gdx_nurb_curve* before = NurbsInMemory(c.degree, c.knots, c.points);
        gdx_nurb_curve* w = NurbsInMemory(c.degree, c.knots, c.points);
        // The flag is set by hand so that the check below can see it cleared.
        w->periodic = 1;
        ASSERT_EQ(gdx__UnclampToClampNurbCurve(0, w), 0);
        const int p = c.degree, m = w->num_of_knots - 1;
        EXPECT_EQ(w->periodic, 0);
        // Clamping adds no knots or points on balance: end knots take new values and the points
        // move to suit.
        EXPECT_EQ(w->num_of_knots, before->num_of_knots);
        EXPECT_EQ(w->num_of_ctrl_pts, before->num_of_ctrl_pts);
        for (int i = 0; i <= p; ++i) {
            // The first and last p + 1 knots take the ends of the old domain. For degree 3 on
            // 0..9, m is 9, so the first four become 3 and the last four 6.
            EXPECT_EQ(w->knots[i], c.knots[p]) << "degree " << p;
            EXPECT_EQ(w->knots[m - i], c.knots[m - p]) << "degree " << p;
        }
        ExpectSameShape(before, w);
        // The clamped ends are the curve's end points.
        double start[3], end[3];
        gdx__EvalNurbCurveDerivs(0, before, before->bounds[0], 0, start);
        gdx__EvalNurbCurveDerivs(0, before, before->bounds[1], 0, end);
        const double* P = w->ctrl_pts;
        const double* Q = P + 4 * (w->num_of_ctrl_pts - 1);
        // The stored points carry their weight, so each is divided by it before it is compared
        // with a point of the curve.
        ExpectNear3(start, {P[0] / P[3], P[1] / P[3], P[2] / P[3]}, 1e-12);
        ExpectNear3(end, {Q[0] / Q[3], Q[1] / Q[3], Q[2] / Q[3]}, 1e-12);
        mda_FreeEntity(0, before);
        mda_FreeEntity(0, w);
    }
}

// The arrays of a curve replaced with a point block the store cannot give (over its 4 GB block
// limit): the failure leaves the curve as it was, its counts fitting its blocks.
TEST_F(KnotTest, ArraysThatCannotBeReplacedLeaveTheCurveAsItWas) {
    // Two knots more than the curve has, all with the value 1, so a half-done replacement would
    // show in the count or in the values.
    const std::vector<double> knots(kKnots.size() + 2, 1.0);
    // 2^27 points of four doubles take 2^27 * 32 bytes = 4 GB. kPoints holds only seven points, so
    // the call has to fail before it copies any.
    const int huge = 1 << 27;  // 4 GB of points
    EXPECT_EQ(gdx__SetNurbArrays(work_, static_cast<int>(knots.size()), knots.data(), huge,
                                 kPoints.data()),
              MDA_MALLOC_ERR);
    // The counts are asserted before the loop, which relies on them to stay inside both knot
    // arrays.
    ASSERT_EQ(work_->num_of_knots, original_->num_of_knots);
    ASSERT_EQ(work_->num_of_ctrl_pts, original_->num_of_ctrl_pts);
    for (int i = 0; i < work_->num_of_knots; ++i) EXPECT_EQ(work_->knots[i], original_->knots[i]);
    ExpectSameShape(original_, work_);
    mpm_ClearStack(0);
}
