/*
 * Runs the shared gdx__CBSImproveCECCont with selector 1, for parameter curves, under a memory
 * guard that is given GCC_NOMEMORY as its error code, not GDX_NOMEMORY.
 */
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

namespace {
KXX_CODE CBSImproveParmCECContBody(int options, MDA_PTR* cbs, int* all_closed) {
    return gdx__CBSImproveCECCont(options, cbs, 1, all_closed);
}
}  // namespace

KXX_CODE gdx_CBSImproveParmCECCont(int options, MDA_PTR* cbs, int* all_closed) {
    return mpm__NoMemoryGuard(GCC_NOMEMORY,
                              [&] { return CBSImproveParmCECContBody(options, cbs, all_closed); });
}
