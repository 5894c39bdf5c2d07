// Pieces of curves trace their source over the sub-range; reversed curves trace it backwards;
// NURBS curves and parametric splines convert into each other exactly.
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"

namespace {
constexpr double kTurn = 2 * std::numbers::pi;

// Largest distance between f(s) and g(map(s)) over n samples of [a, b].
template <class F, class G, class M>
double Gap(F f, G g, M map, double a, double b, int n = 200) {
    // Both ends are sampled: i runs from 0 to n inclusive, so the default n of 200 gives 201
    // points. The map turns a parameter of the first curve into one of the second, which lets
    // curves with shifted or reversed parameters be compared.
    double worst = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double s = a + (b - a) * i / n;
        double p[3], q[3];
        f(s, p);
        g(map(s), q);
        worst = std::max(worst, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
    }
    return worst;
}
}  // namespace

// Database curves, curves in memory and stored samples are all reduced to a function from a
// parameter to a point, which is the form Gap takes.
class ExtractionReversalTest : public CurveTest {
  protected:
    // The handle is captured, not the points, so a call made after the entity is changed sees the
    // changed curve. ASSERT_EQ needs a function returning void; when it fails it leaves only the
    // lambda, and the test goes on.
    std::function<void(double, double*)> At(MDA_PTR c) {
        return [c](double t, double* p) { ASSERT_EQ(gdx_EvalCurveDerivs(0, c, t, 0, p), 0); };
    }
    // The pointer is held without ownership: the curve must stay allocated until the last
    // evaluation, which is why the tests free a piece only after its Gap check.
    static std::function<void(double, double*)> AtMemory(const gdx_nurb_curve* c) {
        return [c](double t, double* p) { ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, p), 0); };
    }
    template <class T>
    T* Lock(MDA_PTR p) {
        // EXPECT_EQ is used because a fatal ASSERT_EQ cannot stand in a function that returns a
        // value. The tests pair each Lock with an Unlock before handing that entity back to a
        // library call.
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        return static_cast<T*>(e);
    }
    void Unlock(MDA_PTR p) { EXPECT_EQ(mda_UnlockEntity(0, p), 0); }
    // A clamped rational cubic without breaks.
    MDA_PTR Smooth() {
        // Eleven knots less degree 3 less 1 gives seven control points. Coordinates are stored
        // multiplied by the weight: {1, 2, 0, 2} stands at (0.5, 1, 0).
        return Nurbs(
            3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
            {0, 0, 0, 1, 1, 2, 0, 2, 2, 2, 1, 0.5, 3, 0, 1, 1, 4, 1, 0, 3, 5, 3, 0, 1, 6, 2, 2, 1});
    }
    // A clamped cubic with an interior break at 2 (knot of multiplicity 4).
    MDA_PTR Cubic(bool rational = false) {
        // Fourteen knots and degree 3 give ten control points, five on each side of the break. The
        // curve jumps there: the first half ends at (4, 1, 0) and the second starts at (5, 3, 0).
        // The optional weight 2 lies in the first half only.
        return Nurbs(3, {0, 0, 0, 0, 1, 2, 2, 2, 2, 3, 4, 4, 4, 4},
                     {0, 0, 0, 1, 1, 2, 0, rational ? 2.0 : 1.0,
                      2, 2, 1, 1, 3, 0, 1, 1,
                      4, 1, 0, 1, 5, 3, 0, 1,
                      6, 2, 2, 1, 7, 0, 0, 1,
                      8, 1, 1, 1, 9, 3, 0, 1});
    }
};

