// Extruded, ruled, revolved and parametric spline surfaces: closed forms, derivatives against
// differences of the order below, the range codes, and the dispatch.
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {
constexpr double kPi = std::numbers::pi;
using SurfDerivs = std::vector<double>;
SurfDerivs NewDerivs() { return SurfDerivs(3 * kGdxSurfDerivRow * kGdxSurfDerivRow, 7.0); }
const double* At(const SurfDerivs& d, int i, int j) { return gdx_SurfDeriv(d.data(), i, j); }

class SweptSurfaceTest : public CurveTest {
  protected:
    MDA_PTR Line(std::initializer_list<double> a, std::initializer_list<double> b, double t0 = 0,
                 double t1 = 1) {
        std::vector<double> net(a);
        net.push_back(1);
        net.insert(net.end(), b);
        net.push_back(1);
        return Nurbs(1, {t0, t0, t1, t1}, net);
    }
    // A rational cubic in space, for the difference checks.
    MDA_PTR Bent() {
        return Nurbs(3, {0, 0, 0, 0, 0.4, 2, 2, 2, 2},
                     {0, 0, 0, 1, 1, 2, 0.5, 2, 2, 1, 1, 0.7, 3, 3, 0, 1, 4, 2, 2, 1});
    }
    MDA_PTR Ext(MDA_PTR curve, std::initializer_list<double> vec, double vparm) {
        auto* s = Alloc<gdx_ext_surf>(GDX_EXT_SURF_TF);
        std::copy(vec.begin(), vec.end(), s->extrude_vec);
        s->gen_curve = curve, s->v_parm = vparm;
        return Enter(s);
    }
    MDA_PTR Ruled(MDA_PTR a, MDA_PTR b, char end_flag) {
        auto* s = Alloc<gdx_ruled_surf>(GDX_RULED_SURF_TF);
        s->first_curve = a, s->second_curve = b, s->end_flag = end_flag;
        return Enter(s);
    }
    MDA_PTR Rev(MDA_PTR curve, std::initializer_list<double> pnt, std::initializer_list<double> vec,
                double a0, double a1) {
        auto* s = Alloc<gdx_rev_surf>(GDX_REV_SURF_TF);
        std::copy(pnt.begin(), pnt.end(), s->revolve_pnt);
        std::copy(vec.begin(), vec.end(), s->revolve_vec);
        s->start_angle = a0, s->end_angle = a1, s->gen_curve = curve;
        return Enter(s);
    }
    // Patches given per u interval, then v interval, each as a[j][i] (j the t power) row by row.
    MDA_PTR Spline(int p, int q, const std::vector<double>& ub, const std::vector<double>& vb,
                   const std::vector<std::vector<double>>& patches) {
        auto* s = Alloc<gdx_spline_surf>(GDX_SPLINE_SURF_TF);
        s->u_degree = p, s->v_degree = q, s->u_order = p + 1, s->v_order = q + 1;
        s->nusegs = static_cast<int>(ub.size()) - 1, s->nvsegs = static_cast<int>(vb.size()) - 1;
        Array(s, s->ubrkpt, ub);
        Array(s, s->vbrkpt, vb);
        EXPECT_EQ(mda_MallocArray(0, s, sizeof(gdx_poly_surf_patch), &s->poly_surf, 2, s->nusegs,
                                  s->nvsegs),
                  0);
        for (int iu = 0; iu < s->nusegs; ++iu)
            for (int iv = 0; iv < s->nvsegs; ++iv) {
                double***& a = s->poly_surf[iu][iv].patches;
                EXPECT_EQ(mda_MallocArray(0, s, sizeof(double), &a, 3, q + 1, p + 1, 3), 0);
                const auto& c = patches[iu * s->nvsegs + iv];
                for (int j = 0; j <= q; ++j)
                    for (int i = 0; i <= p; ++i)
                        for (int k = 0; k < 3; ++k) a[j][i][k] = c[3 * (j * (p + 1) + i) + k];
            }
        return Enter(s);
    }

    SurfDerivs Eval(MDA_PTR s, double u, double v, int nd, int options = 0) {
        SurfDerivs d = NewDerivs();
        EXPECT_EQ(gdx_EvalSurfaceDerivs(options, s, u, v, nd, d.data()), 0) << u << ", " << v;
        return d;
    }
    // Every entry up to order 3 against central differences of the order below; the swept kinds
    // write zero vectors at order 4; the point dispatcher gives the same point.
    void ExpectConsistent(MDA_PTR s, double u, double v, bool swept) {
        const int options = 0;
        const SurfDerivs d = Eval(s, u, v, 4, options);
        const double h = 1e-5;
        for (int o = 1; o <= 3; ++o)
            for (int j = 0; j <= o; ++j) {
                const int i = o - j;
                const bool inu = i > 0;
                const double du = inu ? h : 0.0, dv = inu ? 0.0 : h;
                const SurfDerivs a = Eval(s, u + du, v + dv, 2, options);
                const SurfDerivs b = Eval(s, u - du, v - dv, 2, options);
                const int pi = inu ? i - 1 : i, pj = inu ? j : j - 1;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(At(d, i, j)[k], (At(a, pi, pj)[k] - At(b, pi, pj)[k]) / (2 * h),
                                1e-6 * (1 + std::fabs(At(d, i, j)[k])))
                        << "entry (" << i << ", " << j << ") component " << k;
            }
        for (int j = 0; swept && j <= 4; ++j)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(At(d, 4 - j, j)[k], 0.0);
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(options, s, u, v, p), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], d[k], 1e-14 * (1 + std::fabs(d[k])));
    }
};

