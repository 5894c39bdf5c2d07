// Faces made into curve-bounded surfaces: bounds that run as the face is used, a surface of
// their own, seam edges used twice, and the upkeep of parameter curves and base surfaces.
#include <array>
#include <numbers>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
using P3 = std::array<double, 3>;
constexpr double kTwoPiCurveBoundedSurfaceFromFace = 2 * std::numbers::pi;

// A face on the plane z = 1 whose parameter point (u, v) lies at (1 + u, 1 + v, 1): the outer
// loop A B C D runs round (0, 0) (4, 0) (4, 3) (0, 3); B C is stored from C to B and D A from A
// to D, so the loop uses both against their model curves. The hole is one closed edge curve.
class CbsFromFace : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        plane_ = Plane(10, 10);
        const auto ec = [&](std::vector<double> model, std::vector<double> uv) {
            return EdgeCurve(Poly(model), {plane_}, {Poly(uv)});
        };
        ecs_ = {ec({1, 1, 1, 5, 1, 1}, {0, 0, 0, 4, 0, 0}), ec({5, 4, 1, 5, 1, 1}, {4, 0, 0, 4, 3, 0}),
                ec({5, 4, 1, 1, 4, 1}, {4, 3, 0, 0, 3, 0}), ec({1, 1, 1, 1, 4, 1}, {0, 3, 0, 0, 0, 0})};
        const MDA_PTR outer = Loop({{1, Edge(ecs_[0], 1)}, {1, Edge(ecs_[1], 0)},
                                    {1, Edge(ecs_[2], 1)}, {0, Edge(ecs_[3], 1)}});
        hole_ec_ = ec({2, 2, 1, 2, 3, 1, 3, 3, 1, 3, 2, 1, 2, 2, 1},
                      {1, 1, 0, 1, 2, 0, 2, 2, 0, 2, 1, 0, 1, 1, 0});
        const MDA_PTR hole = Loop({{1, Edge(hole_ec_, 1)}});
        face_ = Face(plane_, 1, {{1, outer}, {1, hole}});
    }
    // The start of each cell of bound i, on the model curves.
    std::vector<P3> Corners(MDA_PTR cbs, int i) {
        const auto s = Read<gdx_curve_bounded_surf>(cbs);
        CCO cco{};
        EXPECT_EQ(gcc__GDXCECToCCO(GCC_MODEL_CCO, s.comp_edge_curve[i], s.surf, &cco), 0);
        std::vector<P3> out;
        for (int k = 0; k < cco.num_cells; ++k)
            out.push_back({cco.cells[k].start_pnt[0], cco.cells[k].start_pnt[1], cco.cells[k].start_pnt[2]});
        gcc__CCOFree(0, &cco);
        return out;
    }
    MDA_PTR plane_ = 0, face_ = 0, hole_ec_ = 0;
    std::vector<MDA_PTR> ecs_;
};

TEST_F(CbsFromFace, FaceUsedAsStoredKeepsItsLoopsAndParameterCurves) {
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, face_, 1, &cbs), 0);
    const auto s = Read<gdx_curve_bounded_surf>(cbs);
    EXPECT_EQ(s.implicit_outer, 0);
    EXPECT_EQ(s.first_is_outer, 1);
    ASSERT_EQ(s.num_of_bounds, 2);
    // A surface of its own, in the face's place everywhere, equal to the face's.
    EXPECT_NE(s.surf, plane_);
    EXPECT_EQ(Read<gdx_face>(face_).surf, plane_);
    const auto copy = Read<gdx_plane>(s.surf), orig = Read<gdx_plane>(plane_);
    EXPECT_EQ(std::memcmp(copy.center, orig.center, sizeof(double) * 11), 0);
    const auto outer = Read<gdx_comp_edge_curve>(s.comp_edge_curve[0]);
    EXPECT_EQ(outer.closed, 1);
    ASSERT_EQ(outer.num_of_edge_curves, 4);
    const char senses[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outer.surf_curves[i].sense, senses[i]);
        const auto made = Read<gdx_edge_curve>(outer.surf_curves[i].edge_curve);
        const auto own = Read<gdx_edge_curve>(ecs_[i]);
        EXPECT_NE(outer.surf_curves[i].edge_curve, ecs_[i]);
        EXPECT_EQ(made.mod_curve, own.mod_curve);
        ASSERT_EQ(made.num_faces, 1);
        EXPECT_EQ(made.faces[0].surf, s.surf);
        EXPECT_EQ(made.faces[0].parm, own.faces[0].parm);
        EXPECT_EQ(own.faces[0].surf, plane_);  // the face's own edge curve is left alone
    }
    const std::vector<P3> corners = {{1, 1, 1}, {5, 1, 1}, {5, 4, 1}, {1, 4, 1}};
    EXPECT_EQ(Corners(cbs, 0), corners);
    EXPECT_EQ(gdx_DeleteEntity(0, cbs), 0);
    EXPECT_TRUE(mda_IsValidDbptr(plane_));
}

