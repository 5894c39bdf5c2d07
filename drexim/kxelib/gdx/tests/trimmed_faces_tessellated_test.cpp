// Faces with holes on a plane, a cylinder, a sphere and a NURBS surface tessellated into facets:
// the facets cover the trimmed region (their area that of the region within what the chord
// tolerance allows), none lies in a hole or outside the outer loop, and strips meet without
// gaps along the loops and across the seams; bounds that cannot make a region are refused.
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/parm_loop_fixture.h"

namespace {
using P3 = std::array<double, 3>;
constexpr double kTolTrimmedFacesTessellated = 0.001;

class TrimmedFaces : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, kTolTrimmedFacesTessellated);
        ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
        ASSERT_EQ(gdx_SetLinearApproxWarnings(0), 0);
    }
    // A placement: origin o, x axis x, z axis z (3 x 4, row-major).
    static std::array<double, 12> Frame(P3 o, P3 x, P3 z) {
        double y[3];
        mth_CrossVector(z.data(), x.data(), y);
        return {x[0], y[0], z[0], o[0], x[1], y[1], z[1], o[1], x[2], y[2], z[2], o[2]};
    }
    MDA_PTR ModelEdge(MDA_PTR surf, MDA_PTR curve) { return EdgeCurve(curve, {surf}, {0}); }
    MDA_PTR LoopOf(const std::vector<MDA_PTR>& edge_curves) {
        std::vector<gdx_edge_use> uses;
        for (const MDA_PTR ec : edge_curves) uses.push_back({1, Edge(ec, 1)});
        return Loop(uses);
    }
    // The tube of radius kTubeR and height kTubeH between its bottom and top circles (on the left
    // of both), with a hole from -kHoleA to kHoleA about the seam at 0 and from height 1 to 2,
    // clockwise seen from outside.
    static constexpr double kTubeR = 2.0, kTubeH = 3.0, kHoleA = std::numbers::pi / 6;
    MDA_PTR TubeWithAHole() {
        const double r = kTubeR, a = kHoleA;
        const MDA_PTR cyl = Cylinder(r, kTubeH);
        const auto at = [&](double t, double z) { return P3{r * std::cos(t), r * std::sin(t), z}; };
        const auto line = [&](P3 p, P3 q) { return ModelEdge(cyl, Poly({p[0], p[1], p[2], q[0], q[1], q[2]})); };
        // Circle arcs at height z from angle t on, counter-clockwise seen from above or not.
        const auto arc = [&](double z, double t, double sweep, bool ccw) {
            const auto f = Frame({0, 0, z}, {std::cos(t), std::sin(t), 0}, {0, 0, ccw ? 1.0 : -1.0});
            return ModelEdge(cyl, PlacedArc(r, 0, sweep, f.data()));
        };
        return Face(cyl, 1, {{1, LoopOf({arc(0, 0, 2 * std::numbers::pi, true)})},
                             {1, LoopOf({arc(kTubeH, 0, 2 * std::numbers::pi, false)})},
                             {1, LoopOf({line(at(-a, 1), at(-a, 2)), arc(2, -a, 2 * a, true),
                                         line(at(a, 2), at(a, 1)), arc(1, a, 2 * a, false)})}});
    }
    // The lune of a sphere of radius r about c between the meridians at u0 and u0 + w, bounded by
    // their parameter lines; a fine polyline of surface points along each stands by as its
    // model curve.
    MDA_PTR Lune(double r, double u0, double w) {
        const MDA_PTR sphere = Sphere(r);
        // South to north (dir 1) or back.
        const auto meridian = [&](double u, double dir) {
            const double top = dir * std::numbers::pi / 2;
            std::vector<double> model;
            for (int i = 0; i <= 64; ++i) {
                double q[3];
                EXPECT_EQ(gdx_EvalSurfacePnt(0, sphere, u, -top + 2 * top * i / 64, q), 0);
                model.insert(model.end(), q, q + 3);
            }
            return EdgeCurve(Poly(model), {sphere}, {Poly({u, -top, 0, u, top, 0})}, 0);
        };
        const double u1 = std::fmod(u0 + w, 2 * std::numbers::pi);
        return Cbs(sphere, {Cec({1, 1}, {meridian(u1, 1), meridian(u0, -1)})});
    }
    // The face or curve-bounded surface tessellated into the workspace.
    KXX_CODE Tessellate(MDA_PTR e) {
        gdx_ResetApprox();
        return gdx_ApproxSurface(0, e);
    }
    static P3 Pnt(int i) {
        const double* p = gdx__ApproxData->point(i);
        return {p[0], p[1], p[2]};
    }
    static double TriArea(const P3& a, const P3& b, const P3& c) {
        double ab[3], ac[3], x[3];
        for (int k = 0; k < 3; ++k) ab[k] = b[k] - a[k], ac[k] = c[k] - a[k];
        mth_CrossVector(ab, ac, x);
        return 0.5 * mth_GetVectorMag(3, x);
    }
    // Area of all facets, each corner and the centre of each facet held against the region:
    // inside(p) is the signed distance of a model point from the region's border along the
    // surface, positive inside.
    struct Measure {
        double area = 0.0, worst_corner = 0.0, worst_centre = 0.0;
        int facets = 0;
    };
    static Measure Facets(const std::function<double(const P3&)>& inside) {
        Measure m;
        for (const auto& q : FacetQuads()) {
            const P3 a = Pnt(q[0]), b = Pnt(q[1]), c = Pnt(q[2]), d = Pnt(q[3]);
            const double area = TriArea(a, b, c) + TriArea(a, c, d);
            m.area += area;
            if (area <= 1e-12) continue;
            ++m.facets;
            for (const P3& p : {a, b, c, d}) m.worst_corner = std::min(m.worst_corner, inside(p));
            P3 centre{};
            for (int k = 0; k < 3; ++k) centre[k] = (a[k] + b[k] + c[k] + d[k]) / 4;
            m.worst_centre = std::min(m.worst_centre, inside(centre));
        }
        return m;
    }
};

