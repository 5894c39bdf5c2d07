#pragma once
// A model with curves and surfaces of every kind, a workspace pushed for each test and the
// measures a tessellation is judged by.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/tests/surface_fixture.h"

class TessellationTest : public SurfaceFixture {
  public:
    using CurveTest::Eval;
    using CurveTest::Spline;
    using SurfaceFixture::Eval;
    using SurfaceFixture::Spline;

  protected:
    template <class T>
    static T Read(MDA_PTR ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        T copy{};
        if (e != nullptr) std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, ptr);
        return copy;
    }
    void TearDown() override {
        while (gdx__ApproxData != nullptr) gdx__FreeApprox();
        SurfaceFixture::TearDown();
    }
    // Pushes a workspace with parameter points and the given settings.
    static gdx_approx_data* Push(int method, double tol, int per_seg = 10, int num = 100) {
        EAM_ATTR_INFO info{};
        gdx_InitAttrInfo(0, &info);
        EXPECT_EQ(gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info), 0);
        EXPECT_EQ(gdx_SetLinearApproxMethod(method == 2 ? 3 : method), 0);
        EXPECT_EQ(gdx_SetLinearApproxTol(tol), 0);
        if (method == 2) {
            EXPECT_EQ(gdx_SetLinearApproxMethod(2), 0);
        }
        EXPECT_EQ(gdx_SetLinearApproxPntsPerSeg(per_seg), 0);
        EXPECT_EQ(gdx_SetLinearApproxNumOfPnts(num), 0);
        EXPECT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        return gdx__ApproxData;
    }
    template <class T, class F>
    static void With(MDA_PTR ptr, F f) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
        f(static_cast<T*>(e));
        mda_UnlockEntity(0, ptr);
    }
    static int Depth() {
        int n = 0;
        for (const gdx_approx_data* w = gdx__ApproxData; w != nullptr; w = w->previous) ++n;
        return n;
    }

    static double SegmentDistance(const double* a, const double* b, const double* q) {
        return std::sqrt(gdx__SegmentDist2(a, b, q));
    }

    // The largest distance between the true curve and the chord that stands for it, sampled
    // densely between the recorded parameters of points first..last (normalised over [a, b]).
    static double WorstChord(const std::function<void(double, double*)>& eval, double a, double b,
                             int first, int last) {
        const gdx_approx_data* ws = gdx__ApproxData;
        constexpr int kSamples = 64;
        double worst = 0.0;
        for (int i = first; i < last; ++i) {
            const double u0 = ws->parm(i)[0], u1 = ws->parm(i + 1)[0];
            for (int k = 1; k < kSamples; ++k) {
                double q[3];
                eval(a + (b - a) * (u0 + (u1 - u0) * k / kSamples), q);
                worst = std::max(worst, SegmentDistance(ws->point(i), ws->point(i + 1), q));
            }
        }
        return worst;
    }
    std::function<void(double, double*)> CurveEval(MDA_PTR curve) {
        return [curve](double t, double* p) {
            double d[3];
            EXPECT_EQ(gdx_EvalCurveDerivs(0, curve, t, 0, d), 0);
            std::copy(d, d + 3, p);
        };
    }
    // The surface point of a parameter point. The evaluator takes an extruded surface's own
    // parameters whatever the options; its tessellation records fractions of the curve and of
    // the whole extrusion.
    static KXX_CODE NormalisedPoint(MDA_PTR s, double u, double v, double* q) {
        int type = 0, form = 0;
        if (mda_ReadTypeForm(s, &type, &form) != 0 || ddf_MakeTF(type, form) != GDX_EXT_SURF_TF)
            return gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, u, v, q);
        const auto ext = Read<gdx_ext_surf>(s);
        double c[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, ext.gen_curve, u, 0, c))
            return rc;
        const double reach = ext.v_parm > 0.0 ? ext.v_parm : 1.0;
        for (int k = 0; k < 3; ++k) q[k] = c[k] + v * reach * ext.extrude_vec[k];
        return 0;
    }
    // The largest distance of points first.. from the surface points of their own parameter
    // points.
    static double WorstOffSurface(MDA_PTR s, int first = 0) {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = first; i < ws->num_of_pnts; ++i) {
            double q[3];
            EXPECT_EQ(NormalisedPoint(s, ws->parm(i)[0], ws->parm(i)[1], q), 0);
            worst = std::max(worst, std::sqrt(gdx__Dist2(q, ws->point(i))));
        }
        return worst;
    }
    // The largest distance between the surface line from point a to point b (straight in the
    // parameters) and the chord a-b.
    static double SurfaceChordDeviation(MDA_PTR s, int a, int b) {
        const gdx_approx_data* ws = gdx__ApproxData;
        const double* pa = ws->parm(a);
        const double* pb = ws->parm(b);
        double worst = 0.0;
        for (int m = 1; m < 24; ++m) {
            const double f = m / 24.0;
            double q[3];
            EXPECT_EQ(NormalisedPoint(s, pa[0] + f * (pb[0] - pa[0]), pa[1] + f * (pb[1] - pa[1]), q),
                      0);
            worst = std::max(worst, SegmentDistance(ws->point(a), ws->point(b), q));
        }
        return worst;
    }
    static std::vector<double> PointAt(int i) {
        const double* p = gdx__ApproxData->point(i);
        return {p[0], p[1], p[2]};
    }
};
