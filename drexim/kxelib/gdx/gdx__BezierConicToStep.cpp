#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__BezierConicToStep(const double* pts, double k, double* C, double* X, double* Y,
                                double* size1, double* size2, double* start, double* end) {
    const double *P0 = pts, *P1 = pts + 3, *P2 = pts + 6;
    double a[3], b[3], n[3];
    for (int i = 0; i < 3; ++i) a[i] = P0[i] - P1[i], b[i] = P2[i] - P1[i];
    const double s00 = mth_DotVector(3, a, a), s01 = mth_DotVector(3, a, b),
                 s11 = mth_DotVector(3, b, b);
    mth_CrossVector(a, b, n);
    // Only the plane's direction is wanted; its length goes as the size squared and would leave
    // the crossed axes too short to unitize on small arcs.
    mth_UnitizeVector(3, n, n);
    const double det = s00 * s11 - s01 * s01, S = s00 + s11 + 2 * s01, D = s00 + s11 - 2 * s01;
    const auto rel = [C](const double* P, double* d) {
        for (int i = 0; i < 3; ++i) d[i] = P[i] - C[i];
    };
    if (k == 0.25) {
        const double al = ((s11 + s01) / S) * ((s11 + s01) / S), be = ((s00 + s01) / S) * ((s00 + s01) / S);
        for (int i = 0; i < 3; ++i) C[i] = P1[i] + al * a[i] + be * b[i];
        for (int i = 0; i < 3; ++i) X[i] = P1[i] + (s11 * a[i] + s00 * b[i]) / S - C[i];
        const double F = mth_GetVectorMag(3, X);
        for (int i = 0; i < 3; ++i) X[i] /= F;
        *size1 = F;
        mth_CrossVector(n, X, Y);
        mth_UnitizeVector(3, Y, Y);
        double d[3];
        rel(P0, d);
        *start = mth_DotVector(3, Y, d) / (2 * F);
        rel(P2, d);
        *end = mth_DotVector(3, Y, d) / (2 * F);
        return 0;
    }
    const double c = 2 * k / (4 * k - 1);
    for (int i = 0; i < 3; ++i) C[i] = P1[i] + c * (a[i] + b[i]);
    const double B = -2 * (k * D + s01), A = 4 * k - 1;
    double disc = B * B - 4 * det * A;
    // A circle's discriminant is zero; its rounding error, through the square root, would part
    // the semi-axes by about 1e-8 of the radius and turn the axes at random.
    if (disc < 1e-14 * B * B) disc = 0.0;
    double l1 = -(B + std::sqrt(disc)) / (2 * det), l2 = (std::sqrt(disc) - B) / (2 * det);
    if (l1 > l2) std::swap(l1, l2);
    const bool ellipse = k > 0.25;
    const double r1 = std::sqrt(c / l1), r2 = ellipse ? std::sqrt(c / l2) : std::sqrt(-c / l2);
    *size1 = r1, *size2 = r2;
    double d[3];
    if (ellipse && std::fabs(r1 - r2) <= gdx_Tol(ZERO_TOL)) {
        rel(P0, X);
        const double m = mth_GetVectorMag(3, X);
        mth_CrossVector(X, n, Y);
        mth_UnitizeVector(3, Y, Y);
        for (int i = 0; i < 3; ++i) X[i] /= m;
        rel(P2, d);
        *start = 0.0;
        // By both coordinates: the arc cosine alone turns a radius off by e into an angle off by
        // sqrt(2e) near the axis, which moves the ends of a short arc by its own length.
        *end = std::atan2(std::fabs(mth_DotVector(3, Y, d)), mth_DotVector(3, X, d));
        return 0;
    }
    double x = s01 * l1 - 2 * k + 1, y = 2 * k - s00 * l1;
    const double y2 = 2 * k - s11 * l1;
    if (std::fabs(y2) > std::fabs(y)) {
        const double ox = x;
        x = y2, y = ox;
    }
    const double Q = s00 * x * x + 2 * s01 * x * y + s11 * y * y;
    double al = -x / Q, be = -y / Q;
    for (int attempt = 0; attempt < 2; ++attempt) {
        al = -al, be = -be;
        for (int i = 0; i < 3; ++i)
            X[i] = P1[i] + (c + r1 * al) * a[i] + (c + r1 * be) * b[i] - C[i];
        if (ellipse) {
            mth_CrossVector(X, n, Y);
            break;
        }
        mth_CrossVector(n, X, Y);
        if (mth_DotVector(3, Y, b) > 0.0) break;
    }
    mth_UnitizeVector(3, X, X);
    mth_UnitizeVector(3, Y, Y);
    if (ellipse) {
        const auto angle = [&](const double* P) {
            rel(P, d);
            double t = std::atan2(std::fabs(mth_DotVector(3, Y, d)) / r2,
                                  mth_DotVector(3, X, d) / r1);
            if (mth_DotVector(3, Y, d) < 0.0) t = kGdxTwoPiC - t;
            return t;
        };
        double t0 = angle(P0), t2 = angle(P2);
        if (t2 < t0) {
            for (int i = 0; i < 3; ++i) X[i] = -X[i], Y[i] = -Y[i];
            t0 -= 3.141592653589793, t2 += 3.141592653589793;
        }
        if (t2 > kGdxTwoPiC) t0 -= kGdxTwoPiC, t2 -= kGdxTwoPiC;
        *start = t0, *end = t2;
        return 0;
    }
    rel(P0, d);
    *start = std::asinh(mth_DotVector(3, Y, d) / r2);
    rel(P2, d);
    *end = std::asinh(mth_DotVector(3, Y, d) / r2);
    return 0;
}
