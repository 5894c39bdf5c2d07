// Iso-parametric curves of NURBS surfaces: the curve traces the surface along the line, boundary
// lines copy the net, weights decide rationality, and the flags of the curve.
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using IsoCurveTest = SurfaceFixture;


TEST_F(IsoCurveTest, CurveTracesTheSurface) {
    for (const bool rational : {false, true}) {
        const MDA_PTR surf = Wavy(rational);
        const struct {
            int options;
            double t;
        } cases[] = {
            {0, 1},        {0, 1.7},    {0, 2.5}, {0, 3}, {0, std::nextafter(1.0, 2.0)},
            {32, 0},       {32, 0.25},  {32, 0.4}, {32, 1}, {32, std::nextafter(1.0, 0.0)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "rational " << rational << " options " << c.options
                                            << " t " << c.t);
            GDX_OUT out{};
            {
                LockedSurf s(surf);
                ASSERT_EQ(gdx_ExtractNurbIsoCurve(c.options | GDX_CONVERT_ENTER, s.surf(), model_,
                                                  c.t, &out),
                          0);
            }
            const bool in_v = c.options & 32;
            for (double r : {0.0, 0.13, 0.5, 0.77, 1.0}) {
                const double run = in_v ? 1 + 2 * r : r;
                double want[3];
                ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, in_v ? c.t : run, in_v ? run : c.t, want), 0);
                const Derivs got = CurveTest::Eval(out.db_ptr, run, 0);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.v[0][k], want[k], 1e-14) << "at " << run;
            }
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
            const auto* curve = static_cast<const gdx_nurb_curve*>(e);
            EXPECT_EQ(curve->degree, in_v ? 3 : 2);
            EXPECT_EQ(curve->num_of_ctrl_pts, in_v ? 5 : 4);
            EXPECT_EQ(curve->bounds[1], in_v ? 3 : 1);
            if (!rational) {
                EXPECT_EQ(curve->rational, 0);
                for (int k = 0; k < curve->num_of_ctrl_pts; ++k)
                    EXPECT_EQ(curve->ctrl_pts[4 * k + 3], 1.0);
            }
            mda_UnlockEntity(0, out.db_ptr);
        }
    }
}

TEST_F(IsoCurveTest, BoundaryLinesCopyTheNet) {
    const MDA_PTR surf = Wavy(true);
    LockedSurf s(surf);
    const struct {
        int options;
        double t;
        int row, col;  // the copied line: a row (col -1) or a column (row -1)
    } cases[] = {{0, 1, 0, -1}, {0, 3, 4, -1}, {32, 0, -1, 0}, {32, 1, -1, 3}};
    for (const auto& c : cases) {
        GDX_OUT out{};
        ASSERT_EQ(gdx_ExtractNurbIsoCurve(c.options, s.surf(), model_, c.t, &out), 0);
        auto* curve = static_cast<gdx_nurb_curve*>(out.entity);
        ASSERT_EQ(curve->rational, 1);
        for (int k = 0; k < curve->num_of_ctrl_pts; ++k) {
            const double* want = c.col < 0 ? &s.surf()->ctrl_pts[c.row][4 * k]
                                           : &s.surf()->ctrl_pts[k][4 * c.col];
            for (int i = 0; i < 4; ++i) EXPECT_EQ(curve->ctrl_pts[4 * k + i], want[i]);
        }
        mda_FreeEntity(0, curve);
    }
}

TEST_F(IsoCurveTest, RationalityTypeAndPlanes) {
    // Quarter cylinder: weights constant along the rulings (v), not across them.
    const MDA_PTR cyl = NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                                 {1, 0, 0, 1, 1, 1, 0, std::sqrt(0.5), 0, 1, 0, 1,  //
                                  1, 0, 2, 1, 1, 1, 2, std::sqrt(0.5), 0, 1, 2, 1},
                                 true);
    // Flat in z = 0: rows of three points on a bent line, columns of two.
    const MDA_PTR flat = NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                                  {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1,  //
                                   0, 2, 0, 1, 1, 3, 0, 1, 2, 2, 0, 1},
                                  false);
    const struct {
        const char* name;
        MDA_PTR s;
        int options;
        double t;
        int rational, type, planar, xy_planar;
    } cases[] = {
        {"along a ruling", cyl, 32, 0.3, 0, 1, 0, 0},
        {"across the rulings", cyl, 0, 0.5, 1, 0, 1, 0},
        {"flat row of three", flat, 0, 0.5, 0, 0, 1, 1},
        {"flat column of two", flat, 32, 0.5, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        LockedSurf s(c.s);
        GDX_OUT out{};
        ASSERT_EQ(gdx_ExtractNurbIsoCurve(c.options, s.surf(), model_, c.t, &out), 0) << c.name;
        auto* curve = static_cast<gdx_nurb_curve*>(out.entity);
        EXPECT_EQ(curve->rational, c.rational) << c.name;
        EXPECT_EQ(curve->type, c.type) << c.name;
        EXPECT_EQ(curve->planar, c.planar) << c.name;
        EXPECT_EQ(curve->xy_planar, c.xy_planar) << c.name;
        for (int k = 0; !c.rational && k < curve->num_of_ctrl_pts; ++k)
            EXPECT_EQ(curve->ctrl_pts[4 * k + 3], 1.0);
        mda_FreeEntity(0, curve);
    }
}
}  // namespace
