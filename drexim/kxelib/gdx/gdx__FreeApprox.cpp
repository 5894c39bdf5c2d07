#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__FreeApprox() {
    GDX_APPROX* ws = gdx__ApproxData;
    if (ws == nullptr) return 0;
    gdx__ApproxData = ws->previous;
    delete ws;
    return 0;
}
