// Ruled sub-surfaces whose rails are fitted anew to the surface's lines: polyline, composite and
// offset rails, and rails without an exact form inside the height. The piece follows its source
// over the rectangle within the fit's bound and ends exactly at its corners.
#include <cmath>
#include <limits>
#include <utility>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mda/mda_int.h"

namespace {
using RuledSubSurfaceResamplingTest = SurfaceFixture;

void* Locked(MDA_PTR p) {
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
    mda_UnlockEntity(0, p);
    return e;
}

struct Rect {
    double u0, u1, v0, v1;
};

// The source's point under the piece's (a, w): u runs from u0 over the span, on from 0 past 1.
void SourceParms(const Rect& r, double a, double w, double* u, double* v) {
    const double span = r.u0 < r.u1 ? r.u1 - r.u0 : 1 - r.u0 + r.u1;
    *u = r.u0 + a * span;
    if (*u > 1) *u -= 1;
    *v = r.v0 + w * (r.v1 - r.v0);
}

// Largest distance between the piece and its source over a dense grid; the four corners must
// agree to rounding.
double Deviation(MDA_PTR source, MDA_PTR piece, const Rect& r) {
    constexpr int nu = 600, nv = 4;
    double worst = 0.0;
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j) {
            const double a = double(i) / nu, w = double(j) / nv;
            double u = 0, v = 0, p[3], q[3];
            SourceParms(r, a, w, &u, &v);
            EXPECT_EQ(gdx_EvalSurfacePnt(0, piece, a, w, p), 0);
            EXPECT_EQ(gdx_EvalSurfacePnt(0, source, u, v, q), 0);
            const double d = mth_GetDistance(3, p, q);
            if ((i == 0 || i == nu) && (j == 0 || j == nv)) {
                EXPECT_LT(d, 1e-12) << "corner " << a << ", " << w;
            }
            worst = std::max(worst, d);
        }
    return worst;
}
}  // namespace

