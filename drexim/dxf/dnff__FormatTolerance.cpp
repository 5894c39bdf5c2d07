/*
 * Writes a tolerance frame: location, direction, dimension style handle and text.
 */
#include "dxf/dnff.h"

namespace {

KXX_CODE FillTolerance(const void* entity) {
    const auto* t = static_cast<const dxf_tolerance*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(t->xyzloc));
    p.setPoint(11, dnfp__Point(t->vector));
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(t->dimstyleobjhandle, &h); rc != 0) return rc;
    p.setHandle(3, h);
    // Code 1 is set only when there is a text; an empty but non-null one is still written.
    if (t->text != nullptr) p.setText(1, t->text);
    return 0;
}

}  // namespace

KXX_CODE dnff__FormatTolerance(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntTolerance, FillTolerance);
}