TEST_F(ExtractionReversalTest, NurbsPiecesTraceTheSourceOverTheirRange) {
    const MDA_PTR c = Cubic(true);
    const struct {
        double t0, t1;
        int knots;  // expected knot count, 0 for not checked
    } cases[] = {{0.5, 1.5, 9}, {0.0, 4.0, 14}, {1.0, 2.0, 0}, {2.0, 3.5, 0}, {0.25, 3.75, 0}};
    for (const auto& k : cases) {
        GDX_OUT out{};
        ASSERT_EQ(
            gdx_ExtractSubCurveFromCurve(GDX_CONVERT_ENTER, c, model_, k.t0, k.t1, 1e-6, &out), 0);
        auto* piece = Lock<gdx_nurb_curve>(out.db_ptr);
        // The ends must match exactly, not within a tolerance: a piece keeps the source's own
        // parameters, so the comparison below can map s to itself.
        EXPECT_EQ(piece->knots[0], k.t0);
        EXPECT_EQ(piece->knots[piece->num_of_knots - 1], k.t1);
        EXPECT_EQ(piece->bounds[0], k.t0);
        EXPECT_EQ(piece->bounds[1], k.t1);
        EXPECT_EQ(piece->periodic, 0);
        // From 0.5 to 1.5 there are four knots at each end and the knot 1 between them, 9 in all.
        // The whole range 0 to 4 keeps all 14, the four at the break included.
        if (k.knots != 0) {
            EXPECT_EQ(piece->num_of_knots, k.knots);
        }
        Unlock(out.db_ptr);
        // Short of the end: at the break the source is evaluated on the piece after it.
        EXPECT_LT(Gap(
                      At(c), At(out.db_ptr), [](double s) { return s; }, k.t0, k.t1 - 1e-9),
                  1e-12)
            << k.t0 << " " << k.t1;
    }
    // At the break the piece starts with the point after it.
    GDX_OUT out{};
    // Without GDX_CONVERT_ENTER the result is read from out.entity instead of out.db_ptr, and the
    // test frees it itself.
    ASSERT_EQ(gdx_ExtractSubCurveFromCurve(0, c, model_, 2.0, 3.0, 1e-6, &out), 0);
    auto* piece = static_cast<gdx_nurb_curve*>(out.entity);
    // This is the x of the sixth control point, (5, 3, 0), whose weight is 1. A piece taken from
    // the other side of the break would start at 4.
    EXPECT_EQ(piece->ctrl_pts[0], 5.0);
    mda_FreeEntity(0, piece);
}

TEST_F(ExtractionReversalTest, NurbsPieceRefusalsAndFlags) {
    const MDA_PTR c = Cubic();
    GDX_OUT out{};
    const double kt = gdx_Tol(KNOT_TOL);
    // A range of half the knot tolerance counts as empty although its end is greater than its
    // start.
    EXPECT_EQ(gdx_ExtractSubCurveFromCurve(0, c, model_, 1.0, 1.0 + 0.5 * kt, 1e-6, &out),
              GDX_BADSUBPARMS);
    EXPECT_EQ(gdx_ExtractSubCurveFromCurve(0, c, model_, 1.0, 0.5, 1e-6, &out), GDX_BADSUBPARMS);
    // Comparisons such as < and > are false for a NaN, so a plain test for end before start would
    // not catch one. It is tried at each end in turn.
    EXPECT_EQ(gdx_ExtractSubCurveFromCurve(0, c, model_, std::nan(""), 0.5, 1e-6, &out),
              GDX_BADSUBPARMS);
    EXPECT_EQ(gdx_ExtractSubCurveFromCurve(0, c, model_, 0.5, std::nan(""), 1e-6, &out),
              GDX_BADSUBPARMS);
    // The range 0.5 to 1.0 is a good one, so the refusal can come only from the model.
    EXPECT_EQ(gdx_ExtractSubCurveFromCurve(0, c, model_ + 77, 0.5, 1.0, 1e-6, &out),
              GDX_INVALIDMODEL);
    // Equal weights in the piece: stored non-rational, points divided by the weight.
    const MDA_PTR r =
        Nurbs(2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 3, 1, 1, 0, 3, 2, 0, 0, 3, 3, 1, 0, 1});
    // The source's weights are 3, 3, 3, 1. The span from 0 to 1 depends on the first three control
    // points alone, so the piece up to 0.5 has equal weights although the whole curve is rational.
    ASSERT_EQ(gdx_ExtractSubCurveFromCurve(0, r, model_, 0.0, 0.5, 1e-6, &out), 0);
    auto* piece = static_cast<gdx_nurb_curve*>(out.entity);
    EXPECT_EQ(piece->rational, 0);
    for (int i = 0; i < piece->num_of_ctrl_pts; ++i) EXPECT_EQ(piece->ctrl_pts[4 * i + 3], 1.0);
    EXPECT_LT(Gap(
                  At(r), AtMemory(piece), [](double s) { return s; }, 0.0, 0.5),
              1e-12);
    mda_FreeEntity(0, piece);
    // Narrower bounds are kept.
    auto* b = Lock<gdx_nurb_curve>(r);
    // The source now starts at 0.25 while its knots still start at 0. Asking for 0 to 1.5 is
    // accepted, and the piece's bounds are the overlap of the two ranges, 0.25 to 1.5.
    b->bounds[0] = 0.25;
    Unlock(r);
    ASSERT_EQ(gdx_ExtractSubCurveFromCurve(0, r, model_, 0.0, 1.5, 1e-6, &out), 0);
    piece = static_cast<gdx_nurb_curve*>(out.entity);
    EXPECT_EQ(piece->bounds[0], 0.25);
    EXPECT_EQ(piece->bounds[1], 1.5);
    mda_FreeEntity(0, piece);
}