TEST_F(CbsFromFace, FaceUsedTurnedRoundTurnsItsLoopsAndSurface) {
    std::vector<P3> parm_starts;
    for (const MDA_PTR ec : ecs_) parm_starts.push_back(CurvePoint(Read<gdx_edge_curve>(ec).faces[0].parm, 0.0));
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, face_, 0, &cbs), 0);
    const auto s = Read<gdx_curve_bounded_surf>(cbs);
    // The loop runs A D C B now.
    const std::vector<P3> corners = {{1, 1, 1}, {1, 4, 1}, {5, 4, 1}, {5, 1, 1}};
    EXPECT_EQ(Corners(cbs, 0), corners);
    const auto outer = Read<gdx_comp_edge_curve>(s.comp_edge_curve[0]);
    EXPECT_EQ(outer.closed, 1);
    // The reversed surface's normal points down; the parameter curves of the old parameter space
    // are gone, the model curves now define every edge.
    const SurfDerivs d = Eval(s.surf, 0.5, 0.5, 1, GDX_EVAL_NORMALISED);
    double n[3];
    mth_CrossVector(At(d, 1, 0), At(d, 0, 1), n);
    EXPECT_LT(n[2], 0.0);
    for (int b = 0; b < 2; ++b) {
        const auto cec = Read<gdx_comp_edge_curve>(s.comp_edge_curve[b]);
        for (int i = 0; i < cec.num_of_edge_curves; ++i) {
            const auto made = Read<gdx_edge_curve>(cec.surf_curves[i].edge_curve);
            EXPECT_EQ(made.faces[0].parm, 0u);
            EXPECT_EQ(made.mod_pref_flag, 1);
        }
    }
    // The face keeps its own parameter curves as they ran.
    for (std::size_t i = 0; i < ecs_.size(); ++i) {
        const MDA_PTR parm = Read<gdx_edge_curve>(ecs_[i]).faces[0].parm;
        ASSERT_TRUE(mda_IsValidDbptr(parm));
        EXPECT_EQ(CurvePoint(parm, 0.0), parm_starts[i]) << i;
    }
    EXPECT_EQ(Read<gdx_face>(face_).surf, plane_);
}

TEST_F(CbsFromFace, SeamEdgeUsedTwiceGivesBothParameterCurves) {
    // A cylinder face bounded by its bottom and top circles and the seam, up at u = 2 pi and
    // down at u = 0; the seam's model curve runs up.
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR up = Poly({kTwoPiCurveBoundedSurfaceFromFace, 0, 0, kTwoPiCurveBoundedSurfaceFromFace, 3, 0}), down = Poly({0, 3, 0, 0, 0, 0});
    const MDA_PTR seam = EdgeCurve(Poly({2, 0, 0, 2, 0, 3}), {cyl, cyl}, {up, down});
    const double top[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 3};
    const MDA_PTR bottom = EdgeCurve(PlacedArc(2, 0, kTwoPiCurveBoundedSurfaceFromFace, nullptr), {cyl}, {Poly({0, 0, 0, kTwoPiCurveBoundedSurfaceFromFace, 0, 0})});
    const MDA_PTR lid = EdgeCurve(PlacedArc(2, 0, kTwoPiCurveBoundedSurfaceFromFace, top), {cyl}, {Poly({kTwoPiCurveBoundedSurfaceFromFace, 3, 0, 0, 3, 0})});
    const MDA_PTR seam_edge = Edge(seam, 1);
    const MDA_PTR loop = Loop({{1, Edge(bottom, 1)}, {1, seam_edge}, {0, Edge(lid, 1)}, {0, seam_edge}});
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, Face(cyl, 1, {{1, loop}}), 1, &cbs), 0);
    const auto cec = Read<gdx_comp_edge_curve>(Read<gdx_curve_bounded_surf>(cbs).comp_edge_curve[0]);
    ASSERT_EQ(cec.num_of_edge_curves, 4);
    EXPECT_EQ(cec.closed, 1);
    const auto along = Read<gdx_edge_curve>(cec.surf_curves[1].edge_curve);
    const auto against = Read<gdx_edge_curve>(cec.surf_curves[3].edge_curve);
    EXPECT_EQ(cec.surf_curves[1].sense, 1);
    EXPECT_EQ(cec.surf_curves[3].sense, 0);
    EXPECT_EQ(along.mod_curve, against.mod_curve);
    EXPECT_EQ(along.faces[0].parm, up);
    EXPECT_EQ(against.faces[0].parm, down);
}

