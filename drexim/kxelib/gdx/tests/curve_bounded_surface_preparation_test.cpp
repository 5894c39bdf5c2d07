// Curve-bounded surfaces made ready for tessellation: missing parameter curves generated from the
// model curves (their images on the surface sampled against the model curves), composite ones cut
// into one edge curve per member in the order of travel, and a natural outer boundary made into
// explicit edge curves.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/curve_fixture.h"
#include "kxelib/gdx/tests/parm_loop_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kTwoPiCurveBoundedSurfacePreparation = 2 * std::numbers::pi;
// Model curves are fitted to their parameter lines this closely (on the rational surface the fit
// stays within 2e-7 of the surface), parameter curves made back at kTolCurveBoundedSurfacePreparation: an image farther than
// kTolCurveBoundedSurfacePreparation from its model curve is a fault of the generation.
constexpr double kFit = 1e-10;
constexpr double kTolCurveBoundedSurfacePreparation = 1e-6;

using Uv = std::array<double, 2>;
using UseList = std::vector<std::pair<int, MDA_PTR>>;

class CbsPreparation : public CbsFixture {
  protected:
    // The surface's image of the straight parameter line a-b, as a model curve.
    MDA_PTR ModelOver(MDA_PTR surf, Uv a, Uv b) {
        const MDA_PTR line = Poly({a[0], a[1], 0, b[0], b[1], 0});
        GDX_OUT out{};
        double dev = 0.0;
        EXPECT_EQ(gdx_ParmCurveToModelSpace(GDX_CONVERT_ENTER, surf, line, kFit, 10, 3, model_,
                                            &out, &dev),
                  0);
        return out.db_ptr;
    }
    UseList Uses(MDA_PTR cec) {
        const auto c = Read<gdx_comp_edge_curve>(cec);
        UseList out;
        With<gdx_comp_edge_curve>(cec, [&](const gdx_comp_edge_curve* e) {
            for (MDA_COUNT i = 0; i < c.num_of_edge_curves; ++i)
                out.emplace_back(e->surf_curves[i].sense, e->surf_curves[i].edge_curve);
        });
        return out;
    }
    std::vector<MDA_PTR> Bounds(MDA_PTR cbs) {
        std::vector<MDA_PTR> out;
        With<gdx_curve_bounded_surf>(cbs, [&](const gdx_curve_bounded_surf* s) {
            out.assign(s->comp_edge_curve, s->comp_edge_curve + s->num_of_bounds);
        });
        return out;
    }
    // The parameter curve of the edge curve's first face.
    MDA_PTR Parm(MDA_PTR ec) {
        MDA_PTR p = 0;
        With<gdx_edge_curve>(ec, [&](const gdx_edge_curve* e) { p = e->faces[0].parm; });
        return p;
    }
    MDA_TF Kind(MDA_PTR p) {
        int type = 0, form = 0;
        EXPECT_EQ(mda_ReadTypeForm(p, &type, &form), 0);
        return ddf_MakeTF(type, form);
    }
    // The largest distance of the surface image of the parameter curve, sampled densely, from
    // the model curve.
    double ImageGap(MDA_PTR surf, MDA_PTR parm, MDA_PTR mod_curve) {
        double range[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, mod_curve, range), 0);
        const SampledCurve model(
            [mod_curve](double t, double* q) {
                EXPECT_EQ(gdx_EvalCurveDerivs(0, mod_curve, t, 0, q), 0);
            },
            {{range[0], range[1]}}, 64);
        double worst = 0.0;
        for (int i = 0; i <= 256; ++i) {
            const auto uv = CurvePoint(parm, i / 256.0);
            double p[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], p), 0);
            worst = std::max(worst, model.Distance(p));
        }
        return worst;
    }
    // The point of the use's model curve where the bound reaches it (end 0) or leaves it (end 1).
    std::array<double, 3> UseEnd(MDA_PTR ec, int sense, int end) {
        return CurvePoint(Read<gdx_edge_curve>(ec).mod_curve, sense == 1 ? end : 1 - end);
    }
};

