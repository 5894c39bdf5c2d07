#include <cmath>

#include "kxelib/mth/mth_int.h"

namespace {

double mth__Det3(const double (&m)[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The length of a vector is at least its longest component: hypot is only asked about one whose
// components are both short.
bool Short(const double (&v)[2]) {
    return std::fabs(v[0]) < kMthZeroTol && std::fabs(v[1]) < kMthZeroTol &&
           std::hypot(v[0], v[1]) < kMthZeroTol;
}

// Whether the plane points (all in z = 0) hold a triple that is not collinear in x, y; repeated
// neighbours of an interior point are stepped over.
// Settled only: a triple whose search ended on the points given, not on their end, so that more
// points after them could not change it.
// With `from` (settled only), the search starts there and moves it past the points settled and
// collinear in a row from it.
bool mth__HasPlaneTriple(const double* points, std::int32_t count, double tolerance,
                         bool settled_only = false, std::int32_t* from = nullptr) {
    const auto p = [points](std::int32_t k) { return points + 3 * static_cast<std::ptrdiff_t>(k); };
    bool in_row = from != nullptr;
    for (std::int32_t i = from != nullptr && *from > 1 ? *from : 1; i <= count - 2; ++i) {
        std::int32_t j = i + 1;
        std::int32_t k = i - 1;
        double a[2];
        double b[2];
        bool stepped = false;
        do {
            a[0] = p(j)[0] - p(i)[0];
            a[1] = p(j)[1] - p(i)[1];
            b[0] = p(k)[0] - p(i)[0];
            b[1] = p(k)[1] - p(i)[1];
            const bool short_a = Short(a);
            const bool short_b = Short(b);
            if (short_a) ++j;
            if (short_b) --k;
            stepped = short_a || short_b;
        } while (stepped && j < count && k >= 0);
        if (settled_only && stepped) {
            in_row = false;
            continue;
        }
        if (std::fabs(a[0] * b[1] - a[1] * b[0]) > tolerance) return true;
        if (in_row) *from = i + 1;
    }
    return false;
}

}  // namespace

// Three ways, in order: all points in z = 0; all at one other height; the least-squares plane,
// fitted as one coordinate over the other two, choosing the best-conditioned one.
std::int32_t mth_PointsInPlane(std::int32_t options, const double* points, std::int32_t count,
                               double tolerance, double* normal, double* d) {
    const auto p = [points](std::int32_t k) { return points + 3 * static_cast<std::ptrdiff_t>(k); };
    const double z0 = count > 0 ? p(0)[2] : 0.0;
    bool one_height = count > 0;
    for (std::int32_t k = 0; k < count && one_height; ++k) {
        one_height = std::fabs(p(k)[2] - z0) <= tolerance;
    }
    if (one_height && std::fabs(z0) <= tolerance) {
        normal[0] = 0.0;
        normal[1] = 0.0;
        normal[2] = 1.0;
        *d = 0.0;
        if (count < 3) return -2;
        return mth__HasPlaneTriple(points, count, tolerance) ? 2 : -2;
    }
    if (count < 3) return -1;

    double s[3] = {0.0, 0.0, 0.0};   // sums of x, y, z
    double sq[3] = {0.0, 0.0, 0.0};  // sums of squares
    double q[3] = {0.0, 0.0, 0.0};   // sums of xy, yz, zx
    for (std::int32_t k = 0; k < count; ++k) {
        const double* x = p(k);
        for (int a = 0; a < 3; ++a) {
            s[a] += x[a];
            sq[a] += x[a] * x[a];
            q[a] += x[a] * x[(a + 1) % 3];
        }
    }
    const double n = count;
    // Normal-equation matrix of coordinate (k + 2) as a linear function of k and k + 1.
    const auto matrix = [&](int k, double(&m)[3][3]) {
        const int next = (k + 1) % 3;
        const double rows[3][3] = {
            {sq[k], q[k], s[k]}, {q[k], sq[next], s[next]}, {s[k], s[next], n}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) m[r][c] = rows[r][c];
        }
    };
    int b = 0;
    double best = 0.0;
    double e[3];
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        matrix(k, m);
        e[k] = mth__Det3(m);
        if (std::fabs(e[k]) > best) {
            best = std::fabs(e[k]);
            b = k;
        }
    }
    if (!(std::fabs(e[b]) > kMthZeroTol)) return -1;  // collinear: no plane
    if (one_height) {
        normal[0] = 0.0;
        normal[1] = 0.0;
        normal[2] = 1.0;
        *d = z0;
        return 1;
    }
    const int m = (b + 1) % 3;
    const int r = (b + 2) % 3;
    // x[r] = alpha.x[b] + beta.x[m] + gamma by Cramer's rule.
    const double rhs[3] = {q[r], q[m], s[r]};
    double coef[3];
    for (int c = 0; c < 3; ++c) {
        double mc[3][3];
        matrix(b, mc);
        for (int row = 0; row < 3; ++row) mc[row][c] = rhs[row];
        coef[c] = mth__Det3(mc) / e[b];
    }
    const double length = std::sqrt(1.0 + coef[0] * coef[0] + coef[1] * coef[1]);
    double fit[3];
    fit[b] = coef[0] / length;
    fit[m] = coef[1] / length;
    fit[r] = -1.0 / length;
    const double fit_d = -coef[2] / length;

    std::int32_t result = 1;
    if (count != 3) {
        for (std::int32_t k = 0; k < count; ++k) {
            if (std::fabs(mth_DotVector(3, fit, p(k)) - fit_d) > tolerance) {
                result = 0;
                break;
            }
        }
    }
    if (result == 0 && !(options & 1)) return 0;
    // Tidy the normal: an axis normal becomes exact, else negligible components become 0.
    int axis = -1;
    for (int i = 0; i < 3 && axis < 0; ++i) {
        if (std::fabs(1.0 - std::fabs(fit[i])) <= kMthZeroTol) axis = i;
    }
    for (int i = 0; i < 3; ++i) {
        if (axis >= 0 ? i != axis : std::fabs(fit[i]) <= kMthZeroTol) fit[i] = 0.0;
    }
    for (int i = 0; i < 3; ++i) normal[i] = fit[i];
    *d = fit_d;
    return result;
}

bool mth__PlaneTripleAmong(const double* points, std::int32_t count, double tolerance,
                           std::int32_t* from) {
    return mth__HasPlaneTriple(points, count, tolerance, true, from);
}
