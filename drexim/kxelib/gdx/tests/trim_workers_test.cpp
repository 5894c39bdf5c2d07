// Trims of polylines, parametric splines and offset curves stay curves of their base's kind.
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"

class TrimWorkersTest : public CurveTest {};

TEST_F(TrimWorkersTest, PolylineTrims) {
    MDA_PTR square = 0;
    const double pts[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    ASSERT_EQ(gcr_Polyline2(0, 0, 5, pts, model_, &square), 0);
    const MDA_PTR open = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 1});
    const struct {
        const char* name;
        MDA_PTR base;
        double t0, t1;
        int sense;
        std::vector<double> points;
    } cases[] = {
        {"over the seam", square, 3.0, 1.0, 1, {0, 1, 0, 0, 0, 0, 1, 0, 0}},
        {"against an open polyline", open, 0.5, 1.5, 0, {1, 0.5, 0.5, 1, 0, 0, 0.5, 0, 0}},
        {"falling range", open, 1.5, 0.5, 1, {1, 0.5, 0.5, 1, 0, 0, 0.5, 0, 0}},
        {"rising range", open, 0.5, 2.0, 1, {0.5, 0, 0, 1, 0, 0, 1, 1, 1}},
    };
    for (const auto& k : cases) {
        GDX_OUT out{};
        ASSERT_EQ(gdx__ConvertTrimCurveToCurve(0, k.base, k.t0, k.t1, k.sense, model_, &out), 0)
            << k.name;
        auto* p = static_cast<gdx_polyline*>(out.entity);
        ASSERT_EQ(p->hdr.TF, GDX_POLYLINE_TF) << k.name;
        ASSERT_EQ(3 * p->num_of_pnts, static_cast<int>(k.points.size())) << k.name;
        for (std::size_t i = 0; i < k.points.size(); ++i)
            EXPECT_NEAR(p->points[i], k.points[i], 1e-15) << k.name << " " << i;
        gdx_FreeEntity(0, p);
    }
    // A 3D polyline's piece within one plane gets its flags from the points.
    GDX_OUT out{};
    ASSERT_EQ(gdx__ConvertTrimCurveToCurve(0, open, 0.0, 1.0, 1, model_, &out), 0);
    EXPECT_EQ(static_cast<gdx_polyline*>(out.entity)->xy_planar, 1);
    gdx_FreeEntity(0, out.entity);
}

TEST_F(TrimWorkersTest, SplineAndOffsetTrims) {
    const MDA_PTR spline =
        Spline(2, {0, 1, 3}, {{0, 1, 1, 0, 0, 1, 5, 0, 0}, {2, 3, 0, 1, 2, -1, 5, 0, 0}});
    GDX_OUT out{};
    ASSERT_EQ(gdx__ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, spline, 0.5, 2.0, 1, model_, &out),
              0);
    int type = 0, form = 0;
    mda_ReadTypeForm(out.db_ptr, &type, &form);
    EXPECT_EQ(ddf_MakeTF(type, form), GDX_SPLINE_CURVE_TF);
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, out.db_ptr, range), 0);
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.5 + 1.5 * i / 20;
        const auto a = Eval(spline, t, 0), b = Eval(out.db_ptr, range[0] + (t - 0.5), 0);
        ExpectNear3(b.v[0], {a.v[0][0], a.v[0][1], a.v[0][2]}, 1e-12);
    }
    // An offset on an open base trimmed with a falling range: the copy over [t1, t0], reversed.
    const MDA_PTR base = Nurbs(1, {0, 0, 4, 4}, {0, 0, 0, 1, 4, 0, 0, 1});
    const MDA_PTR off = Offset(base, 1.5, 0.0, 4.0);
    ASSERT_EQ(gdx__ConvertTrimCurveToCurve(GDX_CONVERT_ENTER, off, 3.0, 1.0, 1, model_, &out), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
    const auto* o = static_cast<gdx_offset_curve*>(e);
    EXPECT_EQ(o->off_distance, 1.5);
    EXPECT_EQ(o->plane_normal[2], -1.0);
    EXPECT_NE(o->curve, base);
    EXPECT_EQ(o->t0, 1.0);
    EXPECT_EQ(o->t1, 3.0);
    mda_UnlockEntity(0, out.db_ptr);
    // It runs from the offset point over 3 to the one over 1, on the same side as before.
    const auto s = Eval(out.db_ptr, 1.0, 0), f = Eval(out.db_ptr, 3.0, 0);
    ExpectNear3(s.v[0], {3, 1.5, 0}, 1e-12);
    ExpectNear3(f.v[0], {1, 1.5, 0}, 1e-12);
}

TEST_F(TrimWorkersTest, NaNEndsAreRefusedOnEveryBase) {
    // A NaN end on a closed circle used to give an arc of NaN angles, reported as success.
    const MDA_PTR bases[] = {Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi),
                             Nurbs(2, {0, 0, 0, 1, 2, 2, 2},
                                   {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1}),
                             Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0})};
    for (const MDA_PTR base : bases)
        for (const auto& [t0, t1] : {std::pair{std::nan(""), 1.0}, std::pair{0.5, std::nan("")}}) {
            GDX_OUT out{};
            EXPECT_EQ(gdx__ConvertTrimCurveToCurve(0, base, t0, t1, 1, model_, &out),
                      GDX_BADSUBPARMS);
            EXPECT_EQ(out.entity, nullptr);
        }
}
