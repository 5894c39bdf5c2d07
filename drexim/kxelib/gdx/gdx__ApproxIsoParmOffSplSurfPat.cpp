/*
 * Walks part of an iso-parameter line over one offset patch by giving gdx__SplPatchLinePart three
 * callbacks: one evaluates an offset point, one tests a chord, one subdivides a piece. Each
 * callback picks its U or V form from the held parameter, so the walk deals with a single running
 * parameter.
 */
#include "kxelib/gdx/gdx_offsurf_int.h"
#include "kxelib/gdx/gdx_splline_int.h"

// The piece from start to end (local parameters) of a line of one offset patch, after the line's
// last stored point: chord subdivision under the tolerance method, else pnts_per_seg points.
KXX_CODE gdx__ApproxIsoParmOffSplSurfPat(int /*options*/, int direction, double*** patch,
                                         int u_degree, int v_degree, double distance, double value,
                                         double start, double end, double u_origin,
                                         double v_origin, const double* u_range,
                                         const double* v_range) {
    // Any direction other than 1 holds u and lets v run; the degree passed below belongs to the
    // running parameter, so direction 0 passes v_degree.
    const bool u_held = direction != 1;
    return gdx__SplPatchLinePart(
        u_held, u_held ? u_degree : v_degree, value, start, end, u_origin, v_origin, u_range,
        v_range,
        [&](double s, double* P) {
            gdx__EvalOffParmSplPatchPnt(patch, u_degree, v_degree, distance, u_held ? value : s,
                                        u_held ? s : value, P);
        },
        [&](double s, double e, const double* P0, const double* P1) {
            // The tests also give back a middle parameter and point, which nothing here reads.
            double mid = 0.0, M[3];
            return u_held ? gdx__OffSplPatVSubDivCritMet(patch, u_degree, v_degree, distance, value,
                                                         0, s, e, P0, P1, &mid, M)
                          : gdx__OffSplPatUSubDivCritMet(patch, u_degree, v_degree, distance, value,
                                                         0, s, e, P0, P1, &mid, M);
        },
        [&](double* s, double e, double* P0, const double* P1) {
            // s and P0 go in writable, so a subdivision can move the start of the piece, while e
            // and P1 stay fixed.
            return u_held ? gdx__VSubDivOffSplPatch(patch, u_degree, v_degree, distance, value, 0, s,
                                                    e, P0, P1, u_origin, v_origin, u_range, v_range)
                          : gdx__USubDivOffSplPatch(patch, u_degree, v_degree, distance, value, 0, s,
                                                    e, P0, P1, u_origin, v_origin, u_range, v_range);
        });
}
