// Each operation three ways, on the same data: the library routine, a plain loop written the way
// one would without thought for speed, and Eigen.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseLU>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kxelib/mth/mth.h"

namespace {

using RowMajor4 = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;

std::array<double, 16> SampleMatrix(double seed) {
    std::array<double, 16> m;
    for (int i = 0; i < 16; ++i) m[i] = std::sin(seed + 1.7 * i) + (i % 5 == 0 ? 3.0 : 0.0);
    return m;
}

// ---- 4 x 4 product ------------------------------------------------------------------------------

void PlainProduct(int m, int n, int p, const double* a, const double* b, double* c) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += a[i * n + k] * b[k * p + j];
            c[i * p + j] = s;
        }
}

void BM_Product4_Mth(benchmark::State& state) {
    auto a = SampleMatrix(0.1), b = SampleMatrix(0.7);
    std::array<double, 16> c;
    for (auto _ : state) {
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
    RowMajor4 a = Eigen::Map<RowMajor4>(sa.data()), b = Eigen::Map<RowMajor4>(sb.data()), c;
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

// Textbook Gauss-Jordan on the augmented matrix, partial pivoting.
bool PlainInverse(int n, const double* in, double* out) {
    double aug[4][8];
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 2 * n; ++c)
            aug[r][c] = c < n ? in[r * n + c] : (c - n == r ? 1.0 : 0.0);
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int r = k + 1; r < n; ++r)
            if (std::fabs(aug[r][k]) > std::fabs(aug[p][k])) p = r;
        if (std::fabs(aug[p][k]) < 1e-13) return false;
        for (int c = 0; c < 2 * n; ++c) std::swap(aug[k][c], aug[p][c]);
        const double piv = aug[k][k];
        for (int c = 0; c < 2 * n; ++c) aug[k][c] /= piv;
        for (int r = 0; r < n; ++r) {
            if (r == k) continue;
            const double f = aug[r][k];
            for (int c = 0; c < 2 * n; ++c) aug[r][c] -= f * aug[k][c];
        }
    }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) out[r * n + c] = aug[r][n + c];
    return true;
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
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(PlainInverse(4, a.data(), inv.data()));
        benchmark::DoNotOptimize(inv.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Inverse4_Plain);

void BM_Inverse4_Eigen(benchmark::State& state) {
    auto sa = SampleMatrix(0.3);
    RowMajor4 a = Eigen::Map<RowMajor4>(sa.data()), inv;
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

std::vector<double> SamplePoints() {
    std::vector<double> p(3 * kPoints);
    for (int i = 0; i < 3 * kPoints; ++i) p[i] = std::cos(0.37 * i) * 10.0;
    return p;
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
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Transform_Mth);

void BM_Transform_Plain(benchmark::State& state) {
    const auto m = SampleMatrix(0.5);
    const auto pts = SamplePoints();
    std::vector<double> out(pts.size());
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            const double* p = &pts[3 * i];
            double* o = &out[3 * i];
            for (int r = 0; r < 3; ++r) {
                double s = m[r * 4 + 3];
                for (int c = 0; c < 3; ++c) s += m[r * 4 + c] * p[c];
                o[r] = s;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Transform_Plain);

void BM_Transform_Eigen(benchmark::State& state) {
    const auto sm = SampleMatrix(0.5);
    Eigen::Affine3d t;
    t.matrix() = Eigen::Map<const RowMajor4>(sm.data());
    const auto pts = SamplePoints();
    std::vector<double> out(pts.size());
    for (auto _ : state) {
        Eigen::Map<const Eigen::Matrix3Xd> in(pts.data(), 3, kPoints);
        Eigen::Map<Eigen::Matrix3Xd> res(out.data(), 3, kPoints);
        res.noalias() = t * in;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Transform_Eigen);

// ---- Banded solve -------------------------------------------------------------------------------

// A diagonally dominant band matrix of order n and half bandwidth m, in band storage.
std::vector<double> SampleBand(int n, int m) {
    const int w = 2 * m + 1;
    std::vector<double> band(static_cast<std::size_t>(n) * w, 0.0);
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

void BM_BandSolve_Mth(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const auto band0 = SampleBand(n, m);
    const auto b0 = SampleRhs(n);
    std::vector<double> band, b, x(n);
    for (auto _ : state) {
        band = band0;
        b = b0;
        if (mth_LuDecomposeBanded(0, band.data(), n, m) != 0) state.SkipWithError("singular");
        mth_ForBackSubstitution(0, band.data(), n, m, b.data(), x.data());
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}

// Gaussian elimination without pivoting, row by row within the band.
void BM_BandSolve_Plain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const int w = 2 * m + 1;
    const auto band0 = SampleBand(n, m);
    const auto b0 = SampleRhs(n);
    std::vector<double> a, b, x(n);
    for (auto _ : state) {
        a = band0;
        b = b0;
        auto at = [&](int i, int j) -> double& {
            return a[static_cast<std::size_t>(i) * w + m + (j - i)];
        };
        for (int k = 0; k < n; ++k) {
            for (int i = k + 1; i <= std::min(k + m, n - 1); ++i) {
                const double f = at(i, k) / at(k, k);
                for (int j = k; j <= std::min(k + m, n - 1); ++j) at(i, j) -= f * at(k, j);
                b[i] -= f * b[k];
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            double s = b[i];
            for (int j = i + 1; j <= std::min(i + m, n - 1); ++j) s -= at(i, j) * x[j];
            x[i] = s / at(i, i);
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}

void BM_BandSolve_EigenSparseLU(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const int w = 2 * m + 1;
    const auto band0 = SampleBand(n, m);
    const auto b0 = SampleRhs(n);
    std::vector<Eigen::Triplet<double>> entries;
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - m); j <= std::min(n - 1, i + m); ++j)
            entries.emplace_back(i, j, band0[static_cast<std::size_t>(i) * w + m + (j - i)]);
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    a.makeCompressed();
    const Eigen::Map<const Eigen::VectorXd> b(b0.data(), n);
    Eigen::VectorXd x;
    for (auto _ : state) {
        Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
        lu.compute(a);
        x = lu.solve(b);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}

void BandSizes(benchmark::internal::Benchmark* b) {
    b->Args({100000, 3})->Args({20000, 10})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BandSolve_Mth)->Apply(BandSizes);
BENCHMARK(BM_BandSolve_Plain)->Apply(BandSizes);
BENCHMARK(BM_BandSolve_EigenSparseLU)->Apply(BandSizes);

}  // namespace

BENCHMARK_MAIN();
