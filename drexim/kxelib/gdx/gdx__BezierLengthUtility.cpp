#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace gdx_bezier_length {
namespace {
// The 15-point Kronrod rule and the 7-point Gauss rule inside it, on [-1, 1]: nodes from the
// outside in, the centre last.
constexpr double kXgk[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                            0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                            0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                            0.207784955007898467600689403773245, 0.0};
constexpr double kWgk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                            0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                            0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                            0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// Gauss weights of the nodes kXgk[1], kXgk[3], kXgk[5] and the centre.
constexpr double kWg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                           0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
constexpr int kNodes = 15;

// A relative difference below this is rounding, not an error of the rule: asking for less would
// split for ever.
constexpr double kFinestRelative = 1e-12;

// Bernstein values and derivatives of one degree at the nodes mapped to [0, 1], with the weights
// of both rules there.
struct GdxGaussTable {
    double node[kNodes], wk[kNodes], wg[kNodes];
    double B[kNodes][GDX_MAX_ORDER], dB[kNodes][GDX_MAX_ORDER];
};

GdxGaussTable MakeTable(int p) {
    GdxGaussTable t{};
    for (int q = 0; q < kNodes; ++q) {
        const int k = q < 7 ? q : q < 14 ? 13 - q : 7;  // mirror image for the second half
        const double x = q < 7 ? -kXgk[k] : q < 14 ? kXgk[k] : 0.0;
        t.node[q] = 0.5 * (1.0 + x);
        t.wk[q] = 0.5 * kWgk[k];
        t.wg[q] = k % 2 == 1 ? 0.5 * kWg[k / 2] : k == 7 ? 0.5 * kWg[3] : 0.0;
        // Bernstein polynomials of degree p - 1, then of degree p, by the triangle.
        const double u = t.node[q], v = 1.0 - u;
        double b[GDX_MAX_ORDER + 1] = {1.0};
        for (int d = 1; d < p; ++d) {
            for (int i = d; i >= 1; --i) b[i] = v * b[i] + u * b[i - 1];
            b[0] *= v;
        }
        for (int i = 0; i <= p; ++i)
            t.dB[q][i] = p * ((i >= 1 ? b[i - 1] : 0.0) - (i < p ? b[i] : 0.0));
        if (p >= 1) {
            for (int i = p; i >= 1; --i) b[i] = v * b[i] + u * b[i - 1];
            b[0] *= v;
        }
        for (int i = 0; i <= p; ++i) t.B[q][i] = b[i];
    }
    return t;
}

const GdxGaussTable& TableOf(int p) {
    static std::once_flag once[GDX_MAX_ORDER];
    static std::unique_ptr<GdxGaussTable> tables[GDX_MAX_ORDER];
    std::call_once(once[p], [p] { tables[p] = std::make_unique<GdxGaussTable>(MakeTable(p)); });
    return *tables[p];
}

// Both rules over the speed of one Bezier record.
void GaussPair(int p, bool rational, const double* P, double* kronrod, double* gauss) {
    const GdxGaussTable& t = TableOf(p);
    double K = 0.0, G = 0.0;
    for (int q = 0; q < kNodes; ++q) {
        const double* dB = t.dB[q];
        double d[4] = {0.0, 0.0, 0.0, 0.0};
        for (int i = 0; i <= p; ++i)
            for (int k = 0; k < 4; ++k) d[k] += dB[i] * P[4 * i + k];
        double speed = 0.0;
        if (rational) {
            const double* B = t.B[q];
            double a[4] = {0.0, 0.0, 0.0, 0.0};
            for (int i = 0; i <= p; ++i)
                for (int k = 0; k < 4; ++k) a[k] += B[i] * P[4 * i + k];
            // (A' w - A w') / w^2
            double v[3];
            for (int k = 0; k < 3; ++k) v[k] = (d[k] * a[3] - a[k] * d[3]) / (a[3] * a[3]);
            speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        } else {
            speed = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
        K += t.wk[q] * speed;
        G += t.wg[q] * speed;
    }
    *kronrod = K, *gauss = G;
}
}  // namespace
}  // namespace gdx_bezier_length

// Accepts the top record when the 7-point Gauss and 15-point Kronrod integrals of its speed agree
// within the accuracy and the Kronrod value lies between the chord and the control polygon;
// otherwise splits it at 0.5 (left half in place, right half in the next record).
int gdx__BezierLengthUtility(int /*options*/, int degree, int rational, double* stack, int first,
                             double accuracy, double* length) {
    const int n = degree + 1;
    double* L = stack + first;
    double K = 0.0, G = 0.0;
    gdx_bezier_length::GaussPair(degree, rational != 0, L, &K, &G);
    const auto cart = [rational](const double* h, double* p) {
        const double w = rational ? h[3] : 1.0;
        p[0] = h[0] / w, p[1] = h[1] / w, p[2] = h[2] / w;
    };
    double a[3], b[3];
    cart(L, a), cart(L + 4 * degree, b);
    const double chord = mth_GetDistance(3, a, b);
    // The polygon bounds the length of a polynomial curve only.
    double polygon = HUGE_VAL;
    if (!rational) {
        polygon = 0.0;
        for (int i = 1; i < n; ++i) polygon += mth_GetDistance(3, L + 4 * (i - 1), L + 4 * i);
    }
    const double slack = gdx_bezier_length::kFinestRelative * K;
    const double wanted = std::max(accuracy * 0.01, gdx_bezier_length::kFinestRelative);
    // A length that is no number is accepted as it is: splitting would not mend it. An infinite
    // accuracy takes any estimate.
    if (!std::isfinite(K) || K <= gdx_Tol(ZERO_TOL) || std::isinf(accuracy) ||
        (std::fabs(K - G) <= wanted * K && chord <= K + slack && K <= polygon + slack)) {
        *length = K;
        return 1;
    }
    // de Casteljau on all four components: R gets the right half, L keeps the left.
    double* R = L + 4 * n;
    double work[GDX_MAX_ORDER][4];
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) work[i][k] = L[4 * i + k];
    for (int k = 0; k < 4; ++k) R[4 * degree + k] = work[degree][k];
    for (int r = 1; r <= degree; ++r) {
        for (int i = 0; i <= degree - r; ++i)
            for (int k = 0; k < 4; ++k) work[i][k] = 0.5 * (work[i][k] + work[i + 1][k]);
        for (int k = 0; k < 4; ++k) {
            L[4 * r + k] = work[0][k];
            R[4 * (degree - r) + k] = work[degree - r][k];
        }
    }
    return 0;
}