TEST_F(RuledSubSurfaceResamplingTest, RefittedRailsFollowTheSource) {
    enum Rails { kPolyline, kComposite, kOffset, kRational, kArcs, kCircles };
    const struct {
        const char* name;
        Rails rails;
        char end_flag;
        Rect r;
        double tolerance;
        // Within the thinning bound, 0.6 x tolerance, where a cubic of 100 control points
        // follows the line that closely; a polyline's corners are rounded over about a knot span
        // (3.5 / 97 here), and a tolerance finer than the fit itself is not reached.
        double bound;
    } cases[] = {
        {"polyline, whole surface", kPolyline, 0, {0, 1, 0, 1}, 1e-3, 4e-3},
        {"polyline inside", kPolyline, 0, {0.15, 0.8, 0.2, 0.7}, 1e-3, 2e-3},
        {"polyline, end flag", kPolyline, 1, {0.1, 0.9, 0.3, 1}, 1e-3, 3e-3},
        {"composite at the bounds", kComposite, 0, {0, 0.6, 0, 0.5}, 1e-3, 6e-4},
        {"offset rail", kOffset, 0, {0.2, 1, 0.1, 0.9}, 1e-3, 6e-4},
        {"rational rail inside the height", kRational, 0, {0.05, 0.95, 0.25, 0.75}, 1e-3, 6e-4},
        {"rational rail, fine tolerance", kRational, 1, {0, 1, 0.4, 0.6}, 1e-6, 6e-5},
        {"arcs inside the height", kArcs, 0, {0.3, 0.7, 0.1, 0.2}, 1e-4, 6e-5},
        {"across the seam", kCircles, 0, {0.8, 0.3, 0.2, 0.9}, 1e-3, 6e-4},
        {"across the seam, end flag", kCircles, 1, {0.55, 0.05, 0, 0.4}, 1e-3, 6e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MDA_PTR first = 0, second = 0;
        switch (c.rails) {
            case kPolyline:
                first = Polyline({0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 2, 0.5});
                second = Bent();
                break;
            case kComposite:
                first = Composite({Arc(0, 0, 0, 1, 0, M_PI / 2), Line({0, 1, 0}, {-2, 1, 0})});
                second = Line({0, 0, 3}, {1, 2, 4}, 0, 10);
                break;
            case kOffset:
                first = Offset(Arc(0, 0, 0, 2, 0, M_PI), 0.5, 0, M_PI);
                second = Line({-3, 0, 2}, {3, 0, 2});
                break;
            case kRational:
                first = Bent(), second = Line({0, 3, 5}, {4, 4, 6});
                break;
            case kArcs:
                first = Arc(0, 0, 0, 1, 0, M_PI), second = Arc(0.5, 0, 2, 1.5, 0.2, 2.5);
                break;
            case kCircles:
                first = Arc(0, 0, 0, 1, 0, 2 * M_PI);
                second = Arc(0.2, 0.1, 3, 2, 0.5, 0.5 + 2 * M_PI);
                break;
        }
        const MDA_PTR ruled = Ruled(first, second, c.end_flag);
        int reparm = -1;
        MDA_PTR piece = 0;
        ASSERT_EQ(gdx_ExtractSubSurface(0, ruled, model_, c.r.u0, c.r.u1, c.r.v0, c.r.v1,
                                        c.tolerance, &reparm, &piece),
                  0);
        EXPECT_EQ(reparm, 1);
        const auto* s = static_cast<gdx_ruled_surf*>(Locked(piece));
        ASSERT_EQ(s->hdr.TF, GDX_RULED_SURF_TF);
        EXPECT_EQ(s->end_flag, 0);
        for (const MDA_PTR rail : {s->first_curve, s->second_curve}) {
            const auto* n = static_cast<gdx_nurb_curve*>(Locked(rail));
            ASSERT_EQ(n->hdr.TF, GDX_NURB_CURVE_TF);
            EXPECT_EQ(n->degree, 3);
            // Thinned out from the 100 control points of the fit.
            EXPECT_LT(n->num_of_ctrl_pts, 100);
            EXPECT_GE(n->num_of_ctrl_pts, 4);
        }
        EXPECT_LE(Deviation(ruled, piece, c.r), c.bound);
        EXPECT_EQ(gdx_DeleteEntity(0, piece), 0);
    }
}

// A rail sampled within a few point tolerances of its start keeps few points: two stand for
// their midpoint, three give a quadratic, up to twelve a cubic through them, more a cubic fitted
// to them, one is refused. The point tolerance is a hundredth of the tolerance, 1e-5 here.
TEST_F(RuledSubSurfaceResamplingTest, ShortRailsByTheirKeptPoints) {
    const double tol = 1e-5;
    const struct {
        double length;  // in point tolerances
        int degree, ctrl_pts;
        KXX_CODE code;
    } cases[] = {
        {1.5, 1, 2, 0},  {2.5, 2, 3, 0},  {5.7, 3, 6, 0},
        {14.3, 3, 4, 0}, {0.5, 0, 0, GDX_BADDATA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const double L = c.length * tol;
        const MDA_PTR ruled = Ruled(Polyline({0, 0, 0, L, 0, 0}), Line({0, 1, 1}, {2, 1, 1}), 0);
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 7;
        ASSERT_EQ(gdx_ExtractSubSurface(0, ruled, model_, 0, 1, 0, 1, 1e-3, &reparm, &piece),
                  c.code);
        if (c.code != 0) {
            EXPECT_EQ(piece, 0u);
            EXPECT_EQ(mda__Model[model_].entity_count, records);
            continue;
        }
        const auto* s = static_cast<gdx_ruled_surf*>(Locked(piece));
        const auto* rail = static_cast<gdx_nurb_curve*>(Locked(s->first_curve));
        EXPECT_EQ(rail->degree, c.degree);
        EXPECT_EQ(rail->num_of_ctrl_pts, c.ctrl_pts);
        if (c.ctrl_pts == 2) {
            // The midpoint of the first sample and the last.
            EXPECT_EQ(rail->type, GDX_NURB_POINT);
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(rail->ctrl_pts[4 * i], 0.5 * L, 1e-18);
                EXPECT_EQ(rail->ctrl_pts[4 * i + 1], 0.0);
                EXPECT_EQ(rail->ctrl_pts[4 * i + 2], 0.0);
            }
            continue;
        }
        // Through both ends of the rail and along it.
        for (int i = 0; i <= 50; ++i) {
            double p[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, piece, i / 50.0, 0, p), 0);
            EXPECT_GE(p[0], -1e-18);
            EXPECT_LE(p[0], L + 1e-18);
            EXPECT_LE(std::hypot(p[1], p[2]), 1e-18);
            if (i == 0) {
                EXPECT_LE(std::fabs(p[0]), 1e-18);
            } else if (i == 50) {
                EXPECT_NEAR(p[0], L, 1e-18);
            }
        }
    }
}

