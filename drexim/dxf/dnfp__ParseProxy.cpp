// An entity of a class no reader models: kept with its common data only, and its DXF name beside
// it, so that an import that leaves it out can name its kind.
#include <string>
#include <unordered_map>

#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadProxy(void*) {
    return 0;
}
std::unordered_map<MDA_PTR, std::string>& Names() {
    static std::unordered_map<MDA_PTR, std::string> names;
    return names;
}
}  // namespace

KXX_CODE dnfp__ParseProxy(MDA_PTR* ptr) {
    const std::string name = adEnttypeName(dnfp_g.dwg, dnfp_g.enthdr->enttype);
    const KXX_CODE code = dnfp__ParseEntity(DXF_PROXY_TF, 0, ReadProxy, ptr);
    if (code == 0 && *ptr != 0 && !name.empty()) Names()[*ptr] = name;
    return code;
}

const char* dnfp__ProxyName(MDA_PTR ptr) {
    const auto it = Names().find(ptr);
    return it != Names().end() ? it->second.c_str() : "";
}

void dnfp__ForgetProxyNames() {
    Names().clear();
}