TEST_F(SweptSurfaceTest, ClosedForms) {
    const MDA_PTR x10 = Line({0, 0, 0}, {10, 0, 0}, 0, 10);
    const MDA_PTR bounded = Ext(x10, {0, 0, 1}, 4), unbounded = Ext(x10, {0, 0, 1}, -1);
    const MDA_PTR a = Line({0, 0, 0}, {2, 0, 0}, 0, 2), b = Line({0, 1, 0}, {2, 1, 0});
    const MDA_PTR ruled_back = Ruled(a, b, 1);
    const MDA_PTR rev = Rev(Line({1, 0, 0}, {1, 0, 1}), {0, 0, 0}, {0, 0, 1}, 0, 2 * kPi);
    const MDA_PTR rev13 = Rev(Line({1, 0, 0}, {1, 0, 1}), {0, 0, 0}, {0, 0, 1}, 1, 3);
    const struct {
        const char* name;
        MDA_PTR s;
        int options;
        double u, v;
        int i, j;  // entry
        std::array<double, 3> want;
    } cases[] = {
        {"extruded point", bounded, 0, 0.5, 2, 0, 0, {5, 0, 2}},
        {"extruded S_u scaled by the range", bounded, 0, 0.5, 2, 1, 0, {10, 0, 0}},
        {"extruded S_v", bounded, 0, 0.5, 2, 0, 1, {0, 0, 1}},
        {"unbounded point", unbounded, 0, 5, 2, 0, 0, {5, 0, 2}},
        {"unbounded S_u", unbounded, 0, 5, 2, 1, 0, {1, 0, 0}},
        {"unbounded v far below", unbounded, 0, 5, -100, 0, 0, {5, 0, -100}},
        {"v beyond v_parm untested", bounded, 0, 0.5, 7, 0, 0, {5, 0, 7}},
        {"u clamped onto 1", bounded, 0, 1.000000005, 0, 0, 0, {10, 0, 0}},
        {"ruled backwards starts at the rail's end", ruled_back, 0, 0, 0, 0, 0, {2, 0, 0}},
        {"ruled backwards S_u", ruled_back, 0, 0, 0, 1, 0, {-2, 0, 0}},
        {"ruled S_v", ruled_back, 0, 0.25, 0.5, 0, 1, {-1, 1, 0}},
        {"ruled S_vv", ruled_back, 0, 0.25, 0.5, 0, 2, {0, 0, 0}},
        {"ruled S_uv", ruled_back, 0, 0.25, 0.5, 1, 1, {4, 0, 0}},
        {"revolved point", rev, 0, 0, kPi / 2, 0, 0, {0, 1, 0}},
        {"revolved S_v", rev, 0, 0, kPi / 2, 0, 1, {-1, 0, 0}},
        {"revolved S_vvv", rev, 0, 0, kPi / 2, 0, 3, {1, 0, 0}},
        {"revolved S_u", rev, 0, 0.5, kPi / 2, 1, 0, {0, 0, 1}},
        {"normalised angle", rev13, 1, 0, 0.5, 0, 0, {std::cos(2.0), std::sin(2.0), 0}},
        {"normalised S_v unscaled", rev13, 1, 0, 0.5, 0, 1, {-std::sin(2.0), std::cos(2.0), 0}},
    };
    for (const auto& c : cases) {
        const SurfDerivs d = Eval(c.s, c.u, c.v, 3, c.options);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(At(d, c.i, c.j)[k], c.want[k], 1e-15) << c.name;
    }
}

