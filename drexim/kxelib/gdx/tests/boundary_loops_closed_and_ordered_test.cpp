// Curve-bounded surfaces whose loops cross a seam made again with loops closed inside the
// parameter rectangle, and surfaces whose loop curves are stored out of order replaced by ones
// with the loops in order, under the same parents.
#include <array>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/gdx/tests/failing_release.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kTwoPiBoundaryLoopsClosedAndOrdered = 2 * std::numbers::pi;

class BoundaryLoopsClosedAndOrdered : public CbsFixture {
  protected:
    MDA_PTR ParmEdge(MDA_PTR surf, const std::vector<double>& uv) {
        std::vector<double> xyz;
        for (std::size_t i = 0; i + 1 < uv.size(); i += 2) xyz.insert(xyz.end(), {uv[i], uv[i + 1], 0});
        return EdgeCurve(0, {surf}, {Poly(xyz)}, 0);
    }
    // The parameter loops of a surface: for each, its signed area over the cells' polygons, after
    // checking each cell starts where the one before ends.
    std::vector<double> LoopAreas(MDA_PTR cbs) {
        CCO_LIST list{};
        EXPECT_EQ(gcc__GDXCBSToCCOList(GCC_PARM_CCO, cbs, &list), 0);
        std::vector<double> areas;
        for (int l = 0; l < list.num_ccos; ++l) {
            const CCO& c = list.ccos[l];
            std::vector<double> poly;
            for (int i = 0; i < c.num_cells; ++i) {
                const CCO_CELL& cell = c.cells[i];
                EXPECT_LT(mth_GetDistance(3, cell.end_pnt, c.cells[(i + 1) % c.num_cells].start_pnt),
                          1e-12)
                    << "loop " << l << " joint " << i;
                EXPECT_NE(cell.curve, 0u);
                // The polygon through dense points of the cell's curve in its order of travel.
                for (int k = 0; k < 60; ++k) {
                    const auto p = CurvePoint(cell.curve, cell.cell_sense ? k / 60.0 : 1 - k / 60.0);
                    poly.insert(poly.end(), p.begin(), p.end());
                }
            }
            areas.push_back(mth_Get2DArea(int(poly.size() / 3), 3, poly.data()));
        }
        gcc__CCOListFree(0, &list);
        return areas;
    }
    // A cylinder face between two circles, each stored as two arcs meeting at the seam: the
    // bottom one run one way, the top one the other.
    MDA_PTR CylinderBand(MDA_PTR cyl, int implicit_outer = 0) {
        const MDA_PTR bottom = Cec({1, 1}, {ParmEdge(cyl, {std::numbers::pi, 0, kTwoPiBoundaryLoopsClosedAndOrdered, 0}), ParmEdge(cyl, {0, 0, std::numbers::pi, 0})});
        const MDA_PTR top = Cec({1, 1}, {ParmEdge(cyl, {std::numbers::pi, 3, 0, 3}), ParmEdge(cyl, {kTwoPiBoundaryLoopsClosedAndOrdered, 3, std::numbers::pi, 3})});
        return Cbs(cyl, {bottom, top}, implicit_outer);
    }
    // What the boundary of a surface is: for each entry of each bound its sense, its edge curve with
    // the edge curve's flag, and three points of each parameter curve (a closed one turned round
    // differs at 0.3).
    std::vector<double> BoundaryState(MDA_PTR cbs) {
        // Arrays are copied while their entity is locked: the store may move them once released.
        std::vector<MDA_PTR> bounds;
        With<gdx_curve_bounded_surf>(cbs, [&](const gdx_curve_bounded_surf* s) {
            bounds.assign(s->comp_edge_curve, s->comp_edge_curve + s->num_of_bounds);
        });
        std::vector<double> state;
        for (const MDA_PTR bound : bounds) {
            std::vector<gdx_surf_curve_use> uses;
            With<gdx_comp_edge_curve>(bound, [&](const gdx_comp_edge_curve* c) {
                uses.assign(c->surf_curves, c->surf_curves + c->num_of_edge_curves);
            });
            for (const gdx_surf_curve_use& use : uses) {
                std::vector<gdx_edge_curve_face> faces;
                int mod_pref = -1;
                With<gdx_edge_curve>(use.edge_curve, [&](const gdx_edge_curve* ec) {
                    mod_pref = ec->mod_pref_flag;
                    faces.assign(ec->faces, ec->faces + ec->num_faces);
                });
                state.insert(state.end(), {double(use.sense), double(use.edge_curve), double(mod_pref)});
                for (const gdx_edge_curve_face& f : faces)
                    for (const double t : {0.0, 0.3, 1.0}) {
                        const auto p = CurvePoint(f.parm, t);
                        state.insert(state.end(), p.begin(), p.end());
                    }
            }
        }
        return state;
    }
};

