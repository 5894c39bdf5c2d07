/*
 * Returns the variable's first handle item, or an empty handle without one.
 */
#include "dxf/dnff.h"

AdHandle dnff__CurrentEntry(const char* variable) {
    const AdProps* v = dnff_g.header->var(variable);
    if (v != nullptr)
        for (const AdProp& p : v->items)
            if (p.type == AdProp::Handle) return AdHandle::of(std::uint64_t(p.i));
    return {};
}