TEST_F(ExtractionReversalTest, PolylinePiecesStartAtZero) {
    // Vertex i lies at parameter i, with straight interpolation between: 0.5 is (1, 0, 0), 1.25 is
    // (2, 0.5, 0) and 2.5 is (1, 2, 0.5). A range ending on vertices, such as 1 to 2, must not
    // repeat them.
    const MDA_PTR p = Polyline({0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 1});
    const struct {
        double t0, t1;
        std::vector<double> points;
        int closed;
    } cases[] = {{0.5, 1.0, {1, 0, 0, 2, 0, 0}, 0},
                 {1.0, 2.0, {2, 0, 0, 2, 2, 0}, 0},
                 {1.25, 1.5, {2, 0.5, 0, 2, 1, 0}, 0},
                 {0.5, 2.5, {1, 0, 0, 2, 0, 0, 2, 2, 0, 1, 2, 0.5}, 0},
                 {0.0, 3.0, {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 1}, 0}};
    for (const auto& k : cases) {
        GDX_OUT out{};
        ASSERT_EQ(gdx_ExtractSubCurveFromCurve(0, p, model_, k.t0, k.t1, 1e-6, &out), 0);
        auto* piece = static_cast<gdx_polyline*>(out.entity);
        // The count is a fatal check because the loop below reads as many coordinates as are
        // expected, which could run past a shorter piece.
        ASSERT_EQ(piece->num_of_pnts * 3, static_cast<int>(k.points.size()));
        for (std::size_t i = 0; i < k.points.size(); ++i)
            EXPECT_DOUBLE_EQ(piece->points[i], k.points[i]) << k.t0 << " " << i;
        EXPECT_EQ(piece->closed, k.closed);
        mda_FreeEntity(0, piece);
    }
    // An empty range, one starting before 0 and one ending past the last vertex at 3 are all
    // refused; a polyline's range is not cut down to fit.
    for (auto [t0, t1] : {std::pair{1.0, 1.0}, {-0.5, 1.0}, {1.0, 3.5}}) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ExtractSubCurveFromCurve(0, p, model_, t0, t1, 1e-6, &out), GDX_BADSUBPARMS);
    }
    // A square's piece from start to end is closed; a 3D polyline's piece is not planar unless
    // its points are.
    const MDA_PTR square = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0});
    GDX_OUT out{};
    ASSERT_EQ(gdx_ExtractSubCurveFromCurve(0, square, model_, 0.0, 4.0, 1e-6, &out), 0);
    auto* piece = static_cast<gdx_polyline*>(out.entity);
    EXPECT_EQ(piece->closed, 1);
    EXPECT_EQ(piece->xy_planar, 1);
    mda_FreeEntity(0, piece);
}

TEST_F(ExtractionReversalTest, TrimPieceMapsOntoTheBaseAcrossTheSeam) {
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, kTurn);
    const MDA_PTR trim = Trim(circle, 5.0, 1.0, 1);  // over the seam: length 2pi - 4
    GDX_OUT out{};
    ASSERT_EQ(gdx_ExtractSubCurveFromCurve(0, trim, model_, 0.5, 1.0, 1e-6, &out), 0);
    auto* piece = static_cast<gdx_trim_curve*>(out.entity);
    // The trim's own parameter starts at 0, where the circle is at 5.0, so 0.5 and 1.0 become 5.5
    // and 6.0. Both lie short of the seam at about 6.283, so this piece does not wrap although the
    // trim does.
    EXPECT_NEAR(piece->t0, 5.5, 1e-12);
    EXPECT_NEAR(piece->t1, 6.0, 1e-12);
    EXPECT_EQ(piece->sense, 1);
    EXPECT_NE(piece->curve, circle);  // a copy of the base
    gdx_FreeEntity(0, piece);
}

