// Each operation three ways, on the same data: the library routine, a plain loop that computes the
// same result by the same method written the obvious way, and Eigen's natural equivalent.
//
// Every plain loop does the library's arithmetic in the library's order (the inverse and the band
// solve are the tests' reference implementations), so its results must be bit for bit the
// library's; each benchmark checks that once before it times anything, and Eigen's results once
// against a tolerance. A reference that computes something else is no reference.
//
// The machine these run on is often shared: compare with --benchmark_repetitions=10 or more and
// --benchmark_enable_random_interleaving=true, so that the three ways see the same conditions.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseLU>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "kxelib/mth/mth.h"
#include "kxelib/mth/tests/mth_reference.h"

namespace {

using RowMajor4 = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;

std::array<double, 16> SampleMatrix(double seed) {
    std::array<double, 16> m;
    for (int i = 0; i < 16; ++i) m[i] = std::sin(seed + 1.7 * i) + (i % 5 == 0 ? 3.0 : 0.0);
    return m;
}

// b holds the expected values. The bound is relative for large ones and absolute near zero: with
// 1e-12, an expected 9.0 allows 1e-11 and an expected 0.0 allows 1e-12. The negated <= makes a NaN
// on either side fail, which a plain > would let through.
bool Close(std::span<const double> a, std::span<const double> b, double tolerance) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(std::fabs(a[i] - b[i]) <= tolerance * (1.0 + std::fabs(b[i])))) return false;
    }
    return true;
}

// ---- 4 x 4 product ------------------------------------------------------------------------------

// Each element sums its products in increasing index order from 0.0.
void PlainProduct(int m, int n, int p, const double* a, const double* b, double* c) {
    // a is m by n, b is n by p and c is m by p, all stored by rows. c must not overlap the inputs,
    // because its elements are stored while a and b are still being read.
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += a[i * n + k] * b[k * p + j];
            c[i * p + j] = s;
        }
}

std::array<double, 16> MthProduct(const std::array<double, 16>& a,
                                  const std::array<double, 16>& b) {
    std::array<double, 16> c;
    mth_MatrixProduct(0, 4, 4, 4, a.data(), b.data(), c.data());
    return c;
}

