#include "kxelib/gdx/gdx_int.h"

// The tolerance block, the buffers and the catalogues outlive every model.
KXX_CODE gdx__FreeModel(int /*options*/, int /*model*/) {
    return 0;
}
