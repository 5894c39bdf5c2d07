#include "kxelib/gdx/gdx_kernel.h"

// Values with up to two derivative rows; degrees 0 and 1 write the second row only when exactly
// two are asked.
KXX_CODE gdx__BasisFunctDerivs2(const double* U, int s, int p, double t, int nd, double* rows) {
    int rows_wanted = nd > 2 ? 2 : nd;
    if (p <= 1 && nd > 2) rows_wanted = 1;
    return gdx__DifferentiateBsplineFuncts(U, s, p, t, rows_wanted < 0 ? 0 : rows_wanted, rows);
}
