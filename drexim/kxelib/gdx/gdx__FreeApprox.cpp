#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__FreeApprox() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return 0;
    gdx__FreeApproxAttr();
    gdx__ApproxData = ws->previous;
    gdx__KeepApproxArrays(ws);
    delete ws;  // its arrays, settings block and attribute stack go with it
    return 0;
}