// Loops given as parameter polygons, each side an edge curve whose model curve is the side's image
// and that has no parameter curve; the hole's sides are used against their model curves.
TEST_F(CbsPreparation, ParameterCurvesOfEveryEdgeFollowTheirModelCurves) {
    const struct {
        const char* what;
        MDA_PTR surf;
        std::vector<Uv> outer, hole;
    } cases[] = {
        {"plane", Plane(4, 3), {{0.5, 0.5}, {3.5, 0.5}, {3, 2.5}, {0.5, 2}},
         {{1.5, 1}, {2, 2}, {2.5, 1}}},
        {"cylinder", Cylinder(2, 3), {{1, 0.5}, {2.5, 0.5}, {2.5, 2}, {1.2, 2.5}},
         {{1.5, 1}, {1.8, 1.8}, {2.2, 1}}},
        {"sphere", Sphere(3), {{1, -0.8}, {2.5, -0.6}, {2.6, 0.9}, {0.9, 0.7}},
         {{1.5, -0.2}, {1.8, 0.4}, {2.1, -0.2}}},
        {"NURBS surface", Wavy(true), {{0.1, 1.2}, {0.9, 1.3}, {0.8, 2.8}, {0.2, 2.5}},
         {{0.3, 1.8}, {0.5, 2.3}, {0.6, 1.7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct Side {
            MDA_PTR ec;
            int sense;
            Uv from, to;  // in the order of travel
        };
        std::vector<Side> sides;
        std::vector<MDA_PTR> bounds;
        for (const bool hole : {false, true}) {
            const auto& poly = hole ? c.hole : c.outer;
            std::vector<std::int32_t> senses;
            std::vector<MDA_PTR> ecs;
            for (std::size_t k = 0; k < poly.size(); ++k) {
                const Uv a = poly[k], b = poly[(k + 1) % poly.size()];
                const int sense = hole ? 0 : 1;
                const MDA_PTR ec =
                    EdgeCurve(hole ? ModelOver(c.surf, b, a) : ModelOver(c.surf, a, b), {c.surf},
                              {0});
                sides.push_back({ec, sense, a, b});
                senses.push_back(sense);
                ecs.push_back(ec);
            }
            bounds.push_back(Cec(senses, ecs));
        }
        const MDA_PTR cbs = Cbs(c.surf, bounds);
        ASSERT_EQ(gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, kTolCurveBoundedSurfacePreparation, 10, 3, cbs), 0);
        for (std::size_t k = 0; k < sides.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "side " << k);
            const MDA_PTR parm = Parm(sides[k].ec);
            ASSERT_NE(parm, 0u);
            EXPECT_NE(Kind(parm), GDX_COMP_CURVE_TF);
            EXPECT_EQ(Read<gdx_edge_curve>(sides[k].ec).mod_pref_flag, 0);
            EXPECT_LT(ImageGap(c.surf, parm, Read<gdx_edge_curve>(sides[k].ec).mod_curve), kTolCurveBoundedSurfacePreparation);
            // It runs the way the bound travels, from corner to corner.
            const auto from = CurvePoint(parm, 0.0), to = CurvePoint(parm, 1.0);
            EXPECT_LT(std::hypot(from[0] - sides[k].from[0], from[1] - sides[k].from[1]), 1e-6);
            EXPECT_LT(std::hypot(to[0] - sides[k].to[0], to[1] - sides[k].to[1]), 1e-6);
        }
        // Nothing was cut: every bound keeps its sides.
        EXPECT_EQ(Uses(bounds[0]).size(), c.outer.size());
        EXPECT_EQ(Uses(bounds[1]).size(), c.hole.size());
    }
}

// A face on a cylinder with a hole, used turned round: its curve-bounded surface has the surface
// turned round and no parameter curves. Made again, they follow the model curves and run so that
// the outer loop encloses its share of the parameter rectangle counter-clockwise, the hole its
// share clockwise.
TEST_F(CbsPreparation, ParameterCurvesOfAFaceUsedTurnedRound) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto arc = [&](double z, double a0, double a1) {
        const double m[12] = {std::cos(a0), -std::sin(a0), 0, 0, std::sin(a0), std::cos(a0), 0, 0,
                              0, 0, 1, z};
        return EdgeCurve(PlacedArc(2, 0.0, a1 - a0, m), {cyl},
                         {Poly({a0, z, 0, a1, z, 0})});
    };
    const auto side = [&](double a, double z0, double z1) {
        const double x = 2 * std::cos(a), y = 2 * std::sin(a);
        return EdgeCurve(Poly({x, y, z0, x, y, z1}), {cyl}, {Poly({a, z0, 0, a, z1, 0})});
    };
    // Outer [1, 2.5] x [0.5, 2] counter-clockwise, hole [1.5, 2] x [1, 1.5] clockwise.
    const MDA_PTR outer = Loop({{1, Edge(arc(0.5, 1, 2.5), 1)}, {1, Edge(side(2.5, 0.5, 2), 1)},
                                {0, Edge(arc(2, 1, 2.5), 1)}, {1, Edge(side(1, 2, 0.5), 1)}});
    const MDA_PTR hole = Loop({{1, Edge(side(1.5, 1, 1.5), 1)}, {1, Edge(arc(1.5, 1.5, 2), 1)},
                               {1, Edge(side(2, 1.5, 1), 1)}, {0, Edge(arc(1, 1.5, 2), 1)}});
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, Face(cyl, 1, {{1, outer}, {1, hole}}), 0, &cbs), 0);
    const MDA_PTR surf = Read<gdx_curve_bounded_surf>(cbs).surf;
    ASSERT_EQ(gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, kTolCurveBoundedSurfacePreparation, 10, 3, cbs), 0);
    const std::vector<MDA_PTR> bounds = Bounds(cbs);
    ASSERT_EQ(bounds.size(), 2u);
    // As fractions of the parameter rectangle, which the turned surface may scale.
    double rect[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, surf, rect), 0);
    const double scale = (rect[1] - rect[0]) * (rect[3] - rect[2]) / (kTwoPiCurveBoundedSurfacePreparation * 3);
    const double want[2] = {1.5 * 1.5 * scale, -0.5 * 0.5 * scale};
    for (std::size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(testing::Message() << "bound " << b);
        double area = 0.0;
        for (const auto& [sense, ec] : Uses(bounds[b])) {
            const MDA_PTR parm = Parm(ec);
            ASSERT_NE(parm, 0u);
            EXPECT_LT(ImageGap(surf, parm, Read<gdx_edge_curve>(ec).mod_curve), kTolCurveBoundedSurfacePreparation);
            for (int i = 0; i < 32; ++i) {
                const auto p = CurvePoint(parm, i / 32.0), q = CurvePoint(parm, (i + 1) / 32.0);
                area += 0.5 * (p[0] * q[1] - q[0] * p[1]);
            }
        }
        EXPECT_NEAR(area, want[b], 1e-9);
    }
}

