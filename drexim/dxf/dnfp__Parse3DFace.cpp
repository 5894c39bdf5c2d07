#include "dxf/dnfp.h"

namespace {
KXX_CODE Read3DFace(void* entity) {
    dnfp__FillCorners(entity);
    static_cast<dxf_3dface*>(entity)->iveflg = static_cast<std::int16_t>(dnfp_g.ent->props.integer(70));
    return 0;
}
}  // namespace

KXX_CODE dnfp__Parse3DFace(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_3DFACE_TF, DXF_3DFACE_EXT_TF, Read3DFace, ptr);
}
