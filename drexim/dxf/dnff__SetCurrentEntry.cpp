/*
 * Puts a handle into a header variable, overwriting its first handle item or, when it has none,
 * inserting one in front with the first item's code, or 8 if the variable is empty.
 */
#include "dxf/dnff.h"

void dnff__SetCurrentEntry(const char* variable, const AdHandle& h) {
    AdProps& v = dnff_g.header->set(variable);
    for (AdProp& p : v.items)
        if (p.type == AdProp::Handle) {
            p.i = std::int64_t(h.value());
            return;
        }
    AdProp p;
    p.code = v.items.empty() ? 8 : v.items.front().code;
    p.type = AdProp::Handle;
    p.i = std::int64_t(h.value());
    v.items.insert(v.items.begin(), p);
}
