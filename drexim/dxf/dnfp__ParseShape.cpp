#include <string>

#include "dxf/dnfp.h"

namespace {

KXX_CODE ReadShape(void* entity) {
    auto* s = static_cast<dxf_shape*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    dnfp__CopyPoint(p.point(10), s->xyzloc);
    s->size = p.real(40);
    // The kit holds the shape by its name, as the file gives it, not by its number in a shape
    // file: the name is what comes back on writing.
    dxfi__CopyName(s->name, sizeof s->name, std::string(p.text(2)).c_str());
    s->rang = dnfp__ToDegrees(p.real(50));
    s->xscale = p.real(41, 1.0);
    s->oang = dnfp__ToDegrees(p.real(51));
    s->shapefileobjhandle = 0;  // the kit's shape carries no style of its own
    return 0;
}

}  // namespace

KXX_CODE dnfp__ParseShape(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_SHAPE_TF, DXF_SHAPE_EXT_TF, ReadShape, ptr);
}
