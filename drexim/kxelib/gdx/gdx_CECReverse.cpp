#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CECReverseBody(int /*options*/, MDA_PTR surf, MDA_PTR cec) {
    CCO cco{};
    KXX_CODE rc = gcc__GDXCECToCCO(GCC_MODEL_CCO, cec, surf, &cco);
    // Without model curves the boundary turns on its parameter curves; the message stays posted.
    if (rc == GCC_NO_ECMODEL) rc = gcc__GDXCECToCCO(GCC_PARM_CCO, cec, surf, &cco);
    MDA_PTR turned = 0;
    if (rc == 0) rc = gcc__CCOReverse(0, &cco);
    if (rc == 0) rc = gcc__CCOToGDXCEC(0, &cco, &turned);
    // Everything that held the composite edge curve holds the turned one under the same handle.
    if (rc == 0) rc = mda__FreePtr(GDX_FREE_FOR_REPLACE, cec);
    if (rc == 0) rc = mda_ReplaceDbptr(0, turned, cec);
    gcc__CCOFree(0, &cco);
    return rc;
}
}  // namespace

KXX_CODE gdx_CECReverse(int options, MDA_PTR surf, MDA_PTR cec) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return CECReverseBody(options, surf, cec); });
}
