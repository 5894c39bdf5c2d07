/*
 * Calls dnfp__ParseBlock unless the kit counts zero block headers.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp__DispatchBlock() {
    const long count = adNumBlockheaders(dnfp_g.dwg);
    dnfp__CheckKit();
    return count == 0 ? 0 : dnfp__ParseBlock();
}