TEST_F(CbsPreparation, EdgeCurvesThatHaveTheirParameterCurvesAreLeftAlone) {
    const MDA_PTR plane = Plane(4, 3);
    const MDA_PTR parm = Poly({0.5, 0.5, 0, 3, 0.5, 0});
    const MDA_PTR ec = EdgeCurve(ModelOver(plane, {0.5, 0.5}, {3, 0.5}), {plane}, {parm});
    const MDA_PTR cbs = Cbs(plane, {Cec({1}, {ec})});
    ASSERT_EQ(gdx_CBSGenerateParmCurves(0, kTolCurveBoundedSurfacePreparation, 10, 3, cbs), 0);
    EXPECT_EQ(Parm(ec), parm);
    EXPECT_EQ(Read<gdx_edge_curve>(ec).mod_pref_flag, 1);
    EXPECT_EQ(Uses(Bounds(cbs)[0]), (UseList{{1, ec}}));
}

// A circle round a cylinder from angle 1 crosses the seam once: its parameter curve comes out in
// two members, and the bound holds one edge curve per member, in the order of travel, whichever
// way the circle is used.
TEST_F(CbsPreparation, EdgeCurveAcrossTheSeamIsCutInTheOrderOfTravel) {
    for (const int sense : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "sense " << sense);
        const MDA_PTR cyl = Cylinder(2, 3);
        const double up[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1.5};
        const MDA_PTR circle = PlacedArc(2, 1, 1 + kTwoPiCurveBoundedSurfacePreparation, up);
        const MDA_PTR before = EdgeCurve(ModelOver(cyl, {1.5, 2.5}, {1, 1.5}), {cyl}, {0});
        const MDA_PTR split = EdgeCurve(circle, {cyl}, {0});
        // A second bound whose edge curve needs no cutting.
        const MDA_PTR other = EdgeCurve(ModelOver(cyl, {2, 2.8}, {3, 2.8}), {cyl}, {0});
        const MDA_PTR cec = Cec({1, std::int32_t(sense)}, {before, split});
        const MDA_PTR cbs = Cbs(cyl, {cec, Cec({1}, {other})});
        ASSERT_EQ(gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, kTolCurveBoundedSurfacePreparation, 10, 3, cbs), 0);

        const UseList uses = Uses(cec);
        ASSERT_EQ(uses.size(), 3u);
        EXPECT_EQ(uses[0].second, before);
        EXPECT_TRUE(mda_IsDeleted(split));
        // The model curves of the pieces run on from one to the next, round the whole circle.
        double swept = 0.0;
        for (std::size_t k = 1; k < uses.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "piece " << k);
            const auto [s, ec] = uses[k];
            EXPECT_EQ(s, sense);
            const MDA_PTR parm = Parm(ec);
            ASSERT_NE(parm, 0u);
            ASSERT_NE(Kind(parm), GDX_COMP_CURVE_TF);
            EXPECT_LT(ImageGap(cyl, parm, Read<gdx_edge_curve>(ec).mod_curve), kTolCurveBoundedSurfacePreparation);
            if (k + 1 < uses.size()) {
                const auto end = UseEnd(ec, s, 1), next = UseEnd(uses[k + 1].second, s, 0);
                EXPECT_LT(mth_GetDistance(3, end.data(), next.data()), 1e-9);
            }
            // Each piece stays on its side of the seam and runs the way the circle is used.
            const auto a = CurvePoint(parm, 0.0), b = CurvePoint(parm, 1.0);
            EXPECT_GE(std::min(a[0], b[0]), -1e-9);
            EXPECT_LE(std::max(a[0], b[0]), kTwoPiCurveBoundedSurfacePreparation + 1e-9);
            EXPECT_EQ(b[0] > a[0], sense == 1);
            swept += std::fabs(b[0] - a[0]);
        }
        EXPECT_NEAR(swept, kTwoPiCurveBoundedSurfacePreparation, 1e-6);
        // The circle's use starts at angle 1 either way round.
        const auto start = UseEnd(uses[1].second, sense, 0);
        EXPECT_NEAR(std::atan2(start[1], start[0]), 1.0, 1e-9);
        EXPECT_EQ(Uses(Bounds(cbs)[1]).size(), 1u);
    }
}