// Rectangles with a bound that is no number, reversed or outside the surface are refused and
// leave nothing behind.
TEST_F(RuledSubSurfaceResamplingTest, BadRectanglesAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const MDA_PTR open = Ruled(Polyline({0, 0, 0, 1, 0, 0, 2, 1, 0}), Bent(), 0);
    const MDA_PTR closed = Ruled(Arc(0, 0, 0, 1, 0, 2 * M_PI), Arc(0, 0, 2, 1, 0, 2 * M_PI), 0);
    const struct {
        const char* name;
        MDA_PTR surface;
        Rect r;
    } cases[] = {
        {"u0 no number", open, {nan, 0.5, 0, 1}},   {"u1 no number", closed, {0.2, nan, 0, 1}},
        {"v0 no number", open, {0, 1, nan, 0.5}},   {"v1 no number", open, {0, 1, 0.2, nan}},
        {"reversed u, open", open, {0.8, 0.2, 0, 1}}, {"reversed v", closed, {0.8, 0.2, 0.6, 0.3}},
        {"empty u", open, {0.4, 0.4, 0, 1}},        {"empty v", open, {0, 1, 0.5, 0.5}},
        {"above the height", open, {0, 1, 0.5, 1.1}}, {"before u", closed, {-0.1, 0.5, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 7;
        EXPECT_EQ(gdx_ExtractSubSurface(0, c.surface, model_, c.r.u0, c.r.u1, c.r.v0, c.r.v1,
                                        1e-3, &reparm, &piece),
                  GDX_BADSUBPARMS);
        EXPECT_EQ(piece, 0u);
        EXPECT_EQ(mda__Model[model_].entity_count, records);
    }
}

// With no tolerance nothing is dropped or thinned: 301 samples give the cubic fit of 100 control
// points, four end knots each side and 96 between, through both ends of the line.
TEST_F(RuledSubSurfaceResamplingTest, WithoutToleranceTheWholeFitStays) {
    const MDA_PTR ruled = Ruled(Bent(), Line({0, 3, 5}, {4, 4, 6}), 0);
    int reparm = -1;
    MDA_PTR piece = 0;
    ASSERT_EQ(gdx_ExtractSubSurface(0, ruled, model_, 0.1, 0.9, 0.2, 0.7, 0.0, &reparm, &piece), 0);
    const auto* s = static_cast<gdx_ruled_surf*>(Locked(piece));
    const auto* rail = static_cast<gdx_nurb_curve*>(Locked(s->first_curve));
    EXPECT_EQ(rail->num_of_ctrl_pts, 100);
    ASSERT_EQ(rail->num_of_knots, 104);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rail->knots[k], 0.0);
        EXPECT_EQ(rail->knots[100 + k], 1.0);
    }
    for (int k = 4; k < 100; ++k) EXPECT_LT(rail->knots[k - 1], rail->knots[k]);
    EXPECT_LE(Deviation(ruled, piece, {0.1, 0.9, 0.2, 0.7}), 1e-5);
}

