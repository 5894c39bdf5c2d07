#include "kxelib/gdx/gdx_offsurf_int.h"

// The piece from `from` to `to` of the offset line of constant u stands when its chord holds
// to the offset; flag accepts at once. options as the offset point takes them (4, 8: the
// left-hand limit at a u, v knot).
bool gdx__OffNurbSurfVSubDivCritMet(int options, const gdx_nurb_surf* s, double distance,
                                    double held, int flag, double from, double to,
                                    const double* P0, const double* P1, double* mid_parm,
                                    double* mid_point) {
    if (flag != 0) return true;
    const auto eval = [&](double t, double* Q) {
        // A failed evaluation leaves no point: the piece is split, not accepted on stale data.
        Q[0] = Q[1] = Q[2] = NAN;
        gdx__EvalOffNurbSurfPnt(options, s, distance, held, t, Q);
        return KXX_CODE{0};
    };
    return gdx__MidChordMet(eval, from, to, P0, P1, mid_parm, mid_point);
}