TEST_F(TrimmedFaces, PlaneWithAHoleIsCoveredExactly) {
    // The rectangle (1, 1)-(5, 4) at z = 1 less the square (2, 2)-(3, 3): straight bounds on a
    // plane, so the facets give the area to rounding.
    const MDA_PTR plane = Plane(10, 10);
    const auto ec = [&](std::vector<double> xyz) { return ModelEdge(plane, Poly(xyz)); };
    const MDA_PTR outer = LoopOf({ec({1, 1, 1, 5, 1, 1, 5, 4, 1, 1, 4, 1, 1, 1, 1})});
    const MDA_PTR hole = LoopOf({ec({2, 2, 1, 2, 3, 1, 3, 3, 1, 3, 2, 1, 2, 2, 1})});
    const MDA_PTR face = Face(plane, 1, {{1, outer}, {1, hole}});
    ASSERT_EQ(Tessellate(face), 0);
    const Measure m = Facets([](const P3& p) {
        const double out = std::min({p[0] - 1, 5 - p[0], p[1] - 1, 4 - p[1]});
        const double in = std::max({2 - p[0], p[0] - 3, 2 - p[1], p[1] - 3});
        return std::min(out, in);
    });
    EXPECT_NEAR(m.area, 11.0, 1e-9);
    EXPECT_GE(m.worst_corner, -1e-9);
    EXPECT_GE(m.worst_centre, -1e-9);
    EXPECT_GT(m.facets, 4);
}

TEST_F(TrimmedFaces, TubeWithAHoleAcrossTheSeam) {
    // The hole straddles the seam. Chords within tol of a circle of radius r lose at most
    // tol / (3 r) of the area they span: the outer facets lose that much, the hole's facets give
    // back as much of the hole.
    const double r = kTubeR, h = kTubeH, a = kHoleA;
    const MDA_PTR face = TubeWithAHole();
    ASSERT_EQ(Tessellate(face), 0);
    const double outer = 2 * std::numbers::pi * r * h, cut = 2 * a * r * 1.0, loss = kTolTrimmedFacesTessellated / (3 * r);
    const Measure m = Facets([&](const P3& p) {
        const double t = std::atan2(p[1], p[0]);
        const double off_hole = std::max(r * (std::fabs(t) - a), std::fabs(p[2] - 1.5) - 0.5);
        return std::min({p[2], h - p[2], off_hole});
    });
    EXPECT_GE(m.area, outer * (1 - loss) - cut - 1e-9);
    EXPECT_LE(m.area, outer - cut * (1 - loss) + 1e-9);
    EXPECT_GE(m.worst_corner, -1e-9);
    EXPECT_GE(m.worst_centre, -kTolTrimmedFacesTessellated);
}

