// Trimmed arcs and conics that run against their base stay arcs and conics, turned round.
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {

class TrimBaseKindTest : public CurveTest {};

TEST_F(TrimBaseKindTest, ReversedPiecesKeepTheirKindAndRunFromStartToEnd) {
    const MDA_PTR circle = Arc(1, 1, 0, 2, 0, 2 * std::numbers::pi);
    const MDA_PTR parabola = Conic(GDX_PARABOLA, {0, 0, 1, 0, 0}, -2, 2);
    const MDA_PTR ellipse = Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * std::numbers::pi);
    // Both circle cases share the points at 1 and 2 but must pass the seam: sense 0 runs from 1
    // down through 0 to 2, and sense 1 with a falling range runs from 2 up through 2 pi to 1.
    // Either way the sweep is 2 pi - 1, which at radius 2 gives a length of about 10.57.
    const struct {
        const char* name;
        MDA_PTR base;
        double t0, t1;
        char sense;
        MDA_TF kind;
        // A negative value means that the length is not checked.
        double length;  // of the piece
    } cases[] = {
        {"arc against its base", circle, 1.0, 2.0, 0, GDX_ARC_TF, 2 * (2 * std::numbers::pi - 1)},
        {"arc with a falling range", circle, 2.0, 1.0, 1, GDX_ARC_TF, 2 * (2 * std::numbers::pi - 1)},
        {"parabola falling", parabola, 1.5, -0.5, 1, GDX_CONIC_TF, -1},
        {"ellipse against its base", ellipse, 2.0, 1.0, 0, GDX_CONIC_TF, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int options : {0, static_cast<int>(GDX_CONVERT_ENTER)}) {
            GDX_OUT out{};
            ASSERT_EQ(gdx__ConvertTrimCurveToCurve(options, c.base, c.t0, c.t1, c.sense, model_,
                                                   &out),
                      0);
            MDA_PTR piece = out.db_ptr;
            if (!(options & GDX_CONVERT_ENTER)) {
                // Without GDX_CONVERT_ENTER the result is only an entity in memory, so it is
                // entered here to let both passes share the checks below, which take an MDA_PTR.
                ASSERT_EQ(mda_CreateEntity(0, out.entity, &piece), 0);
            }
            int type = 0, form = 0;
            ASSERT_EQ(mda_ReadTypeForm(piece, &type, &form), 0);
            EXPECT_EQ(ddf_MakeTF(type, form), c.kind);
            double a[3], b[3], p[3], q[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(0, c.base, c.t0, 0, a), 0);
            ASSERT_EQ(gdx_EvalCurveDerivs(0, c.base, c.t1, 0, b), 0);
            // Normalised parameters 0 and 1 reach the ends of the piece whatever range it was
            // given.
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, piece, 0.0, 0, p), 0);
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, piece, 1.0, 0, q), 0);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(p[k], a[k], 1e-12);
                EXPECT_NEAR(q[k], b[k], 1e-12);
            }
            if (c.length > 0) {
                double r[2], len = 0;
                // Matching ends cannot tell the long arc from the short one between the same
                // points, whose length would be 2.
                ASSERT_EQ(gdx_GetCurvePBounds(0, piece, r), 0);
                ASSERT_EQ(gdx_CurveGetLength(0, piece, r[0], r[1], 0.5, &len), 0);
                EXPECT_NEAR(len, c.length, 1e-12);
            }
        }
    }
}

}  // namespace