TEST_F(SweptSurfaceTest, DerivativesAgreeWithDifferences) {
    const MDA_PTR bent = Bent(), arc = Arc(0, 0, 1, 2, 0.3, 2.5);
    const struct {
        MDA_PTR s;
        double u, v;
        bool swept = true;
    } cases[] = {
        {Ext(bent, {0.3, -0.2, 1.5}, -1), 0.7, 0.4},
        {Ext(arc, {0, 1, 1}, -1), 1.2, -3},
        {Ruled(bent, arc, 0), 0.3, 0.6},
        {Ruled(arc, bent, 1), 0.55, 0.2},
        {Rev(bent, {1, -1, 0.5}, {0, 0.6, 0.8}, -1, 4), 1.3, 0.9},
        {Rev(arc, {0, 0, 0}, {1, 0, 0}, 0, 2 * kPi), 1.0, 5.5},
        {Spline(3, 2, {0, 1, 2.5}, {-1, 1},
                {{1, 0, 0, 0.5, 1, 0, -0.2, 0.3, 1, 0.1, 0.1, 0.1, 0, 1, 0, 0.4, 0.2, 0.1,
                  0.1, 0.5, -0.3, 0.2, 0.2, 0.2, 0, 0, 1, 0.3, -0.4, 0.2, 0.6, 0.1, 0.1, 0.2, 0.3, 0.4},
                 {2, 1, 0, 0.1, 0.2, 0.3, -0.1, 0.2, 0.4, 0.3, -0.2, 0.1, 0.5, 0.5, 0, 0.2, 0.1, 0.3,
                  0.1, -0.3, 0.2, 0.4, 0.1, -0.1, 0.2, 0.2, 0.2, -0.3, 0.1, 0.2, 0.1, 0.4, 0.3, 0.2, -0.2, 0.1}}),
         1.7, 0.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.u << ", " << c.v);
        ExpectConsistent(c.s, c.u, c.v, c.swept);
    }
}

TEST_F(SweptSurfaceTest, RangesAndFailures) {
    const MDA_PTR x10 = Line({0, 0, 0}, {10, 0, 0}, 0, 10);
    const MDA_PTR bounded = Ext(x10, {0, 0, 1}, 4);
    const MDA_PTR ruled = Ruled(x10, Line({0, 1, 0}, {10, 1, 0}), 0);
    const MDA_PTR rev = Rev(x10, {0, 0, 0}, {0, 0, 1}, 0, 1);
    const MDA_PTR missing = Ext(0x7fff0000, {0, 0, 1}, -1);
    const struct {
        MDA_PTR s;
        double u, v;
        bool fails;
    } cases[] = {
        {bounded, 1.1, 0, true},  {ruled, 0.5, 1.1, true}, {ruled, -0.2, 0.5, true},
        {rev, 10.5, 0.5, true},   {rev, 5, 1.5, true},     {rev, 5, 1.0000000001, false},
        {missing, 0, 0, true},
    };
    for (const auto& c : cases) {
        SurfDerivs d = NewDerivs();
        const KXX_CODE rc = gdx_EvalSurfaceDerivs(0, c.s, c.u, c.v, 2, d.data());
        if (!c.fails) {
            EXPECT_EQ(rc, 0);
        } else if (c.s == missing) {
            EXPECT_NE(rc, 0);
        } else {
            EXPECT_EQ(rc, GDX_PARMOUTOFRANGE) << c.u << ", " << c.v;
            EXPECT_EQ(d[0], 7.0) << "array untouched";
        }
    }
}

