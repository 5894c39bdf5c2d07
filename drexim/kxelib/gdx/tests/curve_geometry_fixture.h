#pragma once
// The curve fixture with the helpers of the curve geometry tests.
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"
#include "kxelib/mth/mth.h"

class CurveGeometryTest : public CurveTest {
  protected:
    // The exact NURBS form of a curve, entered.
    MDA_PTR NurbsOf(MDA_PTR curve) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, curve, model_, 1e-6, 3, 10, &out),
                  0);
        return out.db_ptr;
    }
    static MDA_TF Kind(MDA_PTR p) {
        int t = 0, f = 0;
        mda_ReadTypeForm(p, &t, &f);
        return ddf_MakeTF(t, f);
    }
    // A cubic with interior knots 1, 2, 3 and wavy control points, in memory.
    gdx_nurb_curve* Wavy(bool rational = false) {
        std::vector<double> pts;
        for (int i = 0; i < 7; ++i)
            pts.insert(pts.end(), {static_cast<double>(i), std::sin(i * 1.3), 0.1 * i * i,
                                   rational ? 1.0 + 0.2 * (i % 3) : 1.0});
        return NurbsInMemory(3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, pts);
    }
    // The largest distance between two curves at equal normalised parameters.
    static double MaxDeviation(const gdx_nurb_curve* a, const gdx_nurb_curve* b) {
        double worst = 0;
        for (int i = 0; i <= 1000; ++i) {
            double p[3], q[3];
            gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, a, i / 1000.0, 0, p);
            gdx__EvalNurbCurveDerivs(GDX_EVAL_NORMALISED, b, i / 1000.0, 0, q);
            worst = std::max(worst, std::sqrt(mth_GetSquaredDistance(3, p, q)));
        }
        return worst;
    }
};
