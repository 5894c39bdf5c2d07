#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__GetApproxDefaults(gdx_approx_settings** settings) {
    *settings = new (std::nothrow) gdx_approx_settings{};
    if (*settings == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    return 0;
}