TEST_F(TrimmedFaces, SphereCapsThroughRoundAndAcrossThePoleAndSeam) {
    // Caps of angular radius al about a direction at colatitude be in the plane of the seam; the
    // loop runs counter-clockwise about the surface normal.
    const double R = 2.0, deg = std::numbers::pi / 180.0;
    const struct {
        const char* what;
        double be, al;
    } cases[] = {
        {"through the pole", 40 * deg, 40 * deg},
        {"round the pole", 0.0, 30 * deg},
        {"across the seam", 90 * deg, 25 * deg},
    };
    const P3 c{1, 2, 3};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const MDA_PTR sphere = Sphere(R);
        const P3 d{std::sin(k.be), 0, std::cos(k.be)};
        const SurfDerivs sd = Eval(sphere, 0.0, 0.5, 1, GDX_EVAL_NORMALISED);
        double n[3];
        mth_CrossVector(At(sd, 1, 0), At(sd, 0, 1), n);
        const double* p0 = At(sd, 0, 0);
        const double outward = n[0] * (p0[0] - c[0]) + n[1] * (p0[1] - c[1]) + n[2] * (p0[2] - c[2]);
        const double side = outward > 0 ? 1.0 : -1.0;
        const double h = R * std::cos(k.al);
        const auto f = Frame({c[0] + h * d[0], c[1], c[2] + h * d[2]}, {0, 1, 0}, {side * d[0], 0, side * d[2]});
        const MDA_PTR face =
            Face(sphere, 1, {{1, LoopOf({ModelEdge(sphere, PlacedArc(R * std::sin(k.al), 0, 2 * std::numbers::pi, f.data()))})}});
        ASSERT_EQ(Tessellate(face), 0);
        const double cap = 2 * std::numbers::pi * R * R * (1 - std::cos(k.al));
        // The angle from d, less the cap's: inside the cap when negative.
        const Measure m = Facets([&](const P3& p) {
            const P3 q{p[0] - c[0], p[1] - c[1], p[2] - c[2]};
            const double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
            return R * (k.al - std::acos(std::clamp((q[0] * d[0] + q[2] * d[2]) / len, -1.0, 1.0)));
        });
        // Inscribed facets: the chords across the surface lose at most tol / R of the area, the
        // bound's chords a strip of width tol along its length.
        const double length = 2 * std::numbers::pi * R * std::sin(k.al);
        EXPECT_GE(m.area, cap - kTolTrimmedFacesTessellated * (cap / R + length));
        EXPECT_LE(m.area, cap + 1e-9);
        // Columns end on the chords of the bound's parameter image, which stray from the circle
        // on the surface by no more than the chord tolerance.
        EXPECT_GE(m.worst_corner, -kTolTrimmedFacesTessellated);
        EXPECT_GE(m.worst_centre, -kTolTrimmedFacesTessellated);
    }
}