// A surface with a coordinate that is no number is refused as bad data, and nothing is left
// behind; it gave rails of points that are none, with success.
TEST_F(RuledSubSurfaceResamplingTest, RailsThatAreNoNumberAreBadData) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        MDA_PTR surface;
        double v0, v1;
    } cases[] = {
        {"polyline vertex", Ruled(Polyline({0, 0, 0, 1, nan, 0, 2, 1, 0}), Bent(), 0), 0, 1},
        {"second rail inside the height", Ruled(Bent(), Line({0, 3, 5}, {inf, 4, 6}), 0), 0.2,
         0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 7;
        EXPECT_EQ(gdx_ExtractSubSurface(0, c.surface, model_, 0.1, 0.9, c.v0, c.v1, 1e-3, &reparm,
                                        &piece),
                  GDX_BADDATA);
        EXPECT_EQ(piece, 0u);
        EXPECT_EQ(mda__Model[model_].entity_count, records);
    }
}

// From the end of the u range of a closed surface across the seam to its start is no span: the
// samples had no step between them (0 / 0 as their parameters) and the fit failed with whatever
// the tolerance led to.
TEST_F(RuledSubSurfaceResamplingTest, AnEmptySpanAcrossTheSeamIsBadSubParameters) {
    const MDA_PTR closed = Ruled(Arc(0, 0, 0, 1, 0, 2 * M_PI), Arc(0, 0, 2, 1, 0, 2 * M_PI), 0);
    for (const double tol : {1e-3, 0.0, -1e-3}) {
        SCOPED_TRACE(tol);
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 7;
        EXPECT_EQ(gdx_ExtractSubSurface(0, closed, model_, 1, 0, 0.2, 0.7, tol, &reparm, &piece),
                  GDX_BADSUBPARMS);
        EXPECT_EQ(piece, 0u);
        EXPECT_EQ(mda__Model[model_].entity_count, records);
    }
}

// The fit has a fixed size, so where it misses the line (a polyline's corners, a tight bend)
// the tolerance cannot be met; the thinning must add no more than its bound, 0.6 x tolerance,
// to what the whole fit misses, anywhere along the rail.
TEST_F(RuledSubSurfaceResamplingTest, ThinningAddsAtMostItsBoundToTheFit) {
    const struct {
        const char* name;
        MDA_PTR surface;
    } cases[] = {
        {"polyline", Ruled(Polyline({0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 2, 0.5}), Bent(), 0)},
        {"rational, end flag", Ruled(Bent(), Line({0, 3, 5}, {4, 4, 6}), 1)},
    };
    constexpr int kDense = 3000;
    const double v = 0.4;
    // Distances from the source along the new first rail.
    const auto misses = [&](MDA_PTR source, double tolerance) {
        int reparm = -1;
        MDA_PTR piece = 0;
        EXPECT_EQ(gdx_ExtractSubSurface(0, source, model_, 0, 1, v, 0.6, tolerance, &reparm,
                                        &piece),
                  0);
        std::vector<double> d(kDense + 1);
        for (int i = 0; i <= kDense; ++i) {
            double p[3], q[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(0, piece, double(i) / kDense, 0, p), 0);
            EXPECT_EQ(gdx_EvalSurfacePnt(0, source, double(i) / kDense, v, q), 0);
            d[i] = mth_GetDistance(3, p, q);
        }
        const auto* s = static_cast<gdx_ruled_surf*>(Locked(piece));
        const int pts = static_cast<gdx_nurb_curve*>(Locked(s->first_curve))->num_of_ctrl_pts;
        EXPECT_EQ(gdx_DeleteEntity(0, piece), 0);
        return std::make_pair(d, pts);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [whole, all_pts] = misses(c.surface, 0.0);
        ASSERT_EQ(all_pts, 100);
        for (const double tol : {1e-6, 1e-4, 1e-3}) {
            SCOPED_TRACE(tol);
            const auto [thinned, pts] = misses(c.surface, tol);
            EXPECT_LT(pts, 100);
            double over = 0.0;
            for (int i = 0; i <= kDense; ++i) over = std::max(over, thinned[i] - whole[i]);
            EXPECT_LE(over, 0.6 * tol);
        }
    }
}
