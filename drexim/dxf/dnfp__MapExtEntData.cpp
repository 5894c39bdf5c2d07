#include "dxf/dnfp.h"

KXX_CODE dnfp__MapExtEntData(DXF_XED* xed, void* entity, std::int32_t table_entry) {
    if (adFileVersionLoaded(dnfp_g.dwg) < 4 || dnfp_g.enthdr->xdata == nullptr) return 0;
    return dnfp__ReadExtEntData(dnfp_g.enthdr->xdata, xed, entity, table_entry);
}