TEST_F(TrimmedFaces, SphereLunesFromPoleToPole) {
    // Lunes between two meridians: every bound point lies on a meridian, and the pole lines
    // joining them have no length, so the facets across the lune are spaced by the surface.
    const double R = 1.5;
    const P3 c{1, 2, 3};
    const struct {
        const char* what;
        double u0, w;
    } cases[] = {{"a half", 1.0, std::numbers::pi}, {"wide", 1.0, 2.5}, {"narrow", 1.0, 1.0}, {"across the seam", 5.5, 1.5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(Tessellate(Lune(R, k.u0, k.w)), 0);
        // The angle round the axis to the nearer meridian, negative outside, on the parallel.
        const Measure m = Facets([&](const P3& p) {
            const double x = p[0] - c[0], y = p[1] - c[1];
            const double a = std::fmod(std::atan2(y, x) - k.u0 + 4 * std::numbers::pi, 2 * std::numbers::pi);
            const double angle = a <= k.w ? std::min(a, k.w - a) : -std::min(a - k.w, 2 * std::numbers::pi - a);
            return std::hypot(x, y) * angle;
        });
        const double lune = 2 * R * R * k.w, length = 2 * std::numbers::pi * R;
        EXPECT_GE(m.area, lune - kTolTrimmedFacesTessellated * (lune / R + length));
        EXPECT_LE(m.area, lune + 1e-9);
        EXPECT_GE(m.worst_corner, -kTolTrimmedFacesTessellated);
        EXPECT_GE(m.worst_centre, -kTolTrimmedFacesTessellated);
        // Chords within the tolerance across and along the lune keep each facet's centre
        // within twice the tolerance of the surface.
        double deepest = 0.0;
        for (const auto& q : FacetQuads()) {
            P3 centre{};
            for (const int i : q)
                for (int x = 0; x < 3; ++x) centre[x] += (Pnt(i)[x] - c[x]) / 4;
            deepest = std::max(deepest, R - std::hypot(centre[0], centre[1], centre[2]));
        }
        EXPECT_LE(deepest, 2 * kTolTrimmedFacesTessellated);
    }
}

TEST_F(TrimmedFaces, SphereLunesByPointCounts) {
    // The counting methods give a lune the spacing they give a line across it: n points over
    // its u extent and over its v extent, angle steps du and dv. A facet's corners lie on the
    // sphere within an angle (du + dv) / 2 of its middle, so the facet lies within depth
    // d = R (1 - cos((du + dv) / 2)) of the sphere; seen from the centre the facets cover the
    // lune, so their area is at least the lune's times ((R - d) / R)^2.
    const double R = 1.5, w = std::numbers::pi;
    const P3 c{1, 2, 3};
    const struct {
        const char* what;
        int method, n;
    } cases[] = {{"number of points", 0, 17}, {"points per segment", 3, 13}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(gdx_SetLinearApproxMethod(k.method), 0);
        ASSERT_EQ(k.method == 3 ? gdx_SetLinearApproxPntsPerSeg(k.n) : gdx_SetLinearApproxNumOfPnts(k.n), 0);
        ASSERT_EQ(Tessellate(Lune(R, 1.0, w)), 0);
        const double du = w / (k.n - 1), dv = std::numbers::pi / (k.n - 1);
        const double d = R * (1 - std::cos((du + dv) / 2));
        double area = 0.0, deepest = 0.0;
        for (const auto& q : FacetQuads()) {
            const P3 a = Pnt(q[0]), b = Pnt(q[1]), e = Pnt(q[2]), f = Pnt(q[3]);
            area += TriArea(a, b, e) + TriArea(a, e, f);
            P3 centre{};
            for (const int i : q)
                for (int x = 0; x < 3; ++x) centre[x] += (Pnt(i)[x] - c[x]) / 4;
            deepest = std::max(deepest, R - std::hypot(centre[0], centre[1], centre[2]));
        }
        const double lune = 2 * R * R * w;
        EXPECT_GE(area, lune * (R - d) * (R - d) / (R * R));
        EXPECT_LE(area, lune + 1e-9);
        EXPECT_LE(deepest, d);
    }
}

TEST_F(TrimmedFaces, NurbsSurfaceWithAHoleByItsParameterCurves) {
    // A wavy bicubic-by-quadratic surface trimmed to the rectangle 0.1..0.9 by 1.2..2.8 of its
    // parameters less the disc of radius 0.3 about (0.5, 2): bounds given by their parameter
    // curves alone. The region's area is the integral of |Su x Sv| over it.
    const MDA_PTR s = Wavy(false);
    // Each edge is taken by its parameter curve; its model curve, a fine polyline of surface
    // points along it, only stands by.
    const auto parm_edge = [&](MDA_PTR parm) {
        std::vector<double> xyz;
        for (int i = 0; i <= 400; ++i) {
            const P3 uv = CurvePoint(parm, i / 400.0);
            double p[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(0, s, uv[0], uv[1], p), 0);
            xyz.insert(xyz.end(), p, p + 3);
        }
        return EdgeCurve(Poly(xyz), {s}, {parm}, 0);
    };
    const MDA_PTR rect_curve = Poly({0.1, 1.2, 0, 0.9, 1.2, 0, 0.9, 2.8, 0, 0.1, 2.8, 0, 0.1, 1.2, 0});
    const auto f = Frame({0.5, 2.0, 0}, {1, 0, 0}, {0, 0, -1});
    const MDA_PTR circle = PlacedArc(0.3, 0, 2 * std::numbers::pi, f.data());
    const MDA_PTR face = Face(s, 1, {{1, LoopOf({parm_edge(rect_curve)})}, {1, LoopOf({parm_edge(circle)})}});
    ASSERT_EQ(Tessellate(face), 0);
    const auto dA = [&](double u, double v) {
        const SurfDerivs d = Eval(s, u, v, 1);
        double n[3];
        mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n);
        return mth_GetVectorMag(3, n);
    };
    // Composite Simpson over the rectangle and, in polar form, over the disc.
    const auto simpson = [](int n, double a, double b, const std::function<double(double)>& g) {
        const double hs = (b - a) / n;
        double sum = g(a) + g(b);
        for (int i = 1; i < n; ++i) sum += g(a + i * hs) * (i % 2 ? 4 : 2);
        return sum * hs / 3;
    };
    const double rect = simpson(160, 0.1, 0.9, [&](double u) {
        return simpson(320, 1.2, 2.8, [&](double v) { return dA(u, v); });
    });
    const double disc = simpson(120, 0.0, 0.3, [&](double rho) {
        return rho * simpson(240, 0.0, 2 * std::numbers::pi, [&](double t) {
            return dA(0.5 + rho * std::cos(t), 2.0 + rho * std::sin(t));
        });
    });
    // Corners against the region in the parameters they carry (normalised over u 0..1 and
    // v 1..3); the surface moves more than one unit per unit of either parameter.
    const auto region = [](double u, double v) {
        const double out = std::min({u - 0.1, 0.9 - u, v - 1.2, 2.8 - v});
        return std::min(out, std::hypot(u - 0.5, v - 2.0) - 0.3);
    };
    const gdx_approx_data* ws = gdx__ApproxData;
    double worst = 0.0;
    for (const auto& q : FacetQuads())
        for (const int i : q) worst = std::min(worst, region(ws->parm(i)[0], 1.0 + 2.0 * ws->parm(i)[1]));
    EXPECT_GE(worst, -kTolTrimmedFacesTessellated);
    // The bounds' chords stray from the bounds by the tolerance at most: a strip of that width
    // along the bounds holds the difference in area.
    double length = 0.0;
    for (const MDA_PTR parm : {rect_curve, circle}) {
        P3 last{};
        for (int i = 0; i <= 2000; ++i) {
            const P3 uv = CurvePoint(parm, i / 2000.0);
            P3 p{};
            ASSERT_EQ(gdx_EvalSurfacePnt(0, s, uv[0], uv[1], p.data()), 0);
            if (i > 0) length += std::hypot(p[0] - last[0], p[1] - last[1], p[2] - last[2]);
            last = p;
        }
    }
    const Measure m = Facets([](const P3&) { return 0.0; });
    EXPECT_NEAR(m.area, rect - disc, length * kTolTrimmedFacesTessellated);
    EXPECT_GT(m.facets, 100);
}

