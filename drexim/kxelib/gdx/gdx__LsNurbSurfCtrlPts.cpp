#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// The work block, one malloc'd run of doubles: the sizes q, m, p, h, then the basis rows of the
// inner data points (p + 1 each), their first inner control indices, and the factorised band.
struct LscBlock {
    double* base;
    int q() const { return static_cast<int>(base[0]); }
    int m() const { return static_cast<int>(base[1]); }
    int p() const { return static_cast<int>(base[2]); }
    int h() const { return static_cast<int>(base[3]); }
    double* rows() const { return base + 4; }
    double* first() const { return rows() + static_cast<std::size_t>(q()) * (p() + 1); }
    double* band() const { return first() + q(); }
    static std::size_t Size(int q, int m, int p, int h) {
        return 4 + static_cast<std::size_t>(q) * (p + 2) +
               static_cast<std::size_t>(m) * (2 * h + 1);
    }
};

// Builds the basis rows and the factorised normal matrix into a new block.
KXX_CODE LscBuild(const double* t, int points, const double* U, int count, int order,
                  double** work) {
    const int p = order - 1, q = points - 2, m = count - 2, h = std::min(p, m - 1);
    // Taken before the block, which nothing would free if they failed.
    std::vector<int> first(q), ranges(2 * static_cast<std::size_t>(m), -1);
    auto* base = static_cast<double*>(std::calloc(LscBlock::Size(q, m, p, h), sizeof(double)));
    if (base == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    // Owned here until it is handed out.
    std::unique_ptr<double, void (*)(void*)> owned(base, std::free);
    const LscBlock b{base};
    base[0] = q, base[1] = m, base[2] = p, base[3] = h;
    for (int k = 1; k <= q; ++k) {
        const int s = gdx__FindKnot(0, U, count + order, order, t[k]);
        double N[GDX_MAX_ORDER];
        gdx__BasisFunctDerivs2(U, s, p, t[k], 0, N);
        first[k - 1] = s == p ? 0 : s - p - 1;
        int col = 0;
        for (int c = s - p; c <= s; ++c) {
            if (c == 0 || c == count - 1) continue;  // the fixed end control points
            b.rows()[(k - 1) * (p + 1) + col++] = N[c - s + p];
            const int j = c - 1;
            if (ranges[2 * j] < 0) ranges[2 * j] = k - 1;
            ranges[2 * j + 1] = k - 1;
        }
        b.first()[k - 1] = first[k - 1];
    }
    KXX_CODE rc = 0;
    for (int j = 0; j < m && rc == 0; ++j)
        if (ranges[2 * j] < 0 || ranges[2 * j] > ranges[2 * j + 1]) rc = GDX_SINGULAREQS;
    double* band = b.band();
    if (rc == 0)
        rc = gdx__GetLeastSquaresMatrix(q, m, p, b.rows(), first.data(), ranges.data(), &band);
    if (rc == 0) rc = mth_LuDecomposeBanded(0, band, m, h);
    if (rc != 0) return rc;
    *work = owned.release();
    return 0;
}
}  // namespace

// The ends are the end data points; the inner control points solve the normal equations, whose
// factorised matrix the first call of a direction leaves in the work block for the later ones.
KXX_CODE gdx__LsNurbSurfCtrlPts(int options, const double* points, int n, const double* t,
                                const double* U, int count, int order, double** work,
                                double* ctrl) {
    if (order > count || n <= count || order < 2) return GDX_BADDATA;
    const auto put = [&](int i, const double* P) {
        for (int k = 0; k < 3; ++k) ctrl[4 * i + k] = P[k];
        ctrl[4 * i + 3] = 1.0;
    };
    put(0, points);
    put(count - 1, points + 3 * (n - 1));
    if (count == 2) return 0;
    const int p = order - 1;
    if (options & 1) {
        *work = nullptr;
        if (const KXX_CODE rc = LscBuild(t, n, U, count, order, work)) return rc;
    }
    const LscBlock b{*work};
    const int q = b.q(), m = b.m();
    std::vector<double> rhs(3 * static_cast<std::size_t>(m), 0.0);
    for (int k = 1; k <= q; ++k) {
        const double n0 =
            t[k] < U[p + 1] ? gdx__GetNonRatBasisFuncValue(p, count + p, U, 0, t[k]) : 0.0;
        const double nl = t[k] > U[count - 1] || count == order
                              ? gdx__GetNonRatBasisFuncValue(p, count + p, U, count - 1, t[k])
                              : 0.0;
        double R[3];
        for (int c = 0; c < 3; ++c)
            R[c] = points[3 * k + c] - n0 * points[c] - nl * points[3 * (n - 1) + c];
        const int f = static_cast<int>(b.first()[k - 1]);
        for (int col = 0; col <= p; ++col) {
            const int j = f + col;
            const double v = b.rows()[(k - 1) * (p + 1) + col];
            if (j < m && v != 0.0)
                for (int c = 0; c < 3; ++c) rhs[c * m + j] += v * R[c];
        }
    }
    for (int c = 0; c < 3; ++c)
        mth_ForBackSubstitution(0, b.band(), m, b.h(), &rhs[c * m], &rhs[c * m]);
    for (int j = 0; j < m; ++j) {
        const double P[3] = {rhs[j], rhs[m + j], rhs[2 * m + j]};
        put(j + 1, P);
    }
    return 0;
}