TEST_F(ExtractionReversalTest, ReversedCurvesTraceTheSameShapeBackwards) {
    double m[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.4, 0.2, 0.1, 1, 2, 3, m);
    const MDA_PTR line_a = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 2, 0, 0, 1});
    const MDA_PTR line_b = Nurbs(1, {0, 0, 1, 1}, {2, 0, 0, 1, 2, 3, 0, 1});
    struct Case {
        const char* name;
        MDA_PTR curve;
    } cases[] = {
        {"nurbs", Smooth()},
        {"polyline", Polyline({0, 0, 0, 1, 0, 0, 1, 1, 1, 3, 1, 0})},
        {"arc", Arc(1, 2, 3, 2.0, 0.0, 4.0)},
        {"arc beyond a turn", Arc(1, 2, 3, 2.0, 5.0, 7.0, m)},
        {"ellipse", Conic(GDX_ELLIPSE, {3, 2, 1, -1, 0.5}, 0.5, 2.5, 0.3)},
        {"parabola", Conic(GDX_PARABOLA, {1, 2, 4, 1, 0.25}, -1.0, 2.0)},
        {"hyperbola", Conic(GDX_HYPERBOLA, {2, 3, 1, 1, 0}, -1.0, 0.5)},
        {"trim", Trim(Smooth(), 0.5, 3.0, 1)},
        {"composite", Composite({line_a, line_b})},
        {"spline",
         Spline(2, {0, 1, 3}, {{0, 1, 1, 0, 0, 1, 5, 0, 0}, {2, 3, 0, 1, 2, -1, 5, 0, 0}})},
    };
    for (const Case& k : cases) {
        double before[2], after[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, k.curve, before), 0) << k.name;
        // Both parameters run linearly over their ranges: s along the reversed curve is 1 - s
        // along the original.
        std::vector<std::array<double, 3>> points(201);
        // The original has to be sampled first, since gdx_ReverseCurve changes the entity in place
        // and leaves nothing to compare with afterwards.
        for (int i = 0; i <= 200; ++i)
            ASSERT_EQ(gdx_EvalCurveDerivs(0, k.curve, before[0] + (before[1] - before[0]) * i / 200,
                                          0, points[i].data()),
                      0);
        ASSERT_EQ(gdx_ReverseCurve(0, k.curve), 0) << k.name;
        ASSERT_EQ(gdx_GetCurvePBounds(0, k.curve, after), 0) << k.name;
        // Taking s over 0 to 1 allows for a range that moves: an arc from 0 to 4 comes back as 2pi
        // - 4 to 2pi.
        const auto rev = [&](double s, double* p) {
            ASSERT_EQ(gdx_EvalCurveDerivs(0, k.curve, after[0] + s * (after[1] - after[0]), 0, p),
                      0);
        };
        const auto orig = [&](double s, double* p) {
            // Gap asks for 1 - i/200, which rounding may leave just under a grid value; lround
            // still finds sample 200 - i where truncation could pick the one before. This relies
            // on Gap's default n matching the 200 steps stored above.
            const auto& q = points[static_cast<int>(std::lround(s * 200))];
            p[0] = q[0], p[1] = q[1], p[2] = q[2];
        };
        // A reversed spline may change the length of its range, so only its shape is checked. The
        // name is made a std::string to compare the text and not the pointers.
        if (std::string(k.name) != "spline") {
            EXPECT_NEAR(after[1] - after[0], before[1] - before[0], 1e-12) << k.name;
        }
        EXPECT_LT(Gap(
                      rev, orig, [](double s) { return 1.0 - s; }, 0.0, 1.0),
                  1e-9)
            << k.name;
    }
}

