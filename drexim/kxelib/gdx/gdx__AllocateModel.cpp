/*
 * Prepares a model by initialising its tolerances; the options are ignored.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__AllocateModel(int /*options*/, int model) {
    return gdx_InitTolerances(0, model);
}
