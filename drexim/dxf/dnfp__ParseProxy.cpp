// An entity of a class no reader models: kept with its common data only.
#include <cstdio>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadProxy(void* record) {
    auto* r = static_cast<dxf_proxy*>(record);
    std::snprintf(r->name, sizeof r->name, "%s", adEnttypeName(dnfp_g.dwg, dnfp_g.enthdr->enttype));
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseProxy(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_PROXY_TF, 0, ReadProxy, ptr);
}
