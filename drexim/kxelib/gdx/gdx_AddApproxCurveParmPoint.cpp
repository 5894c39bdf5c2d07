#include "kxelib/gdx/gdx_approx_int.h"

// The parameter of the point stored last, normalised over [t0, t1].
KXX_CODE gdx_AddApproxCurveParmPoint(double t, double t0, double t1) {
    return gdx__PutCurveParm(gdx__ApproxData, t, t0, t1);
}
