// An entity of a class no reader models: kept with its common data only.
#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadProxy(void*) {
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseProxy(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_PROXY_TF, 0, ReadProxy, ptr);
}
