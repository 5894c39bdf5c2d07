#include "kxelib/gdx/gdx_offsurf_int.h"

// The piece from `from` to `to` of the offset patch line of constant u stands when its chord
// holds to the offset; flag accepts at once.
bool gdx__OffSplPatVSubDivCritMet(double*** patch, int u_degree, int v_degree, double distance,
                                  double held, int flag, double from, double to, const double* P0,
                                  const double* P1, double* mid_parm, double* mid_point) {
    if (flag != 0) return true;
    const auto eval = [&](double s, double* Q) {
        gdx__EvalOffParmSplPatchPnt(patch, u_degree, v_degree, distance, held, s, Q);
        return KXX_CODE{0};
    };
    return gdx__MidChordMet(eval, from, to, P0, P1, mid_parm, mid_point);
}
