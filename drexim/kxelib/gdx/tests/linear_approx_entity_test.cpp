// Entities turned into linear results through the one entry: the kind of result, its fields and
// flags, ownership, and a workspace stack left as it was.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

// Runs curves, surfaces and one unsupported entity through gdx_LinearApproxEntity and checks what
// comes back. Approx fills a Results with a count and a list, whose items are read either through
// an in-memory entity or, once entered, through a database pointer. The Results destructor frees
// the list alone, so a test must pass each in-memory entity to gdx_FreeEntity while its Results is
// still alive. Approx takes the Results by pointer, since a copy would free the same list twice.
// The entry works on the stack headed by gdx__ApproxData, which has to stand where it stood before
// the call.
class LinearApproxEntityTest : public TessellationTest {
  protected:
    struct Results {
        int count = 0;
        GDX_OUT* list = nullptr;
        ~Results() { std::free(list); }
    };
    KXX_CODE Approx(int options, const gdx_approx_params* p, MDA_PTR e, Results* r) {
        return gdx_LinearApproxEntity(options, p, e, model_, &r->count, &r->list);
    }
};

TEST_F(LinearApproxEntityTest, CurveBecomesAPolylineInMemoryOrEntered) {
    const MDA_PTR line = Polyline({0, 0, 0, 1, 0, 0});
    Results mem;
    ASSERT_EQ(Approx(0, nullptr, line, &mem), 0);
    ASSERT_EQ(mem.count, 1);
    auto* pl = static_cast<gdx_polyline*>(mem.list[0].entity);
    ASSERT_EQ(pl->hdr.TF, GDX_POLYLINE_TF);
    EXPECT_EQ(pl->num_of_pnts, 2);
    EXPECT_EQ(pl->hdr.orig_db_ptr, line);
    gdx_FreeEntity(0, pl);
    Results entered;
    ASSERT_EQ(Approx(GDX_LINAPPROX_ENTER, nullptr, line, &entered), 0);
    ASSERT_EQ(entered.count, 1);
    EXPECT_EQ(Read<gdx_polyline>(entered.list[0].db_ptr).num_of_pnts, 2);
    // Nothing was pushed by this test, so a null head means that both calls removed their own
    // workspace.
    EXPECT_EQ(gdx__ApproxData, nullptr);
}

TEST_F(LinearApproxEntityTest, PolylineFlagsFollowClosureAndPlane) {
    // A normal needs three points off one line: the collinear case gets planar 0 and a zero
    // normal, yet xy_planar 1 because its z is constant. The last point of the twisted case leaves
    // z = 0, which clears both flags.
    const struct {
        const char* name;
        MDA_PTR curve;
        int closed, planar, xy;
        double nz;
    } cases[] = {
        {"circle", Arc(0, 0, 0, 3.0, 0.0, 2 * std::numbers::pi), 1, 1, 1, 1.0},
        {"half circle", Arc(0, 0, 0, 3.0, 0.0, std::numbers::pi), 0, 1, 1, 1.0},
        {"collinear", Polyline({0, 0, 0, 1, 0, 0, 2, 0, 0}), 0, 0, 1, 0.0},
        {"twisted", Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1}), 0, 0, 0, 0.0},
    };
    gdx_approx_params p{};
    p.tolerance = 0.01;
    for (const auto& c : cases) {
        Results r;
        ASSERT_EQ(Approx(0, &p, c.curve, &r), 0) << c.name;
        auto* pl = static_cast<gdx_polyline*>(r.list[0].entity);
        EXPECT_EQ(pl->closed, c.closed) << c.name;
        EXPECT_EQ(pl->planar, c.planar) << c.name;
        EXPECT_EQ(pl->xy_planar, c.xy) << c.name;
        // The sign is dropped, so a normal pointing either way along z passes.
        EXPECT_EQ(std::fabs(pl->plane_normal[2]), c.nz) << c.name;
        if (c.closed) {
            const int n = pl->num_of_pnts;
            // Compared exactly: the last point must repeat the first bit for bit, whereas sin(2
            // pi) in doubles is about -2.4e-16, not 0.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(pl->points[3 * (n - 1) + k], pl->points[k]);
        }
        gdx_FreeEntity(0, pl);
    }
}

