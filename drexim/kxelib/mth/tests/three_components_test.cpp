// The three-component paths of the unit vector and the direction test against the loops they
// replace, bit for bit: axis snaps, zero and tiny vectors, infinities, NaNs, signed zeros,
// subnormals and the output written over the input.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "mth_fixture.h"

namespace {

using V3 = std::array<double, 3>;

constexpr double kZero = 1e-13;

// The general loops, step for step.
KXX_CODE LoopUnitize(const double* v, double* out) {
    const int n = 3;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i] * v[i];
    const double mag = std::sqrt(sum);
    if (!(mag > kZero)) {
        if (out != v) std::copy_n(v, n, out);
        return MTH_ZERO_VECTOR;
    }
    double u[3];
    int negligible = 0;
    for (int i = 0; i < n; ++i) {
        u[i] = v[i] / mag;
        if (std::fabs(u[i]) < kZero) ++negligible;
    }
    const bool snap = negligible == n - 1;
    for (int i = 0; i < n; ++i)
        out[i] = !snap ? u[i] : std::fabs(u[i]) < kZero ? 0.0 : u[i] < 0.0 ? -1.0 : 1.0;
    return 0;
}

int LoopDirColin(double tolerance, const double* p0, const double* p1, const double* p2) {
    double su = 0.0, sv = 0.0, uv = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double u = p0[i] - p1[i];
        const double v = p1[i] - p2[i];
        su += u * u;
        sv += v * v;
    }
    if (su < kZero || sv < kZero) return 1;
    const double lu = std::sqrt(su);
    const double lv = std::sqrt(sv);
    for (int i = 0; i < 3; ++i) uv += ((p0[i] - p1[i]) / lu) * ((p1[i] - p2[i]) / lv);
    return 1.0 - uv <= tolerance ? 1 : 0;
}

bool SameBits(const V3& a, const V3& b) {
    return std::memcmp(a.data(), b.data(), sizeof(V3)) == 0;
}

// Values that take every branch: exact zeros of both signs, the snap threshold's neighbours,
// subnormals, values whose squares overflow or vanish, infinities and a NaN.
std::vector<double> Specials() {
    const double inf = std::numeric_limits<double>::infinity();
    return {0.0,     -0.0,   1.0,    -1.0,     0.5,
            3.0,     -4.0,   1e-13,  9.99e-14, 1e-14,
            -1e-15,  1e-16,  1e-20,  5e-7,     -5e-7,
            3.2e-7,  1e-160, 5e-324, 1e154,    1e155,
            -1e200,  1e300,  inf,    -inf,     std::numeric_limits<double>::quiet_NaN(),
            0.1,     0.2,    0.3,    1e-7,     2.5e-7,
            1 / 3.0, 7e5,    -6.25,  1e-300};
}

std::vector<V3> Vectors() {
    const std::vector<double> s = Specials();
    std::vector<V3> all;
    for (double x : s)
        for (double y : s)
            for (double z : {0.0, -0.0, 1.0, 1e-14, -2.0, 1e155, 5e-324, s[24]})
                all.push_back({x, y, z});
    std::mt19937_64 random(117);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int k = 0; k < 20000; ++k) {
        V3 v;
        for (double& c : v) c = std::ldexp(unit(random), exponent(random));
        // One or two components shrunk to near the snap threshold.
        if (k % 3 == 0) v[k % 2] *= 1e-13;
        if (k % 5 == 0) v[2] *= 1e-14;
        all.push_back(v);
    }
    return all;
}

TEST(MthThreeComponents, UnitVectorIsTheLoopsResult) {
    for (const V3& v : Vectors()) {
        V3 want{}, got{};
        const KXX_CODE want_rc = LoopUnitize(v.data(), want.data());
        ASSERT_EQ(mth_UnitizeVector(3, v.data(), got.data()), want_rc)
            << v[0] << " " << v[1] << " " << v[2];
        ASSERT_TRUE(SameBits(got, want)) << v[0] << " " << v[1] << " " << v[2];
        // Written over its own input.
        V3 in_place = v;
        ASSERT_EQ(mth_UnitizeVector(3, in_place.data(), in_place.data()), want_rc);
        ASSERT_TRUE(SameBits(in_place, want)) << v[0] << " " << v[1] << " " << v[2];
    }
}

// Other lengths keep to their own n components: the slot past them is neither read nor written.
TEST(MthThreeComponents, OtherLengthsTouchOnlyTheirComponents) {
    constexpr double kPast = 99.0, kUnwritten = -77.0;
    const struct {
        int n;
        std::vector<double> v, want;
        KXX_CODE code;
    } cases[] = {
        {1, {-5.0}, {-1.0}, 0},
        {1, {1e-14}, {1e-14}, MTH_ZERO_VECTOR},
        {2, {3.0, 4.0}, {3.0 / 5.0, 4.0 / 5.0}, 0},
        {2, {1e-14, -2.0}, {0.0, -1.0}, 0},
        {2, {0.0, 0.0}, {0.0, 0.0}, MTH_ZERO_VECTOR},
        {4, {1.0, 2.0, 2.0, 4.0}, {0.2, 0.4, 0.4, 0.8}, 0},
        {4, {1e-14, 0.0, 0.0, -3.0}, {0.0, 0.0, 0.0, -1.0}, 0},
        {5, {0.0, 0.0, 6.0, 0.0, 8.0}, {0.0, 0.0, 0.6, 0.0, 0.8}, 0},
    };
    for (const auto& c : cases) {
        std::vector<double> v = c.v, out(c.v.size() + 1, kUnwritten);
        v.push_back(kPast);
        ASSERT_EQ(mth_UnitizeVector(c.n, v.data(), out.data()), c.code) << c.n << " " << c.v[0];
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(out[i], c.want[i]) << c.n << " " << c.v[0] << " @" << i;
        EXPECT_EQ(out[c.n], kUnwritten) << c.n << " " << c.v[0];
    }
}

TEST(MthThreeComponents, DirectionTestIsTheLoopsAnswer) {
    const std::vector<V3> vectors = Vectors();
    const double tolerances[] = {0.0, 1e-7, 1e-3,
                                 2.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(1170);
    std::uniform_int_distribution<std::size_t> pick(0, vectors.size() - 1);
    int collinear = 0, bent = 0;
    for (int k = 0; k < 60000; ++k) {
        const V3& a = vectors[pick(random)];
        const V3& b = vectors[pick(random)];
        // Every third triple runs straight on or back from a, so both answers occur.
        V3 c = vectors[pick(random)];
        if (k % 3 == 0)
            for (int i = 0; i < 3; ++i) c[i] = b[i] + (k % 2 == 0 ? 2.0 : -0.5) * (b[i] - a[i]);
        for (double tol : tolerances) {
            const int want = LoopDirColin(tol, a.data(), b.data(), c.data());
            ASSERT_EQ(mth_CheckDirColin(3, tol, a.data(), b.data(), c.data()), want)
                << a[0] << " " << a[1] << " " << a[2] << " | " << b[0] << " " << b[1] << " " << b[2]
                << " | " << c[0] << " " << c[1] << " " << c[2] << " tol " << tol;
            (want ? collinear : bent)++;
        }
    }
    // Both answers were reached many times, not only the repeated-point shortcut.
    EXPECT_GT(collinear, 10000);
    EXPECT_GT(bent, 10000);
}

}  // namespace