TEST_F(BoundaryLoopsClosedAndOrdered, BandAcrossTheSeamBecomesOneLoopInTheRectangle) {
    const MDA_PTR cyl = Cylinder(2, 3);
    for (const bool hole : {false, true}) {
        SCOPED_TRACE(hole);
        const MDA_PTR band = CylinderBand(cyl);
        MDA_PTR cbs = band;
        if (hole) {
            // A hole given counter-clockwise, in the band's list after its circles.
            const MDA_PTR h = Cec({1}, {ParmEdge(cyl, {1, 1, 2, 1, 2, 1.5, 1, 1.5, 1, 1})});
            const auto& b = Read<gdx_curve_bounded_surf>(band);
            cbs = Cbs(cyl, {b.comp_edge_curve[0], b.comp_edge_curve[1], h});
        }
        MDA_PTR* made = nullptr;
        std::int32_t count = -1;
        ASSERT_EQ(gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count), 0);
        ASSERT_EQ(count, 1);
        const MDA_PTR closed = made[0];
        std::free(made);
        const auto& s = Read<gdx_curve_bounded_surf>(closed);
        EXPECT_EQ(s.surf, cyl);
        EXPECT_EQ(s.implicit_outer, 0);
        EXPECT_EQ(s.first_is_outer, 1);
        const auto areas = LoopAreas(closed);
        ASSERT_EQ(areas.size(), hole ? 2u : 1u);
        EXPECT_NEAR(areas[0], 3 * kTwoPiBoundaryLoopsClosedAndOrdered, 1e-9);
        if (hole) {
            EXPECT_NEAR(areas[1], -0.5, 1e-12);
        }
        // The old surface keeps its loops.
        EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).num_of_bounds, hole ? 3 : 2);
    }
}

// A band across the seam with a hole holding an island: the island becomes a surface of its own,
// counter-clockwise; it is not a second hole of the band.
TEST_F(BoundaryLoopsClosedAndOrdered, IslandInAHoleBecomesASurfaceOfItsOwn) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto& b = Read<gdx_curve_bounded_surf>(CylinderBand(cyl));
    const MDA_PTR hole = Cec({1}, {ParmEdge(cyl, {1, 0.5, 1, 2.5, 4, 2.5, 4, 0.5, 1, 0.5})});
    const MDA_PTR island = Cec({1}, {ParmEdge(cyl, {2, 1, 3, 1, 3, 2, 2, 2, 2, 1})});
    const MDA_PTR cbs = Cbs(cyl, {b.comp_edge_curve[0], b.comp_edge_curve[1], hole, island});
    MDA_PTR* made = nullptr;
    std::int32_t count = -1;
    ASSERT_EQ(gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count), 0);
    const std::vector<MDA_PTR> surfaces(made, made + count);
    std::free(made);
    ASSERT_EQ(surfaces.size(), 2u);
    const auto band = LoopAreas(surfaces[0]);
    ASSERT_EQ(band.size(), 2u);
    EXPECT_NEAR(band[0], 3 * kTwoPiBoundaryLoopsClosedAndOrdered, 1e-9);
    EXPECT_NEAR(band[1], -6.0, 1e-12);
    const auto alone = LoopAreas(surfaces[1]);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NEAR(alone[0], 1.0, 1e-12);
}

