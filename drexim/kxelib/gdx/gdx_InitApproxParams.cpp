/*
 * Puts every parameter back to the value a freshly initialised block holds.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_InitApproxParams(int /*options*/, gdx_approx_params* params) {
    *params = gdx_approx_params{};
    return 0;
}
