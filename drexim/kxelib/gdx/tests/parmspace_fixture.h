#pragma once
// Surfaces and curves for the conversions into parameter space, and the measure of a parameter
// curve's image against the model curve it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"
#include "kxelib/gdx/tests/surface_fixture.h"

class ParmSpaceTest : public SurfaceFixture {
  protected:
    // A plane through centre with unit normal axis and u direction ref, over [0, up] x [0, vp]
    // (negative: unbounded).
    MDA_PTR PlaneAt(std::initializer_list<double> centre, std::initializer_list<double> axis,
                    std::initializer_list<double> ref, double up, double vp) {
        auto* s = Analytic<gdx_plane>(GDX_PLANE_TF, centre, axis, ref);
        s->u_parm = up, s->v_parm = vp;
        return Enter(s);
    }
    // Messages on the error stack.
    static int Posted() { return mpm__ErrorStack->count; }
    // S(u, v) of any surface.
    std::array<double, 3> At(MDA_PTR surface, double u, double v) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalSurfacePnt(0, surface, u, v, p.data()), 0) << u << ", " << v;
        return p;
    }
    // The (u, v) of a parameter curve in memory at t.
    static std::array<double, 2> Uv(const gdx_nurb_curve* c, double t) {
        double d[3];
        EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, d), 0);
        return {d[0], d[1]};
    }
    // The model curve sampled for distance queries.
    SampledCurve Sampled(MDA_PTR model_curve, int per_range = 400) {
        double range[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, model_curve, range), 0);
        return SampledCurve(
            [model_curve](double t, double* q) {
                EXPECT_EQ(gdx_EvalCurveDerivs(0, model_curve, t, 0, q), 0);
            },
            {{range[0], range[1]}}, per_range);
    }
    // The largest distance of the image S(P(t)) from the model curve, over n + 1 even samples of
    // the parameter curve.
    double ImageGap(MDA_PTR surface, const gdx_nurb_curve* p, MDA_PTR model_curve, int n = 400) {
        const SampledCurve model = Sampled(model_curve);
        double worst = 0.0;
        for (int i = 0; i <= n; ++i) {
            const auto uv = Uv(p, p->bounds[0] + (p->bounds[1] - p->bounds[0]) * i / n);
            worst = std::max(worst, model.Distance(At(surface, uv[0], uv[1]).data()));
        }
        return worst;
    }
};