// The rectangle of angles -1 to 1.2 and heights 1 to 2 on a cylinder: both its arcs cross the
// seam, one used forwards and one backwards; the bound is scanned until neither needs cutting.
TEST_F(CbsPreparation, EveryEdgeCurveAcrossTheSeamInABoundIsCut) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto arc = [&](double z) {
        const double m[12] = {std::cos(-1.0), -std::sin(-1.0), 0, 0, std::sin(-1.0),
                              std::cos(-1.0), 0, 0, 0, 0, 1, z};
        return EdgeCurve(PlacedArc(2, 0.0, 2.2, m), {cyl}, {0});
    };
    const auto side = [&](double a, double z0, double z1) {
        const double x = 2 * std::cos(a), y = 2 * std::sin(a);
        return EdgeCurve(Poly({x, y, z0, x, y, z1}), {cyl}, {0});
    };
    const MDA_PTR cec = Cec({1, 1, 0, 1}, {arc(1), side(1.2, 1, 2), arc(2), side(-1.0, 2, 1)});
    const MDA_PTR cbs = Cbs(cyl, {cec});
    ASSERT_EQ(gdx_CBSGenerateParmCurves(0, kTolCurveBoundedSurfacePreparation, 10, 3, cbs), 0);
    const UseList uses = Uses(cec);
    ASSERT_EQ(uses.size(), 6u);
    const std::vector<int> senses = {1, 1, 1, 0, 0, 1};
    double area = 0.0;
    for (std::size_t k = 0; k < uses.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "use " << k);
        EXPECT_EQ(uses[k].first, senses[k]);
        const MDA_PTR parm = Parm(uses[k].second);
        ASSERT_NE(Kind(parm), GDX_COMP_CURVE_TF);
        const auto& next = uses[(k + 1) % uses.size()];
        const auto end = UseEnd(uses[k].second, uses[k].first, 1);
        const auto start = UseEnd(next.second, next.first, 0);
        EXPECT_LT(mth_GetDistance(3, end.data(), start.data()), 1e-9);
        // Each piece is straight in the parameters: its trapezoid under v = 0.
        const auto a = CurvePoint(parm, 0.0), b = CurvePoint(parm, 1.0);
        area += 0.5 * (b[0] - a[0]) * (a[1] + b[1]);
    }
    // The integral of v du round the pieces, the jumps along the seam left out: the negated area
    // of the 2.2 x 1 rectangle travelled counter-clockwise.
    EXPECT_NEAR(area, -2.2, 1e-9);
}

