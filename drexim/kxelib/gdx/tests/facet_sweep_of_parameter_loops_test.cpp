// The facet sweep of a curve-bounded surface over loops of its parameter square: columns of
// constant u through the bound points, joined into strips whose quadrilaterals cover exactly the
// region inside the outer loop and outside the holes.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "kxelib/gdx/tests/parm_loop_fixture.h"

namespace {

using UV = std::vector<double>;  // closed (u, v) loops: the last point repeats the first

// A regular polygon of n sides about (cu, cv), counter-clockwise unless turned.
UV Polygon(double cu, double cv, double r, int n, bool clockwise = false) {
    UV out;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * M_PI * (i % n) / n * (clockwise ? -1.0 : 1.0) + 0.1;
        out.insert(out.end(), {cu + r * std::cos(a), cv + r * std::sin(a)});
    }
    return out;
}
UV Reversed(const UV& l) {
    UV out;
    for (int i = int(l.size() / 2) - 1; i >= 0; --i) out.insert(out.end(), {l[2 * i], l[2 * i + 1]});
    return out;
}
double Area(const UV& l) { return mth_Get2DArea(int(l.size() / 2), 2, l.data()); }

// Whether (u, v) lies inside the closed polygon, by crossings.
bool Inside(const UV& l, double u, double v) {
    bool in = false;
    const int n = int(l.size() / 2);
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double ui = l[2 * i], vi = l[2 * i + 1], uj = l[2 * j], vj = l[2 * j + 1];
        if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) in = !in;
    }
    return in;
}

class FacetSweep : public ParmLoopFixture {
  protected:
    void SetUp() override {
        ParmLoopFixture::SetUp();
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    }
    // Signed area in (u, v) of a quadrilateral, counter-clockwise positive.
    static double QuadArea(const std::array<int, 4>& q) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double a = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double* p = ws->parm(q[k]);
            const double* r = ws->parm(q[(k + 1) % 4]);
            a += p[0] * r[1] - r[0] * p[1];
        }
        return 0.5 * a;
    }
    // Area of a quadrilateral on the surface, by its two triangles.
    static double ModelArea(const std::array<int, 4>& q) {
        const gdx_approx_data* ws = gdx__ApproxData;
        const auto tri = [ws](int a, int b, int c) {
            double ab[3], ac[3], x[3];
            for (int k = 0; k < 3; ++k)
                ab[k] = ws->point(b)[k] - ws->point(a)[k], ac[k] = ws->point(c)[k] - ws->point(a)[k];
            mth_CrossVector(ab, ac, x);
            return 0.5 * mth_GetVectorMag(3, x);
        };
        return tri(q[0], q[1], q[2]) + tri(q[0], q[2], q[3]);
    }
};

TEST_F(FacetSweep, QuadrilateralsCoverTheRegionExactlyOnAPlane) {
    // On a plane the columns meet every bound vertex and the bounds are straight between
    // columns: the quadrilaterals add up to the region to rounding, none reversed (no overlap),
    // none with its centre in a hole or outside the outer loop.
    const UV square = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1};
    const UV hole = Reversed({0.4, 0.4, 0.6, 0.4, 0.6, 0.6, 0.4, 0.6, 0.4, 0.4});
    const UV diamond = Reversed({0.5, 0.2, 0.7, 0.35, 0.5, 0.5, 0.3, 0.35, 0.5, 0.2});
    const UV ell = {0.1, 0.1, 0.9, 0.1, 0.9, 0.4, 0.45, 0.4, 0.45, 0.9, 0.1, 0.9, 0.1, 0.1};
    const struct {
        const char* what;
        std::vector<UV> loops;
    } cases[] = {
        {"square", {square}},
        {"clockwise square", {Reversed(square)}},
        {"square hole", {square, hole}},
        {"hole first", {hole, square}},
        {"diamond hole", {square, diamond}},
        {"two holes", {square, Reversed({0.2, 0.2, 0.3, 0.2, 0.3, 0.8, 0.2, 0.8, 0.2, 0.2}), hole}},
        {"L shape", {ell}},
        {"polygon with polygon hole", {Polygon(0.5, 0.5, 0.45, 24), Polygon(0.45, 0.55, 0.2, 11, true)}},
    };
    const MDA_PTR plane = Plane(2.0, 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gdx_ResetApprox();
        Load(plane, c.loops);
        ASSERT_EQ(gdx__ApproxParmLoopsAsFacets(plane, &set_), 0);
        // The outer loop is the one of the largest area; the others are holes.
        double outer = 0.0;
        const UV* outer_loop = nullptr;
        for (const UV& l : c.loops)
            if (std::fabs(Area(l)) > outer) outer = std::fabs(Area(l)), outer_loop = &l;
        double region = outer;
        for (const UV& l : c.loops) {
            if (&l != outer_loop) region -= std::fabs(Area(l));
        }
        const auto quads = FacetQuads();
        ASSERT_FALSE(quads.empty());
        double uv_sum = 0.0, model_sum = 0.0;
        for (const auto& q : quads) {
            const double a = QuadArea(q);
            EXPECT_GT(a, -1e-12);
            uv_sum += a;
            model_sum += ModelArea(q);
            double cu = 0.0, cv = 0.0;
            for (const int i : q) cu += gdx__ApproxData->parm(i)[0] / 4, cv += gdx__ApproxData->parm(i)[1] / 4;
            if (a < 1e-9) continue;
            EXPECT_TRUE(Inside(*outer_loop, cu, cv)) << cu << " " << cv;
            for (const UV& l : c.loops) {
                if (&l == outer_loop) continue;
                EXPECT_FALSE(Inside(l, cu, cv)) << cu << " " << cv;
            }
        }
        EXPECT_NEAR(uv_sum, region, 1e-12);
        EXPECT_NEAR(model_sum, 2.0 * region, 1e-12);
        EXPECT_LE(WorstOffSurface(plane), 1e-12);
    }
}

