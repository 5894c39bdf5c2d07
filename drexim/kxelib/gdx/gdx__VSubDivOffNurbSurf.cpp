#include "kxelib/gdx/gdx_offsurf_int.h"

// Submits the points of the piece from *from to `to` of the offset line of constant u, with
// their parameters over the surface's bounds; leaves *from = to and P0 = P1.
KXX_CODE gdx__VSubDivOffNurbSurf(int options, const gdx_nurb_surf* s, double distance,
                                 double held, int flag, double* from, double to, double* P0,
                                 const double* P1) {
    const auto met = [&](double a, double b, const double* A, const double* B, double* tm,
                         double* M) {
        return gdx__OffNurbSurfVSubDivCritMet(options, s, distance, held, flag, a, b, A, B, tm, M);
    };
    const auto add = [&](const double* P, double t) {
        return gdx__AddApproxPointSurfParm(P, gdx__ApproxData->tolerance, held, t,
                                           s->u_bounds[0], s->v_bounds[0], s->u_bounds[1],
                                           s->v_bounds[1]);
    };
    return gdx__SubDivPiece(met, add, from, to, P0, P1);
}