// The natural boundary of a plane of parameter rectangle [0, 4] x [0, 3] with two holes becomes
// the first of three bounds: four edge curves counter-clockwise round the rectangle, each with its
// straight parameter curve and the surface's line over it.
TEST_F(CbsPreparation, NaturalOuterBoundaryBecomesExplicit) {
    const MDA_PTR plane = Plane(4, 3);
    const auto hole = [&](double u) {
        return Cec({1}, {EdgeCurve(ModelOver(plane, {u, 1}, {u + 0.5, 1}), {plane}, {0})});
    };
    const MDA_PTR h1 = hole(1), h2 = hole(2.5);
    const MDA_PTR cbs = Cbs(plane, {h1, h2}, 1);

    ASSERT_EQ(gdx_CBSRemoveImplicit(0, cbs), 0);
    const auto s = Read<gdx_curve_bounded_surf>(cbs);
    EXPECT_EQ(s.implicit_outer, 0);
    EXPECT_EQ(s.first_is_outer, 1);
    EXPECT_EQ(s.surf, plane);
    const std::vector<MDA_PTR> bounds = Bounds(cbs);
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[1], h1);
    EXPECT_EQ(bounds[2], h2);
    // The holes are held by the new surface under the old handle, and by nothing else.
    for (const MDA_PTR h : {h1, h2}) {
        std::int32_t n = 0;
        MDA_PTR* parents = nullptr;
        ASSERT_EQ(mda_GetParents(0, h, &n, &parents), 0);
        EXPECT_EQ(std::vector<MDA_PTR>(parents, parents + n), std::vector<MDA_PTR>{cbs});
        std::free(parents);
    }
    const UseList outer = Uses(bounds[0]);
    ASSERT_EQ(outer.size(), 4u);
    const Uv corners[5] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "side " << k);
        EXPECT_EQ(outer[k].first, 1);
        const auto ec = Read<gdx_edge_curve>(outer[k].second);
        EXPECT_EQ(ec.mod_pref_flag, 0);
        const MDA_PTR parm = Parm(outer[k].second);
        for (const int end : {0, 1}) {
            const auto p = CurvePoint(parm, end);
            EXPECT_EQ(p[0], corners[k + end][0]);
            EXPECT_EQ(p[1], corners[k + end][1]);
            double want[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, plane, p[0], p[1], want), 0);
            const auto got = CurvePoint(ec.mod_curve, end);
            EXPECT_LT(mth_GetDistance(3, got.data(), want), 1e-12);
        }
        EXPECT_LT(ImageGap(plane, parm, ec.mod_curve), 1e-12);
    }
}