TEST_F(SweptSurfaceTest, SplinePatchesAndIntervals) {
    // S = s x + t y + s t z on one patch over u in [2, 4], v in [0, 1].
    const MDA_PTR bilinear = Spline(1, 1, {2, 4}, {0, 1}, {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
    // Two intervals in u: the first patch is s x, the second 10 x + s y.
    const MDA_PTR two = Spline(1, 1, {0, 1, 2}, {0, 1},
                               {{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                                {10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}});
    const struct {
        const char* name;
        MDA_PTR s;
        int options;
        double u, v;
        int i, j;
        std::array<double, 3> want;
    } cases[] = {
        {"point", bilinear, 0, 3, 0.5, 0, 0, {1, 0.5, 0.5}},
        {"S_u", bilinear, 0, 3, 0.5, 1, 0, {1, 0, 0.5}},
        {"S_v", bilinear, 0, 3, 0.5, 0, 1, {0, 1, 1}},
        {"S_uv", bilinear, 0, 3, 0.5, 1, 1, {0, 0, 1}},
        {"S_uu above the degree", bilinear, 0, 3, 0.5, 2, 0, {0, 0, 0}},
        {"normalised point", bilinear, 1, 0.5, 0.5, 0, 0, {1, 0.5, 0.5}},
        {"normalised S_u not scaled", bilinear, 1, 0.5, 0.5, 1, 0, {1, 0, 0.5}},
        {"breakpoint: the right patch", two, 0, 1, 0, 0, 0, {10, 0, 0}},
        {"breakpoint: the right S_u", two, 0, 1, 0, 1, 0, {0, 1, 0}},
        {"breakpoint with 0x4: the left patch", two, 4, 1, 0, 0, 0, {1, 0, 0}},
        {"breakpoint with 0x4: the left S_u", two, 4, 1, 0, 1, 0, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const SurfDerivs d = Eval(c.s, c.u, c.v, 2, c.options);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(At(d, c.i, c.j)[k], c.want[k]) << c.name;
    }
    double p[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, bilinear, 4, 1, p), 0);
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 2);
}

TEST_F(SweptSurfaceTest, SplineOrdersCoverTheSquare) {
    std::vector<double> coeffs(3 * 16);
    for (std::size_t k = 0; k < coeffs.size(); ++k) coeffs[k] = 1.0 + 0.1 * static_cast<double>(k);
    const MDA_PTR bicubic = Spline(3, 3, {0, 1}, {0, 1}, {coeffs});
    auto* s = static_cast<gdx_spline_surf*>(nullptr);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, bicubic, &e), 0);
    s = static_cast<gdx_spline_surf*>(e);
    for (const int nu : {3, 4}) {
        SurfDerivs d = NewDerivs();
        ASSERT_EQ(gdx_EvalParmSplSurfDerivs(0, s, nu, 0, 0.5, 0.5, d.data()), 0);
        for (int l = 0; l <= nu; ++l)
            for (int k = 0; k <= nu; ++k) {
                const bool computed = l == 0 && k <= 3;
                EXPECT_EQ(At(d, k, l)[0] != 0.0, computed) << "entry (" << k << ", " << l << ")";
            }
        EXPECT_EQ(At(d, nu + 1, 0)[0], 7.0) << "nothing beyond the square";
    }
    mda_UnlockEntity(0, bicubic);
    // No interval of positive length.
    const MDA_PTR flat = Spline(1, 1, {1, 1}, {0, 1}, {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}});
    SurfDerivs d = NewDerivs();
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, flat, 1, 0.5, 1, d.data()), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, bicubic, 1.1, 0.5, 1, d.data()), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(d[0], 7.0);
}
}  // namespace