TEST_F(ExtractionReversalTest, ReversalFieldsAsPrescribed) {
    const MDA_PTR arc = Arc(0, 0, 0, 1.0, 0.0, 4.0);
    ASSERT_EQ(gdx_ReverseCurve(0, arc), 0);
    auto* a = Lock<gdx_arc>(arc);
    // Angles are mirrored and swapped: the new start is 2pi less the old end, about 2.283, and the
    // new end 2pi less the old start. The matrix turns the frame so that increasing angles run the
    // other way.
    EXPECT_NEAR(a->start_angle, kTurn - 4.0, 1e-15);
    EXPECT_NEAR(a->end_angle, kTurn, 1e-15);
    ASSERT_NE(a->matrix, nullptr);
    Unlock(arc);
    ASSERT_EQ(gdx_ReverseCurve(0, arc), 0);  // twice: the identity frame is dropped
    a = Lock<gdx_arc>(arc);
    EXPECT_EQ(a->matrix, nullptr);
    EXPECT_NEAR(a->start_angle, 0.0, 1e-15);
    EXPECT_NEAR(a->end_angle, 4.0, 1e-15);
    Unlock(arc);
    const MDA_PTR wide = Arc(0, 0, 0, 1.0, 5.0, 7.0);
    ASSERT_EQ(gdx_ReverseCurve(0, wide), 0);
    a = Lock<gdx_arc>(wide);
    // Here 2pi - 7 would be negative, about -0.717, so a further turn is added to both angles,
    // giving about 5.566 to 7.566.
    EXPECT_NEAR(a->start_angle, 2 * kTurn - 7.0, 1e-15);
    EXPECT_NEAR(a->end_angle, 2 * kTurn - 5.0, 1e-15);
    Unlock(wide);

    // A composite with a sense array keeps its members; one without reverses them.
    const MDA_PTR m1 = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1});
    const MDA_PTR m2 = Nurbs(1, {0, 0, 1, 1}, {1, 0, 0, 1, 1, 1, 0, 1});
    const MDA_PTR with = Composite({m1, m2}, {1, 1});
    ASSERT_EQ(gdx_ReverseCurve(0, with), 0);
    auto* c = Lock<gdx_comp_curve>(with);
    // Reversal swaps the order of the members and toggles their senses from 1 to 0, so the member
    // curves themselves need no change.
    EXPECT_EQ(c->curves[0], m2);
    EXPECT_EQ(c->sense[0], 0);
    EXPECT_EQ(c->sense[1], 0);
    Unlock(with);
    // This has to be read before the composite without senses is reversed, because that one shares
    // m1 and turns it round in place.
    auto* n1 = Lock<gdx_nurb_curve>(m1);
    EXPECT_EQ(n1->ctrl_pts[0], 0.0);  // untouched
    Unlock(m1);
    const MDA_PTR without = RawComposite({m1, m2});
    ASSERT_EQ(gdx_ReverseCurve(0, without), 0);
    n1 = Lock<gdx_nurb_curve>(m1);
    EXPECT_EQ(n1->ctrl_pts[0], 1.0);  // reversed in place
    Unlock(m1);

    // A trim swaps its ends and toggles its sense; a one-point polyline stays.
    const MDA_PTR trim = Trim(m1, 0.2, 0.7, 3);
    ASSERT_EQ(gdx_ReverseCurve(0, trim), 0);
    auto* t = Lock<gdx_trim_curve>(trim);
    EXPECT_EQ(t->t0, 0.7);
    EXPECT_EQ(t->t1, 0.2);
    // The sense was 3, so a non-zero value becomes 0; flipping just the lowest bit would have left
    // 2.
    EXPECT_EQ(t->sense, 0);
    Unlock(trim);
    const MDA_PTR dot = Polyline({1, 2, 3});
    EXPECT_EQ(gdx_ReverseCurve(0, dot), 0);

    // An offset negates its normal and maps its range through the reversed base.
    const MDA_PTR base = Nurbs(1, {0, 0, 4, 4}, {0, 0, 0, 1, 4, 0, 0, 1});
    const MDA_PTR off = Offset(base, 1.5, 1.0, 3.5);
    ASSERT_EQ(gdx_ReverseCurve(0, off), 0);
    auto* o = Lock<gdx_offset_curve>(off);
    // The base runs from 0 to 4, so a parameter t becomes 4 - t: the old end 3.5 gives the start
    // 0.5 and the old start 1.0 gives the end 3.0.
    EXPECT_EQ(o->t0, 0.5);
    EXPECT_EQ(o->t1, 3.0);
    EXPECT_EQ(o->plane_normal[2], -1.0);
    // The distance keeps its sign: the base's direction and the normal are both turned round, so
    // their cross product still points to the same side.
    EXPECT_EQ(o->off_distance, 1.5);
    Unlock(off);

    auto* s = Alloc<gdx_nurb_surf>(GDX_NURB_SURF_TF);
    EXPECT_EQ(gdx_ReverseCurve(0, Enter(s)), GDX_ENTITYNOTCURVE);
}

