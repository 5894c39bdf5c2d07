#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// NURBS curves on NURBS surfaces given data the conversion cannot take, or limits at their ends.
class NurbsConversionBadInputTest : public ParmSpaceTest {
  protected:
    // A curve through surface points at fractions of the ranges: a cubic through 41 points of a
    // slanted arc, or the polyline through five of them.
    MDA_PTR CurveOn(MDA_PTR surface, bool polyline) {
        LockedSurf ls(surface);
        const gdx_nurb_surf* s = ls.surf();
        const int n = polyline ? 5 : 41;
        std::vector<double> pts, net, knots{0};
        for (int i = 0; i < n; ++i) {
            const double f = double(i) / (n - 1);
            const double u = s->u_bounds[0] + (0.2 + 0.5 * f) * (s->u_bounds[1] - s->u_bounds[0]);
            const double v = s->v_bounds[0] + (0.2 + 0.5 * f + 0.1 * std::sin(3 * f)) *
                                                  (s->v_bounds[1] - s->v_bounds[0]);
            double P[3];
            gdx_EvalNurbSurfPnt(0, s, u, v, P);
            pts.insert(pts.end(), P, P + 3);
            net.insert(net.end(), {P[0], P[1], P[2], 1.0});
            knots.push_back(i);
        }
        if (polyline) {
            knots.push_back(n - 1);
            return Enter(NurbsInMemory(1, knots, net));
        }
        gdx_nurb_curve* c = nullptr;
        EXPECT_EQ(gdx_NurbCurveThruNPoints(0, model_, pts.data(), n, 4, nullptr, nullptr, 1, 1e-9,
                                           &c),
                  0);
        return Enter(c);
    }
    KXX_CODE Convert(ParmCurves& r, MDA_PTR curve, MDA_PTR surface, double tol, int max_iter) {
        GDX_OUT* out = nullptr;
        int count = 0;
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        r.rc = gdx_ModelCurveToParmSpace(0, model_, surface, curve, tol, max_iter, 3, &out, &count,
                                         &r.dev);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), mspt);
        if (r.rc == 0) r.Take(out, count);
        return r.rc;
    }
};

// A surface with a control point, weight or knot that is no number has no points to project
// onto: the conversion refuses it, where it handed back curves through points that are none.
TEST_F(NurbsConversionBadInputTest, ASurfaceWithValuesThatAreNoNumberIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int row, column;  // a control value, or a u knot when row < 0
        double value;
    };
    const Case cases[] = {
        {"coordinate", 1, 4 * 2 + 0, nan},
        {"weight", 1, 4 * 3 + 3, nan},
        {"coordinate, infinite", 0, 4 * 1 + 2, inf},
        {"u knot", -1, 4, nan},
    };
    for (const bool polyline : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.name << (polyline ? ", polyline" : ", cubic"));
            const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
            const MDA_PTR curve = CurveOn(cylinder, polyline);
            {
                LockedSurf ls(cylinder);
                gdx_nurb_surf* s = ls.surf();
                (k.row < 0 ? s->u_knots[k.column] : s->ctrl_pts[k.row][k.column]) = k.value;
            }
            ParmCurves r;
            EXPECT_EQ(Convert(r, curve, cylinder, 1e-4, 10), GDX_BADDATA);
        }
    }
}

// The bound on control points grows with the iteration count; a count so large that the bound
// passes the largest int converts as a moderate one does, where the bound wrapped round to a
// negative one and every curve was refused.
TEST_F(NurbsConversionBadInputTest, AHugeIterationCountConvertsAsAModerateOne) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    for (const bool polyline : {false, true}) {
        SCOPED_TRACE(polyline ? "polyline" : "cubic");
        const MDA_PTR curve = CurveOn(cylinder, polyline);
        ParmCurves moderate, huge;
        ASSERT_EQ(Convert(moderate, curve, cylinder, 1e-4, 10), 0);
        ASSERT_EQ(Convert(huge, curve, cylinder, 1e-4, INT_MAX), 0);
        // Neither bound is reached: the same curves.
        ASSERT_EQ(huge.curves.size(), moderate.curves.size());
        for (std::size_t i = 0; i < huge.curves.size(); ++i) {
            const gdx_nurb_curve *a = huge.curves[i], *b = moderate.curves[i];
            ASSERT_EQ(a->num_of_ctrl_pts, b->num_of_ctrl_pts) << i;
            for (int j = 0; j < 4 * a->num_of_ctrl_pts; ++j)
                EXPECT_EQ(a->ctrl_pts[j], b->ctrl_pts[j]) << i << ", " << j;
        }
    }
}

// An iteration count of 0 or below allows no control points: a run that needs a fit ends the
// conversion with NOCONVERGE_FIT at once (its caller then converts with degree one), where the
// fit ran without any bound and only the final curves were refused, as not converging.
TEST_F(NurbsConversionBadInputTest, NoIterationsAllowNoFit) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    const MDA_PTR curve = CurveOn(cylinder, false);
    for (const int max_iter : {0, -3}) {
        ParmCurves r;
        EXPECT_EQ(Convert(r, curve, cylinder, 1e-4, max_iter), GDX_NOCONVERGE_FIT) << max_iter;
    }
}