TEST_F(FacetSweep, CountingMethodsLeaveStraightStretchesAlone) {
    // Between the bound points a plane is straight: the columns stay at the bounds' u values
    // whatever number of points the method asks for.
    const UV square = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1};
    const UV hole = Reversed({0.4, 0.4, 0.6, 0.4, 0.6, 0.6, 0.4, 0.6, 0.4, 0.4});
    const MDA_PTR plane = Plane(2.0, 1.0);
    for (const int method : {0, 3}) {
        SCOPED_TRACE(method);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxMethod(method), 0);
        Load(plane, {square, hole});
        ASSERT_EQ(gdx__ApproxParmLoopsAsFacets(plane, &set_), 0);
        std::set<double> columns;
        for (int i = 0; i < gdx__ApproxData->num_of_pnts; ++i) columns.insert(gdx__ApproxData->parm(i)[0]);
        EXPECT_EQ(columns, (std::set<double>{0.1, 0.4, 0.6, 0.9}));
    }
}

TEST_F(FacetSweep, LoopRoundTheSeamGivesTheWholeTube) {
    // The sweep runs from one copy of the seam to the other and ends on the seam line, so the
    // strips close the tube.
    const double r = 2.0, h = 3.0;
    const MDA_PTR cyl = Cylinder(r, h);
    const int n = 64;
    Load(cyl, {Tube(n)}, 1);
    ASSERT_EQ(gdx__ApproxParmLoopsAsFacets(cyl, &set_), 0);
    double area = 0.0;
    for (const auto& q : FacetQuads()) area += ModelArea(q);
    // The bound's 64 generators lie further apart than the chord tolerance allows: a column
    // halves each gap, and the facets are the flat panels between 128 generators.
    const double panels = 2 * n * 2.0 * r * std::sin(M_PI / (2 * n)) * h;
    EXPECT_NEAR(area, panels, 1e-9);
    EXPECT_LE(WorstOffSurface(cyl), 1e-12);
}

TEST_F(FacetSweep, LoopsWithoutAnOuterOneOrAreaAreRefused) {
    const MDA_PTR plane = Plane(1.0, 1.0);
    const struct {
        const char* what;
        std::vector<UV> loops;
        KXX_CODE code;
    } cases[] = {
        {"two islands",
         {{0.1, 0.1, 0.4, 0.1, 0.4, 0.4, 0.1, 0.1}, {0.6, 0.6, 0.9, 0.6, 0.9, 0.9, 0.6, 0.6}},
         GDX_BADBNDRY},
        {"no area", {{0.1, 0.1, 0.9, 0.9, 0.1, 0.1}}, GDX_ZEROAREASURFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(plane, c.loops);
        EXPECT_EQ(gdx__ApproxParmLoopsAsFacets(plane, &set_), c.code);
    }
}

}  // namespace
