/*
 * Evaluates a torus point as the zero-order case of gdx_EvalTorusDerivs.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalTorusPnt(int options, const gdx_torus* s, double u, double v, double* point) {
    return gdx_EvalTorusDerivs(options, s, 0, u, v, point);
}