void BM_Product4_Mth(benchmark::State& state) {
    auto a = SampleMatrix(0.1), b = SampleMatrix(0.7);
    std::array<double, 16> c;
    for (auto _ : state) {
        // Handing out the pointers and clobbering memory makes the compiler assume that the arrays
        // may change between passes, so it can neither move the product out of the loop nor drop
        // the stores to c.
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        mth_MatrixProduct(0, 4, 4, 4, a.data(), b.data(), c.data());
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Product4_Mth);

void BM_Product4_Plain(benchmark::State& state) {
    auto a = SampleMatrix(0.1), b = SampleMatrix(0.7);
    std::array<double, 16> c;
    PlainProduct(4, 4, 4, a.data(), b.data(), c.data());
    // Rounding depends on the order of the additions, so the bits match only if the loop adds as
    // the library does. A skip raised here keeps the timed loop from running, so a mismatch yields
    // no time.
    if (!mth_reference::SameBits(c, MthProduct(a, b)))
        state.SkipWithError("differs from the library's product");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        PlainProduct(4, 4, 4, a.data(), b.data(), c.data());
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Product4_Plain);

void BM_Product4_Eigen(benchmark::State& state) {
    auto sa = SampleMatrix(0.1), sb = SampleMatrix(0.7);
    // The row-major type keeps c.data() in the library's element order, which Close relies on;
    // Eigen's default is by columns.
    RowMajor4 a = Eigen::Map<RowMajor4>(sa.data()), b = Eigen::Map<RowMajor4>(sb.data()), c;
    // noalias writes straight into c without a temporary, which is correct only because c is
    // neither a nor b.
    c.noalias() = a * b;
    if (!Close({c.data(), 16}, MthProduct(sa, sb), 1e-12)) state.SkipWithError("wrong product");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        c.noalias() = a * b;
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Product4_Eigen);

// ---- 4 x 4 inverse ------------------------------------------------------------------------------

std::array<double, 16> MthInverse(const std::array<double, 16>& a) {
    std::array<double, 16> inv;
    // A failed inversion turns into all NaN, so that Close cannot accept it.
    if (mth_MatrixInverse(0, 4, a.data(), inv.data()) != 0) inv.fill(NAN);
    return inv;
}

void BM_Inverse4_Mth(benchmark::State& state) {
    auto a = SampleMatrix(0.3);
    std::array<double, 16> inv;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(mth_MatrixInverse(0, 4, a.data(), inv.data()));
        benchmark::DoNotOptimize(inv.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Inverse4_Mth);

void BM_Inverse4_Plain(benchmark::State& state) {
    auto a = SampleMatrix(0.3);
    std::array<double, 16> inv;
    // The reference fills inv first; if it reports failure, the bits are not compared.
    if (!mth_reference::InverseOfOrder<4>(a.data(), inv.data()) ||
        !mth_reference::SameBits(inv, MthInverse(a)))
        state.SkipWithError("differs from the library's inverse");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(mth_reference::InverseOfOrder<4>(a.data(), inv.data()));
        benchmark::DoNotOptimize(inv.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Inverse4_Plain);

void BM_Inverse4_Eigen(benchmark::State& state) {
    auto sa = SampleMatrix(0.3);
    RowMajor4 a = Eigen::Map<RowMajor4>(sa.data()), inv;
    // Eigen inverts by its own method, so the last bits may differ and the check uses a tolerance.
    inv = a.inverse();
    if (!Close({inv.data(), 16}, MthInverse(sa), 1e-12)) state.SkipWithError("wrong inverse");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        inv = a.inverse();
        benchmark::DoNotOptimize(inv.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Inverse4_Eigen);

// ---- Point transform ----------------------------------------------------------------------------

constexpr int kPoints = 4096;

// Three consecutive doubles per point, 12,288 values or 98,304 bytes in all, each between -10 and
// 10.
std::vector<double> SamplePoints() {
    std::vector<double> p(3 * kPoints);
    for (int i = 0; i < 3 * kPoints; ++i) p[i] = std::cos(0.37 * i) * 10.0;
    return p;
}

// out_r = M_r0.x + M_r1.y + M_r2.z + M_r3, the origin term last.
void PlainTransform(const double* m, const std::vector<double>& pts, std::vector<double>& out) {
    // Only the first three rows of m are read: r = 1 uses elements 4 to 7, while 12 to 15 take no
    // part. out must already hold 3 * kPoints values.
    for (int i = 0; i < kPoints; ++i) {
        const double* p = &pts[3 * i];
        double* o = &out[3 * i];
        for (int r = 0; r < 3; ++r)
            o[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
    }
}

std::vector<double> MthTransform(const double* m, const std::vector<double>& pts) {
    std::vector<double> out(pts.size());
    for (int i = 0; i < kPoints; ++i) mth_TransformPoint(0, &pts[3 * i], m, &out[3 * i]);
    return out;
}

void BM_Transform_Mth(benchmark::State& state) {
    const auto m = SampleMatrix(0.5);
    const auto pts = SamplePoints();
    std::vector<double> out(pts.size());
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) mth_TransformPoint(0, &pts[3 * i], m.data(), &out[3 * i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts points and not passes, so the reported rate is points per second.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Transform_Mth);

void BM_Transform_Plain(benchmark::State& state) {
    const auto m = SampleMatrix(0.5);
    const auto pts = SamplePoints();
    std::vector<double> out(pts.size());
    PlainTransform(m.data(), pts, out);
    if (!mth_reference::SameBits(out, MthTransform(m.data(), pts)))
        state.SkipWithError("differs from the library's transform");
    for (auto _ : state) {
        PlainTransform(m.data(), pts, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Transform_Plain);

void BM_Transform_Eigen(benchmark::State& state) {
    const auto sm = SampleMatrix(0.5);
    Eigen::Affine3d t;
    // The assignment goes element by element, so the row-major source lands correctly in t's
    // column-major matrix. The sample's last row is not 0 0 0 1, but an affine transform ignores
    // it for 3-vectors, just as the plain loop does.
    t.matrix() = Eigen::Map<const RowMajor4>(sm.data());
    const auto pts = SamplePoints();
    std::vector<double> out(pts.size());
    const auto run = [&] {
        // A matrix of three rows stored by columns has one point per column, so the maps use the
        // x, y, z triples in place.
        Eigen::Map<const Eigen::Matrix3Xd> in(pts.data(), 3, kPoints);
        Eigen::Map<Eigen::Matrix3Xd> res(out.data(), 3, kPoints);
        res.noalias() = t * in;
    };
    run();
    if (!Close(out, MthTransform(sm.data(), pts), 1e-12)) state.SkipWithError("wrong transform");
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Transform_Eigen);

// ---- Banded solve -------------------------------------------------------------------------------

// A diagonally dominant band matrix of order n and half bandwidth m, in band storage.
std::vector<double> SampleBand(int n, int m) {
    // Row i has w slots with the diagonal in slot m. For m = 3, w is 7 and element (5, 4) lies at
    // 35 + 3 - 1 = 37. Slots that fall outside the matrix, such as the first three of row 0, stay
    // 0.0.
    const int w = 2 * m + 1;
    std::vector<double> band(static_cast<std::size_t>(n) * w, 0.0);
    // A row has at most 2m elements beside its diagonal, each at most 1 in size, against 4m + 1 on
    // it: 6 against 13 for m = 3. The matrix is therefore not singular.
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - m); j <= std::min(n - 1, i + m); ++j)
            band[static_cast<std::size_t>(i) * w + m + (j - i)] =
                i == j ? 4.0 * m + 1.0 : std::sin(1.0 + i + 2.0 * j);
    return band;
}

std::vector<double> SampleRhs(int n) {
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i) b[i] = std::cos(0.1 * i);
    return b;
}

// The plain loops' band solve: the reference decomposition, then its substitutions.
bool PlainBandSolve(std::vector<double>& band, int n, int m, std::vector<double>& b,
                    std::vector<double>& x) {
    // BandLu works in place and BandSolve reads the factors from band, so the matrix is lost and
    // callers pass a copy. On failure x is left as it was.
    if (!mth_reference::BandLu(band.data(), n, m)) return false;
    mth_reference::BandSolve(band.data(), n, m, b.data(), x.data());
    return true;
}

std::vector<double> MthBandSolve(std::vector<double> band, int n, int m, std::vector<double> b) {
    std::vector<double> x(n);
    if (mth_LuDecomposeBanded(0, band.data(), n, m) != 0) x.assign(n, NAN);
    mth_ForBackSubstitution(0, band.data(), n, m, b.data(), x.data());
    return x;
}

void BM_BandSolve_Mth(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const auto band0 = SampleBand(n, m);
    const auto b0 = SampleRhs(n);
    std::vector<double> band, b, x(n);
    for (auto _ : state) {
        // The decomposition overwrites the band, so each pass starts from fresh copies. They are
        // timed here and in the plain version alike: 700,000 doubles of band for n = 100,000 and m
        // = 3. After the first pass they reuse memory already allocated.
        band = band0;
        b = b0;
        if (mth_LuDecomposeBanded(0, band.data(), n, m) != 0) state.SkipWithError("singular");
        mth_ForBackSubstitution(0, band.data(), n, m, b.data(), x.data());
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}

void BM_BandSolve_Plain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const auto band0 = SampleBand(n, m);
    const auto b0 = SampleRhs(n);
    // The check runs on copies, so band0 and b0 are still intact for MthBandSolve and for the
    // timed loop.
    std::vector<double> band = band0, b = b0, x(n);
    if (!PlainBandSolve(band, n, m, b, x) ||
        !mth_reference::SameBits(x, MthBandSolve(band0, n, m, b0)))
        state.SkipWithError("differs from the library's solution");
    for (auto _ : state) {
        band = band0;
        b = b0;
        if (!PlainBandSolve(band, n, m, b, x)) state.SkipWithError("singular");
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}

// The band is already in its best order: no fill-reducing permutation.
void BM_BandSolve_EigenSparseLU(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const int w = 2 * m + 1;
    const auto band0 = SampleBand(n, m);
    const auto b0 = SampleRhs(n);
    std::vector<Eigen::Triplet<double>> entries;
    // Uses the index rule of SampleBand, so Eigen gets the same matrix; the unused corner slots
    // are left out.
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - m); j <= std::min(n - 1, i + m); ++j)
            entries.emplace_back(i, j, band0[static_cast<std::size_t>(i) * w + m + (j - i)]);
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    a.makeCompressed();
    const Eigen::Map<const Eigen::VectorXd> b(b0.data(), n);
    Eigen::VectorXd x;
    const auto run = [&] {
        // The solver is made anew in each run, so pattern analysis, factorization and allocation
        // all count in the time, as the decomposition does in the other two.
        Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::NaturalOrdering<int>> lu;
        lu.compute(a);
        x = lu.solve(b);
    };
    run();
    // The tolerance is wider than in the dense checks, as rounding differences can build up over
    // the elimination of many rows.
    if (!Close({x.data(), static_cast<std::size_t>(n)}, MthBandSolve(band0, n, m, b0), 1e-9))
        state.SkipWithError("wrong solution");
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}

void BandSizes(benchmark::internal::Benchmark* b) {
    // The arguments are n and then m, read back as range(0) and range(1): bands of 100,000 x 7 and
    // 20,000 x 21 stored values.
    b->Args({100000, 3})->Args({20000, 10})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BandSolve_Mth)->Apply(BandSizes);
BENCHMARK(BM_BandSolve_Plain)->Apply(BandSizes);
BENCHMARK(BM_BandSolve_EigenSparseLU)->Apply(BandSizes);

}  // namespace

BENCHMARK_MAIN();
