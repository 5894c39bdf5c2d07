/*
 * Writes a shape reference by name, with location, size and x scale. The rotation and oblique
 * angles go through dnff__ToRadians, so the kit gets both in radians.
 */
#include "dxf/dnff.h"

namespace {

KXX_CODE FillShape(const void* entity) {
    const auto* s = static_cast<const dxf_shape*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(s->xyzloc));
    p.setReal(40, s->size);
    // The kit names the shape, as the file does.
    p.setText(2, s->name);
    p.setReal(50, dnff__ToRadians(s->rang));
    p.setReal(41, s->xscale);
    p.setReal(51, dnff__ToRadians(s->oang));
    return 0;
}

}  // namespace

KXX_CODE dnff__FormatShape(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntShape, FillShape);
}