// On a sphere two sides of the rectangle are the poles; the meridian sides run over the seam.
TEST_F(CbsPreparation, NaturalBoundaryOfASphereRunsRoundItsRectangle) {
    const MDA_PTR sphere = Sphere(3);
    const MDA_PTR cbs = Cbs(sphere, {}, 1);
    ASSERT_EQ(gdx_CBSRemoveImplicit(0, cbs), 0);
    const std::vector<MDA_PTR> bounds = Bounds(cbs);
    ASSERT_EQ(bounds.size(), 1u);
    const UseList outer = Uses(bounds[0]);
    ASSERT_EQ(outer.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "side " << k);
        const auto ec = Read<gdx_edge_curve>(outer[k].second);
        const auto from = CurvePoint(Parm(outer[k].second), 0.0);
        double want[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, sphere, from[0], from[1], want), 0);
        const auto got = CurvePoint(ec.mod_curve, 0.0);
        EXPECT_LT(mth_GetDistance(3, got.data(), want), 1e-12);
        if (k % 2 == 1) {
            EXPECT_LT(ImageGap(sphere, Parm(outer[k].second), ec.mod_curve), 1e-12);
        }
    }
}

// A tube with its natural boundary and a hole of angles -0.5 to 0.5 and heights 1 to 2, across
// the seam, tessellated into facets: they cover the tube less the hole. The rectangle made
// explicit runs along the seam the hole crosses, and the two must be closed into one loop inside
// the rectangle; the hole left across the seam, the facets covered the whole tube and more (38.3
// where 2 pi x 2 x 3 - 2 is 35.7).
TEST_F(CbsPreparation, HoleAcrossTheSeamOfANaturalBoundary) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto arc = [&](double z, double from, double to) {
        const double m[12] = {std::cos(from), -std::sin(from), 0, 0, std::sin(from),
                              std::cos(from), 0, 0, 0, 0, 1, z};
        return EdgeCurve(PlacedArc(2, 0.0, to - from, m), {cyl}, {0});
    };
    const auto side = [&](double a, double z0, double z1) {
        const double x = 2 * std::cos(a), y = 2 * std::sin(a);
        return EdgeCurve(Poly({x, y, z0, x, y, z1}), {cyl}, {0});
    };
    const MDA_PTR hole = Cec({1, 1, 1, 0}, {side(-0.5, 1, 2), arc(2, -0.5, 0.5), side(0.5, 2, 1),
                                            arc(1, -0.5, 0.5)});
    Push(2, 0.001);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxSurface(0, Cbs(cyl, {hole}, 1)), 0);
    double area = 0.0;
    for (const auto& q : FacetQuads()) {
        for (const auto& [b, c] : {std::pair{q[1], q[2]}, std::pair{q[2], q[3]}}) {
            const double* a = gdx__ApproxData->point(q[0]);
            const double* pb = gdx__ApproxData->point(b);
            const double* pc = gdx__ApproxData->point(c);
            double ab[3], ac[3], x[3];
            for (int k = 0; k < 3; ++k) ab[k] = pb[k] - a[k], ac[k] = pc[k] - a[k];
            mth_CrossVector(ab, ac, x);
            area += 0.5 * mth_GetVectorMag(3, x);
            // The centre's angle about the axis lies between its corners', so none of a facet
            // outside the hole falls in it.
            const double m[3] = {(a[0] + pb[0] + pc[0]) / 3, (a[1] + pb[1] + pc[1]) / 3,
                                 (a[2] + pb[2] + pc[2]) / 3};
            EXPECT_FALSE(std::fabs(std::atan2(m[1], m[0])) < 0.5 - 1e-9 && m[2] > 1 + 1e-9 &&
                         m[2] < 2 - 1e-9)
                << m[0] << " " << m[1] << " " << m[2];
        }
    }
    // Chords within 0.001 of circles of radius 2 lose at most 0.001 / 6 of the area.
    EXPECT_NEAR(area, 2 * kTwoPiCurveBoundedSurfacePreparation * 3 - 2.0, 2 * kTwoPiCurveBoundedSurfacePreparation * 3 * 0.001 / 6);
}