TEST_F(LinearApproxEntityTest, RefusedSettingsLeaveTheDefaultsInForce) {
    const MDA_PTR arc = Arc(0, 0, 0, 10.0, 0.0, std::numbers::pi / 2);
    Results plain;
    ASSERT_EQ(Approx(0, nullptr, arc, &plain), 0);
    const int n = static_cast<gdx_polyline*>(plain.list[0].entity)->num_of_pnts;
    // The widest chord spans 2 acos(1 - 0.001 / 10), about 0.02828 radians; a quarter turn needs
    // 55.5 of them, so 56 chords and 57 points.
    EXPECT_EQ(n, 57);  // tolerance 0.001 at radius 10
    gdx_approx_params p{};
    p.tolerance = 0.0;  // refused: 0.001 stays
    Results zero;
    ASSERT_EQ(Approx(0, &p, arc, &zero), 0);
    EXPECT_EQ(static_cast<gdx_polyline*>(zero.list[0].entity)->num_of_pnts, n);
    // The reset puts the tolerance back to 0, already seen to be refused, so only the method is
    // new here.
    p = gdx_approx_params{};
    p.method = 7;  // refused: the chord method stays
    Results seven;
    ASSERT_EQ(Approx(0, &p, arc, &seven), 0);
    EXPECT_EQ(static_cast<gdx_polyline*>(seven.list[0].entity)->num_of_pnts, n);
    for (Results* r : {&plain, &zero, &seven}) gdx_FreeEntity(0, r->list[0].entity);
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
}

TEST_F(LinearApproxEntityTest, CompositeWithAGapGivesTwoPolylinesOrAMeshOfTwo) {
    const MDA_PTR cc = Composite({Polyline({0, 0, 0, 1, 0, 0}), Polyline({2, 0, 0, 3, 0, 0})});
    Results split;
    ASSERT_EQ(Approx(GDX_LINAPPROX_ENTER | GDX_LINAPPROX_SPLIT, nullptr, cc, &split), 0);
    ASSERT_EQ(split.count, 2);
    // The pieces keep the order of the composite: the second polyline starts at x = 2, beyond the
    // gap.
    With<gdx_polyline>(split.list[1].db_ptr, [](gdx_polyline* pl) { EXPECT_EQ(pl->points[0], 2.0); });
    // Without the split option the same two pieces share one result.
    Results mesh;
    ASSERT_EQ(Approx(GDX_LINAPPROX_ENTER, nullptr, cc, &mesh), 0);
    ASSERT_EQ(mesh.count, 1);
    EXPECT_EQ(Read<gdx_curve_mesh>(mesh.list[0].db_ptr).num_surf_curves, 2);
}

TEST_F(LinearApproxEntityTest, SurfaceBecomesAMeshOfCurvesOrOfPoints) {
    const MDA_PTR s = Wavy(false);
    gdx_approx_params p{};
    p.parm_flag = 1;
    Results curves;
    ASSERT_EQ(Approx(1, &p, s, &curves), 0);
    const auto mesh = Read<gdx_curve_mesh>(curves.list[0].db_ptr);
    ASSERT_EQ(mesh.num_surf_curves, 10);
    // Parameter polylines in real units (option 1): the first line holds u = 0, the v range 1..3.
    With<gdx_curve_mesh>(curves.list[0].db_ptr, [&](gdx_curve_mesh* m) {
        ASSERT_NE(m->parm_curves, nullptr);
        With<gdx_polyline>(m->parm_curves[0], [](gdx_polyline* pl) {
            EXPECT_EQ(pl->points[0], 0.0);
            EXPECT_EQ(pl->points[1], 1.0);
            EXPECT_EQ(pl->points[3 * (pl->num_of_pnts - 1) + 1], 3.0);
            EXPECT_EQ(pl->xy_planar, 1);
        });
    });
    // The settings are carried on from the curve mesh, parm_flag included; facets now asks for
    // points instead of curves, four each way.
    p.facets = 1;
    p.method = 0;
    p.num_of_pnts = 4;
    Results grid;
    ASSERT_EQ(Approx(0, &p, s, &grid), 0);
    auto* rm = static_cast<gdx_rect_mesh*>(grid.list[0].entity);
    ASSERT_EQ(rm->hdr.TF, GDX_RECT_MESH_TF);
    EXPECT_EQ(rm->num_u_points, 4);
    EXPECT_EQ(rm->num_v_points, 4);
    double q[3];
    // The stored parameters are normalised, and evaluating the surface there must give the stored
    // point. Unequal indices let a swap of u and v in one of the arrays show.
    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, rm->mesh_parms[2][1][0], rm->mesh_parms[2][1][1], q), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rm->mesh_points[2][1][k], q[k], 1e-12);
    gdx_FreeEntity(0, rm);
    Results planar;
    ASSERT_EQ(Approx(GDX_LINAPPROX_PLANAR, &p, s, &planar), 0);
    auto* ps = static_cast<gdx_poly_shell*>(planar.list[0].entity);
    ASSERT_EQ(ps->hdr.TF, GDX_POLY_SHELL_TF);
    // Nine quadrilaterals, each whole or split into two triangles.
    EXPECT_GE(ps->num_polygons, 9);
    // Four points each way make 3 x 3 = 9 cells, and two triangles in each give at most 18.
    EXPECT_LE(ps->num_polygons, 18);
    for (int k = 0; k < ps->num_polygons; ++k) {
        const gdx_polygon& g = ps->polygons[k];
        // Each polygon is closed by repeating its first entry, so a triangle has four entries and
        // a quadrilateral five.
        EXPECT_EQ(g.polygon_pnts[0], g.polygon_pnts[g.num_polygon_pnts - 1]);
    }
    gdx_FreeEntity(0, ps);
}