TEST_F(CbsFromFace, EdgeWithoutAnyCurveFailsTheFace) {
    // An edge curve with neither a model curve nor a parameter curve cannot be carried over.
    const MDA_PTR bare = Topo<gdx_edge_curve>(GDX_EDGE_CURVE_TF, [&](gdx_edge_curve* ec) {
        ec->num_faces = 1;
        Array(ec, ec->faces, std::vector<gdx_edge_curve_face>{{plane_, 0}});
    });
    const MDA_PTR face = Face(plane_, 1, {{1, Loop({{1, Edge(ecs_[0], 1)}, {1, Edge(bare, 1)}})}});
    MDA_PTR cbs = 7;
    EXPECT_EQ(gdx_FaceToCBS(1, face, 1, &cbs), GCR_EDGE_CURVE_NEED_PARMS);
    EXPECT_EQ(cbs, 0u);
    EXPECT_EQ(Read<gdx_face>(face).surf, plane_);
}

TEST_F(CbsFromFace, TurnedCompositeEdgeCurveKeepsItsHandle) {
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, face_, 1, &cbs), 0);
    const MDA_PTR outer = Read<gdx_curve_bounded_surf>(cbs).comp_edge_curve[0];
    ASSERT_EQ(gdx_CECReverse(0, Read<gdx_curve_bounded_surf>(cbs).surf, outer), 0);
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).comp_edge_curve[0], outer);
    const std::vector<P3> corners = {{1, 1, 1}, {1, 4, 1}, {5, 4, 1}, {5, 1, 1}};
    EXPECT_EQ(Corners(cbs, 0), corners);
    EXPECT_EQ(Read<gdx_comp_edge_curve>(outer).closed, 1);
}

TEST_F(CbsFromFace, ParameterCurvesDeletedWhereAsked) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR parm = Read<gdx_edge_curve>(ecs_[0]).faces[0].parm;
    // An edge curve that does not lie on the surface says so.
    EXPECT_EQ(gdx__ECDeleteParmCurves(0, cyl, ecs_[0]), GDX_EC_SURF_NOT_FOUND_DEL_PARM);
    // A model curve shrunk to a point keeps its parameter curve only when asked to.
    const MDA_PTR point = Line({1, 1, 1}, {1, 1, 1});
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const MDA_PTR uv = Poly({0, 0, 0, 4, 0, 0});
        const MDA_PTR ec = EdgeCurve(point, {plane_}, {uv}, 0);
        ASSERT_EQ(gdx__ECDeleteParmCurves(keep ? GDX_KEEP_PARM_OF_DEGEN_EDGE : 0, plane_, ec), 0);
        const auto got = Read<gdx_edge_curve>(ec);
        EXPECT_EQ(got.faces[0].parm, keep ? uv : 0u);
        EXPECT_EQ(got.mod_pref_flag, keep ? 0 : 1);
        EXPECT_EQ(mda_IsValidDbptr(uv) != 0, keep);
    }
    // Surface 0 stands for every surface; a curve another edge curve holds stays alive.
    const MDA_PTR shared = EdgeCurve(Read<gdx_edge_curve>(ecs_[0]).mod_curve, {plane_}, {parm});
    ASSERT_EQ(gdx__ECDeleteParmCurves(0, 0, shared), 0);
    EXPECT_EQ(Read<gdx_edge_curve>(shared).faces[0].parm, 0u);
    EXPECT_TRUE(mda_IsValidDbptr(parm));
    EXPECT_EQ(Read<gdx_edge_curve>(ecs_[0]).faces[0].parm, parm);
}

TEST_F(CbsFromFace, SurfaceReplacedWhereverTheBoundsReferToIt) {
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, face_, 1, &cbs), 0);
    const MDA_PTR base = Read<gdx_curve_bounded_surf>(cbs).surf, other = Plane(3, 3);
    ASSERT_EQ(gdx_CBSReplaceSurf(0, cbs, base, other), 0);
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).surf, other);
    const auto cec = Read<gdx_comp_edge_curve>(Read<gdx_curve_bounded_surf>(cbs).comp_edge_curve[1]);
    EXPECT_EQ(Read<gdx_edge_curve>(cec.surf_curves[0].edge_curve).faces[0].surf, other);
    // A surface the bounds do not refer to is refused.
    EXPECT_EQ(gdx_CBSReplaceSurf(0, cbs, base, Plane(2, 2)), MDA_CHILD_NOT_FOUND);
    // Every edge curve of every bound takes the flag.
    ASSERT_EQ(gdx__CBSChangeModPrefFlag(0, 0, cbs), 0);
    EXPECT_EQ(Read<gdx_edge_curve>(cec.surf_curves[0].edge_curve).mod_pref_flag, 0);
}

}  // namespace