TEST_F(ExtractionReversalTest, NurbsToSplineAndBackAreExact) {
    const MDA_PTR c = Nurbs(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                            {0, 0, 0, 1, 1, 2, 0, 1, 2, 2, 1, 1, 3, 0, 1, 1, 4, 1, 0, 1});
    GDX_OUT out{};
    ASSERT_EQ(gdx_NurbCurveToParmSpl(GDX_CONVERT_ENTER, model_, c, 1e-6, &out), 0);
    auto* s = Lock<gdx_spline_curve>(out.db_ptr);
    // There is one segment for each non-empty knot span, here 0 to 1 and 1 to 2, and the
    // breakpoints are the distinct knots. The spline therefore shares the curve's parameters.
    ASSERT_EQ(s->nsegs, 2);
    EXPECT_EQ(s->type, 6);
    EXPECT_EQ(s->degree, 3);
    EXPECT_EQ(s->t[0], 0.0);
    EXPECT_EQ(s->t[1], 1.0);
    EXPECT_EQ(s->t[2], 2.0);
    Unlock(out.db_ptr);
    EXPECT_LT(Gap(
                  At(c), At(out.db_ptr), [](double x) { return x; }, 0.0, 2.0),
              1e-13);
    // Back again: the same curve without the knot that continuity allows to go.
    GDX_OUT back{};
    ASSERT_EQ(gdx_ParmSplToNurbCurve(GDX_CONVERT_ENTER, model_, out.db_ptr, 1e-6, &back), 0);
    EXPECT_LT(Gap(
                  At(c), At(back.db_ptr), [](double x) { return x; }, 0.0, 2.0),
              1e-12);

    // In the plane z = 5: z coefficients (5, 0, 0, 0); xy-planar: zeros.
    const MDA_PTR flat = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 5, 1, 1, 1, 5, 1, 2, 0, 5, 1});
    auto* f = Lock<gdx_nurb_curve>(flat);
    f->planar = 1;
    f->plane_normal[2] = 1.0;
    Unlock(flat);
    ASSERT_EQ(gdx_NurbCurveToParmSpl(0, model_, flat, 1e-6, &out), 0);
    s = static_cast<gdx_spline_curve*>(out.entity);
    // A segment of degree 2 holds three coefficients for x, then three for y, then three for z,
    // lowest power first, so z starts at index 6.
    EXPECT_EQ(s->xyz_coefs[0][6], 5.0);
    EXPECT_EQ(s->xyz_coefs[0][7], 0.0);
    EXPECT_EQ(s->xyz_coefs[0][8], 0.0);
    mda_FreeEntity(0, s);

    // Bounds narrower than the knots: the spline runs over [0, 1].
    auto* cc = Lock<gdx_nurb_curve>(c);
    // Curve c stays narrowed from here on, so the comparison runs over 0.5 to 1.5 and subtracts
    // 0.5 to reach the spline's parameter.
    cc->bounds[0] = 0.5;
    cc->bounds[1] = 1.5;
    Unlock(c);
    ASSERT_EQ(gdx_NurbCurveToParmSpl(GDX_CONVERT_ENTER, model_, c, 1e-6, &out), 0);
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, out.db_ptr, range), 0);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 1.0);
    EXPECT_LT(Gap(
                  At(c), At(out.db_ptr), [](double x) { return x - 0.5; }, 0.5, 1.5),
              1e-12);
}

TEST_F(ExtractionReversalTest, SplineToNurbsDropsKnotsTheContinuityAllows) {
    // x = t^3 in two segments: one cubic piece, the breakpoint knot removed.
    const MDA_PTR one = Spline(
        3, {0, 1, 2}, {{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 3, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}});
    GDX_OUT out{};
    ASSERT_EQ(gdx_ParmSplToNurbCurve(0, model_, one, 1e-6, &out), 0);
    auto* c = static_cast<gdx_nurb_curve*>(out.entity);
    // Eight knots are four at each end of a single cubic, with none left at 1.
    EXPECT_EQ(c->num_of_knots, 8);
    for (double t : {0.0, 0.5, 1.0, 1.7, 2.0}) {
        double p[3];
        gdx__EvalNurbCurveDerivs(0, c, t, 0, p);
        EXPECT_NEAR(p[0], t * t * t, 1e-12);
    }
    mda_FreeEntity(0, c);
    // Segments that do not meet: joined at the middle of the gap, the corner kept.
    const MDA_PTR gap = Spline(1, {0, 1, 2}, {{0, 1, 0, 0, 0, 0}, {1.2, 1, 0, 1, 0, 0}});
    ASSERT_EQ(gdx_ParmSplToNurbCurve(0, model_, gap, 1e-6, &out), 0);
    c = static_cast<gdx_nurb_curve*>(out.entity);
    ASSERT_EQ(c->num_of_ctrl_pts, 3);
    // The first segment ends at x = 1 and the second starts at 1.2, so the shared control point
    // lies at 1.1. The gap of 0.2 is far wider than the 1e-6 passed in and is closed all the same.
    EXPECT_NEAR(c->ctrl_pts[4], 1.1, 1e-15);
    mda_FreeEntity(0, c);
}