TEST_F(LinearApproxEntityTest, RefusalsLeaveNothingBehind) {
    Results r;
    EXPECT_EQ(Approx(0, nullptr, Enter(Alloc<gdx_vertex>(GDX_VERTEX_TF)), &r), GDX_INVALIDENTITYTYPE);
    // Called directly because Approx always passes the fixture's model; the polyline itself is
    // acceptable, so the refusal comes from the model number. Sharing r with the call above shows
    // that neither refusal touched the count or the list.
    EXPECT_EQ(gdx_LinearApproxEntity(0, nullptr, Polyline({0, 0, 0, 1, 0, 0}), 99, &r.count, &r.list),
              GDX_INVALIDMODEL);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.list, nullptr);
}

TEST_F(LinearApproxEntityTest, StackIsWhereItWasAfterSuccessAndAfterFailure) {
    // A workspace of the caller's is put on the stack first, so that one pop too many would show
    // as a changed head or depth.
    Push(GDX_APPROX_CHORD, 1e-3);
    gdx_approx_data* caller = gdx__ApproxData;
    const double before = caller->tolerance;
    Results ok;
    ASSERT_EQ(Approx(0, nullptr, Arc(0, 0, 0, 1, 0, 1), &ok), 0);
    gdx_FreeEntity(0, ok.list[0].entity);
    EXPECT_EQ(gdx__ApproxData, caller);
    // A failure inside: a tolerance too fine for the radius to give an angle step.
    Results bad;
    gdx_approx_params p{};
    // 1e-12 / 1e5 is 1e-17, less than half the spacing of doubles just below 1, so 1 - 1e-17
    // rounds to 1 and its arc cosine, the angle step, is 0.
    p.tolerance = 1e-12;
    EXPECT_EQ(Approx(0, &p, Arc(0, 0, 0, 1e5, 0, 1), &bad), GDX_NOCONVERGE);
    EXPECT_EQ(gdx__ApproxData, caller);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(caller->tolerance, before);
    EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.001);
    // A workspace whose growth fails is popped by the growth: the entry does not pop the caller's.
    Results grown;
    gdx_approx_params many{};
    // Method 0 takes the number of points as given, so even an arc of one radian gets all 20000.
    many.method = 0;
    many.num_of_pnts = 20000;
    ASSERT_EQ(Approx(0, &many, Arc(0, 0, 0, 1, 0, 1), &grown), 0);
    EXPECT_EQ(static_cast<gdx_polyline*>(grown.list[0].entity)->num_of_pnts, 20000);
    gdx_FreeEntity(0, grown.list[0].entity);
    EXPECT_EQ(gdx__ApproxData, caller);
}

}  // namespace
