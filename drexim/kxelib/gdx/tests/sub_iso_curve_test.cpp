// Pieces of iso-parameter curves between two running parameters: the piece traces the surface from
// the point at t0 to the point at t1 (either order), collapsed pieces are points, trimmed surfaces
// take their own parameters across the seam of their base, and the whole curve cut from is gone.
#include <cmath>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class SubIsoCurve : public SurfaceFixture {
  protected:
    MDA_PTR Sub(MDA_PTR s, bool u_held, double iso, double t0, double t1, KXX_CODE want = 0) {
        MDA_PTR out = 0;
        EXPECT_EQ(gdx_ExtractSubIsoCurve(u_held ? GDX_ISO_U_FIXED : 0, s, model_, iso, t0, t1, 0.0,
                                         10, &out),
                  want);
        return out;
    }
    void Surf(MDA_PTR s, bool u_held, double iso, double r, double* p) {
        ASSERT_EQ(gdx_EvalSurfacePnt(0, s, u_held ? iso : r, u_held ? r : iso, p), 0);
    }
    // Largest distance between the curve at normalised s and the surface at r = t0 + s (t1 - t0).
    double Deviation(MDA_PTR s, MDA_PTR curve, bool u_held, double iso, double t0, double t1) {
        double worst = 0.0;
        for (int i = 0; i <= 200; ++i) {
            const double f = i / 200.0;
            double c[3], p[3];
            EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, f, 0, c), 0);
            Surf(s, u_held, iso, t0 + f * (t1 - t0), p);
            worst = std::max(worst, mth_GetDistance(3, c, p));
        }
        return worst;
    }
    MDA_TF Kind(MDA_PTR p) {
        int type = 0, form = 0;
        mda_ReadTypeForm(p, &type, &form);
        return ddf_MakeTF(type, form);
    }
    // The polyline's points.
    std::vector<double> Points(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        const auto* pl = static_cast<const gdx_polyline*>(e);
        std::vector<double> pts(pl->points, pl->points + 3 * pl->num_of_pnts);
        mda_UnlockEntity(0, p);
        return pts;
    }
};

TEST_F(SubIsoCurve, PieceTracesTheSurfaceFromT0ToT1) {
    const MDA_PTR wavy = Wavy(true);  // u in [0, 1], v in [1, 3]
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR cone = Cone(1, 0.3, 4);
    const MDA_PTR torus = Torus(3, 1);
    const MDA_PTR sphere = Sphere(2);
    const MDA_PTR plane = Plane(3, 2);
    const MDA_PTR rev = Rev(Bent(), {0, 0, -1}, {0, 0, 1}, 0.5, 2.5);
    const struct {
        const char* what;
        MDA_PTR s;
        bool u_held;
        double iso, t0, t1;
    } cases[] = {
        {"nurbs, v held", wavy, false, 1.7, 0.1, 0.8},
        {"nurbs, u held", wavy, true, 0.4, 1.2, 2.9},
        {"cylinder circle", cyl, false, 2.0, 0.5, 5.0},
        {"cylinder ruling", cyl, true, 1.0, 0.5, 3.5},
        {"cone circle", cone, false, 1.0, 1.0, 2.0},
        {"cone generator", cone, true, 2.0, 0.0, 4.0},
        {"torus tube circle", torus, true, 1.0, 0.3, 6.0},
        {"torus axis circle", torus, false, 1.0, 0.1, 1.1},
        {"sphere latitude", sphere, false, 0.5, 1.0, 4.0},
        {"plane, u held", plane, true, 1.5, 0.25, 1.75},
        {"plane, v held", plane, false, 0.5, 0.0, 3.0},
        {"revolved, u held", rev, true, 1.0, 0.7, 2.2},
        {"revolved, v held", rev, false, 1.0, 0.3, 1.9},
    };
    for (const auto& c : cases)
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (backwards ? ", backwards" : ""));
            const double t0 = backwards ? c.t1 : c.t0, t1 = backwards ? c.t0 : c.t1;
            const MDA_PTR piece = Sub(c.s, c.u_held, c.iso, t0, t1);
            ASSERT_NE(piece, 0u);
            MDA_PTR orig = 0;
            ASSERT_EQ(mda_ReadOrigDbptr(0, piece, &orig), 0);
            EXPECT_LT(Deviation(c.s, piece, c.u_held, c.iso, t0, t1), 1e-9);
        }
}

TEST_F(SubIsoCurve, CollapsedPiecesArePoints) {
    const MDA_PTR plane = Plane(3, 2);
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR sphere = Sphere(2);
    const MDA_PTR cone = Cone(1, -0.25, 8);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, sphere, b), 0);
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // The apex of the cone: radius 1 shrinks to 0 at v = 1 / tan(0.25).
    const double apex = 1.0 / std::tan(0.25);
    const struct {
        const char* what;
        MDA_PTR s;
        bool u_held;
        double iso, t0, t1;
        double at;  // the running parameter of the point
    } cases[] = {
        {"plane, ends within the tolerance", plane, true, 1.0, 0.5, 0.5 + 0.4 * mspt, 0.5},
        {"cylinder ruling, ends within the tolerance", cyl, true, 1.0, 2.0, 2.0 + 0.5 * mspt, 2.0},
        {"sphere pole", sphere, false, b[3], 1.0, 2.0, 1.0},
        {"cone apex", cone, false, apex, 1.0, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR piece = Sub(c.s, c.u_held, c.iso, c.t0, c.t1);
        ASSERT_EQ(Kind(piece), GDX_POLYLINE_TF);
        const std::vector<double> pts = Points(piece);
        ASSERT_EQ(pts.size(), 3u);
        double want[3];
        Surf(c.s, c.u_held, c.iso, c.at, want);
        EXPECT_LT(mth_GetDistance(3, pts.data(), want), 1e-9);
    }
    // Just apart: two points.
    const MDA_PTR line = Sub(plane, true, 1.0, 0.5, 0.5 + 2 * mspt);
    EXPECT_EQ(Points(line).size(), 6u);
}

