/*
 * Writes an ellipse through the shared entity frame. The values are copied unchanged: strparm and
 * endparm do not pass through dnff__ToRadians as the angles of other entities do.
 */
#include "dxf/dnff.h"

namespace {
KXX_CODE FillEllipse(const void* entity) {
    const auto* e = static_cast<const dxf_ellipse*>(entity);
    AdProps& p = dnff_g.ent->props;
    p.setPoint(10, dnfp__Point(e->center));
    p.setPoint(11, dnfp__Point(e->majaxis));
    p.setReal(40, e->minlen);
    p.setReal(41, e->strparm);
    p.setReal(42, e->endparm);
    return 0;
}
}  // namespace

KXX_CODE dnff__FormatEllipse(MDA_PTR ptr) {
    return dnff__FormatEntityFrame(ptr, kEntEllipse, FillEllipse);
}