TEST_F(TrimmedFaces, TorusBandBetweenTwoCircles) {
    // The outer half of a torus (radii 3 and 1): the band between the circles of radius 3 at
    // heights -1 and 1, on a surface closed both ways.
    const double R = 3.0, r = 1.0;
    const MDA_PTR torus = Torus(R, r);
    const auto ring = [&](double z, bool ccw) {
        const auto f = Frame({0, 0, z}, {1, 0, 0}, {0, 0, ccw ? 1.0 : -1.0});
        return LoopOf({ModelEdge(torus, PlacedArc(R, 0, 2 * std::numbers::pi, f.data()))});
    };
    const MDA_PTR face = Face(torus, 1, {{1, ring(-r, true)}, {1, ring(r, false)}});
    ASSERT_EQ(Tessellate(face), 0);
    // Pappus: the outer half circle (length pi r, centroid R + 2r/pi from the axis) swept once.
    const double band = 2 * std::numbers::pi * (R + 2 * r / std::numbers::pi) * std::numbers::pi * r;
    const Measure m = Facets([&](const P3& p) { return std::hypot(p[0], p[1]) - R; });
    EXPECT_NEAR(m.area, band, band * 2 * kTolTrimmedFacesTessellated / r);
    EXPECT_GE(m.worst_corner, -1e-9);
}

