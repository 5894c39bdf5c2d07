#include "kxelib/gdx/gdx_offsurf_int.h"

// Submits the points of the piece from *from to `to` of the offset patch line of constant v;
// leaves *from = to and P0 = P1.
KXX_CODE gdx__USubDivOffSplPatch(double*** patch, int u_degree, int v_degree, double distance,
                                 double held, int flag, double* from, double to, double* P0,
                                 const double* P1, double u_origin, double v_origin,
                                 const double* u_range, const double* v_range) {
    const auto met = [&](double a, double b, const double* A, const double* B, double* tm,
                         double* M) {
        return gdx__OffSplPatUSubDivCritMet(patch, u_degree, v_degree, distance, held, flag, a, b,
                                            A, B, tm, M);
    };
    const auto add = [&](const double* P, double s) {
        return gdx__AddApproxPointSurfParm(P, gdx__ApproxData->tolerance, u_origin + s, v_origin + held,
                                           u_range[0], v_range[0], u_range[1], v_range[1]);
    };
    return gdx__SubDivPiece(met, add, from, to, P0, P1);
}