// A loop inside the rectangle and a hole in it need no closing; nor does a surface whose outer
// bound is the surface's own.
TEST_F(BoundaryLoopsClosedAndOrdered, LoopsThatNeedNoClosingGiveNoSurfaces) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const struct {
        const char* what;
        MDA_PTR cbs;
    } cases[] = {
        {"closed loops", Cbs(cyl, {Cec({1, 1, 1}, {ParmEdge(cyl, {1, 1, 3, 1}), ParmEdge(cyl, {3, 1, 3, 2}),
                                                     ParmEdge(cyl, {3, 2, 1, 1})})})},
        {"outer bound implicit", CylinderBand(cyl, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MDA_PTR* made = nullptr;
        std::int32_t count = -1;
        ASSERT_EQ(gdx__CBSCloseParmLoops(0, c.cbs, 1e-6, &made, &count), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(made, nullptr);
    }
}

// The island in a hole makes two surfaces: a closing that fails at any step, also after the first
// surface was made, leaves nothing it made in the store and hands nothing back.
TEST_F(BoundaryLoopsClosedAndOrdered, FailureAtAnyStepLeavesNothingMade) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto entities = [&]() {
        MDA_MODEL_INFO info{};
        EXPECT_EQ(mda_GetModelInfo(model_, &info), 0);
        return info.entity_count;
    };
    int failed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        const auto& b = Read<gdx_curve_bounded_surf>(CylinderBand(cyl));
        const MDA_PTR hole = Cec({1}, {ParmEdge(cyl, {1, 0.5, 1, 2.5, 4, 2.5, 4, 0.5, 1, 0.5})});
        const MDA_PTR island = Cec({1}, {ParmEdge(cyl, {2, 1, 3, 1, 3, 2, 2, 2, 2, 1})});
        const MDA_PTR cbs = Cbs(cyl, {b.comp_edge_curve[0], b.comp_edge_curve[1], hole, island});
        const int before = entities();
        MDA_PTR* made = nullptr;
        std::int32_t count = -1;
        KXX_CODE rc = 0;
        {
            FailingRelease failing(n);
            rc = gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count);
        }
        if (!FailingRelease::Reached()) {
            // No release left to fail: the closing is whole.
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(count, 2);
            std::free(made);
            break;
        }
        ASSERT_NE(rc, 0);
        ++failed;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(entities(), before);
        mpm_ClearStack(0);
    }
    EXPECT_GT(failed, 2);
}

// A band with a hole given counter-clockwise and an island given clockwise: both loops run the
// other way in the surfaces made, yet the given surface keeps its loops, curves and senses as
// they were, whether the closing succeeds or fails at any step.
TEST_F(BoundaryLoopsClosedAndOrdered, GivenSurfaceIsLeftAsItWas) {
    const MDA_PTR cyl = Cylinder(2, 3);
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        const auto& b = Read<gdx_curve_bounded_surf>(CylinderBand(cyl));
        const MDA_PTR hole = Cec({1}, {ParmEdge(cyl, {1, 0.5, 4, 0.5, 4, 2.5, 1, 2.5, 1, 0.5})});
        const MDA_PTR island = Cec({1}, {ParmEdge(cyl, {2, 1, 2, 2, 3, 2, 3, 1, 2, 1})});
        const MDA_PTR cbs = Cbs(cyl, {b.comp_edge_curve[0], b.comp_edge_curve[1], hole, island});
        const auto before = BoundaryState(cbs);
        MDA_PTR* made = nullptr;
        std::int32_t count = -1;
        KXX_CODE rc = 0;
        {
            FailingRelease failing(n);
            rc = gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count);
        }
        EXPECT_EQ(BoundaryState(cbs), before);
        if (n == 0 || !FailingRelease::Reached()) {
            ASSERT_EQ(rc, 0);
            ASSERT_EQ(count, 2);
            const auto band = LoopAreas(made[0]);
            ASSERT_EQ(band.size(), 2u);
            EXPECT_NEAR(band[1], -6.0, 1e-12);
            const auto alone = LoopAreas(made[1]);
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_NEAR(alone[0], 1.0, 1e-12);
            std::free(made);
            if (n > 0) break;
            continue;
        }
        ASSERT_NE(rc, 0);
        mpm_ClearStack(0);
    }
}

// A chain with one end on the seam and one inside cannot be closed: the failure is passed up and
// nothing is handed back.
TEST_F(BoundaryLoopsClosedAndOrdered, BrokenLoopIsRefused) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR hole = Cec({1}, {ParmEdge(cyl, {3, 1, 4, 1, 4, 2, 3, 1})});
    const MDA_PTR cbs = Cbs(cyl, {hole, Cec({1}, {ParmEdge(cyl, {0, 1, 1, 1.5})})});
    MDA_PTR* made = nullptr;
    std::int32_t count = -1;
    EXPECT_EQ(gdx__CBSCloseParmLoops(0, cbs, 1e-6, &made, &count), GCC_CCO_INTERNAL_DISCONT);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
}

