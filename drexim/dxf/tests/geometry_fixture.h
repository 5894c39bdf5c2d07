#pragma once
// The DXF model fixture with a geometry model beside it, for the tests of the geometry bridge.
#include <array>
#include <cmath>
#include <vector>

#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel.h"

class GeometryModelTest : public DxfModelTest {
  protected:
    void SetUp() override {
        DxfModelTest::SetUp();
        geo_ = NewGdxModel();
        mda_SetCurModel(model_);
    }

    // A rotation about an axis through a point.
    static std::vector<double> Turn(std::array<double, 3> axis, double angle,
                                    std::array<double, 3> at = {0, 0, 0}) {
        std::vector<double> m(12);
        gdx_CreateMatrixFromAxisAngle(0, at.data(), axis.data(), angle, m.data());
        return m;
    }
    // A NURBS curve of control points x, y, z, w (not weighted); bounds empty for the knots'.
    MDA_PTR Nurb(int degree, const std::vector<double>& knots, const std::vector<double>& pts,
                 const std::vector<double>& bounds = {}) {
        const int n = static_cast<int>(pts.size() / 4);
        double* k = nullptr;
        double* c = nullptr;
        mda_Malloc(0, nullptr, knots.size() * sizeof(double), &k);
        mda_Malloc(0, nullptr, pts.size() * sizeof(double), &c);
        for (std::size_t i = 0; i < knots.size(); ++i) k[i] = knots[i];
        for (int i = 0; i < n; ++i) {
            const double w = pts[4 * i + 3];
            for (int j = 0; j < 3; ++j) c[4 * i + j] = w * pts[4 * i + j];
            c[4 * i + 3] = w;
        }
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_NurbCurve(0, 0, 0, degree, n, k, c, bounds.empty() ? nullptr : bounds.data(),
                                geo_, &p),
                  0);
        return p;
    }
    // A NURBS surface over the given knots; control point (i, j) lies at (i, j, sin(i + 2j)),
    // control point (1, 1) with the weight given.
    MDA_PTR NurbSurf(int du, int dv, const std::vector<double>& uk, const std::vector<double>& vk,
                     double weight = 1.0) {
        const int nu = static_cast<int>(uk.size()) - du - 1, nv = static_cast<int>(vk.size()) - dv - 1;
        double** grid = nullptr;
        mda_MallocArray(0, nullptr, sizeof(double), &grid, 2, nv, 4 * nu);
        for (int v = 0; v < nv; ++v)
            for (int u = 0; u < nu; ++u) {
                const double w = u == 1 && v == 1 ? weight : 1.0;
                double* q = grid[v] + 4 * u;
                q[0] = u * w, q[1] = v * w, q[2] = std::sin(u + 2.0 * v) * w, q[3] = w;
            }
        double *u_knots = nullptr, *v_knots = nullptr;
        mda_Malloc(0, nullptr, uk.size() * sizeof(double), &u_knots);
        mda_Malloc(0, nullptr, vk.size() * sizeof(double), &v_knots);
        for (std::size_t k = 0; k < uk.size(); ++k) u_knots[k] = uk[k];
        for (std::size_t k = 0; k < vk.size(); ++k) v_knots[k] = vk[k];
        MDA_PTR s = 0;
        EXPECT_EQ(gcr_NurbSurf(0, 0, du, dv, 0, nu, nv, grid, u_knots, v_knots, nullptr, nullptr,
                               geo_, &s),
                  0);
        return s;
    }
    // The curve's point at a fraction of its range.
    static std::array<double, 3> At(MDA_PTR curve, double s) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, s, 0, p.data()), 0);
        return p;
    }
    // Its points at n even steps of its range.
    static std::vector<std::array<double, 3>> Samples(MDA_PTR curve, int n) {
        std::vector<std::array<double, 3>> out;
        for (int k = 0; k <= n; ++k) out.push_back(At(curve, static_cast<double>(k) / n));
        return out;
    }

    int geo_ = 0;
};