// A closed curve round a torus along its diagonal starts and ends at the corner of both seams:
// its ends go one on each bound of either seam, where the v of both was set to their mean and
// the curve came back as the line v = 0.5 round the torus.
TEST_F(NurbsConversionBadInputTest, AClosedCurveThroughTheCornerOfBothSeamsKeepsItsEnds) {
    const MDA_PTR torus = NurbsOf(Torus(5, 1));
    LockedSurf ls(torus);
    const gdx_nurb_surf* s = ls.surf();
    const double* b0 = s->u_bounds;
    const double* b1 = s->v_bounds;
    std::vector<double> pts;
    for (int i = 0; i <= 200; ++i) {
        const double f = i / 200.0;
        double P[3];
        gdx_EvalNurbSurfPnt(0, s, b0[0] + f * (b0[1] - b0[0]), b1[0] + f * (b1[1] - b1[0]), P);
        pts.insert(pts.end(), P, P + 3);
    }
    gdx_nurb_curve* c = nullptr;
    ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, pts.data(), 201, 4, nullptr, nullptr, 1, 1e-9,
                                       &c),
              0);
    c->closed = 1;
    const MDA_PTR curve = Enter(c);
    ParmCurves r;
    ASSERT_EQ(Convert(r, curve, torus, 1e-4, 10), 0);
    ASSERT_FALSE(r.curves.empty());
    const auto start = Uv(r.curves.front(), r.curves.front()->bounds[0]);
    const auto end = Uv(r.curves.back(), r.curves.back()->bounds[1]);
    EXPECT_EQ(start[0], b0[0]);
    EXPECT_EQ(start[1], b1[0]);
    EXPECT_EQ(end[0], b0[1]);
    EXPECT_EQ(end[1], b1[1]);
    // The image runs along the diagonal of the parameter square.
    for (const gdx_nurb_curve* x : r.curves)
        for (int i = 0; i <= 400; ++i) {
            const auto q = Uv(x, x->bounds[0] + (x->bounds[1] - x->bounds[0]) * i / 400);
            EXPECT_NEAR((q[0] - b0[0]) / (b0[1] - b0[0]), (q[1] - b1[0]) / (b1[1] - b1[0]), 1e-7)
                << i;
        }
}

// The cuts of a run at the seams stop once they outnumber its points. A run of three samples on a
// torus whose curve goes across the corner of both seams and straight back gives two crossings a
// chord; the fourth, in v, passes the three points. Following a NURBS curve, that is said as too
// many seam jumps (its caller then converts the reversed curve), unposted; the general search
// posts that it does not converge.
TEST_F(NurbsConversionBadInputTest, TooManySeamCrossingsInVAreSaidAsSeamJumps) {
    const MDA_PTR torus = Torus(5, 1);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, torus, b), 0);
    // (u, v) = (s, s) for s from -0.3 to 0.3 and back, over t from 0 to 2.
    const auto s_at = [](double t) { return t <= 1 ? -0.3 + 0.6 * t : 0.3 - 0.6 * (t - 1); };
    const auto wrap = [&](double x) { return x < b[0] ? x + (b[1] - b[0]) : x; };
    std::vector<double> net, knots{0};
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 20.0, x = wrap(s_at(t));
        const auto P = At(torus, x, x);
        net.insert(net.end(), {P[0], P[1], P[2], 1.0});
        knots.push_back(t);
    }
    knots.push_back(2.0);
    const MDA_PTR curve = Nurbs(1, knots, net);
    for (const int options : {GDX_SEAM_CURVE_FOLLOWING, 0}) {
        SCOPED_TRACE(options);
        gdx_parm_run* head = nullptr;
        ASSERT_EQ(gdx__NewParmRun(3, &head), 0);
        for (int i = 0; i < 3; ++i) {
            const double x = wrap(s_at(i));
            const double uv[2] = {x, x};
            gdx__SetRunPoint(head, i, uv, i, At(torus, x, x).data());
        }
        gdx_parm_run* tail = head;
        int poles[4] = {0, 0, 0, 0};
        const int posted = Posted();
        const KXX_CODE rc = gdx__FindSeamCrossForUtility3(options, model_, torus, curve, 0, 2,
                                                          &head, &tail, 1e-5, 1e-5, 1e-6, poles,
                                                          1e-4);
        gdx__FreeParmRuns(head);
        if (options != 0) {
            EXPECT_EQ(rc, GDX_TOO_MANY_SEAM_JUMPS);
            EXPECT_EQ(Posted(), posted);
        } else {
            EXPECT_EQ(rc, GDX_NOCONVERGE);
            EXPECT_EQ(Posted(), posted + 1);
        }
    }
}
}  // namespace
