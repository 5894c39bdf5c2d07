#pragma once
// Surfaces and curves for the conversions into parameter space, and the measure of a parameter
// curve's image against the model curve it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"
#include "kxelib/gdx/tests/surface_fixture.h"

// A run list node freed with its block.
struct RunDeleter {
    void operator()(gdx_parm_run* r) const { gdx__FreeParmRun(r); }
};
using RunPtr = std::unique_ptr<gdx_parm_run, RunDeleter>;

// The parameter curves of one conversion, in memory, freed with it.
struct ParmCurves {
    KXX_CODE rc = 0;
    std::vector<gdx_nurb_curve*> curves;
    double dev = -1;
    ParmCurves() = default;
    ParmCurves(const ParmCurves&) = delete;
    ParmCurves& operator=(const ParmCurves&) = delete;
    ~ParmCurves() {
        for (gdx_nurb_curve* c : curves) mda_FreeEntity(0, c);
    }
    void Take(GDX_OUT* out, int count) {
        for (int i = 0; i < count; ++i) curves.push_back(static_cast<gdx_nurb_curve*>(out[i].entity));
        std::free(out);
    }
};

class ParmSpaceTest : public SurfaceFixture {
  protected:
    void TearDown() override {
        for (gdx_nurb_curve* c : owned_) mda_FreeEntity(0, c);
        owned_.clear();
        SurfaceFixture::TearDown();
    }
    // A NURBS curve in memory, freed when the test ends.
    gdx_nurb_curve* Owned(int degree, const std::vector<double>& knots,
                          const std::vector<double>& cartesian_w) {
        owned_.push_back(NurbsInMemory(degree, knots, cartesian_w));
        return owned_.back();
    }
    // A plane through centre with unit normal axis and u direction ref, over [0, up] x [0, vp]
    // (negative: unbounded).
    MDA_PTR PlaneAt(std::initializer_list<double> centre, std::initializer_list<double> axis,
                    std::initializer_list<double> ref, double up, double vp) {
        auto* s = Analytic<gdx_plane>(GDX_PLANE_TF, centre, axis, ref);
        s->u_parm = up, s->v_parm = vp;
        return Enter(s);
    }
    // A circular arc centre + r (cos a X + sin a Y), a from a0 to a1, as a rational quadratic
    // NURBS curve over [0, 1] (X and Y orthonormal).
    MDA_PTR ArcNurbs(const std::array<double, 3>& centre, const std::array<double, 3>& X,
                     const std::array<double, 3>& Y, double r, double a0, double a1) {
        const int segs = std::max(1, int(std::ceil(std::fabs(a1 - a0) / (std::numbers::pi / 2) - 1e-9)));
        const double d = (a1 - a0) / segs;
        std::vector<double> knots{0, 0, 0};
        for (int k = 1; k < segs; ++k) knots.insert(knots.end(), {double(k) / segs, double(k) / segs});
        knots.insert(knots.end(), {1, 1, 1});
        std::vector<double> net;
        const auto point = [&](double a, double scale, double w) {
            for (int k = 0; k < 3; ++k)
                net.push_back(centre[k] + scale * r * (std::cos(a) * X[k] + std::sin(a) * Y[k]));
            net.push_back(w);
        };
        point(a0, 1, 1);
        for (int k = 0; k < segs; ++k) {
            const double am = a0 + (k + 0.5) * d;
            point(am, 1 / std::cos(d / 2), std::cos(d / 2));
            point(a0 + (k + 1) * d, 1, 1);
        }
        return Nurbs(2, knots, net);
    }
    // The exact NURBS form of a surface, entered.
    MDA_PTR NurbsOf(MDA_PTR surface) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, surface, model_, 1e-7, 0, 0, 10,
                                               &out),
                  0);
        return out.db_ptr;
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
    // The largest distance from the model curve of the images of all the curves, each sampled
    // at 24 points a span and at 400 at least: a fit swings off between its knots.
    double Gap(const ParmCurves& r, MDA_PTR surface, MDA_PTR curve) {
        double worst = 0.0;
        for (const gdx_nurb_curve* c : r.curves) {
            const int spans = static_cast<int>(c->num_of_ctrl_pts) - c->degree;
            worst = std::max(worst, ImageGap(surface, c, curve, std::max(400, 24 * spans)));
        }
        return worst;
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

  private:
    std::vector<gdx_nurb_curve*> owned_;
};