// Iso-curves along u of a ruled surface are fitted in their own parameter: the piece runs between
// the feet, on the whole iso-curve, of the surface points at t0 and t1.
TEST_F(SubIsoCurve, RuledSurfaceAlongItsRails) {
    const MDA_PTR ruled = Ruled(Line({0, 0, 0}, {4, 0, 1}), Bent(), 1);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, ruled, b), 0);
    const struct {
        double v, t0, t1;
    } cases[] = {
        {1.0, b[0], b[1]},
        {1.0, b[1], b[0]},
        {0.4, b[0], b[1]},
        {0.4, b[1], b[0]},
        {0.4, 0.2 * b[1], 0.7 * b[1]},
        {0.4, 0.7 * b[1], 0.2 * b[1]},
        {0.0, 0.9 * b[1], 0.3 * b[1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " from " << c.t0 << " to " << c.t1);
        GDX_OUT whole{};
        ASSERT_EQ(gdx_ExtractIsoCurve(GDX_CONVERT_ENTER, ruled, model_, c.v, 0, 10, &whole), 0);
        const MDA_PTR piece = Sub(ruled, false, c.v, c.t0, c.t1);
        ASSERT_NE(piece, 0u);
        for (const auto& [end, t] : {std::pair{0.0, c.t0}, std::pair{1.0, c.t1}}) {
            double at[3], P[3], foot[3], s = 0;
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, piece, end, 0, at), 0);
            Surf(ruled, false, c.v, t, P);
            const KXX_CODE rc =
                gdx_ProjectPointCurve(GDX_PROJ_COARSE, whole.db_ptr, P, 0, 50, foot, &s);
            ASSERT_TRUE(rc == 0 || rc == GDX_NOCONVERGE);
            EXPECT_LT(mth_GetDistance(3, at, foot), 1e-9) << "end " << end;
        }
    }
}

// The trimmed surface's own parameters start at 0 and follow the trim's sense; a trimmed range
// across the seam of a cylinder gives one piece across the seam.
TEST_F(SubIsoCurve, TrimmedCylinderUsesItsOwnParameters) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const struct {
        const char* what;
        double u0, u1;
        char sense;
        bool u_held;
        double iso, t0, t1;
    } cases[] = {
        {"across the seam", 5.0, 7.0, 1, false, 1.0, 0.5, 1.5},
        {"across the seam, backwards", 5.0, 7.0, 1, false, 1.0, 1.5, 0.2},
        {"against the base", 1.0, 3.0, 0, false, 1.0, 0.25, 1.75},
        {"against the base across the seam", 5.0, 7.0, 0, false, 1.0, 0.5, 1.5},
        {"within the seam", 1.0, 3.0, 1, false, 2.0, 0.25, 1.9},
        {"ruling of a trim", 1.0, 3.0, 1, true, 0.5, 0.5, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR trim = RectTrim(cyl, c.u0, c.u1, c.sense, 0.0, 4.0, 1);
        const MDA_PTR piece = Sub(trim, c.u_held, c.iso, c.t0, c.t1);
        ASSERT_NE(piece, 0u);
        EXPECT_LT(Deviation(trim, piece, c.u_held, c.iso, c.t0, c.t1), 1e-9);
    }
}

TEST_F(SubIsoCurve, UnboundedRunningRangeIsRefused) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR trim = RectTrim(cyl, 0.0, 1.0, 1, 0.0, kGdxUnbounded, 1);
    EXPECT_EQ(Sub(trim, true, 0.5, 0.0, 1.0, GDX_INVALID_PARM_RANGE), 0u);
}

// Only the piece stays: the whole iso-curve it was cut from is deleted.
TEST_F(SubIsoCurve, NothingElseStaysInTheModel) {
    auto live = [&] {
        int n = 0;
        for (MDA_PTR k = 1; k < 4096; ++k)
            n += mda_IsValidDbptr((MDA_PTR(model_) << 25) | k) ? 1 : 0;
        return n;
    };
    const MDA_PTR torus = Torus(3, 1);
    const MDA_PTR wavy = Wavy(false);
    const MDA_PTR trim = RectTrim(Cylinder(1, 2), 5.0, 7.0, 1, 0.0, 2.0, 1);
    const MDA_PTR ruled = Ruled(Line({0, 0, 0}, {4, 0, 1}), Bent(), 1);
    for (const auto& [s, u_held] : {std::pair{torus, true}, std::pair{wavy, false},
                                    std::pair{trim, false}, std::pair{ruled, false}}) {
        const int before = live();
        const MDA_PTR piece = Sub(s, u_held, 0.5, 0.1, 0.6);
        EXPECT_EQ(live(), before + 1);
        EXPECT_TRUE(mda_IsValidDbptr(piece));
    }
}
}  // namespace