TEST_F(TrimmedFaces, TubeAsAMeshOfLinesInsideItsBounds) {
    // Without facets: lines along the tube and circles round it, cut where they meet the hole,
    // then the bounds; every point on the tube and none in the hole or beyond the ends.
    const double r = kTubeR, h = kTubeH, a = kHoleA;
    const MDA_PTR face = TubeWithAHole();
    ASSERT_EQ(gdx_SetLinearApproxFacets(0), 0);
    gdx__ApproxData->u_mesh_curves = gdx__ApproxData->v_mesh_curves = 5;
    ASSERT_EQ(Tessellate(face), 0);
    const gdx_approx_data* ws = gdx__ApproxData;
    EXPECT_EQ(ws->num_of_facet_edges, 0);
    int circles = 0;
    for (int s = 0, b = 0; s < ws->num_of_segs; b = ws->seg_ends[s++]) {
        const int e = ws->seg_ends[s];
        for (int i = b; i < e; ++i) {
            const P3 p = Pnt(i);
            EXPECT_NEAR(std::hypot(p[0], p[1]), r, 1e-12) << i;
            EXPECT_GE(p[2], -1e-12);
            EXPECT_LE(p[2], h + 1e-12);
            const bool in_hole = std::fabs(std::atan2(p[1], p[0])) < a - 1e-9 && std::fabs(p[2] - 1.5) < 0.5 - 1e-9;
            EXPECT_FALSE(in_hole) << i;
        }
        // The lines round the tube at heights clear of the hole go all the way, back to their
        // start.
        const double z = Pnt(b)[2];
        if (e - b > 2 && (std::fabs(z - 0.75) < 1e-12 || std::fabs(z - 2.25) < 1e-12)) {
            ++circles;
            EXPECT_LT(std::hypot(Pnt(b)[0] - Pnt(e - 1)[0], Pnt(b)[1] - Pnt(e - 1)[1]), 1e-9);
            for (int i = b; i < e; ++i) EXPECT_EQ(Pnt(i)[2], z);
        }
    }
    EXPECT_EQ(circles, 2);
}

TEST_F(TrimmedFaces, FaceAndItsCurveBoundedSurfaceGiveTheSamePointsAndLeaveTheModelAlone) {
    const MDA_PTR cyl = Cylinder(2.0, 3.0);
    const auto ring = [&](double z, bool ccw) {
        const auto f = Frame({0, 0, z}, {1, 0, 0}, {0, 0, ccw ? 1.0 : -1.0});
        return LoopOf({ModelEdge(cyl, PlacedArc(2.0, 0, 2 * std::numbers::pi, f.data()))});
    };
    const MDA_PTR face = Face(cyl, 1, {{1, ring(0.5, true)}, {1, ring(2.5, false)}});
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(0, face, 1, &cbs), 0);
    const auto entities = [&]() {
        MDA_MODEL_INFO info{};
        EXPECT_EQ(mda_GetModelInfo(model_, &info), 0);
        return info.entity_count;
    };
    const int before = entities(), depth = Depth();
    std::vector<std::vector<double>> points;
    for (const MDA_PTR e : {face, cbs}) {
        ASSERT_EQ(Tessellate(e), 0);
        const gdx_approx_data* ws = gdx__ApproxData;
        points.emplace_back(ws->points.data(), ws->points.data() + 3 * ws->num_of_pnts);
        EXPECT_EQ(entities(), before);
        EXPECT_EQ(Depth(), depth);
    }
    EXPECT_EQ(points[0], points[1]);
    EXPECT_GT(points[0].size(), 30u);
}