// A triangle on a plane stored as AB, CA, BC: put in order the surface is replaced under its
// parents; reporting only, or with an open loop under GDX_CONT_IF_ALL_CLOSED, it stays.
TEST_F(BoundaryLoopsClosedAndOrdered, LoopsOutOfOrderAreReplacedInOrder) {
    const MDA_PTR plane = Plane(10, 10);
    const auto triangle = [&](bool open) {
        const MDA_PTR ab = ParmEdge(plane, {0, 0, 4, 0});
        const MDA_PTR ca = ParmEdge(plane, {0, 3, 0, 0});
        const MDA_PTR bc = ParmEdge(plane, {4, 0, open ? 1.0 : 0.0, 3});
        return Cbs(plane, {Cec({1, 1, 1}, {ab, ca, bc})});
    };
    const struct {
        const char* what;
        int options;
        bool open, replaced;
    } cases[] = {
        {"ordered and replaced", 0, false, true},
        {"replaced when all close", GDX_CONT_IF_ALL_CLOSED, false, true},
        {"open loop kept", GDX_CONT_IF_ALL_CLOSED, true, false},
        {"open loop replaced anyway", 0, true, true},
        {"report only", GDX_CONT_REPORT_ONLY, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR old_cbs = triangle(c.open);
        const MDA_PTR face = Topo<gdx_face>(GDX_FACE_TF, [&](gdx_face* f) { f->surf = old_cbs; });
        MDA_PTR cbs = old_cbs;
        int all_closed = -1;
        ASSERT_EQ(gdx_CBSImproveParmCECCont(c.options, &cbs, &all_closed), 0);
        EXPECT_EQ(all_closed, c.open ? 0 : 1);
        if (!c.replaced) {
            EXPECT_EQ(cbs, old_cbs);
            EXPECT_EQ(Read<gdx_face>(face).surf, old_cbs);
            continue;
        }
        ASSERT_NE(cbs, old_cbs);
        EXPECT_NE(mda_IsDeleted(old_cbs), 0);
        EXPECT_EQ(Read<gdx_face>(face).surf, cbs);
        const auto& s = Read<gdx_curve_bounded_surf>(cbs);
        EXPECT_EQ(s.first_is_outer, 1);
        EXPECT_EQ(s.implicit_outer, 0);
        if (!c.open) {
            const auto areas = LoopAreas(cbs);
            ASSERT_EQ(areas.size(), 1u);
            EXPECT_NEAR(std::fabs(areas[0]), 6.0, 1e-12);
        }
    }
}
}  // namespace

namespace {
// The replacement keeps the outer-loop flags of the surface it replaces.
TEST_F(BoundaryLoopsClosedAndOrdered, ReplacementKeepsTheFlags) {
    const MDA_PTR plane = Plane(10, 10);
    const struct {
        int implicit_outer, first_is_outer;
    } cases[] = {{0, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.implicit_outer * 2 + c.first_is_outer);
        const MDA_PTR cec = Cec({1, 1, 1}, {ParmEdge(plane, {0, 0, 4, 0}), ParmEdge(plane, {0, 3, 0, 0}),
                                            ParmEdge(plane, {4, 0, 0, 3})});
        MDA_PTR cbs = 0;
        ASSERT_EQ(gcr_CurveBoundedSurf2(0, 0, plane, c.implicit_outer, c.first_is_outer, 1, &cec,
                                        model_, &cbs),
                  0);
        const MDA_PTR old_cbs = cbs;
        int all_closed = -1;
        ASSERT_EQ(gdx_CBSImproveParmCECCont(0, &cbs, &all_closed), 0);
        ASSERT_NE(cbs, old_cbs);
        const auto& s = Read<gdx_curve_bounded_surf>(cbs);
        EXPECT_EQ(s.implicit_outer, c.implicit_outer);
        EXPECT_EQ(s.first_is_outer, c.first_is_outer);
    }
}
}  // namespace
