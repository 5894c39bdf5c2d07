#include <algorithm>
#include <string>

#include "dxf/dnfp.h"

namespace {

KXX_CODE ReadTolerance(void* entity) {
    auto* t = static_cast<dxf_tolerance*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    // The frames' text is kept whole, however long.
    const std::string_view text = p.text(1);
    if (KXX_CODE rc = mda_Malloc(0, entity, std::max<std::size_t>(text.size() + 1, 1025), &t->text);
        rc != 0)
        return rc;
    text.copy(t->text, text.size());
    dnfp__CopyPoint(p.point(10), t->xyzloc);
    dnfp__CopyPoint(p.point(11), t->vector);
    const AdHandle style = dnfp__LeaderStyle(p.handle(3), t->dimstyle, sizeof t->dimstyle);
    // No entry of that handle is no error here: the UNNAMED style stands in without a message.
    adErrorClear();
    return dnfp__GetPtrFromObjHandle(&style, &t->dimstyleobjhandle);
}

}  // namespace

KXX_CODE dnfp__ParseTolerance(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_TOLERANCE_TF, DXF_TOLERANCE_EXT_TF, ReadTolerance, ptr);
}