TEST_F(TrimmedFaces, NaturalOuterBoundary) {
    // The plane's own rectangle (10 by 10) is the outer boundary: without bounds the facets are
    // the plane's own; with a hole the hole is cut out of the whole rectangle.
    const MDA_PTR plane = Plane(10, 10);
    ASSERT_EQ(gdx__ApproxSurfAsFacets(0, plane), 0);
    const std::vector<double> own(gdx__ApproxData->points.data(),
                                  gdx__ApproxData->points.data() + 3 * gdx__ApproxData->num_of_pnts);
    gdx_ResetApprox();
    ASSERT_EQ(gdx__ApproxSurfAsFacets(0, Cbs(plane, {}, 1)), 0);
    EXPECT_EQ(std::vector<double>(gdx__ApproxData->points.data(),
                                  gdx__ApproxData->points.data() + 3 * gdx__ApproxData->num_of_pnts),
              own);
    const MDA_PTR hole = Cec({1}, {ModelEdge(plane, Poly({2, 2, 1, 2, 3, 1, 3, 3, 1, 3, 2, 1, 2, 2, 1}))});
    ASSERT_EQ(Tessellate(Cbs(plane, {hole}, 1)), 0);
    const Measure m = Facets([](const P3& p) {
        const double out = std::min({p[0] - 1, 11 - p[0], p[1] - 1, 11 - p[1]});
        return std::min(out, std::max({2 - p[0], p[0] - 3, 2 - p[1], p[1] - 3}));
    });
    EXPECT_NEAR(m.area, 99.0, 1e-9);
    EXPECT_GE(m.worst_corner, -1e-9);
    EXPECT_GE(m.worst_centre, -1e-9);
}

TEST_F(TrimmedFaces, BoundsThatMakeNoRegionAreRefused) {
    const MDA_PTR plane = Plane(10, 10);
    const auto loop = [&](std::vector<double> xyz) { return LoopOf({ModelEdge(plane, Poly(xyz))}); };
    const struct {
        const char* what;
        std::vector<std::vector<double>> loops;
        KXX_CODE code;
    } cases[] = {
        // Neither loop spans the box of both: there is no outer loop.
        {"two islands",
         {{1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1, 1, 1}, {3, 3, 1, 4, 3, 1, 4, 4, 1, 3, 4, 1, 3, 3, 1}},
         GDX_BADBNDRY},
        {"flat loop", {{1, 1, 1, 5, 1, 1, 1, 1, 1}}, GDX_ZEROAREASURFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gdx_loop_use> loops;
        for (const auto& l : c.loops) loops.push_back({1, loop(l)});
        const int depth = Depth();
        EXPECT_EQ(Tessellate(Face(plane, 1, loops)), c.code);
        EXPECT_EQ(Depth(), depth);
    }
}

TEST_F(TrimmedFaces, LoopThatDoesNotCloseIsWarnedOf) {
    // The outer loop stops short of its start: a warning, and the face is still tessellated.
    const MDA_PTR plane = Plane(10, 10);
    const MDA_PTR open = LoopOf({ModelEdge(plane, Poly({1, 1, 1, 5, 1, 1, 5, 4, 1, 1, 4, 1, 1, 1.5, 1}))});
    mpm_ClearStack(0);
    EXPECT_EQ(Tessellate(Face(plane, 1, {{1, open}})), 0);
    bool warned = false;
    for (int i = 1; i <= mpm__ErrorStack->count; ++i) {
        const auto* r = static_cast<const MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, i));
        warned = warned || (r->code == GDX_UNCLOSED_LOOP && r->severity == MPM_WARNING);
    }
    EXPECT_TRUE(warned);
    EXPECT_GT(gdx__ApproxData->num_of_strips, 0);
}

}  // namespace
