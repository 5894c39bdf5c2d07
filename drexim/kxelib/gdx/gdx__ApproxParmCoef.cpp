#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_int.h"

namespace {
struct CoefPiece {
    const double* coeffs;
    int degree;
    int form;
    double shift;
    const double* range;
};

KXX_CODE gdx__AddCoefPoint(const CoefPiece& p, const double* P, double t) {
    return gdx__AddApproxPointCurvParm(P, gdx__ApproxData->tolerance, p.shift + t, p.range[0],
                                       p.range[1]);
}

// Adds the points of (ta, tb] by halving while the chord's midpoint lies off the piece's
// midpoint; the depth stays within the halvings CONVERGE_TOL allows.
KXX_CODE gdx__SubDivCoef(const CoefPiece& p, double ta, const double* A, double tb,
                         const double* B) {
    const double tm = 0.5 * (ta + tb);
    double M[3], C[3];
    gdx__EvalCoef(p.coeffs, p.degree, tm, M, p.form);
    for (int c = 0; c < 3; ++c) C[c] = 0.5 * (A[c] + B[c]);
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    const auto eval = [&p](double t, double* Q) {
        return gdx__EvalCoef(p.coeffs, p.degree, t, Q, p.form);
    };
    if (!(gdx__Dist2(C, M) <= tol_sq) || !gdx__QuartersNearChord(eval, ta, tb, A, B, tol_sq)) {
        if (!(tm - ta >= gdx_Tol(CONVERGE_TOL) && tm < tb))
            return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        if (const KXX_CODE rc = gdx__SubDivCoef(p, ta, A, tm, M)) return rc;
        return gdx__SubDivCoef(p, tm, M, tb, B);
    }
    return gdx__AddCoefPoint(p, B, tb);
}
}  // namespace

// The points of one power-series or conic piece after its start point, up to and including t1.
KXX_CODE gdx__ApproxParmCoef(const double* coeffs, int degree, double t0, double t1, double shift,
                             const double* range, int form) {
    if (std::fabs(t1 - t0) < gdx_Tol(ZERO_TOL)) return 0;
    const gdx_approx_data* ws = gdx__ApproxData;
    const CoefPiece p{coeffs, degree, form, shift, range};
    int pieces = 1;
    if (ws->method == GDX_APPROX_CHORD) {
        // A first split into as many steps as the degree (conics a quarter turn at most) keeps
        // the midpoint test from being fooled by a symmetric piece.
        pieces = form == 0 ? std::max(1, degree)
                           : std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) /
                                                                    (std::numbers::pi / 2.0))));
        double A[3];
        gdx__EvalCoef(coeffs, degree, t0, A, form);
        for (int i = 1; i <= pieces; ++i) {
            const double ta = t0 + (t1 - t0) * (i - 1) / pieces;
            const double tb = i == pieces ? t1 : t0 + (t1 - t0) * i / pieces;
            double B[3];
            gdx__EvalCoef(coeffs, degree, tb, B, form);
            if (const KXX_CODE rc = gdx__SubDivCoef(p, ta, A, tb, B)) return rc;
            for (int c = 0; c < 3; ++c) A[c] = B[c];
        }
        return 0;
    }
    int S = std::max(2, ws->settings->pnts_per_seg);
    if (form == GDX_ELLIPSE) {
        // By quarter turns, as arcs are.
        const double sweep = std::fabs(t1 - t0);
        const int quarters = std::max(1, static_cast<int>(std::ceil(
                                             sweep / (std::numbers::pi / 2.0) - gdx_Tol(ANGLE_TOL))));
        S = quarters * (S - 1) + 1;
    }
    for (int j = 1; j < S; ++j) {
        const double t = j == S - 1 ? t1 : t0 + (t1 - t0) * j / (S - 1);
        double P[3];
        gdx__EvalCoef(coeffs, degree, t, P, form);
        if (const KXX_CODE rc = gdx__AddCoefPoint(p, P, t)) return rc;
    }
    return 0;
}
