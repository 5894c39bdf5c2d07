#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_int.h"

// The points of one power-series or conic piece after its start point, which the caller wrote,
// up to and including t1: under the tolerance method pieces of a degree's share of the range,
// each halved until its chord holds; else pnts_per_seg points (an ellipse that many a quarter
// turn).
KXX_CODE gdx__ApproxParmCoef(const double* coeffs, int degree, double t0, double t1, double shift,
                             const double* range, int form) {
    if (std::fabs(t1 - t0) < gdx_Tol(ZERO_TOL)) return 0;
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->method == GDX_APPROX_CHORD) {
        double ta = t0, Pa[3], Pb[3];
        std::copy(ws->point(ws->num_of_pnts - 1), ws->point(ws->num_of_pnts - 1) + 3, Pa);
        // The polyline's only point comes again, through the adder, as the first piece's start.
        if (ws->num_of_pnts == ws->run_start + 1) --ws->num_of_pnts;
        double step = degree > 1 ? (t1 - t0) / degree : t1 - t0;
        if (step < gdx_Tol(CONVERGE_TOL)) step = t1 - t0;
        double tb = ta + step;
        gdx__EvalCoef(coeffs, degree, tb, Pb, form);
        for (;;) {
            const double tn = tb;
            double tm = 0.0, Pm[3];
            if (gdx__ParmCoefSubDivCritMet(coeffs, form, degree, ta, tn, Pa, Pb, &tm, Pm)) {
                if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(Pa, ws->tolerance, shift + ta,
                                                                    range[0], range[1]))
                    return rc;
                ta = tn;
                std::copy(Pb, Pb + 3, Pa);
            } else if (const KXX_CODE rc = gdx__SubDivParmCoef(coeffs, form, degree, &ta, tn, Pa, Pb,
                                                               shift, range)) {
                return rc;
            }
            if (!(tn + kGdxEpsilon < t1)) break;
            tb = std::min(tn + step, t1);
            if (!(tb > tn)) tb = t1;  // a step lost against the size of the parameter
            gdx__EvalCoef(coeffs, degree, tb, Pb, form);
        }
        return gdx__AddApproxPointCurvParm(Pb, ws->tolerance, shift + t1, range[0], range[1]);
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
        if (const KXX_CODE rc = gdx__AddApproxPointCurvParm(P, ws->tolerance, shift + t, range[0],
                                                            range[1]))
            return rc;
    }
    return 0;
}