TEST_F(CbsPreparation, ExplicitOuterBoundaryIsKept) {
    const MDA_PTR plane = Plane(4, 3);
    const MDA_PTR cec =
        Cec({1}, {EdgeCurve(ModelOver(plane, {1, 1}, {2, 1}), {plane}, {0})});
    const MDA_PTR cbs = Cbs(plane, {cec});
    ASSERT_EQ(gdx_CBSRemoveImplicit(0, cbs), 0);
    EXPECT_EQ(Bounds(cbs), std::vector<MDA_PTR>{cec});
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).implicit_outer, 0);
}

TEST_F(CbsPreparation, BadInput) {
    const MDA_PTR plane = Plane(4, 3);
    EXPECT_EQ(gdx_CBSSplitCCParmCurves(0, 0), 0);
    EXPECT_EQ(gdx_CBSSplitCCParmCurves(0, plane), GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(gdx_CBSSplitCCParmCurves(0, mda_MakePtr(model_ + 7, 1)), GDX_INVALIDMODEL);
    EXPECT_EQ(gdx_CBSGenerateParmCurves(0, kTolCurveBoundedSurfacePreparation, 10, 3, plane), GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(gdx_CBSRemoveImplicit(0, plane), GDX_INVALIDENTITYTYPE);
    MDA_PTR cbs = plane;
    int closed = -1;
    EXPECT_EQ(gdx_CBSImproveModelCECCont(0, &cbs, &closed), GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(cbs, plane);
}

// Model continuity: a bound whose model curves are given out of order is put in order and the
// surface rebuilt; a bound with a gap is reported open and, with option 1, left as it was.
TEST_F(CbsPreparation, ModelContinuityOfTheBounds) {
    const MDA_PTR plane = Plane(4, 3);
    const auto side = [&](Uv a, Uv b) { return EdgeCurve(ModelOver(plane, a, b), {plane}, {0}); };
    const MDA_PTR ab = side({1, 1}, {3, 1}), bc = side({3, 1}, {2, 2}), ca = side({2, 2}, {1, 1});
    MDA_PTR cbs = Cbs(plane, {Cec({1, 1, 1}, {ab, ca, bc})});
    const MDA_PTR old = cbs;
    int closed = -1;
    ASSERT_EQ(gdx_CBSImproveModelCECCont(0, &cbs, &closed), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_NE(cbs, old);
    // One chain round the triangle, wherever it starts.
    const UseList uses = Uses(Bounds(cbs)[0]);
    ASSERT_EQ(uses.size(), 3u);
    for (std::size_t k = 0; k < uses.size(); ++k) {
        const auto end = UseEnd(uses[k].second, uses[k].first, 1);
        const auto& next = uses[(k + 1) % uses.size()];
        const auto start = UseEnd(next.second, next.first, 0);
        EXPECT_LT(mth_GetDistance(3, end.data(), start.data()), 1e-9) << k;
    }

    MDA_PTR open = Cbs(plane, {Cec({1, 1}, {side({1, 1}, {3, 1}), side({3, 1}, {2, 2})})});
    const MDA_PTR kept = open;
    ASSERT_EQ(gdx_CBSImproveModelCECCont(GDX_CONT_IF_ALL_CLOSED, &open, &closed), 0);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(open, kept);
}
}  // namespace
