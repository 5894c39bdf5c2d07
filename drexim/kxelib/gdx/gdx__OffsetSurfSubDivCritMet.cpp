#include "kxelib/gdx/gdx_offsurf_int.h"

// The piece from ws to we (normalised pairs) with offset points ps and pe stands when the
// offset at the middle pair lies within the tolerance of the chord's middle and its quarter
// points near the chord; force accepts at once. A middle that cannot be evaluated accepts the
// piece, its message left posted.
int gdx__OffsetSurfSubDivCritMet(int /*options*/, const void* base, double distance, int force,
                                 const double* ws, const double* we, const double* ps,
                                 const double* pe, double* wm, double* q) {
    if (force != 0) return 1;
    wm[0] = 0.5 * (ws[0] + we[0]);
    wm[1] = 0.5 * (ws[1] + we[1]);
    if (gdx__EvalOffsetSurfPnt(GDX_EVAL_NORMALISED, base, distance, wm[0], wm[1], q) != 0) return 1;
    double m[3];
    for (int c = 0; c < 3; ++c) m[c] = 0.5 * (ps[c] + pe[c]);
    const double tol_sq = gdx__ApproxData->tolerance_sq;
    if (!(gdx__Dist2(m, q) <= tol_sq)) return 0;
    // The pieces are straight in the parameters: f runs from ws to we.
    const auto eval = [&](double f, double* Q) {
        return gdx__EvalOffsetSurfPnt(GDX_EVAL_NORMALISED, base, distance,
                                      ws[0] + f * (we[0] - ws[0]), ws[1] + f * (we[1] - ws[1]), Q);
    };
    return gdx__QuartersNearChord(eval, 0.0, 1.0, ps, pe, tol_sq) ? 1 : 0;
}
